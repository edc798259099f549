// The debug log "log.wri" in the program's data folder: received network lines, the
// state of a called game and copies of the game log, when the player turned debug
// logging on. Every writer appends; nothing in the program reads it back.
#pragma once

#include <QString>

namespace framework {

// The file's full path.
QString debugLogPath();

// Appends the text (UTF-8; the callers' lines end with a carriage return) after whatever
// the file holds, creating it when missing. False when the file could not be opened or
// written; what it held before is kept either way.
bool appendToDebugLog(const QString &text);

} // namespace framework
