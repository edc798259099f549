// Draws the game's own pictures as PNG files at build time; the build compiles them in as
// ":/images/<name>.png". Usage: tallorn_draw_pictures <folder> <name>...
// Only shapes are drawn (no text), so the pictures come out the same on every machine.
// Pure white (255, 255, 255) is the background that the game makes transparent where it
// asks for it, so the artwork itself never uses it.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// The companies' colours, as in the company table (Module1::CreateCompanies).
const QColor companyColour[11] = {
    {0, 0, 0},       {255, 100, 80},  {220, 215, 5},   {220, 170, 90},  {140, 200, 90}, {135, 145, 255},
    {155, 215, 245}, {195, 155, 235}, {5, 215, 5},     {175, 175, 180}, {234, 218, 146},
};

const QColor cream(255, 251, 238);

QColor lighten(const QColor &c, int amount)
{
    return QColor(qMin(255, c.red() + amount), qMin(255, c.green() + amount), qMin(255, c.blue() + amount));
}

QColor shade(const QColor &c, double factor)
{
    return QColor(int(c.red() * factor), int(c.green() * factor), int(c.blue() * factor));
}

// ---- the company logos: a rounded badge in the company's colour with its emblem ----

void drawBadge(QPainter &p, const QColor &c)
{
    const QRectF badge(3.5, 3.5, 41, 41);
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0, lighten(c, 70));
    fill.setColorAt(1, shade(c, 0.88));
    p.setPen(QPen(shade(c, 0.55), 1.6));
    p.setBrush(fill);
    p.drawRoundedRect(badge, 10, 10);
    // A soft gloss across the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(6, 5.5, 36, 17), 8, 8);
    QColor g = cream;
    g.setAlpha(70);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(gloss);
}

QPen inkPen(const QColor &ink, double width)
{
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// 1: a monogram of two peaks.
void emblemMonogram(QPainter &p, const QColor &ink)
{
    QPainterPath m;
    m.moveTo(12, 35);
    m.lineTo(15, 14);
    m.lineTo(24, 29);
    m.lineTo(33, 14);
    m.lineTo(36, 35);
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(ink, 5));
    p.drawPath(m);
    p.setPen(inkPen(cream, 1.6));
    p.drawPath(m);
}

// 2: a crocus flower.
void emblemCrocus(QPainter &p, const QColor &ink)
{
    p.setPen(inkPen(shade(QColor(90, 150, 60), 0.9), 2.5));
    p.drawLine(QPointF(24, 38), QPointF(24, 26));
    p.setPen(QPen(ink, 1.3));
    const QColor petal(170, 110, 210);
    for (double angle : {-32.0, 32.0, 0.0}) {
        p.save();
        p.translate(24, 27);
        p.rotate(angle);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(-8, -6, -6, -17, 0, -20);
        leaf.cubicTo(6, -17, 8, -6, 0, 0);
        p.setBrush(angle == 0.0 ? lighten(petal, 30) : petal);
        p.drawPath(leaf);
        p.restore();
    }
    p.setPen(inkPen(QColor(230, 60, 20), 1.6));
    p.drawLine(QPointF(24, 24), QPointF(22, 15));
    p.drawLine(QPointF(24, 24), QPointF(26, 15));
}

// 3: a faceted gem.
void emblemGem(QPainter &p, const QColor &ink)
{
    const QPointF top[] = {{14, 19}, {19, 12}, {29, 12}, {34, 19}};
    QPainterPath gem;
    gem.moveTo(14, 19);
    gem.lineTo(19, 12);
    gem.lineTo(29, 12);
    gem.lineTo(34, 19);
    gem.lineTo(24, 37);
    gem.closeSubpath();
    QLinearGradient g(14, 12, 34, 37);
    g.setColorAt(0, QColor(200, 240, 120));
    g.setColorAt(1, QColor(90, 160, 40));
    p.setBrush(g);
    p.setPen(inkPen(ink, 1.6));
    p.drawPath(gem);
    p.setPen(inkPen(ink, 1.0));
    p.drawLine(QPointF(14, 19), QPointF(34, 19));
    p.drawLine(top[1], QPointF(22, 19));
    p.drawLine(top[2], QPointF(26, 19));
    p.drawLine(QPointF(22, 19), QPointF(24, 37));
    p.drawLine(QPointF(26, 19), QPointF(24, 37));
    p.setPen(inkPen(cream, 1.4));
    p.drawLine(QPointF(17, 17), QPointF(19.5, 14));
}

// 4: a crow.
void emblemCrow(QPainter &p, const QColor &ink)
{
    const QColor black(38, 40, 52);
    QPainterPath bird;
    bird.moveTo(11, 31);                 // tail
    bird.lineTo(17, 27);
    bird.cubicTo(19, 20, 25, 17, 30, 18); // back up to the head
    bird.cubicTo(33, 15, 37, 16, 38, 19); // crown
    bird.lineTo(42, 21);                  // beak
    bird.lineTo(37, 22);
    bird.cubicTo(35, 28, 29, 33, 21, 33); // breast
    bird.lineTo(12, 35);
    bird.closeSubpath();
    p.setPen(inkPen(black, 1.0));
    p.setBrush(black);
    p.drawPath(bird);
    p.setPen(inkPen(shade(ink, 1.0), 1.6));
    p.drawLine(QPointF(22, 33), QPointF(21, 38));
    p.drawLine(QPointF(26, 32), QPointF(26, 38));
    p.setBrush(cream);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(34, 19), 1.5, 1.5);
    p.setPen(inkPen(QColor(110, 115, 140), 1.2));
    p.drawLine(QPointF(20, 26), QPointF(28, 23));
}

