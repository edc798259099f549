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
// was ended meanwhile: after "CallGame" nothing more goes on the wire.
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
            if (window && !window->finished())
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
        // Every call of the game but a drop window's End Game waits for the phase to end;
        // a game ended that way has its final score already and visits no further seat.
        if (!guard || guard->finished())
            break;
        if (seat != 4 && Module1::gOtherPlayers[seat]->Type == 2)
            remoteSeatDecides(seat);
        else
            window.tradeSeatStep(seat, DeadCompany, KeepCompany);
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
    // Only that seat's answer ends the wait, or the game's end, or the network being reset
    // (which the drop windows' End Game does). A seat that is away is waited for as one
    // that is there: the line waits in the log for its return, and it decides then. A call
    // of the game made meanwhile waits for the phase. (A seat no machine serves in this
    // game, its member neither connected nor in a game's streams, has nobody to wait for.)
    const qint64 epoch = f.netEpoch;
    QPointer<Window1> guard = &window;
    framework::waitUntil([&] {
        const framework::LineSocket &member = f.TCPSocket1(seat);
        return netFlag || !guard || guard->finished() || f.netEpoch != epoch ||
               (!f.netSeat(seat).away() && !member.IsConnected() && !member.streaming());
    });
    netFlag = true;
    if (guard)
        Referee::decisionEnds(window);
}
