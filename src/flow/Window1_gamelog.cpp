// The game log: every game event becomes one line, shown in the game window's log area and
// relayed to the other machines of a network game as "TextOut".
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>

QString Window1::GameLogText() const
{
    QString text;
    for (const QString &line : GameLog)
        text += line + Module1::EOL;
    return text;
}

void Window1::Add2List(const QString &text, qint64 fromPlayer)
try {
    using namespace Module1;
    GlobalErrorLocation += QStringLiteral(" - Add2List");
    const QString base = GlobalErrorLocation;

    QString line = text;
    if (UseTimeStamps)
        line += QStringLiteral(" - ") + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    GameLog.append(line);

    // The log area shows the newest lines at its foot.
    GlobalErrorLocation = base + QStringLiteral("1");
    if (auto *area = findChild<QPlainTextEdit *>(QStringLiteral("EditField2"))) {
        area->appendPlainText(line);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    } else if (auto *rich = findChild<QTextEdit *>(QStringLiteral("EditField2"))) {
        QTextCursor cursor(rich->document());
        cursor.movePosition(QTextCursor::End);
        if (!rich->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line);
        rich->verticalScrollBar()->setValue(rich->verticalScrollBar()->maximum());
    }

    GlobalErrorLocation = base + QStringLiteral("2");
    // The relayed text carries no time stamp: each machine adds its own.
    const QString relay = QStringLiteral("TextOut") + sep + text + sep + QChar(13);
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