// 5: a terraced quarry mountain.
void emblemQuarry(QPainter &p, const QColor &ink)
{
    QPainterPath hill;
    hill.moveTo(8, 37);
    hill.lineTo(14, 37);
    hill.lineTo(14, 31);
    hill.lineTo(19, 31);
    hill.lineTo(19, 25);
    hill.lineTo(24, 25);
    hill.lineTo(24, 19);
    hill.lineTo(28, 12);
    hill.lineTo(40, 37);
    hill.closeSubpath();
    QLinearGradient g(0, 12, 0, 37);
    g.setColorAt(0, QColor(235, 232, 225));
    g.setColorAt(1, QColor(150, 140, 130));
    p.setBrush(g);
    p.setPen(inkPen(ink, 1.6));
    p.drawPath(hill);
    p.setPen(inkPen(ink, 1.0));
    p.drawLine(QPointF(28, 20), QPointF(33, 26));
    p.drawLine(QPointF(30, 29), QPointF(35, 33));
}

// 6: a brindle-striped disc.
void emblemStripes(QPainter &p, const QColor &ink)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(24, 25), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 90));
    p.drawPath(disc);
    p.save();
    p.setClipPath(disc);
    p.setPen(inkPen(QColor(90, 55, 30), 2.6));
    for (int k = -3; k <= 3; ++k) {
        QPainterPath stripe;
        const double x = 24 + k * 6.5;
        stripe.moveTo(x - 10, 40);
        stripe.cubicTo(x - 4, 30, x - 8, 22, x + 6, 10);
        p.setBrush(Qt::NoBrush);
        p.drawPath(stripe);
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(ink, 1.8));
    p.drawPath(disc);
}

// 7: a thistle.
void emblemThistle(QPainter &p, const QColor &ink)
{
    const QColor green(70, 130, 70);
    p.setPen(inkPen(green, 2.4));
    p.drawLine(QPointF(24, 39), QPointF(24, 30));
    QPainterPath leaves;
    leaves.moveTo(24, 36);
    leaves.cubicTo(18, 36, 14, 33, 12, 30);
    leaves.cubicTo(17, 31, 21, 32, 24, 34);
    leaves.moveTo(24, 36);
    leaves.cubicTo(30, 36, 34, 33, 36, 30);
    leaves.cubicTo(31, 31, 27, 32, 24, 34);
    p.setPen(inkPen(green, 1.0));
    p.setBrush(green);
    p.drawPath(leaves);
    // The bulb with its cross-hatched bracts.
    const QRectF bulb(18, 21, 12, 11);
    p.setBrush(QColor(110, 170, 100));
    p.setPen(inkPen(shade(green, 0.7), 1.2));
    p.drawEllipse(bulb);
    p.setPen(inkPen(shade(green, 0.7), 0.8));
    p.drawLine(QPointF(20, 23), QPointF(27, 31));
    p.drawLine(QPointF(28, 23), QPointF(21, 31));
    // The purple crown of spikes.
    const QColor purple(130, 50, 160);
    p.setPen(inkPen(purple, 1.8));
    for (int k = -3; k <= 3; ++k) {
        const double a = qDegreesToRadians(90.0 + k * 17.0);
        p.drawLine(QPointF(24 + 4 * qCos(a), 22 - 2 * qSin(a)), QPointF(24 + 11 * qCos(a), 21 - 11 * qSin(a)));
    }
    Q_UNUSED(ink);
}

// 8: a copper leaf.
void emblemLeaf(QPainter &p, const QColor &ink)
{
    QPainterPath leaf;
    leaf.moveTo(12, 37);
    leaf.cubicTo(10, 22, 22, 11, 38, 10);
    leaf.cubicTo(38, 26, 28, 37, 12, 37);
    QLinearGradient g(12, 37, 38, 10);
    g.setColorAt(0, QColor(150, 75, 30));
    g.setColorAt(1, QColor(230, 140, 70));
    p.setBrush(g);
    p.setPen(inkPen(shade(QColor(120, 60, 25), 0.9), 1.6));
    p.drawPath(leaf);
    p.setPen(inkPen(QColor(255, 215, 160), 1.3));
    p.drawLine(QPointF(13, 36), QPointF(34, 14));
    p.setPen(inkPen(QColor(255, 215, 160), 0.9));
    p.drawLine(QPointF(20, 29), QPointF(18, 21));
    p.drawLine(QPointF(25, 24), QPointF(24, 16));
    p.drawLine(QPointF(20, 29), QPointF(29, 30));
    p.drawLine(QPointF(25, 24), QPointF(33, 24));
    Q_UNUSED(ink);
}

// 9: a radiant lamp.
void emblemLamp(QPainter &p, const QColor &ink)
{
    const QPointF centre(24, 24);
    p.setPen(inkPen(QColor(250, 200, 40), 2.4));
    for (int k = 0; k < 12; ++k) {
        const double a = qDegreesToRadians(k * 30.0);
        const double inner = k % 2 ? 11.5 : 10.5;
        const double outer = k % 2 ? 15.5 : 18.0;
        p.drawLine(centre + QPointF(inner * qCos(a), inner * qSin(a)),
                   centre + QPointF(outer * qCos(a), outer * qSin(a)));
    }
    QRadialGradient glow(QPointF(21, 21), 10);
    glow.setColorAt(0, QColor(255, 250, 200));
    glow.setColorAt(1, QColor(250, 190, 30));
    p.setBrush(glow);
    p.setPen(inkPen(shade(ink, 0.9), 1.4));
    p.drawEllipse(centre, 8, 8);
}

