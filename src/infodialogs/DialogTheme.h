// The themed look of the dialogs: the tinted background each dialog switches on when it
// opens, and the player's switch that turns the theme off.
#pragma once

#include <QColor>

class QWidget;

namespace DialogTheme {

// The background of the merger and company choice dialogs while the theme shows.
inline const QColor backColor{204, 225, 153};

// True when the player has removed the theme ([Theme] Hide in game.ini holds a number other
// than 0). Read afresh at every call; false while no settings file is open.
bool HideTheme();

// Switches the window's own background colour on (filled with `colour`) or off (the
// system's background).
void setBackColor(QWidget *window, const QColor &colour, bool on);

} // namespace DialogTheme
