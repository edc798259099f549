// The end of a game: the end test that lights Call Game (also asked by the computers), the
// call itself with every seat's holdings written to the log, and the hand-off to the
// final-score window, which pays the final bonuses and later closes this window. With
// debug logging on, the state of the called game is appended to log.wri.
//
// A game is called only on a settled pipeline: a call made while a merger is queued,
// running or still to come for the tile in play is held, the mergers finish as in play
// (bonuses, trade phase, every remote seat's answer, the playing seat's lines on the host),
// and the call is made once nothing is left, when the event loop next goes idle. Then the
// window's timers stop, so nothing changes the game after its final score.
//
// In a network game the host decides where the game ends, and every machine calls it there:
// a client's End Game asks the host ("CallGame"), makes no move meanwhile, and ends its game
// when the host's "CallGame" comes back, after every line the host sent before it. A call
// made on the host while a remote seat has the turn waits for that seat's End Turn, so no
// move a seat's machine made before it heard of the call is refused by the host (a seat that
// asks for the call itself is not waited for: its lines before the call come first). The
// host's lost-connection window gives up the seats that are away (forceCall), so its End Game
// waits only for the seats still there. However long a connected player keeps the turn or a
// trade decision open, the host's player can always end the game: a later End Game asks
// whether to end it without that player (askToGiveUpSeat), who is then given up as a seat away
// is, its connection closed as at a game's end; the call falls once the lines it sent are
// handled and the mergers still to run have run.
//
// The held call is one value (flow/HeldCall.h): none, a client's request, the host's held
// call, or the host's forced one. What it waits for is one reason (heldCallReason), from which
// the log lines, the relayed lines and the lost-connection window's text are all written.
#include "flow/MergerWait.h"
#include "flow/TurnRules.h"
#include "framework/DebugLog.h"
#include "framework/LogScroll.h"
#include "framework/MessageBoxes.h"
#include "framework/PlainText.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/PlayRules.h"
#include "model/RuntimeExceptionPlus.h"
#include "net/frmDropped.h"
#include "score/frmFinalScore.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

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
    // A seat given up will never ask for its tile's mergers: what it asked for has run, and
    // the tile stays as it lies (Referee::giveUpTurn).
    if (isHost && CurrentPlayer >= 1 && CurrentPlayer <= 3 && seatGivenUp(CurrentPlayer))
        return false;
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

qint64 Window1::turnToEnd(qint64 caller) const
{
    using namespace Module1;
    if (!isHost || GameType != 2 || CurrentPlayer < 1 || CurrentPlayer > 3 || gOtherPlayers[CurrentPlayer]->Type != 2)
        return 0;
    if (CurrentPlayer == caller || Referee::turnEnded(*this))
        return 0;
    return CurrentPlayer;
}

bool Window1::turnWaitOver() const
{
    const qint64 seat = heldCall.turnOf();
    return seat == 0 || seat != Module1::CurrentPlayer || Referee::turnEnded(*this) || seatGivenUp(seat);
}

bool Window1::callDue() const
{
    return pipelineSettled() && turnWaitOver();
}

bool Window1::callFollowsMergers() const
{
    return heldCall.isHostsCall() && Module1::isHost && turnWaitOver();
}

CallReason Window1::heldCallReason() const
{
    using namespace Module1;
    if (!heldCall.waits() || finished())
        return {};
    if (heldCall.isHostsCall() && isHost) {
        const qint64 awaited = referee.awaitedSeat;
        if (awaited >= 1 && awaited <= 3 && !netFlag && !seatGivenUp(awaited))
            return CallReason::decision(awaited, referee.awaitedDead);
        // The rest of the remote seat's turn: its End Turn, or the mergers its tile still owes,
        // which only its machine can ask for (its survivor not yet named). A merger queued or
        // running is this machine's own work, whoever laid the tile.
        const qint64 seat = CurrentPlayer;
        const bool remoteTurn =
            GameType == 2 && seat >= 1 && seat <= 3 && gOtherPlayers[seat]->Type == 2 && !seatGivenUp(seat);
        if (remoteTurn && mergersRun() && (!turnWaitOver() || mergerInPlay()))
            return CallReason::turn(seat);
    }
    return mergerInPlay() || !pipelineSettled() || !turnWaitOver() ? CallReason::ownWork() : CallReason{};
}

