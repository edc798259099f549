// A computer seat's decision on the shares of a company that a merger dissolves: trade
// them two for one into the survivor, sell them at the old price, or keep them. Runs on the
// machine that runs the game, inside the trade phase, once per computer seat holding shares.
#include "ai/ComputerRules.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

// Changes the seat's holdings and both companies' pools directly, logs each step and sends each
// one to the remote seats; the trade runs before the sale, so the sale and the final holding line
// see what the trade left.
void Window1::HandleComputerStockTrade(qint64 seatIndex, qint64 DeadCompany, qint64 KeepCompany)
try {
    using namespace Module1;
    // Each step rewrites GlobalErrorLocation, so an error report names the last step reached: .1
    // filling the view, .4 the decision, .5 the trade, .6 the sale, .7 the holding line.
    GlobalErrorLocation = QStringLiteral("frmMain_HandleComputerStockTrade");
    OtherPlayers &seat = PlacementRules::seat(seatIndex);
    Company &dead = PlacementRules::company(DeadCompany);
    Company &keep = PlacementRules::company(KeepCompany);

    GlobalErrorLocation = QStringLiteral("frmMain_HandleComputerStockTrade.1");
    // The view is filled before any change, so the decision sees the seat's whole holding and cash
    // as they stood when the trade phase reached this seat.
    ComputerRules::DissolvedSharesView view;
    view.survivorPrice = keep.TotalCost();
    view.deadOldCost = dead.OldCost;
    view.holding = seat.StockOwned[DeadCompany];
    view.survivorRemaining = keep.RemainingStock;
    view.humanHoldStock = HumanHoldStock;
    view.builtSquares = BuiltSquares.size();
    view.level = GameLevel;
    view.cash = seat.Cash;
    GlobalErrorLocation = QStringLiteral("frmMain_HandleComputerStockTrade.4");
    const ComputerRules::DissolvedSharesDecision decision = ComputerRules::decideDissolvedShares(view);

    if (decision.trade > 0) {
        GlobalErrorLocation = QStringLiteral("frmMain_HandleComputerStockTrade.5");
        const qint64 n = decision.trade;
        // Two dead shares buy one survivor share: a trade of 6 returns 6 dead shares to that pool
        // and takes 3 from the survivor's pool.
        seat.StockOwned[KeepCompany] = seat.StockOwned[KeepCompany] + n / 2;
        seat.StockOwned[DeadCompany] = seat.StockOwned[DeadCompany] - n;
        keep.RemainingStock -= n / 2;
        dead.RemainingStock += n;
        Add2List(seat.Name + QStringLiteral(" traded ") + QString::number(n) + QStringLiteral(" shares of ") + dead.Name +
                     QStringLiteral(" for ") + QString::number(n / 2) + QStringLiteral(" shares of ") + keep.Name,
                 -1);
        GameMessages::sendToRemoteSeats(QStringLiteral("StockTraded") + sep + QString::number(seat.UID) + sep +
                                        QString::number(DeadCompany) + sep + QString::number(n) + sep +
                                        QString::number(KeepCompany) + sep + EOL);
    }
    if (decision.sell > 0) {
        GlobalErrorLocation = QStringLiteral("frmMain_HandleComputerStockTrade.6");
        const qint64 k = decision.sell;
        // A sale is paid at the dead company's OldCost, not the survivor's price: selling 4 at an
        // OldCost of 300 adds 1200 to the cash.
        seat.Cash += k * dead.OldCost;
        dead.RemainingStock += k;
        seat.StockOwned[DeadCompany] = seat.StockOwned[DeadCompany] - k;
        Add2List(seat.Name + QStringLiteral(" sold ") + QString::number(k) + QStringLiteral(" shares of ") + dead.Name, -1);
        // A sale goes out as a StockBought message with a negative count and the old price.
        GameMessages::sendToRemoteSeats(QStringLiteral("StockBought") + sep + QString::number(seat.UID) + sep +
                                        QString::number(-k) + sep + QString::number(DeadCompany) + sep +
                                        QString::number(dead.OldCost) + sep + EOL);
    }
    // Whatever neither the trade nor the sale took is kept and logged; nothing is logged once the
    // holding is zero.
    if (seat.StockOwned[DeadCompany] > 0) {
        GlobalErrorLocation = QStringLiteral("frmMain_HandleComputerStockTrade.7");
        Add2List(seat.Name + QStringLiteral(" holds ") + QString::number(seat.StockOwned[DeadCompany]) +
                     QStringLiteral(" shares of ") + dead.Name,
                 -1);
    }
    ShowOtherStock();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.HandleComputerStockTrade"));
}
