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
