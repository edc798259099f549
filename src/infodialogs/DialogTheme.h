// The themed look of the dialogs: the tinted background each dialog switches on when it
// opens; App::HideTheme turns it off.
#pragma once

#include <QColor>

class QWidget;

namespace DialogTheme {

// The background of the merger and company choice dialogs while the theme shows.
inline const QColor backColor{204, 225, 153};

// Switches the window's own background colour on (filled with `colour`) or off (the
// system's background).
void setBackColor(QWidget *window, const QColor &colour, bool on);

} // namespace DialogTheme
