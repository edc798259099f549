// The company rows of the game window's company list and of the Buy Stock dialog: each cell
// a vertical gradient from a lightened company colour at the top to the colour itself at the
// bottom, with a grey bottom and right edge and a light top line.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace CompanyRowGradient {

// The colour of the gradient line y (0 to H) of a cell H pixels high: y/H of `base` plus
// (H - y)/H of `light`, each quotient formed first, the sum truncated toward zero.
QColor lineColour(const QColor &base, const QColor &light, int y, int H);

// Paints the cell: the H + 1 gradient lines from y = H up to y = 0, the grey lines along
// the bottom and right edges, then the light line along the top. `cell` is the cell's
// place in the painter's coordinates. The lines reach one pixel past the cell's right and
// bottom edges (a painter that does not clip shows them). Each size and pair of colours is
// drawn once and blitted afterwards: a list repaints every row at each change.
void paint(QPainter &g, const QRect &cell, const QColor &base, const QColor &light);
// The same cell drawn line by line, as the kept pictures are made.
void draw(QPainter &g, const QRect &cell, const QColor &base, const QColor &light);

} // namespace CompanyRowGradient
