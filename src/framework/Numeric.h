// The game's numeric parse of a text: the number it begins with, 0 when it begins with none.
#pragma once

#include <QString>

namespace framework {

// Leading decimal number of the text ("12abc" is 12, "abc" is 0, "-3.5x" is -3.5).
// Leading spaces are skipped; reading stops at the first character that cannot continue it.
double val(QStringView text);

// The same, truncated toward zero as when stored in an Integer.
qint64 valInt(QStringView text);

// A real number stored in an Integer: truncated toward zero, saturating at the Integer's
// limits instead of overflowing (absurd values come from damaged files or hostile lines).
qint64 truncToInteger(double value);

} // namespace framework