// 10: a lit candle.
void emblemCandle(QPainter &p, const QColor &ink)
{
    QLinearGradient wax(17, 0, 31, 0);
    wax.setColorAt(0, QColor(250, 244, 225));
    wax.setColorAt(1, QColor(215, 200, 170));
    p.setBrush(wax);
    p.setPen(inkPen(ink, 1.4));
    p.drawRoundedRect(QRectF(18, 22, 12, 17), 2, 2);
    p.setPen(inkPen(QColor(60, 50, 40), 1.4));
    p.drawLine(QPointF(24, 22), QPointF(24, 19));
    QPainterPath flame;
    flame.moveTo(24, 8);
    flame.cubicTo(29, 13, 29, 19, 24, 20);
    flame.cubicTo(19, 19, 19, 13, 24, 8);
    QRadialGradient fire(QPointF(24, 17), 7);
    fire.setColorAt(0, QColor(255, 250, 190));
    fire.setColorAt(1, QColor(245, 130, 30));
    p.setBrush(fire);
    p.setPen(inkPen(QColor(200, 90, 20), 1.0));
    p.drawPath(flame);
}

using Emblem = void (*)(QPainter &, const QColor &);
const Emblem emblems[11] = {nullptr,      emblemMonogram, emblemCrocus, emblemGem,  emblemCrow,   emblemQuarry,
                            emblemStripes, emblemThistle,  emblemLeaf,   emblemLamp, emblemCandle};

// The ten logos, 48 x 48 each, side by side from the right: company i at x = width - 48 i.
QImage drawCompanies()
{
    QImage strip(480, 48, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 1; i <= 10; ++i) {
        p.save();
        p.translate(strip.width() - 48 * i, 0);
        p.setClipRect(0, 0, 48, 48);
        drawBadge(p, companyColour[i]);
        emblems[i](p, shade(companyColour[i], 0.45));
        p.restore();
    }
    return strip;
}

// A 24-pixel address book: a blue cover on rings, index tabs, a person on the cover.
QImage drawAddressBook24()
{
    QImage icon(24, 24, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tabs[3] = {{230, 80, 70}, {240, 200, 40}, {90, 180, 90}};
    for (int k = 0; k < 3; ++k) {
        p.setPen(QPen(shade(tabs[k], 0.7), 0.8));
        p.setBrush(tabs[k]);
        p.drawRoundedRect(QRectF(18, 4.5 + k * 5.5, 4.5, 4.2), 1, 1);
    }
    p.setPen(QPen(QColor(200, 200, 190), 0.8));
    p.setBrush(QColor(250, 248, 240));
    p.drawRect(QRectF(6, 2.5, 13, 20));
    QLinearGradient cover(0, 1, 0, 22);
    cover.setColorAt(0, QColor(95, 140, 210));
    cover.setColorAt(1, QColor(45, 80, 150));
    p.setPen(QPen(QColor(30, 55, 110), 1));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(3.5, 1.5, 14, 21), 2, 2);
    // Rings along the spine.
    p.setPen(QPen(QColor(60, 60, 70), 1.1));
    p.setBrush(QColor(215, 215, 225));
    for (double y : {5.0, 11.5, 18.0})
        p.drawRoundedRect(QRectF(1.5, y - 1.2, 4, 2.4), 1.2, 1.2);
    // The person.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 240, 225));
    p.drawEllipse(QPointF(11, 9), 2.6, 2.6);
    QPainterPath body;
    body.moveTo(6.5, 17.5);
    body.cubicTo(6.5, 13, 15.5, 13, 15.5, 17.5);
    body.closeSubpath();
    p.drawPath(body);
    return icon;
}

// ---- the themed dialogs' border: a green band with a row of small diamonds ----
// The band is drawn once for the top edge (its dark outer side at y = 0) and turned or
// mirrored for the other edges; likewise the upper-left corner for the other corners.

const QColor borderDark(96, 128, 52);
const QColor borderMid(150, 184, 96);
const QColor borderLight(222, 238, 184);

QImage drawTopCenter()
{
    QImage piece(16, 10, QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 10);
    band.setColorAt(0, borderDark);
    band.setColorAt(0.55, borderMid);
    band.setColorAt(1, QColor(204, 225, 153, 0));
    p.fillRect(piece.rect(), band);
    p.fillRect(QRect(0, 2, 16, 1), borderLight);
    QPainterPath diamond;
    diamond.moveTo(8, 3.5);
    diamond.lineTo(10.5, 6);
    diamond.lineTo(8, 8.5);
    diamond.lineTo(5.5, 6);
    diamond.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(borderLight);
    p.drawPath(diamond);
    return piece;
}

QImage drawBottomCenter() { return drawTopCenter().mirrored(false, true); }
QImage drawLeftCenter() { return drawTopCenter().transformed(QTransform().rotate(-90)); }
QImage drawRightCenter() { return drawTopCenter().transformed(QTransform().rotate(90)); }

