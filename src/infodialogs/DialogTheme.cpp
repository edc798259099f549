#include "infodialogs/DialogTheme.h"

#include "framework/PictureStore.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace DialogTheme {

void setBackColor(QWidget *window, const QColor &colour, bool on)
{
    QPalette palette = QApplication::palette(window);
    if (on)
        palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(on);
}

void tileEdge(QPainter &g, const QString &picture, Edge edge, QSize area)
{
    const QImage piece = framework::pictureNamed(picture);
    if (piece.isNull())
        return;
    switch (edge) {
    case Edge::Top:
    case Edge::Bottom: {
        const int y = edge == Edge::Top ? 0 : area.height() - piece.height();
        for (int x = 0; x <= area.width(); x += piece.width())
            g.drawImage(x, y, piece);
        break;
    }
    case Edge::Left:
    case Edge::Right: {
        const int x = edge == Edge::Left ? 0 : area.width() - piece.width();
        for (int y = 0; y <= area.height(); y += piece.height())
            g.drawImage(x, y, piece);
        break;
    }
    }
}

void drawCorner(QPainter &g, const QString &picture, Corner corner, QSize area)
{
    const QImage piece = framework::pictureNamed(picture);
    if (piece.isNull())
        return;
    const bool right = corner == Corner::UpperRight || corner == Corner::LowerRight;
    const bool lower = corner == Corner::LowerLeft || corner == Corner::LowerRight;
    g.drawImage(right ? area.width() - piece.width() : 0, lower ? area.height() - piece.height() : 0, piece);
}

} // namespace DialogTheme
