// The holders' trade phase after one merger: every holder of the dissolved company decides
// in turn, from the seat whose tile caused the merger round to the one before it. The
// local player decides in the modal Stock Trade dialog, a computer seat by its rule; a
// network game hands the phase to NetTradeClass, which visits the seats the same way and
// asks the remote players besides.
//
// The phase runs inside the Timer3 tick that took its merger from the queue (on a client
// that receives the call of the game, inside the message pump's tick that runs its last
// mergers), and Qt fires that timer no more until the tick returns. While it runs
// (NetThreadIsUp 2, StopPlay true), the dialog's nested event loop (or the host's wait for
// a remote "TradeDone") still runs the received lines and, each time it goes idle, the
// button upkeep with the idle looks of a waiting turn advance and a held call: the pipeline
// state keeps them from starting another merger or passing the turn on, and StopPlay keeps
// Buy Stock and End Turn off.
#include "flow/TradeRules.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "net/NetTradeClass.h"
#include "stockdialogs/frmStockTrade.h"

void Window1::beginTradePhase()
{
    Module1::NetThreadIsUp = 2;
    Module1::StopPlay = true;
    SetBuyStockButton();
    SetGetTileButton();
}

void Window1::endTradePhase()
{
    Module1::NetThreadIsUp = 3;
    Module1::StopPlay = false;
    SetBuyStockButton();
    SetGetTileButton();
}

void Window1::tradeSeatStep(qint64 seat, qint64 DeadCompany, qint64 KeepCompany)
{
    using namespace Module1;
    if (seat == 4) {
        // Seat 4 is always the local player; his holdings live in `human`, not in the seat.
        GlobalErrorLocation = QStringLiteral("frmMain_TradeStock.3");
        if (human->StockOwned[DeadCompany] > 0) {
            GlobalErrorLocation = QStringLiteral("frmMain_TradeStock.4");
            Desolve = QString::number(DeadCompany) + QStringLiteral(",") + QString::number(KeepCompany);
            frmStockTrade::ShowModal();
        }
    } else if (gOtherPlayers[seat]->StockOwned[DeadCompany] > 0) {
        // A seat that does not play never holds shares, so only computer seats get here.
        GlobalErrorLocation = QStringLiteral("frmMain_TradeStock.2");
        HandleComputerStockTrade(seat, DeadCompany, KeepCompany);
    }
}

void Window1::TradeStock(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork)
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmMain_TradeStock");
    HumanHoldStock = false;
    if (GameType != 0) {
        GlobalErrorLocation = QStringLiteral("frmMain_TradeStock.6");
        NetTradeClass trade(*this);
        trade.Square = Square;
        trade.KeepCompany = KeepCompany;
        trade.DeadCompany = DeadCompany;
        trade.UID = UID;
        trade.FromNetwork = FromNetwork;
        trade.ThreadlessRun();
        return;
    }

    GlobalErrorLocation = QStringLiteral("frmMain_TradeStock.1");
    beginTradePhase();
    try {
        for (const qint64 seat : TradeRules::tradeOrder(CurrentPlayer)) {
            tradeSeatStep(seat, DeadCompany, KeepCompany);
            // The computers deciding after the local player see whether he kept shares.
            if (seat == 4) {
                GlobalErrorLocation = QStringLiteral("frmMain_TradeStock.5");
                if (human->StockOwned[DeadCompany] > 0)
                    HumanHoldStock = true;
            }
        }
    } catch (...) {
        // The phase is finished on every path, so a failure cannot leave the game stopped.
        endTradePhase();
        throw;
    }
    endTradePhase();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.TradeStock"));
}
