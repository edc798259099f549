#include "gamewindow/CompanyRowGradient.h"

#include <QPainter>

namespace CompanyRowGradient {

QColor lineColour(const QColor &base, const QColor &light, int y, int H)
{
    const double bottom = H > 0 ? double(y) / double(H) : 0.0;
    const double top = H > 0 ? double(H - y) / double(H) : 1.0;
    return QColor(int(bottom * base.red() + top * light.red()), int(bottom * base.green() + top * light.green()),
                  int(bottom * base.blue() + top * light.blue()));
}

void paint(QPainter &g, const QRect &cell, const QColor &base, const QColor &light)
{
    const int H = cell.height();
    const int W = cell.width();
    g.save();
    g.translate(cell.topLeft());
    for (int y = H; y >= 0; --y) {
        g.setPen(lineColour(base, light, y, H));
        g.drawLine(0, y, W, y);
    }
    g.setPen(QColor(153, 153, 153));
    g.drawLine(0, H - 1, W, H - 1);
    g.drawLine(W - 1, 0, W - 1, H);
    g.setPen(QColor(240, 240, 240));
    g.drawLine(0, 0, W, 0);
    g.restore();
}

} // namespace CompanyRowGradient
