#include "net/NetTradeClass.h"
#include "flow/TradeRules.h"
#include "framework/NestedWait.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "net/Referee.h"
#include "setup/frmMain.h"

#include <QPointer>
#include <QPushButton>

namespace {

void toRemoteSeats(const QString &command)
{
    GameMessages::sendToRemoteSeats(command + Module1::sep + Module1::EOL);
}

// However the phase ends (a failure included): no answer is awaited any more, the
// pipeline's phase is finished, play goes on and the remote seats hear so, unless the game
// was ended meanwhile (after "CallGame" nothing more goes on the wire) or a call of the game
// waits only for this round's mergers: then the seat whose turn it is gets no "StartPlay",
// since a purchase or an End Turn it made before reading the call would cross it.
struct PhaseEnd {
    QPointer<Window1> window;
    ~PhaseEnd()
    {
        Module1::netFlag = true;
        if (window)
            Referee::decisionEnds(*window);
        Module1::NetThreadIsUp = 3;
        Module1::StopPlay = false;
        // Runs while a failure may be unwinding: nothing may escape from here.
        try {
            if (window)
                window->endTradePhase();
            if (window && !window->finished() && !window->callFollowsMergers())
                toRemoteSeats(QStringLiteral("StartPlay"));
        } catch (...) {
        }
    }
};

} // namespace

void NetTradeClass::ThreadlessRun()
{
    QPointer<Window1> guard = &window;
    window.beginTradePhase();
    PhaseEnd end{guard};
    toRemoteSeats(QStringLiteral("StopPlay"));
    for (const qint64 seat : TradeRules::tradeOrder(Module1::CurrentPlayer)) {
        // Every call of the game waits for the phase to end; a game ended at once (a client's
        // own end, without its host) visits no further seat.
        if (!guard || guard->finished())
            break;
        if (seat != 4 && Module1::gOtherPlayers[seat]->Type == 2) {
            // A seat the host's lost-connection window gave up keeps its shares: "keep" sends
            // nothing, so the other machines need nothing to learn of it.
            if (!window.seatGivenUp(seat))
                remoteSeatDecides(seat);
        } else {
            window.tradeSeatStep(seat, DeadCompany, KeepCompany);
        }
    }
}

void NetTradeClass::remoteSeatDecides(qint64 seat)
{
    using namespace Module1;
    frmMain &f = frmMain::get();
    const Company &keep = PlacementRules::company(KeepCompany);
    const Company &dead = PlacementRules::company(DeadCompany);
    netFlag = false;
    Referee::awaitDecision(window, seat, DeadCompany, KeepCompany);
    f.TCPSocket1(seat).Write(QStringLiteral("DoMerger") + sep + QString::number(Square) + sep +
                             QString::number(KeepCompany) + sep + QString::number(DeadCompany) + sep +
                             QString::number(keep.TotalCost()) + sep + QString::number(dead.OldCost) + sep + EOL);
    // Only that seat's answer ends the wait, or the game's end, or the network being reset,
    // or the seat being given up by the lost-connection window's End Game once the lines it
    // sent before it went have been handled (whatever part of its decision they hold stands,
    // the rest is kept). A seat that is away is waited for as one that is there: the line
    // waits in the log for its return, and it decides then. A call of the game made
    // meanwhile waits for the phase. (A seat no machine serves in this game, its member
    // neither connected nor in a game's streams, has nobody to wait for.)
    const qint64 epoch = f.netEpoch;
    QPointer<Window1> guard = &window;
    framework::waitUntil([&] {
        const framework::LineSocket &member = f.TCPSocket1(seat);
        return netFlag || !guard || guard->finished() || f.netEpoch != epoch ||
               (guard->seatGivenUp(seat) && !member.hasLine()) ||
               (!f.netSeat(seat).away() && !member.IsConnected() && !member.streaming());
    });
    netFlag = true;
    if (guard)
        Referee::decisionEnds(window);
}
