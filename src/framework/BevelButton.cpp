/*
 * Draws the bevel button by hand. The face is a gradient or a tint, and the one-pixel bevel flips
 * while the button is pressed. The icon and caption are then placed by iconPlace and iconOffset,
 * with an optional menu arrow drawn last. The setters only store a value and repaint. sizeHint and
 * paintEvent follow the same layout, so a change to one placement must be matched in the other.
 */
#include "framework/BevelButton.h"
#include "framework/Guard.h"

#include <QPainter>
#include <QStyleOption>

namespace framework {

BevelButton::BevelButton(QWidget *parent, qint64 index) : QAbstractButton(parent), Index(index)
{
    setFocusPolicy(Qt::NoFocus);
    // Hover attributes make Qt repaint on mouse enter and leave; without it the hot tint would lag
    // until some other repaint.
    setAttribute(Qt::WA_Hover);
}

void BevelButton::setIconPlace(IconPlace place, QPoint offset)
{
    iconPlace = place;
    iconOffset = offset;
    update();
}

void BevelButton::setTransparent(bool on)
{
    transparent = on;
    update();
}

QSize BevelButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    // Icon above caption: for example a 32x32 icon, a caption 60x14 and offset y 4 give 72 by 60.
    if (iconPlace == IconPlace::Top)
        return QSize(qMax(iconSize().width(), text.width()) + 12, iconOffset.y() + iconSize().height() + text.height() + 10);
    // Icon beside caption: offset x 4, a 16x16 icon and a caption 60x14 give 104 by 28.
    return QSize(iconOffset.x() + iconSize().width() + text.width() + 24, qMax(iconSize().height(), text.height()) + 12);
}

void BevelButton::paintEvent(QPaintEvent *)
{
    guarded([&] {
        QPainter p(this);
        const QRect r = rect();
        const bool down = isDown();
        // Pressed wins over hover, so a held button never shows the hover tint.
        const bool hot = isEnabled() && underMouse() && !down;

        // The face: an opaque button has a soft grey gradient; a transparent one lets the
        // window show and only tints itself while pressed or under the mouse.
        if (!transparent) {
            QLinearGradient face(r.topLeft(), r.bottomLeft());
            const QColor base = palette().color(QPalette::Button);
            face.setColorAt(0, down ? base.darker(115) : base.lighter(hot ? 112 : 106));
            face.setColorAt(1, down ? base.darker(105) : base.darker(hot ? 100 : 104));
            p.fillRect(r, face);
        } else if (down) {
            p.fillRect(r, QColor(0, 0, 0, 38));
        } else if (hot) {
            p.fillRect(r, QColor(255, 255, 255, 60));
        }

        // The small bevel: light above and left, shadow below and right (reversed while pressed).
        const QColor light(255, 255, 255, transparent ? 170 : 230);
        const QColor shadow(0, 0, 0, transparent ? 95 : 110);
        p.setPen(down ? shadow : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light : shadow);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());

        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QSize is = iconSize();
        // Shifting icon, caption and arrow one pixel down-right while pressed makes the contents
        // look pushed in.
        const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
        QRect textRect = r.adjusted(3, 2, -3, -2);
        if (!icon().isNull()) {
            QRect iconRect;
            if (iconPlace == IconPlace::Top) {
                iconRect = QRect(QPoint((r.width() - is.width()) / 2 + iconOffset.x(), iconOffset.y()), is);
                textRect.setTop(iconRect.bottom() + 1);
            } else {
                iconRect = QRect(QPoint(iconOffset.x(), (r.height() - is.height()) / 2 + iconOffset.y()), is);
            }
            icon().paint(&p, iconRect.translated(shift), Qt::AlignCenter, mode);
        } else if (iconPlace == IconPlace::Top) {
            // Without an icon, a top-placed caption keeps the place it would have below one.
            textRect.setTop(iconOffset.y() + is.height() + 1);
        }

        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // A long caption (a company name of the player's own) is drawn a little smaller
        // before it is cut short.
        QFont font = this->font();
        // Shrinks one pixel at a time, never below 9 px. A font sized in points has pixelSize -1,
        // so the loop does not run and elision alone shortens the caption.
        for (int px = font.pixelSize(); px > 9 && QFontMetrics(font).horizontalAdvance(text()) > textRect.width(); --px)
            font.setPixelSize(px - 1);
        p.setFont(font);
        const QString caption = p.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | (showMnemonic ? Qt::TextShowMnemonic : 0);
        p.drawText(textRect.translated(shift), flags, showMnemonic ? text() : caption);

        if (menuIndicator) {
            // The arrow's tip sits 9 px in from the right and 7 px up from the bottom, making a
            // downward triangle 8 px wide and 4 px tall.
            const QPointF tip = QPointF(r.right() - 9, r.bottom() - 7) + shift;
            const QPointF arrow[3] = {tip + QPointF(-4, -4), tip + QPointF(4, -4), tip};
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            p.drawPolygon(arrow, 3);
        }
    });
}

} // namespace framework
