// The themed look of the dialogs: the tinted background each dialog switches on when it
// opens, and the border artwork its paint handler draws; App::HideTheme turns both off.
#pragma once

#include <QColor>
#include <QSize>

class QPainter;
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

} // namespace DialogTheme
