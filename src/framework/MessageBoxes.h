// The two kinds of message box the game shows. Both are application-modal and return
// only when the player has closed them. Their text is shown as written: a name in it may
// hold "<" or "&", and is never read as markup.
#pragma once

#include <QString>

class QWidget;

namespace framework {

// The plain box: the text and one OK button.
void plainMessageBox(const QString &text);

enum class AlertIcon { Note = 0, Caution = 1, Stop = 2 };

// The one-button alert whose button reads "Close Message", with a note, caution or stop icon.
void closeMessageBox(const QString &text, AlertIcon icon);

// The question: the text, a button that does what it asks (`yes`) and one that does not
// (`no`, the default, so Return cuts nothing, and Esc's). Over `parent`'s window when one is
// given. True only when the player chose `yes`. One is open at a time; the program may close
// it meanwhile (closeQuestionBox), which answers false, and so does its parent's going.
bool questionMessageBox(const QString &text, const QString &yes, const QString &no, QWidget *parent = nullptr);
// Closes the open question, if any, as its `no` would: what it asked about has been settled.
void closeQuestionBox();

} // namespace framework
