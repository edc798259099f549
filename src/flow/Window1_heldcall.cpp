// A call of the game that waits to be made. A game is called only on a settled pipeline: a
// call made while a merger is queued, running or still to come for the tile in play is held,
// the mergers finish as in play (bonuses, trade phase, every remote seat's answer, the playing
// seat's lines on the host), and the call is made once nothing is left, when the event loop
// next goes idle. Then the window's timers stop, so nothing changes the game after its final
// score.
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
// is, its connection closed and nothing more it sends handled; the call falls once the
// mergers still to run have run. The question lives only as long as the wait it asks about:
// the game closes it, unanswered, as soon as End Game Now would not act.
//
// The held call is one value (flow/HeldCall.h): none, a client's request, the host's held
// call, or the host's forced one. What it waits for is one reason (heldCallReason), from which
// the log lines, the relayed lines and the lost-connection window's text are all written.
#include "flow/MergerWait.h"
#include "framework/LogScroll.h"
#include "framework/MessageBoxes.h"
#include "framework/PlainText.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/PlayRules.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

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
               QStringLiteral(" has decided about the shares of ") + framework::sentence(gCompanies[reason.company]->Name);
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
            : QStringLiteral("%1 has not decided about the shares of %2 End the game now, without %1's decision? %1 "
                             "keeps those shares, and %1's machine will not share the final score.")
                  .arg(name, framework::sentence(gCompanies[reason.company]->Name));
    // The host goes on handling lines while the question is open. The question lives only as
    // long as the wait it asks about: once End Game Now would not act, the game closes it
    // (closeOutlivedQuestion). The answer is checked again all the same.
    QPointer<Window1> self(this);
    askedAbout = reason;
    const bool now = framework::questionMessageBox(text, QStringLiteral("End Game Now"), QStringLiteral("Keep Waiting"), over);
    if (!self)
        return;
    if (askedAbout == reason)
        askedAbout = {};
    if (!now || finished() || !heldCall.isHostsCall() || heldCallReason() != reason || !seatHoldsCall(reason))
        return;
    giveUpSeatNow(reason);
}

bool Window1::questionOutlived() const
{
    return askedAbout.namesSeat() && (finished() || !heldCall.isHostsCall() || heldCallReason() != askedAbout ||
                                      !seatHoldsCall(askedAbout));
}

void Window1::closeOutlivedQuestion()
{
    if (!questionOutlived())
        return;
    // Unanswered and without a word: what it asked about has passed.
    askedAbout = {};
    framework::closeQuestionBox();
}

void Window1::giveUpSeatNow(const CallReason &reason)
{
    using namespace Module1;
    const qint64 seat = reason.seat;
    const QString &name = gOtherPlayers[seat]->Name;
    // Said on every machine, the seat's own too: the line leaves before its connection closes,
    // and nothing the seat sent that was not yet handled comes after it (net::Seat::giveUp).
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
        (window && !window->shows(reason, seatHoldsCall(reason))) || questionOutlived())
        HeldCallTimer->start(0);
}

void Window1::HeldCallTimer_Action()
{
    closeOutlivedQuestion();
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
