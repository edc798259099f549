// The end of a game: the end test that lights Call Game (also asked by the computers), the
// call itself with every seat's holdings written to the log, and the hand-off to the
// final-score window, which pays the final bonuses and later closes this window. With
// debug logging on, the state of the called game is appended to log.wri. Every road to the
// end passes here; a call waits to be made in flow/Window1_heldcall.cpp, and a client that
// ends its game on its own (its host lost, its return refused) does so in
// net/frmMain_endalone.cpp.
#include "flow/TurnRules.h"
#include "framework/DebugLog.h"
#include "framework/MessageBoxes.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "score/frmFinalScore.h"
#include "stockdialogs/frmBuyStock.h"

#include <QDebug>
#include <QListWidget>
#include <QTimer>

#include <algorithm>

bool Window1::Check4GameEnd()
{
    using namespace Module1;
    TurnRules::EndView view;
    view.columns = BoardColumnCount;
    view.zoningLimit = std::clamp<qint64>(gZoningLimit, 0, 10);
    view.stopPlay = StopPlay;
    for (qint64 c = 1; c <= view.zoningLimit; ++c) {
        const Company &company = *gCompanies[c];
        view.active[size_t(c)] = company.isActive;
        if (company.isActive)
            view.size[size_t(c)] = company.SquareCount();
    }
    view.rackEmpty = ListBox1->count() == 0;
    // The current seat's tiles are read only when the local rack is empty.
    view.currentSeatTilesEmpty = view.rackEmpty && gOtherPlayers[CurrentPlayer]->TileCount() == 0;
    return TurnRules::mayCallGame(view);
}
void Window1::stopTimers()
{
    turnPassWaiting = false;
    for (QTimer *t : {Timer1, Timer2, Timer3, Timer5, Timer7, Timer8, HeldCallTimer})
        if (t)
            t->stop();
}

void Window1::CallGame(bool fromNetwork)
{
    using namespace Module1;
    // A game is called once: a second road to the end (a received "CallGame" arriving
    // after the local call, a lost connection) must not list the holdings again or open a
    // second final score.
    if (GameOver)
        return;
    heldCall = {};
    appendLogLine(UseTimeStamps ? QStringLiteral("The game has been called. - ") + shortTimeNow()
                                : QStringLiteral("The game has been called."));
    if (!fromNetwork)
        GameMessages::sendGameMessage(QStringLiteral("CallGame") + sep + EOL);
    GameOver = true;
    // No tick, turn advance or queued merger touches the game after its final score.
    stopTimers();

    for (qint64 seat = 1; seat <= 4; ++seat) {
        appendLogLine(seat == 4 ? QStringLiteral("You owned the following stock:")
                                : gOtherPlayers[seat]->Name + QStringLiteral(" owned the following stock:"));
        for (qint64 c = 1; c <= 10; ++c) {
            const qint64 n = seat == 4 ? human->StockOwned[c] : gOtherPlayers[seat]->StockOwned[c];
            if (n > 0)
                appendLogLine(gCompanies[c]->Name + QStringLiteral(": ") + QString::number(n) +
                              (n == 1 ? QStringLiteral(" share.") : QStringLiteral(" shares.")));
        }
    }
    ShowFinalScore();
}

QString Window1::FinalScoreDump()
{
    using namespace Module1;
    const QString stars = QString(54, QLatin1Char('*'));
    QString text = stars + EOL;
    for (qint64 c = 1; c <= 10; ++c)
        text += gCompanies[c]->Name + QStringLiteral(": ") + QString::number(gCompanies[c]->SquareCount()) + EOL;
    gOtherPlayers[4]->Cash = human->Cash;
    for (qint64 seat = 1; seat <= 4; ++seat)
        text += gOtherPlayers[seat]->Name + QStringLiteral(": ") + QString::number(gOtherPlayers[seat]->Cash) + EOL;
    for (qint64 c = 1; c <= 10; ++c)
        gOtherPlayers[4]->StockOwned[c] = human->StockOwned[c];
    for (qint64 seat = 1; seat <= 4; ++seat) {
        text += gOtherPlayers[seat]->Name + EOL;
        for (qint64 c = 1; c <= 10; ++c)
            text += QStringLiteral("     ") + gCompanies[c]->Name + QStringLiteral(": ") +
                    QString::number(gOtherPlayers[seat]->StockOwned[c]) + EOL;
        text += EOL;
    }
    return text + stars + EOL;
}

void Window1::ShowFinalScore()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmFinalScore_Close");
    ShowFinalScoreFlag = true;
    // The dump goes after whatever the debug log holds; a log that cannot be written costs
    // the dump only, never the earlier content or the end of the game.
    if (WriteLogFlag && !framework::appendToDebugLog(FinalScoreDump()))
        qWarning().noquote() << "Could not append the final state to" << framework::debugLogPath();
    // A Buy Stock dialog left open (another machine called the game during the local turn)
    // buys nothing more and, being modal, would stand over the final score.
    frmBuyStock::closeFor(this);
    // Nor does a question about the call, which has been made.
    framework::closeQuestionBox();
    frmFinalScore::showFor(this);
    // Hidden, not closed: the final-score window reads this game's board and log, and its
    // Close button closes this window.
    hide();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.ShowFinalScore"));
}