QImage drawUpperLeft()
{
    QImage piece(20, 20, QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient knot(QPointF(4, 4), 16);
    knot.setColorAt(0, borderDark);
    knot.setColorAt(0.7, borderMid);
    knot.setColorAt(1, QColor(204, 225, 153, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(knot);
    p.drawRoundedRect(QRectF(0, 0, 18, 18), 5, 5);
    QPainterPath diamond;
    diamond.moveTo(8, 3);
    diamond.lineTo(13, 8);
    diamond.lineTo(8, 13);
    diamond.lineTo(3, 8);
    diamond.closeSubpath();
    p.setBrush(borderLight);
    p.drawPath(diamond);
    return piece;
}

QImage drawUpperRight() { return drawUpperLeft().mirrored(true, false); }
QImage drawLowerLeft() { return drawUpperLeft().mirrored(false, true); }
QImage drawLowerRight() { return drawUpperLeft().mirrored(true, true); }

// A "closed" sign for a dissolved company's 48 x 48 logo: a red plank nailed across the
// logo from corner to corner, with a white bar on it like a no-entry board.
QImage drawClosedSign()
{
    QImage sign(48, 48, QImage::Format_ARGB32_Premultiplied);
    sign.fill(Qt::transparent);
    QPainter p(&sign);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(24, 24);
    p.rotate(-35);
    p.setPen(QPen(QColor(110, 10, 10), 1.5));
    p.setBrush(QColor(200, 30, 30, 235));
    p.drawRoundedRect(QRectF(-27, -8.5, 54, 17), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawRoundedRect(QRectF(-16, -2.5, 32, 5), 2, 2);
    p.setBrush(QColor(70, 70, 70));
    for (double x : {-22.5, 22.5})
        p.drawEllipse(QPointF(x, 0), 1.6, 1.6);
    return sign;
}

// ---- the board ----

// A picture whose left half is the image and whose right half is its mask: black where the
// image is opaque, white where it is transparent, greys between (grey = 255 - alpha).
QImage imageWithMask(const QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage strip(src.width() * 2, src.height(), QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(strip.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(in[x]);
            // The image half carries the colour; where it is transparent it shows white.
            out[x] = a == 0 ? qRgb(255, 255, 255) : qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
            const int grey = 255 - a;
            out[src.width() + x] = qRgb(grey, grey, grey);
        }
    }
    return strip;
}

// Small deterministic noise, so the textures look the same on every build.
quint32 noise(quint32 &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Five variants of an empty lot: pale sand and meadow tones with a little texture, light
// enough that the black square names stay easy to read on them.
QImage drawBoardTiles()
{
    QImage strip(250, 50, QImage::Format_RGB32);
    QPainter p(&strip);
    const QColor grounds[5] = {{228, 232, 206}, {222, 230, 200}, {232, 230, 208}, {224, 229, 210}, {230, 234, 212}};
    quint32 seed = 7;
    for (int v = 0; v < 5; ++v) {
        p.save();
        p.translate(50 * v, 0);
        p.fillRect(0, 0, 50, 50, grounds[v]);
        // Speckles of soil and grass.
        for (int k = 0; k < 60; ++k) {
            const int x = int(noise(seed) % 50);
            const int y = int(noise(seed) % 50);
            const int tone = int(noise(seed) % 3);
            const QColor c = tone == 0 ? QColor(205, 212, 178) : tone == 1 ? QColor(214, 206, 180) : QColor(238, 240, 222);
            p.fillRect(x, y, 1 + int(noise(seed) % 2), 1, c);
        }
        // A few grass tufts, kept to the cell's corners (the square's name sits in the middle).
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(170, 190, 130), 1.0));
        const QPointF tufts[5][2] = {{{7, 8}, {41, 43}}, {{42, 7}, {8, 42}}, {{6, 42}, {43, 9}},
                                     {{9, 9}, {40, 40}}, {{42, 43}, {7, 7}}};
        for (const QPointF &t : tufts[v]) {
            p.drawLine(t, t + QPointF(-2, -4));
            p.drawLine(t, t + QPointF(0, -5));
            p.drawLine(t, t + QPointF(2, -4));
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.restore();
    }
    return strip;
}

// The ten company tiles, 49 x 50 each, side by side from the right: company i at
// x = width - 49 i. A block of the company's colour with a rooftop of darker ridges.
QImage drawTiles()
{
    QImage strip(490, 50, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int i = 1; i <= 10; ++i) {
        const QColor c = companyColour[i];
        p.save();
        p.translate(strip.width() - 49 * i, 0);
        p.setClipRect(0, 0, 49, 50);
        QLinearGradient fill(0, 0, 0, 50);
        fill.setColorAt(0, lighten(c, 30));
        fill.setColorAt(1, shade(c, 0.9));
        p.fillRect(0, 0, 49, 50, fill);
        p.setRenderHint(QPainter::Antialiasing);
        // Roof ridges and a few lit windows in a darker shade of the colour.
        p.setPen(QPen(shade(c, 0.7), 1.0));
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(4, 6.5 + 3 * k), QPointF(44, 6.5 + 3 * k));
        p.setPen(Qt::NoPen);
        p.setBrush(shade(c, 0.62));
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row)
                p.drawRect(QRectF(6 + 10 * col, 22 + 8 * row, 6, 5));
        p.setRenderHint(QPainter::Antialiasing, false);
        // A dark bottom edge: the tile covers the grid line below it.
        p.fillRect(0, 48, 49, 2, shade(c, 0.5));
        p.restore();
    }
    return strip;
}

// A building laid on a square that belongs to no company: dark slate with warm windows on
// a paved lot, so it never looks like a company's tile (every company colour is light).
// It covers the whole cell, its top and left grid lines included, so it draws them again.
QImage drawCompanyPic()
{
    QImage cell(50, 50, QImage::Format_RGB32);
    cell.fill(QColor(66, 68, 74));
    QPainter p(&cell);
    // Dark paving stripes.
    p.setPen(QColor(56, 58, 64));
    for (int k = -50; k < 50; k += 6)
        p.drawLine(k, 50, k + 50, 0);
    p.fillRect(7, 6, 36, 40, QColor(36, 42, 54));
    p.fillRect(7, 6, 36, 3, QColor(22, 26, 34));
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            p.fillRect(11 + 8 * col, 12 + 8 * row, 4, 4,
                       (col + row) % 3 == 0 ? QColor(70, 78, 92) : QColor(235, 196, 100));
    p.fillRect(21, 40, 8, 6, QColor(22, 26, 34));
    p.setPen(Qt::black);
    p.drawLine(0, 0, 49, 0);
    p.drawLine(0, 0, 0, 49);
    return cell;
}

// A road cone, on a transparent background (48 x 48, drawn inside a cell).
QImage drawRoadCone()
{
    QImage cone(48, 48, QImage::Format_ARGB32_Premultiplied);
    cone.fill(Qt::transparent);
    QPainter p(&cone);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 40, 10), 1.2));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(9, 37, 30, 6), 2, 2);
    QPainterPath body;
    body.moveTo(21, 6);
    body.lineTo(27, 6);
    body.lineTo(35, 38);
    body.lineTo(13, 38);
    body.closeSubpath();
    QLinearGradient orange(13, 0, 35, 0);
    orange.setColorAt(0, QColor(255, 140, 30));
    orange.setColorAt(0.6, QColor(245, 110, 10));
    orange.setColorAt(1, QColor(190, 70, 0));
    p.setBrush(orange);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 248, 240));
    p.drawPolygon(QPolygonF({{19.6, 14}, {28.4, 14}, {29.6, 19}, {18.4, 19}}));
    p.drawPolygon(QPolygonF({{17.4, 24}, {30.6, 24}, {31.8, 29}, {16.2, 29}}));
    return cone;
}

