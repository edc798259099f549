// The game log: every game event becomes one line, shown in the game window's log area and
// the floating game log (while it is open) and relayed to the other machines of a network
// game as "TextOut". The few lines that are not game events (the "Game Start" line, the
// called game and its holdings, the final score's closing lines) are appended through the
// same path but never relayed.
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "score/frmLogFloat.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTime>

QString Window1::GameLogText() const
{
    QString text;
    for (const QString &line : GameLog)
        text += line + Module1::EOL;
    return text;
}

QString Window1::shortTimeNow()
{
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
}

void Window1::appendLogLine(const QString &line)
{
    // GameLog keeps the lines exactly as written: the log area shows them, but a
    // QPlainTextEdit does not keep the carriage-return line ends that exports and the
    // debug log need.
    GameLog.append(line);
    EditField2->appendPlainText(line);
    if (Module1::floatlogup)
        if (frmLogFloat *floating = frmLogFloat::current())
            floating->appendLine(line);
}

void Window1::Add2List(const QString &text, qint64 fromPlayer)
try {
    using namespace Module1;
    GlobalErrorLocation += QStringLiteral(" - Add2List");
    const QString base = GlobalErrorLocation;

    appendLogLine(UseTimeStamps ? text + QStringLiteral(" - ") + shortTimeNow() : text);

    // Keep the end of the log in view: the line of the text's end (the text ends with a
    // line end, so that is the line count) less six becomes the first visible line.
    GlobalErrorLocation = base + QStringLiteral("1");
    const qint64 endLine = GameLog.size();
    if (endLine > 6)
        EditField2->verticalScrollBar()->setValue(int(endLine - 6));

    GlobalErrorLocation = base + QStringLiteral("2");
    // The relayed text carries no time stamp (each machine adds its own) and arrives as
    // one field: no separator, no line break inside it.
    const QString relay = QStringLiteral("TextOut") + sep + GameMessages::wireText(text) + sep + QChar(13);
    if (isHost && !ShowFinalScoreFlag) {
        GlobalErrorLocation = base + QStringLiteral("3");
        GameMessages::sendToRemoteSeats(relay, fromPlayer > -1 ? fromPlayer : -1);
    } else {
        GlobalErrorLocation = base + QStringLiteral("4");
        if (fromPlayer == -1 && !ShowFinalScoreFlag)
            GameMessages::sendToHost(relay);
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Add2List"));
}
