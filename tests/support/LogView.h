// The oracle of the tests that a log keeps its newest line in view: where the text area
// shows the end of its text, read from the cursor rectangle of the document's end inside
// the view (never from a scroll value alone).
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace testsupport {

// The rectangle of the text's start or end, in the coordinates of the log's view.
inline QRect logEndRect(QPlainTextEdit *log, QTextCursor::MoveOperation which = QTextCursor::End)
{
    QTextCursor end(log->document());
    end.movePosition(which);
    return log->cursorRect(end);
}

// The line of the view that shows the end of the text, from 0 (the view's first line starts
// at its top once it is scrolled).
inline int logEndRow(QPlainTextEdit *log)
{
    const QRect at = logEndRect(log);
    return at.height() > 0 ? at.top() / at.height() : -1;
}

// The end of the text is wholly inside the view, and, unless the whole text is in view, on
// its last whole line: below it there is no room for another line with the room the text
// area counts for its margins (the document margin above and below the lines, and a pixel). That is where the rule puts it once the text is longer than the
// view: on the seventh line when seven fit (first visible line n - 6), at the bottom when
// fewer fit, and at the bottom when more fit, since the view scrolls no further than its end.
inline ::testing::AssertionResult newestLineShown(QPlainTextEdit *log)
{
    const QRect at = logEndRect(log);
    const QRect view = log->viewport()->rect();
    if (!view.contains(at))
        return ::testing::AssertionFailure() << "the end of the text is at y " << at.top() << ".." << at.bottom()
                                             << ", outside the view's 0.." << view.bottom();
    const bool wholeText = view.contains(logEndRect(log, QTextCursor::Start));
    const int roomBelow = view.bottom() - at.bottom();
    if (!wholeText && roomBelow >= at.height() + 2 * int(log->document()->documentMargin()) + 1)
        return ::testing::AssertionFailure() << "the end of the text is at y " << at.top() << ".." << at.bottom()
                                             << ", with room for another line below it in the view's 0.."
                                             << view.bottom();
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
