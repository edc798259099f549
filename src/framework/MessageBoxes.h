// The two kinds of message box the game shows. Both are application-modal and return
// only when the player has closed them. Their text is shown as written: a name in it may
// hold "<" or "&", and is never read as markup.
#pragma once

#include <QString>

namespace framework {

// The plain box: the text and one OK button.
void plainMessageBox(const QString &text);

enum class AlertIcon { Note = 0, Caution = 1, Stop = 2 };

// The one-button alert whose button reads "Close Message", with a note, caution or stop icon.
void closeMessageBox(const QString &text, AlertIcon icon);

} // namespace framework
