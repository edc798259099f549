// The program's typeface. The window layouts were drawn for a compact sans-serif; Linux's
// usual default (DejaVu Sans) runs wider and cuts captions such as "Cash:" short, so the
// game uses Liberation Sans where it is installed and the desktop's font otherwise.
#pragma once

namespace framework {

// Call once, after the QApplication exists and before any window is made.
void useGameFont();

} // namespace framework
