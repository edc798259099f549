// Draws the coin-flip movies at build time and writes them as animated GIFs (giflib) under
// the names the game looks for, "mHeads.mov" and "mTails.mov". 192 x 192, 25 frames of
// 0.1 s: the coin spins up and falls back for 2 s and then lies still on its face; no loop
// extension, so a player shows it once. Usage: tallorn_draw_movies <folder>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 192;
constexpr int kFrames = 25;
constexpr int kDelayCs = 10;

// One face of the coin, drawn in a unit circle of radius 1 around (0, 0).
void drawFace(QPainter &p, bool heads)
{
    QRadialGradient metal(QPointF(-0.35, -0.4), 1.5);
    metal.setColorAt(0, QColor(255, 238, 160));
    metal.setColorAt(0.6, QColor(226, 180, 60));
    metal.setColorAt(1, QColor(150, 105, 25));
    p.setPen(QPen(QColor(110, 75, 15), 0.05));
    p.setBrush(metal);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 120, 30), 0.04));
    p.drawEllipse(QPointF(0, 0), 0.84, 0.84);
    p.setPen(QPen(QColor(120, 80, 15), 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(205, 155, 45));
    if (heads) {
        // A crowned head in profile.
        QPainterPath head;
        head.moveTo(-0.05, -0.38);
        head.cubicTo(0.3, -0.4, 0.38, -0.1, 0.3, 0.05);
        head.lineTo(0.38, 0.15);
        head.lineTo(0.28, 0.2);
        head.cubicTo(0.3, 0.35, 0.15, 0.42, 0.0, 0.38);
        head.lineTo(0.02, 0.6);
        head.lineTo(-0.4, 0.6);
        head.cubicTo(-0.3, 0.4, -0.45, -0.3, -0.05, -0.38);
        p.drawPath(head);
        QPainterPath crown;
        crown.moveTo(-0.28, -0.36);
        crown.lineTo(-0.3, -0.62);
        crown.lineTo(-0.16, -0.48);
        crown.lineTo(-0.04, -0.66);
        crown.lineTo(0.06, -0.48);
        crown.lineTo(0.2, -0.6);
        crown.lineTo(0.18, -0.36);
        crown.closeSubpath();
        p.drawPath(crown);
    } else {
        // A tower of the city, with a flag.
        p.drawRect(QRectF(-0.22, -0.35, 0.44, 0.9));
        p.drawRect(QRectF(-0.34, 0.42, 0.68, 0.14));
        for (int k = 0; k < 3; ++k)
            p.drawRect(QRectF(-0.1, -0.22 + 0.24 * k, 0.2, 0.12));
        p.drawLine(QPointF(0, -0.35), QPointF(0, -0.7));
        QPainterPath flag;
        flag.moveTo(0, -0.7);
        flag.lineTo(0.3, -0.62);
        flag.lineTo(0, -0.54);
        flag.closeSubpath();
        p.setBrush(QColor(200, 70, 50));
        p.drawPath(flag);
    }
}

QImage drawFrame(int f, bool heads)
{
    QImage frame(kSize, kSize, QImage::Format_RGB32);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient table(0, 0, 0, kSize);
    table.setColorAt(0, QColor(220, 234, 190));
    table.setColorAt(1, QColor(170, 200, 120));
    p.fillRect(frame.rect(), table);
    const double t = f * kDelayCs / 100.0; // seconds
    const double flight = std::min(t / 2.0, 1.0); // 0 .. 1 over the first two seconds
    // Height of the toss: up and back down, settling at rest from 2.0 s.
    const double height = t >= 2.0 ? 0.0 : 62 * std::sin(M_PI * flight);
    // Spin: whole turns while in the air, ending face up.
    const double angle = t >= 2.0 ? 0.0 : 2 * M_PI * 4.5 * (1 - flight) * (1 - flight) * 1.0;
    const double squeeze = std::cos(angle);
    const bool showHeads = (squeeze >= 0) == heads;
    const QPointF centre(kSize / 2.0, kSize / 2.0 + 22 - height);
    // The shadow on the table.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 80, 30, int(90 - 50 * height / 62)));
    p.drawEllipse(QPointF(kSize / 2.0, kSize / 2.0 + 60), 50 - 18 * height / 62, 9);
    p.save();
    p.translate(centre);
    p.scale(58, 58 * std::max(0.06, std::fabs(squeeze)));
    drawFace(p, showHeads);
    p.restore();
    return frame;
}

bool writeMovie(const QString &path, bool heads)
{
    std::vector<QImage> frames;
    for (int f = 0; f < kFrames; ++f)
        frames.push_back(drawFrame(f, heads));
    // One palette for the whole movie, quantised from every frame together.
    const unsigned n = unsigned(kSize * kSize * kFrames);
    std::vector<GifByteType> r(n), g(n), b(n), index(n);
    std::size_t i = 0;
    for (const QImage &img : frames)
        for (int y = 0; y < kSize; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < kSize; ++x, ++i) {
                r[i] = GifByteType(qRed(line[x]));
                g[i] = GifByteType(qGreen(line[x]));
                b[i] = GifByteType(qBlue(line[x]));
            }
        }
    int colours = 256;
    GifColorType palette[256] = {};
    if (GifQuantizeBuffer(kSize, kSize * kFrames, &colours, r.data(), g.data(), b.data(), index.data(), palette) ==
        GIF_ERROR)
        return false;
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif)
        return false;
    EGifSetGifVersion(gif, true);
    ColorMapObject *map = GifMakeMapObject(256, palette);
    bool ok = EGifPutScreenDesc(gif, kSize, kSize, 8, 0, map) == GIF_OK;
    for (int f = 0; ok && f < kFrames; ++f) {
        // Graphic control: no disposal, the frame's delay in hundredths, no transparency.
        const GifByteType control[4] = {0x04, GifByteType(kDelayCs & 0xff), GifByteType(kDelayCs >> 8), 0};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, kSize, kSize, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < kSize; ++y)
            ok = EGifPutLine(gif, index.data() + (std::size_t(f) * kSize + y) * kSize, kSize) == GIF_OK;
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!writeMovie(folder + QStringLiteral("/mHeads.mov"), true) ||
        !writeMovie(folder + QStringLiteral("/mTails.mov"), false)) {
        std::fprintf(stderr, "cannot write the coin-flip movies\n");
        return 1;
    }
    return 0;
}
