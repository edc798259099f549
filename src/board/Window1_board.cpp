// Board geometry: which square lies under a pixel of the board.
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <cmath>

qint64 Window1::FindSquare(qint64 x, qint64 y, bool scaled) const
{
    const qint64 C = Module1::BoardColumnCount;
    double cellWidth = 50.0;
    double cellHeight = 50.0;
    if (scaled && Canvas1) {
        cellWidth = double(Canvas1->width()) / double(C);
        cellHeight = double(Canvas1->height()) / 8.0;
    }
    return qint64(std::trunc(double(x) / cellWidth)) + qint64(std::trunc(double(y) / cellHeight)) * C + 1;
}