// A square whose company died: cracked, faded paving with a boarded-up sign in a corner.
// Light, so the square's name stays readable on it.
QImage drawDefunct()
{
    QImage cell(50, 50, QImage::Format_RGB32);
    cell.fill(QColor(214, 208, 196));
    QPainter p(&cell);
    p.setPen(QColor(200, 193, 180));
    for (int k = -50; k < 50; k += 5)
        p.drawLine(k, 0, k + 50, 50);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 110, 96), 1.0));
    p.drawPolyline(QPolygonF({{3, 12}, {10, 15}, {13, 11}, {19, 13}}));
    p.drawPolyline(QPolygonF({{30, 46}, {34, 40}, {41, 41}, {46, 36}}));
    p.drawLine(QPointF(34, 40), QPointF(33, 35));
    // The boarded sign, top right.
    p.setPen(QPen(QColor(90, 60, 30), 1.0));
    p.setBrush(QColor(170, 120, 70));
    p.drawRect(QRectF(33.5, 3.5, 13, 9));
    p.setPen(QPen(QColor(110, 30, 20), 1.8));
    p.drawLine(QPointF(35, 5), QPointF(45, 11));
    p.drawLine(QPointF(45, 5), QPointF(35, 11));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.drawLine(0, 0, 49, 0);
    p.drawLine(0, 0, 0, 49);
    return cell;
}

// Three gardens of 65 x 65 on pure white (the background made transparent): a tree, a
// flower bed with a bench, a pond among shrubs.
QImage drawGarden()
{
    QImage strip(195, 65, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor lawn(120, 180, 90), lawnDark(80, 140, 60), leaf(60, 130, 50), trunk(110, 80, 50);
    for (int v = 0; v < 3; ++v) {
        p.save();
        p.translate(65 * v, 0);
        // The lawn covers the square (7 to 57) and spills a little beyond it.
        QRadialGradient grass(QPointF(32.5, 32.5), 34);
        grass.setColorAt(0, lighten(lawn, 20));
        grass.setColorAt(1, lawnDark);
        p.setPen(QPen(QColor(70, 120, 50), 1.2));
        p.setBrush(grass);
        p.drawRoundedRect(QRectF(5, 5, 55, 55), 14, 14);
        if (v == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 100, 40, 120));
            p.drawEllipse(QRectF(22, 38, 28, 10));
            p.setBrush(trunk);
            p.drawRect(QRectF(30, 30, 5, 14));
            for (const QPointF &c : {QPointF(26, 26), QPointF(39, 25), QPointF(32, 17)}) {
                QRadialGradient crown(c - QPointF(3, 3), 12);
                crown.setColorAt(0, QColor(120, 190, 90));
                crown.setColorAt(1, leaf);
                p.setBrush(crown);
                p.drawEllipse(c, 11, 10);
            }
        } else if (v == 1) {
            p.setPen(QPen(QColor(120, 90, 60), 1));
            p.setBrush(QColor(150, 110, 70));
            p.drawRoundedRect(QRectF(14, 14, 37, 22), 6, 6);
            const QColor petals[4] = {{230, 70, 90}, {250, 200, 60}, {200, 110, 220}, {250, 130, 60}};
            quint32 seed = 11;
            p.setPen(Qt::NoPen);
            for (int k = 0; k < 22; ++k) {
                p.setBrush(petals[k % 4]);
                p.drawEllipse(QPointF(17 + noise(seed) % 31, 17 + noise(seed) % 16), 2.2, 2.2);
            }
            p.setBrush(QColor(140, 100, 60));
            p.drawRect(QRectF(20, 44, 25, 4));
            p.drawRect(QRectF(22, 48, 2, 4));
            p.drawRect(QRectF(41, 48, 2, 4));
        } else {
            QRadialGradient water(QPointF(30, 30), 16);
            water.setColorAt(0, QColor(150, 200, 240));
            water.setColorAt(1, QColor(70, 130, 200));
            p.setPen(QPen(QColor(60, 110, 160), 1));
            p.setBrush(water);
            p.drawEllipse(QRectF(16, 20, 30, 22));
            p.setPen(Qt::NoPen);
            p.setBrush(leaf);
            for (const QPointF &c : {QPointF(14, 14), QPointF(50, 16), QPointF(48, 48), QPointF(15, 49)})
                p.drawEllipse(c, 6, 5);
            p.setBrush(QColor(110, 170, 80));
            p.drawEllipse(QPointF(36, 28), 3, 2);
        }
        p.restore();
    }
    return strip;
}