QString Window1::heldCallText(const CallReason &reason, const std::function<QString(const QString &)> &name)
{
    using namespace Module1;
    switch (reason.kind) {
    case CallReason::Kind::OwnWork:
        return QStringLiteral("The game will be called when the current merger is settled.");
    case CallReason::Kind::Decision:
        return QStringLiteral("The game will be called when ") + name(gOtherPlayers[reason.seat]->Name) +
               QStringLiteral(" has decided about the shares of ") + gCompanies[reason.company]->Name + QStringLiteral(".");
    case CallReason::Kind::Turn:
        return QStringLiteral("The game will be called at the end of ") + name(gOtherPlayers[reason.seat]->Name) +
               QStringLiteral("'s turn.");
    case CallReason::Kind::None:
        break;
    }
    return {};
}

bool Window1::seatHoldsCall(const CallReason &reason) const
{
    return reason.namesSeat() && frmMain::exists() && frmMain::get().netSeat(reason.seat).state() == net::SeatState::Seated;
}

void Window1::callGameWhenSettled(bool fromNetwork, qint64 fromMember)
{
    using namespace Module1;
    if (finished())
        return;
    // A client asks its host: the host calls the game for every machine, after whatever it
    // takes before the request, and this game ends when its "CallGame" comes back. Until then
    // no move of this seat goes out: one that crossed the host's call would be scored here
    // and refused there.
    if (!isHost && GameType == 2) {
        if (heldCall.waits())
            return;
        heldCall = HeldCall::asked();
        GameMessages::sendToHost(QStringLiteral("CallGame") + sep + EOL);
        SetGetTileButton();
        SetBuyStockButton();
        PushButton3->setEnabled(false);
        announceHeldCall(true);
        return;
    }
    if (heldCall.waits()) {
        // The seat whose End Turn the call waits for asks for the call itself: its lines up to
        // its request are all it sends, so the call need not wait for its turn's end.
        if (fromNetwork && fromMember == heldCall.turnOf())
            heldCall.endTurnWait();
        return;
    }
    heldCall = HeldCall::held(turnToEnd(fromNetwork ? fromMember : 0));
    if (callDue()) {
        makeHeldCall();
        return;
    }
    // End Turn, Buy Stock and the rack stay off until the call is made.
    SetGetTileButton();
    SetBuyStockButton();
    actOnHeldCall(true);
}

void Window1::endGameChosen(QWidget *over)
{
    // Only the host's player gives a seat up; any other second End Game adds nothing.
    if (Module1::isHost && heldCall.isHostsCall()) {
        askToGiveUpSeat(over);
        return;
    }
    callGameWhenSettled();
}

bool Window1::forceCall(QWidget *over)
{
    if (finished())
        return true;
    if (heldCall.isForced()) {
        askToGiveUpSeat(over);
        return finished();
    }
    if (!heldCall.isHostsCall())
        heldCall = HeldCall::held(turnToEnd(0));
    heldCall.force();
    giveUpAwaySeats();
    SetGetTileButton();
    SetBuyStockButton();
    actOnHeldCall(true);
    return finished();
}

void Window1::askToGiveUpSeat(QWidget *over)
{
    using namespace Module1;
    // A call that waits only for this machine's own work has nobody to give up.
    const CallReason reason = heldCallReason();
    if (!seatHoldsCall(reason))
        return;
    // The name as the player reads it: on one line, however the seat's machine wrote it.
    const QFontMetrics metrics(over ? over->font() : QApplication::font());
    const QString name = framework::oneLineName(gOtherPlayers[reason.seat]->Name, metrics, 240);
    const QString text =
        reason.kind == CallReason::Kind::Turn
            ? QStringLiteral("%1 has not finished the turn. End the game now, without the rest of %1's turn? %1's "
                             "machine will not share the final score.")
                  .arg(name)
            : QStringLiteral("%1 has not decided about the shares of %2. End the game now, without %1's decision? %1 "
                             "keeps those shares, and %1's machine will not share the final score.")
                  .arg(name, gCompanies[reason.company]->Name);
    // The host goes on handling lines while the question is open: the answer counts only if
    // the same seat still holds the same wait (the call made meanwhile closes the question).
    QPointer<Window1> self(this);
    const bool now = framework::questionMessageBox(text, QStringLiteral("End Game Now"), QStringLiteral("Keep Waiting"), over);
    if (!now || !self || finished() || !heldCall.isHostsCall() || heldCallReason() != reason || !seatHoldsCall(reason))
        return;
    giveUpSeatNow(reason);
}

void Window1::giveUpSeatNow(const CallReason &reason)
{
    using namespace Module1;
    const qint64 seat = reason.seat;
    const QString &name = gOtherPlayers[seat]->Name;
    // Said on every machine, the seat's own too: the line leaves before its connection closes.
    Add2List(reason.kind == CallReason::Kind::Turn
                 ? QStringLiteral("The game is called without the rest of ") + name + QStringLiteral("'s turn.")
                 : QStringLiteral("The game is called without ") + name + QStringLiteral("'s decision."),
             -1);
    // The host's player chose "now": from here on the call is the lost-connection window's.
    heldCall.force();
    referee.givenUp[size_t(seat)] = true;
    qCInfo(lcNetMessages).noquote() << "Seat" << seat << "is given up by the host's player: the game will be called without it";
    frmMain::get().netSeat(seat).giveUp();
    giveUpAwaySeats();
    SetGetTileButton();
    SetBuyStockButton();
    actOnHeldCall(true);
}

