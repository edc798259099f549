// A computer seat's whole turn on the machine that runs the game: its tile (logged, laid,
// sent, and carried through founding, growth or merger), a nested wait while Timer3 runs
// the mergers it caused with their bonuses and trade phases, its stock purchase, calling
// the game when it may, the refill of its rack, and Timer1 armed for the next turn.
#include "framework/NestedWait.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

#include <QAction>
#include <QPointer>

namespace {

// A player's worth for the decision to call the game: cash plus every share of an active
// company at its current price.
qint64 worth(qint64 cash, const framework::Array<qint64> &owned)
{
    qint64 total = cash;
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &k = PlacementRules::company(c);
        if (k.isActive)
            total += k.TotalCost() * owned[c];
    }
    return total;
}

} // namespace

void Window1::Play4Computer()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmMain_Play4Computer");
    OtherPlayers &seat = PlacementRules::seat(CurrentPlayer);
    const QString name = seat.Name;
    // The window can close (or the game end) while a box or the merger wait runs events.
    QPointer<Window1> self(this);
    auto callTheGame = [&] {
        ShowMessageBox(name + QStringLiteral(" calls the game."), 0);
        if (self)
            callGameWhenSettled();
    };

    const qint64 tile = ChooseTile4Computer();
    if (tile == -1) {
        if (Check4GameEnd()) {
            callTheGame();
            return;
        }
        Add2List(QStringLiteral("Unable to find a valid play for ") + name, -1);
    } else {
        try {
            QString line = name + QStringLiteral(" played ") + SquareToAN(tile);
            if (mnuShowTurnIndicator()->isChecked())
                line = QString::number(TurnCount) + QStringLiteral(") ") + line;
            Add2List(line, -1);
        } catch (...) {
            // Not laid yet: the tile goes back to the rack rather than being lost.
            seat.myTiles.prepend(tile);
            throw;
        }
        PlaySquare(tile);
        SendPlayOut(tile);
        Check4NewCompany(tile, 0, 0, false);
    }

    // Timer3 executes the queued mergers (bonuses, trade phases, the local player's trade
    // dialog) inside this wait. No turn advance can start inside it: Timer1 is armed only
    // at the end of a turn, so it is not armed now, and when this turn runs inside Timer1's
    // own handler Qt does not fire that timer again until the handler has returned. The
    // wait also ends when the window closes meanwhile. The turn then does nothing more, nor
    // when a call of the game (End Game, a seat's call, the lost-connection window's End
    // Game) waits for these mergers: the held call's idle look makes it once they are done,
    // with no purchase or draw of this turn after them.
    framework::waitUntil([&] { return !self || GameOver || self->Mergers.isEmpty(); });
    if (!self || GameOver || self->callHeld())
        return;

    bool stockLeft = false;
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &k = PlacementRules::company(c);
        if (k.isActive && k.RemainingStock > 0)
            stockLeft = true;
    }
    if (stockLeft)
        ChooseStock4Computer();

    if (Check4GameEnd() && worth(human->Cash, human->StockOwned) + 7000 < worth(seat.Cash, seat.StockOwned)) {
        callTheGame();
        return;
    }

    // A draw of 0 (a saved order's piece that names no free square) adds nothing; only an
    // empty pool (-1) ends the refill early.
    qint64 drawn = 0;
    while (drawn != -1 && seat.TileCount() < 6) {
        drawn = DrawTile();
        if (drawn > 0) {
            UsedTiles.append(drawn);
            seat.AddTile(drawn);
        }
    }
    armTimer1();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Play4Computer"));
}
