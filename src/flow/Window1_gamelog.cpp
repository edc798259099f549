// The game log: every game event becomes one line, shown in the game window's log area and
// the floating game log (while it is open) and relayed to the other machines of a network
// game as "TextOut". The few lines that are not game events (the "Game Start" line, the
// called game and its holdings, the final score's closing lines) are appended through the
// same path but never relayed.
#include "framework/LogScroll.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "score/frmLogFloat.h"

#include <QLocale>
#include <QPlainTextEdit>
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

    GlobalErrorLocation = base + QStringLiteral("1");
    framework::LogScroll::showEnd(EditField2);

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
