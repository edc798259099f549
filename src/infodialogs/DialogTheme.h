// The themed look of the dialogs: the tinted background each dialog switches on when it
// opens, the border artwork its paint handler draws (App::HideTheme turns both off), and
// the gradient rows of their lists, which are painted whether the theme shows or not.
#pragma once

#include <QColor>
#include <QSize>

#include <functional>
#include <utility>

class QPainter;
class QRect;
class QTreeWidget;
class QWidget;

namespace DialogTheme {

// The background of the merger and company choice dialogs while the theme shows.
inline const QColor backColor{204, 225, 153};

// Switches the window's own background colour on (filled with `colour`) or off (the
// system's background).
void setBackColor(QWidget *window, const QColor &colour, bool on);

// Border artwork, each piece a picture drawn at its own size inside an area of `area`.
// An edge piece is repeated from 0 while its position does not pass the area's far side,
// so the last copy may overhang (and is clipped) and one starting exactly at the far side is
// still drawn. The top and left edges lie along 0, the bottom and right edges end at the
// area's far side. A picture the program does not have draws nothing.
enum class Edge { Top, Bottom, Left, Right };
void tileEdge(QPainter &g, const QString &picture, Edge edge, QSize area);
enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
void drawCorner(QPainter &g, const QString &picture, Corner corner, QSize area);
// A dialog's paint: `draw` (the dialog's Paint event) is made once per dialog class, size,
// background and set of pictures and blitted afterwards. While the theme is hidden `draw`
// runs in place (it draws nothing then).
void paintDialog(QPainter &g, QWidget *dialog, const std::function<void(QPainter &)> &draw);

// ---- list rows ----
// Plain rows (the growth chart, the ranking) alternate white and pale green; company rows
// (the company information, the breakdown) run from the lightened company colour down to
// the colour itself. Each cell gets the whole gradient and its own bevel: a grey line along
// its bottom and right, a light line along its top and, in the plain style, its left.
enum class RowStyle { Plain, Company };
// Top and bottom colour of a plain row: even rows white to light grey, odd rows pale green.
std::pair<QColor, QColor> plainRowColours(int row);
// Top and bottom colour of company `company`'s row: LightenColor(colour, 25), the colour.
std::pair<QColor, QColor> companyRowColours(qint64 company);
// Paints one cell: H + 1 lines from y = H up to 0, line y being Trunc((H - y)/H top +
// y/H bottom) per channel, clipped to the cell; then the bevel.
void paintRowCell(QPainter &g, const QRect &cell, const QColor &top, const QColor &bottom, RowStyle style);
// The cell painters the lists call for every visible cell; a row position below the list's
// last row gets nothing. Answer false always: the list still draws its selection.
bool paintPlainRow(QPainter &g, const QTreeWidget *list, int row, const QRect &cell);
// A company row's company is the number kept as the tag (Qt::UserRole) of its first cell,
// as a number or its decimal text. From row `cashRow` on (the breakdown's "Cash" row) the
// rows are white fading to &hEEEEEE whatever their tag; -1 for none.
bool paintCompanyRow(QPainter &g, const QTreeWidget *list, int row, const QRect &cell, int cashRow = -1);

} // namespace DialogTheme
