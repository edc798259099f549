// The end of a game: the end test that lights Call Game (also asked by the computers), the
// call itself with every seat's holdings written to the log, and the hand-off to the
// final-score window, which pays the final bonuses and later closes this window. With
// debug logging on, the state of the called game is appended to log.wri.
//
// A game is called only on a settled pipeline: a call made while a merger is queued,
// running or still to come for the tile in play is held, the mergers finish as in play
// (bonuses, trade phase, every remote seat's answer, the host's lines on a client, the
// playing seat's lines on the host), and the call is made once nothing is left, when the
// event loop next goes idle. Then the window's timers stop, so nothing changes the game
// after its final score.
#include "flow/MergerWait.h"
#include "flow/TurnRules.h"
#include "framework/DebugLog.h"
#include "framework/LogScroll.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/PlayRules.h"
#include "model/RuntimeExceptionPlus.h"
#include "score/frmFinalScore.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"

#include <QDebug>
#include <QListWidget>
#include <QPointer>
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

bool Window1::mergerInPlay() const
{
    using namespace Module1;
    // State 3 counts as run: see mergersRun (Window1_timers.cpp).
    if (!mergersRun())
        return true;
    // A client's mergers come from the host: while its trade phase runs, or while mergers
    // its own tile asked for have not yet come back, the board is not the host's.
    if (!isHost && (StopPlay || MergerWait::waiting(*this)))
        return true;
    // On every machine: the tile in play touches two companies that are both still active.
    // Its mergers are on their way (asked, queued by the host, or the next merger of a
    // three- or four-company tile after the first trade round), whatever this machine holds
    // yet. Every active company listing a neighbour counts: the tile's first merger already
    // gave the survivor the neighbours of the companies still to be merged, so a square can
    // be listed by two active companies until its second merger has run.
    if (tileInPlay <= 0 || !PlacementRules::isSquare(tileInPlay, BoardColumnCount))
        return false;
    qint64 laid[4];
    const int n = PlayRules::laidNeighbours(tileInPlay, BoardColumnCount, BuiltSquares, laid);
    qint64 first = 0;
    for (int j = 0; j < n; ++j)
        for (qint64 c = 1; c <= 10; ++c) {
            if (!gCompanies[c]->isActive || !gCompanies[c]->ContainsSquare(laid[j]))
                continue;
            if (first == 0)
                first = c;
            else if (c != first)
                return true;
        }
    return false;
}

bool Window1::pipelineSettled() const
{
    using namespace Module1;
    if (mergerInPlay())
        return false;
    if (!frmMain::exists())
        return true;
    frmMain &f = frmMain::get();
    // Lines received and not yet handled may still lay the tile or bring its mergers: on a
    // client any line from the host, on the host any line of the seat whose turn it is.
    if (!isHost)
        return !f.TCPSocket1(1).hasLine();
    if (GameType == 2 && CurrentPlayer >= 1 && CurrentPlayer <= 3 && gOtherPlayers[CurrentPlayer]->Type == 2)
        return !f.TCPSocket1(CurrentPlayer).hasLine();
    return true;
}

void Window1::callGameWhenSettled(bool fromNetwork, qint64 fromMember)
{
    if (finished() || heldCall.held)
        return;
    if (!pipelineSettled()) {
        heldCall = {true, fromNetwork, fromMember, false};
        // End Turn stays off until the call is made (SetGetTileButton).
        SetGetTileButton();
        HeldCallTimer_Action();
        return;
    }
    makeCall(fromNetwork, fromMember);
}

void Window1::lookAtHeldCall()
{
    // Called each time the loop is about to sleep: only a settled pipeline wakes the timer.
    if (heldCall.held && !finished() && pipelineSettled())
        HeldCallTimer->start(0);
}

void Window1::HeldCallTimer_Action()
{
    if (!heldCall.held || finished())
        return;
    if (pipelineSettled()) {
        const HeldCall call = heldCall;
        heldCall = {};
        makeCall(call.fromNetwork, call.fromMember);
        return;
    }
    if (!heldCall.announced && mergerInPlay()) {
        heldCall.announced = true;
        const QString line = QStringLiteral("The game will be called when the current merger is settled.");
        appendLogLine(Module1::UseTimeStamps ? line + QStringLiteral(" - ") + shortTimeNow() : line);
        framework::LogScroll::showEnd(EditField2);
    }
}

void Window1::makeCall(bool fromNetwork, qint64 fromMember)
{
    QPointer<Window1> self(this);
    CallGame(fromNetwork, fromMember);
    // A game ended by another machine keeps its window only for its final score.
    if (fromNetwork && self)
        RunCloseEffects();
}

void Window1::stopTimers()
{
    turnPassWaiting = false;
    for (QTimer *t : {Timer1, Timer2, Timer3, Timer5, Timer7, Timer8, HeldCallTimer})
        if (t)
            t->stop();
}

void Window1::CallGame(bool fromNetwork, qint64 relayFrom)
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
    else if (isHost && relayFrom >= 1 && relayFrom <= 3)
        GameMessages::sendToRemoteSeats(QStringLiteral("CallGame") + sep + EOL, relayFrom);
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
    frmFinalScore::showFor(this);
    // Hidden, not closed: the final-score window reads this game's board and log, and its
    // Close button closes this window.
    hide();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.ShowFinalScore"));
}