// The explosion: 22 frames of 128 x 128, one above the other, each with its mask to its
// right (2 x 128 wide). A flash that swells into a fireball, then rolls into smoke and fades.
QImage drawBlastSmall()
{
    const int frames = 22;
    QImage strip(256, 128 * frames, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter out(&strip);
    quint32 seed = 2024;
    QPointF puffs[9];
    double sizes[9];
    for (int k = 0; k < 9; ++k) {
        const double a = k * 2 * M_PI / 9 + (noise(seed) % 100) / 100.0;
        puffs[k] = QPointF(std::cos(a), std::sin(a));
        sizes[k] = 0.55 + (noise(seed) % 45) / 100.0;
    }
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / (frames - 1); // 0 .. 1
        QImage frame(128, 128, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF centre(64, 66);
        const double grow = std::min(1.0, t * 2.6);
        const double radius = 14 + 44 * grow;
        const double fade = t < 0.45 ? 1.0 : std::max(0.0, 1.0 - (t - 0.45) / 0.55);
        // Smoke puffs around the ball, darker and wider as it burns out.
        for (int k = 0; k < 9; ++k) {
            const QPointF c = centre + puffs[k] * radius * (0.55 + 0.5 * t) - QPointF(0, 20 * t);
            QRadialGradient smoke(c, radius * 0.5 * sizes[k] + 4);
            const int grey = int(90 - 40 * t);
            smoke.setColorAt(0, QColor(grey, grey - 5, grey - 10, int(220 * fade)));
            smoke.setColorAt(1, QColor(grey, grey - 5, grey - 10, 0));
            p.setBrush(smoke);
            p.drawEllipse(c, radius * 0.5 * sizes[k] + 4, radius * 0.5 * sizes[k] + 4);
        }
        // The fireball: white-yellow core, orange, red rim; it cools as t grows.
        const double heat = std::max(0.0, 1.0 - t * 1.4);
        QRadialGradient fire(centre, radius);
        fire.setColorAt(0, QColor(255, 250, int(120 + 120 * heat), int(255 * std::min(1.0, heat + 0.15))));
        fire.setColorAt(0.45, QColor(255, int(150 + 60 * heat), 30, int(240 * std::min(1.0, heat + 0.1))));
        fire.setColorAt(0.8, QColor(220, 60, 10, int(180 * heat)));
        fire.setColorAt(1, QColor(120, 20, 0, 0));
        p.setBrush(fire);
        p.drawEllipse(centre, radius, radius);
        // Sparks flying out early on.
        if (t < 0.5) {
            p.setPen(QPen(QColor(255, 220, 120, int(255 * (1 - 2 * t))), 2.0, Qt::SolidLine, Qt::RoundCap));
            for (int k = 0; k < 9; ++k) {
                const QPointF d = puffs[(k * 4) % 9];
                p.drawLine(centre + d * radius * 0.9, centre + d * (radius * 0.9 + 8 + 10 * t));
            }
        }
        p.end();
        out.drawImage(0, 128 * f, imageWithMask(frame));
    }
    return strip;
}

// Three burn marks, one per 50-pixel row: image left, mask right. Scorched ash that fades
// out towards the edges; the middle stays light enough for the square's name.
QImage drawBurn2()
{
    QImage strip(100, 150, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter out(&strip);
    quint32 seed = 99;
    for (int j = 0; j < 3; ++j) {
        QImage mark(50, 50, QImage::Format_ARGB32_Premultiplied);
        mark.fill(Qt::transparent);
        QPainter p(&mark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 7; ++k) {
            const QPointF c(14 + noise(seed) % 22, 14 + noise(seed) % 22);
            const double r = 10 + noise(seed) % 9;
            QRadialGradient ash(c, r);
            ash.setColorAt(0, QColor(96, 84, 72, 200));
            ash.setColorAt(0.6, QColor(120, 104, 88, 140));
            ash.setColorAt(1, QColor(140, 120, 100, 0));
            p.setBrush(ash);
            p.drawEllipse(c, r, r);
        }
        // Charred cracks and embers.
        p.setPen(QPen(QColor(50, 40, 32, 220), 1.2));
        QPointF at(10 + noise(seed) % 6, 25 + noise(seed) % 6);
        for (int k = 0; k < 5; ++k) {
            const QPointF next = at + QPointF(5 + noise(seed) % 5, int(noise(seed) % 11) - 5);
            p.drawLine(at, next);
            at = next;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 110, 40, 200));
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPointF(12 + noise(seed) % 26, 12 + noise(seed) % 26), 1.3, 1.3);
        p.end();
        // The middle of the mark, where the name sits, is lightened to keep it readable.
        QImage light = mark;
        {
            QPainter l(&light);
            l.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            QRadialGradient lift(QPointF(25, 25), 14);
            lift.setColorAt(0, QColor(200, 185, 165, 150));
            lift.setColorAt(1, QColor(200, 185, 165, 0));
            l.fillRect(light.rect(), lift);
        }
        out.drawImage(0, 50 * j, imageWithMask(light));
    }
    return strip;
}

