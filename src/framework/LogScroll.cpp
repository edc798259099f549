#include "framework/LogScroll.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace framework::LogScroll {

namespace {

// Lays out every paragraph not yet laid out at the current width. A layout that changes the
// document's line count makes the text area take its scroll range again.
void layOutEveryBlock(QTextDocument *doc)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
}

// The visual line, from 0, that holds the end of the text.
int endLine(QTextDocument *doc)
{
    const QTextBlock last = doc->lastBlock();
    const QTextLine line = last.layout()->lineForTextPosition(last.length() - 1);
    return last.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

// How many whole lines the view shows, counted as the text area counts them for its scroll
// range: the document margin stays free above the first line and below the last, and one
// pixel more.
int linesInView(QPlainTextEdit *log)
{
    QTextDocument *doc = log->document();
    qreal lineHeight = 0;
    if (QTextLayout *layout = doc->lastBlock().layout(); layout && layout->lineCount() > 0)
        lineHeight = layout->lineAt(0).height();
    if (lineHeight <= 0)
        lineHeight = log->fontMetrics().lineSpacing();
    const qreal room = log->viewport()->height() - 2 * doc->documentMargin() - 1;
    return std::max(1, int(std::floor(room / lineHeight)));
}

} // namespace

int firstVisibleLine(int endLine, int linesInView)
{
    const int first = linesInView >= 7 ? endLine - 6 : endLine - std::max(linesInView, 1) + 1;
    return std::max(first, 0);
}

void showEnd(QPlainTextEdit *log)
{
    QTextDocument *doc = log->document();
    layOutEveryBlock(doc);
    log->verticalScrollBar()->setValue(firstVisibleLine(endLine(doc), linesInView(log)));
}

} // namespace framework::LogScroll

namespace framework {

void LogArea::resizeEvent(QResizeEvent *event)
{
    // The scroll range is still the one of the old size here.
    const QScrollBar *bar = verticalScrollBar();
    const bool showedEnd = bar->value() >= bar->maximum();
    QPlainTextEdit::resizeEvent(event);
    if (showedEnd)
        LogScroll::showEnd(this);
}

} // namespace framework
