// Keeps the newest line of a game log in view. The log areas wrap long lines, and a
// QPlainTextEdit scrolls by the lines it shows (visual lines), so the rule counts those:
// the first visible line is six lines above the line that holds the end of the text, or,
// when fewer than seven lines fit, the one that puts that line at the bottom of the view.
// The game window's log area and the floating log both follow it.
#pragma once

#include <QPlainTextEdit>

namespace framework::LogScroll {

// The first visible line for a text whose end lies on visual line `endLine` (from 0) in a
// view that shows `linesInView` whole lines. Never before the first line.
int firstVisibleLine(int endLine, int linesInView);

// Scrolls the log area so that its first visible line follows the rule. Every paragraph is
// laid out first: right after a width change the layout counts each paragraph it has not
// laid out again as one line, so a line number read then would be too small.
void showEnd(QPlainTextEdit *log);

} // namespace framework::LogScroll

namespace framework {

// A read-only log area that, when it showed the end of its text, still shows it after a
// resize: at another width the lines wrap differently, at a smaller height fewer fit.
class LogArea : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace framework