void Window1::giveUpAwaySeats()
{
    using namespace Module1;
    if (!callForced() || finished() || !frmMain::exists())
        return;
    frmMain &f = frmMain::get();
    for (qint64 k = 1; k <= 3; ++k) {
        if (gOtherPlayers[k]->Type != 2 || !f.netSeat(k).away() || referee.givenUp[size_t(k)])
            continue;
        referee.givenUp[size_t(k)] = true;
        qCInfo(lcNetMessages).noquote() << "Seat" << k << "is given up: the game will be called without it";
    }
}

bool Window1::seatGivenUp(qint64 seat) const
{
    return seat >= 1 && seat <= 3 && referee.givenUp[size_t(seat)];
}

bool Window1::givenUpTurnToEnd() const
{
    using namespace Module1;
    const qint64 seat = CurrentPlayer;
    return heldCall.isForced() && isHost && seatGivenUp(seat) && !Referee::turnEnded(*this) && frmMain::exists() &&
           !frmMain::get().TCPSocket1(seat).hasLine();
}

void Window1::lookAtHeldCall()
{
    // Called each time the loop is about to sleep: it only decides whether the held call has
    // work, and wakes its timer for it. A client's call is the host's to make.
    if (!heldCall.isHostsCall() || finished() || HeldCallTimer->isActive())
        return;
    const CallReason reason = heldCallReason();
    const frmClientDropped *window = heldCall.isForced() ? frmClientDropped::current() : nullptr;
    if (callDue() || givenUpTurnToEnd() || (reason.namesSeat() && !heldCall.announced(reason)) ||
        (window && !window->shows(reason, seatHoldsCall(reason))))
        HeldCallTimer->start(0);
}

void Window1::HeldCallTimer_Action()
{
    actOnHeldCall(false);
}

void Window1::actOnHeldCall(bool atPress)
{
    if (!heldCall.isHostsCall() || finished())
        return;
    // A seat given up with its turn under way leaves its tile as its lines made it, once they
    // have all been handled; the rest of a merger it began may be queued now.
    if (givenUpTurnToEnd())
        Referee::giveUpTurn(*this);
    if (callDue()) {
        makeHeldCall();
        return;
    }
    announceHeldCall(atPress);
    showHeldCallReason();
}

void Window1::announceHeldCall(bool atPress)
{
    const CallReason reason = heldCallReason();
    // This machine's own mergers are said once, when End Game is chosen; a seat's decision or
    // turn each time the call comes to wait for it.
    if (reason.kind == CallReason::Kind::None || heldCall.announced(reason) ||
        (reason.kind == CallReason::Kind::OwnWork && !atPress))
        return;
    heldCall.markAnnounced(reason);
    const QString line = heldCallText(reason, [](const QString &name) { return name; });
    if (reason.namesSeat()) {
        // Said on every machine (relayed), so the player the call waits for knows it, and so
        // does a client that asked for it.
        Add2List(line, -1);
        return;
    }
    appendLogLine(Module1::UseTimeStamps ? line + QStringLiteral(" - ") + shortTimeNow() : line);
    framework::LogScroll::showEnd(EditField2);
}

void Window1::showHeldCallReason()
{
    if (heldCall.isForced())
        if (frmClientDropped *d = frmClientDropped::current()) {
            const CallReason reason = heldCallReason();
            d->holdEndGame(reason, seatHoldsCall(reason));
        }
}

void Window1::makeHeldCall()
{
    const bool forced = heldCall.isForced();
    heldCall = {};
    if (forced && frmMain::exists())
        frmMain::get().NetworkGameHadConnection = false;
    // A seat's "CallGame" only asked for the call: the host makes it as its own, and tells
    // every remote seat, the one that asked too, whose game ends on that line.
    CallGame(false);
    // The host's lost-connection window has done its part. The network stays up until the
    // final score closes, as after any call, so the seats still there read the call and close
    // their side, and a seat given up that comes back is told why it cannot.
    if (forced)
        if (frmClientDropped *d = frmClientDropped::current())
            d->Close();
}