// The badge of a safe company: a small shield with a tick in the square's top right corner;
// image left, mask right (100 x 50).
QImage drawSafeBadge()
{
    QImage badge(50, 50, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter p(&badge);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(31, 4);
    shield.lineTo(47, 4);
    shield.lineTo(47, 13);
    shield.cubicTo(47, 19, 43, 22, 39, 24);
    shield.cubicTo(35, 22, 31, 19, 31, 13);
    shield.closeSubpath();
    QLinearGradient steel(31, 4, 47, 24);
    steel.setColorAt(0, QColor(250, 235, 150));
    steel.setColorAt(1, QColor(200, 150, 30));
    p.setPen(QPen(QColor(90, 60, 10), 1.4));
    p.setBrush(steel);
    p.drawPath(shield);
    p.setPen(QPen(QColor(30, 110, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{34.5, 12.5}, {38, 16.5}, {44, 8.5}}));
    p.end();
    return imageWithMask(badge);
}

// The highlight of a playable square under the mouse: a glowing rounded frame (96 x 48,
// image left, mask right).
QImage drawTileSelector()
{
    QImage ring(48, 48, QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    QPainter p(&ring);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 140, 110), 6));
    p.drawRoundedRect(QRectF(4, 4, 40, 40), 7, 7);
    p.setPen(QPen(QColor(250, 200, 30), 2.2));
    p.drawRoundedRect(QRectF(4, 4, 40, 40), 7, 7);
    p.end();
    return imageWithMask(ring);
}

// ---- the turn lamps: a glass bulb on pure white (made transparent) ----

QImage drawLamp(const QColor &glow, const QColor &rim)
{
    QImage lamp(20, 20, QImage::Format_RGB32);
    lamp.fill(Qt::white);
    QPainter p(&lamp);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bulb(QPointF(8, 7), 10);
    bulb.setColorAt(0, lighten(glow, 90));
    bulb.setColorAt(0.5, glow);
    bulb.setColorAt(1, shade(glow, 0.7));
    p.setPen(QPen(rim, 1.3));
    p.setBrush(bulb);
    p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
    // The lamp's own antialiased edge must not fade into pure white: the game cuts only 255.
    return lamp;
}
QImage drawTurnIndicator() { return drawLamp(QColor(80, 200, 60), QColor(30, 90, 20)); }
QImage drawTurnNotIndicator() { return drawLamp(QColor(175, 175, 170), QColor(110, 110, 105)); }

// ---- the set-up window's game-mode icons: three 40 x 30 on pure white ----

void drawFigure(QPainter &p, QPointF at, const QColor &c)
{
    p.setPen(QPen(shade(c, 0.6), 1));
    p.setBrush(c);
    p.drawEllipse(at + QPointF(0, -7), 3.5, 3.5);
    QPainterPath body;
    body.moveTo(at + QPointF(-6, 8));
    body.cubicTo(at + QPointF(-6, -2), at + QPointF(6, -2), at + QPointF(6, 8));
    body.closeSubpath();
    p.drawPath(body);
}

void drawScreen(QPainter &p, QRectF r)
{
    p.setPen(QPen(QColor(50, 60, 80), 1));
    p.setBrush(QColor(90, 150, 210));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(QColor(70, 80, 100));
    p.drawRect(QRectF(r.center().x() - 1.5, r.bottom(), 3, 3));
    p.drawRect(QRectF(r.center().x() - 5, r.bottom() + 3, 10, 1.5));
}

QImage drawGameOptions()
{
    QImage strip(120, 30, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // 0: one player at one screen.
    drawScreen(p, QRectF(17, 5, 18, 13));
    drawFigure(p, QPointF(10, 19), QColor(230, 150, 60));
    // 1: a host: a screen sending waves out.
    p.translate(40, 0);
    drawScreen(p, QRectF(6, 7, 18, 13));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 150, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 3; ++k)
        p.drawArc(QRectF(22 - 4 * k, 9 - 4 * k, 8 + 8 * k, 8 + 8 * k), -50 * 16, 100 * 16);
    // 2: joining: a player and an arrow into a screen.
    p.translate(40, 0);
    drawFigure(p, QPointF(7, 19), QColor(90, 140, 220));
    p.setPen(QPen(QColor(200, 80, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(13, 13), QPointF(20, 13));
    p.drawPolyline(QPolygonF({{17, 10}, {20.5, 13}, {17, 16}}));
    drawScreen(p, QRectF(22, 5, 15, 13));
    return strip;
}

// ---- the About box and the final score ----

// A little city of coloured blocks under a sky, on pure white (128 x 128).
QImage drawAboutPic()
{
    QImage pic(128, 128, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 8, 0, 100);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(230, 225, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawEllipse(QRectF(6, 6, 116, 116));
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(88, 34), 9, 9);
    const int heights[7] = {38, 56, 30, 64, 44, 52, 34};
    for (int k = 0; k < 7; ++k) {
        const QColor c = companyColour[1 + (k * 3) % 10];
        const QRectF b(16 + 14 * k, 100 - heights[k], 13, heights[k]);
        p.setBrush(c);
        p.setPen(QPen(shade(c, 0.55), 1));
        p.drawRect(b);
        p.setPen(Qt::NoPen);
        p.setBrush(shade(c, 0.65));
        for (double y = b.top() + 5; y < b.bottom() - 6; y += 8)
            p.drawRect(QRectF(b.left() + 3, y, 7, 3));
    }
    p.setBrush(QColor(100, 160, 80));
    p.drawChord(QRectF(6, 6, 116, 116), -40 * 16, -100 * 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 80, 110), 2.5));
    p.drawEllipse(QRectF(6, 6, 116, 116));
    return pic;
}

// Tallorn's own mark (140 x 36, on pure white): a tower of stacked tiles beside a row of
// board squares in the companies' colours.
QImage drawMakerLogo()
{
    QImage logo(140, 36, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 90);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(QColor(240, 190, 70));
    p.drawRect(QRectF(6, 4, 22, 7));
    p.setBrush(QColor(230, 120, 70));
    p.drawRect(QRectF(13, 11, 8, 21));
    for (int k = 0; k < 9; ++k) {
        const QColor c = companyColour[1 + k];
        p.setBrush(c);
        p.setPen(QPen(shade(c, 0.55), 1));
        const double h = 10 + 2.5 * ((k * 5) % 7);
        p.drawRoundedRect(QRectF(36 + 11 * k, 32 - h, 9, h), 1.5, 1.5);
    }
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(34, 33), QPointF(136, 33));
    return logo;
}

// The final score window's backdrop (696 x 628): an evening sky over a skyline, with a
// lighter panel where the scores stand.
QImage drawFinalScore3D()
{
    QImage pic(696, 628, QImage::Format_RGB32);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 628);
    sky.setColorAt(0, QColor(70, 100, 160));
    sky.setColorAt(0.55, QColor(230, 170, 120));
    sky.setColorAt(1, QColor(250, 225, 180));
    p.fillRect(pic.rect(), sky);
    quint32 seed = 5;
    p.setPen(Qt::NoPen);
    for (int x = 0; x < 696;) {
        const int w = 24 + int(noise(seed) % 40);
        const int h = 60 + int(noise(seed) % 170);
        const QColor c = shade(companyColour[1 + int(noise(seed) % 10)], 0.55);
        p.setBrush(c);
        p.drawRect(QRectF(x, 628 - h, w - 3, h));
        p.setBrush(QColor(250, 220, 140, 170));
        for (int y = 628 - h + 8; y < 620; y += 14)
            for (int wx = x + 4; wx < x + w - 10; wx += 9)
                if (noise(seed) % 3 == 0)
                    p.drawRect(QRectF(wx, y, 4, 6));
        x += w;
    }
    // The score panel: a raised, translucent plate.
    QRectF plate(28, 24, 640, 470);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(plate.translated(6, 8), 18, 18);
    QLinearGradient glass(plate.topLeft(), plate.bottomLeft());
    glass.setColorAt(0, QColor(252, 250, 240, 235));
    glass.setColorAt(1, QColor(235, 232, 215, 235));
    p.setBrush(glass);
    p.setPen(QPen(QColor(120, 110, 90), 2));
    p.drawRoundedRect(plate, 18, 18);
    return pic;
}

const std::map<QString, std::function<QImage()>> pictures = {
    {QStringLiteral("ClosedSign"), drawClosedSign},
    {QStringLiteral("companies"), drawCompanies},
    {QStringLiteral("address_book24"), drawAddressBook24},
    {QStringLiteral("bTopCenter"), drawTopCenter},
    {QStringLiteral("bBottomCenter"), drawBottomCenter},
    {QStringLiteral("bLeftCenter"), drawLeftCenter},
    {QStringLiteral("bRightCenter"), drawRightCenter},
    {QStringLiteral("bUpperLeft"), drawUpperLeft},
    {QStringLiteral("bUpperRight"), drawUpperRight},
    {QStringLiteral("bLowerLeft"), drawLowerLeft},
    {QStringLiteral("bLowerRight"), drawLowerRight},
    {QStringLiteral("BoardTiles"), drawBoardTiles},
    {QStringLiteral("tiles"), drawTiles},
    {QStringLiteral("companypic"), drawCompanyPic},
    {QStringLiteral("RoadCone"), drawRoadCone},
    {QStringLiteral("pDefunct"), drawDefunct},
    {QStringLiteral("Garden"), drawGarden},
    {QStringLiteral("blastSMALL"), drawBlastSmall},
    {QStringLiteral("burn2"), drawBurn2},
    {QStringLiteral("safebadge"), drawSafeBadge},
    {QStringLiteral("TileSelector"), drawTileSelector},
    {QStringLiteral("TurnIndicator"), drawTurnIndicator},
    {QStringLiteral("TurnNotIndicator"), drawTurnNotIndicator},
    {QStringLiteral("GameOptions"), drawGameOptions},
    {QStringLiteral("aboutpic3"), drawAboutPic},
    {QStringLiteral("MakerLogo2x1"), drawMakerLogo},
    {QStringLiteral("FinalScore3D"), drawFinalScore3D},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> <picture name>...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    for (int a = 2; a < argc; ++a) {
        const QString name = QString::fromLocal8Bit(argv[a]);
        const auto it = pictures.find(name);
        if (it == pictures.end()) {
            std::fprintf(stderr, "no drawing for the picture \"%s\"\n", argv[a]);
            return 1;
        }
        if (!it->second().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write the picture \"%s\"\n", argv[a]);
            return 1;
        }
    }
    return 0;
}