namespace {

// The laid squares beside a square.
QList<qint64> laidBeside(const Window1 &w, qint64 square)
{
    qint64 laid[4];
    const int n = PlayRules::laidNeighbours(square, Module1::BoardColumnCount, w.BuiltSquares, laid);
    return QList<qint64>(laid, laid + n);
}

// What this machine knows of the merger of the tile on `square`: the laid squares beside it,
// the company that took it (the company the tile went to, as an unequal merger's squares are
// told; else the one that took most of those squares, as this seat's own tile gives them all
// to it; else the largest, else the first), and the other active companies that merge into it:
// those listing a square beside the tile, or beside such a square the survivor took from them.
struct TileMerger {
    QList<qint64> beside;
    qint64 survivor = 0;
    QList<qint64> dissolved;
};

TileMerger tileMerger(const Window1 &w, qint64 square)
{
    using namespace Module1;
    TileMerger t;
    t.beside = laidBeside(w, square);
    auto listed = [&](qint64 c) {
        qsizetype n = 0;
        for (qint64 e : t.beside)
            n += gCompanies[c]->ContainsSquare(e) ? 1 : 0;
        return n;
    };
    QList<qint64> touching;
    for (qint64 c = 1; c <= 10; ++c)
        if (gCompanies[c]->isActive && listed(c) > 0)
            touching.append(c);
    if (touching.isEmpty())
        return t;
    t.survivor = w.GetCompanyFromSquare(square);
    if (!touching.contains(t.survivor)) {
        t.survivor = touching.first();
        for (qint64 c : touching)
            if (listed(c) > listed(t.survivor) ||
                (listed(c) == listed(t.survivor) && gCompanies[c]->SquareCount() > gCompanies[t.survivor]->SquareCount()))
                t.survivor = c;
    }
    const Company &keep = *gCompanies[t.survivor];
    for (qint64 c = 1; c <= 10; ++c) {
        if (c == t.survivor || !gCompanies[c]->isActive)
            continue;
        bool merges = touching.contains(c);
        for (qint64 e : t.beside)
            if (!merges && keep.ContainsSquare(e))
                for (qint64 b : laidBeside(w, e))
                    merges = merges || gCompanies[c]->ContainsSquare(b);
        if (merges)
            t.dissolved.append(c);
    }
    return t;
}

} // namespace

void Window1::finishMergersHere()
{
    using namespace Module1;
    if (isHost || finished())
        return;
    // The host's mergers this machine was told of run first, as they do before a received call.
    runQueuedMergersNow();
    // Play stopped for a trade phase whose bonuses are paid ("PayOut" comes before "StopPlay")
    // and whose merger has not run here, so its dissolved company still lists its squares: its
    // "DoMerger" came but the Stock Trade dialog it opened has not returned (the merger named
    // runs as that dialog's Done would have run it, the shares not sold or traded kept), or it
    // has not come at all (the merger of the tile as this board knows it).
    using Step = Referee::GameRecord::PhaseHere::Step;
    const Referee::GameRecord::PhaseHere phase = referee.phaseHere;
    if (StopPlay && phase.step == Step::Asked) {
        qCInfo(lcNetMessages).noquote() << "The game ends here before this seat decided about" << phase.dead
                                        << "merging into" << phase.keep << ": the merger is carried out";
        referee.phaseHere.step = Step::Decided;
        Check4NewCompany(phase.square, phase.keep, phase.dead, true);
        QueueMerger(phase.square, phase.keep, phase.dead, gOtherPlayers[4]->UID, true);
        runQueuedMergersNow();
    }
    if (!PlacementRules::isSquare(tileInPlay, BoardColumnCount))
        return;
    if (StopPlay && phase.step == Step::NotAsked)
        carryOutUnaskedMerger();
    // Mergers of the tile that never came here: the survivor already lists the squares
    // beside the tile that a company still to be dissolved lists too. They stay that
    // company's, so no square counts for two companies.
    const TileMerger t = tileMerger(*this, tileInPlay);
    for (qint64 e : t.beside)
        for (qint64 c : t.dissolved)
            if (gCompanies[c]->ContainsSquare(e)) {
                gCompanies[t.survivor]->RemoveSquare(e);
                break;
            }
}

void Window1::carryOutUnaskedMerger()
{
    using namespace Module1;
    const TileMerger t = tileMerger(*this, tileInPlay);
    if (t.dissolved.isEmpty())
        return;
    const qint64 keep = t.survivor;
    const qint64 dead = t.dissolved.first();
    // The laid squares beside the tile that no company lists join the survivor, as on the host.
    for (qint64 e : t.beside)
        if (GetCompanyFromSquare(e) == 0)
            gCompanies[keep]->AddSquare(e);
    qCInfo(lcNetMessages).noquote() << "The game ends here during a merger not yet asked of this seat:" << dead << "into"
                                    << keep << "on square" << tileInPlay;
    DoMerger(tileInPlay, keep, dead, 0, true);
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
