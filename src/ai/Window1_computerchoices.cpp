// A computer seat's tile choice and stock purchase, on the machine that runs the game. Each
// gathers what the seat can see, lets ComputerRules decide, and only then changes the game,
// so a failure while gathering changes nothing. Neither has an error handler of its own: a
// failure goes on to Play4Computer's.
#include "ai/ComputerRules.h"
#include "framework/Numeric.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"

using PlacementRules::company;
using PlacementRules::seat;

ComputerRules::TileView Window1::computerTileView() const
{
    using namespace Module1;
    const OtherPlayers &chooser = seat(CurrentPlayer);
    ComputerRules::TileView view;
    view.columns = BoardColumnCount;
    view.level = GameLevel;
    view.seat = CurrentPlayer;
    view.rack = chooser.myTiles;
    view.codes.reserve(view.rack.size());
    for (qint64 tile : view.rack)
        view.codes.append(CheckValidPlay(tile));
    for (qint64 j = 1; j <= 4; ++j) {
        const OtherPlayers &other = seat(j);
        view.type[size_t(j)] = other.Type;
        for (qint64 c = 1; c <= 10; ++c)
            view.owned[size_t(j)][size_t(c)] = other.StockOwned[c];
    }
    for (qint64 c = 1; c <= 10; ++c) {
        view.human[size_t(c)] = human->StockOwned[c];
        view.active[size_t(c)] = company(c).isActive;
    }
    view.usedTiles = UsedTiles.size();
    for (const QString &piece : UrbanRenewal.split(sep, Qt::SkipEmptyParts)) {
        const qint64 u = framework::valInt(piece);
        if (u > 0 && u < qint64(view.renewal.size()))
            view.renewal.set(size_t(u));
    }
    return view;
}

qint64 Window1::ChooseTile4Computer()
{
    using namespace Module1;
    OtherPlayers &chooser = seat(CurrentPlayer);
    const ComputerRules::TileChoice choice = ComputerRules::chooseTile(computerTileView());

    OtherPlayers &seat4 = seat(4);
    for (qint64 r = 1; r <= 10; ++r)
        if (choice.syncSeat4[size_t(r)])
            seat4.StockOwned[r] = human->StockOwned[r];
    // The rack is swapped whole: it is never seen half reordered.
    chooser.myTiles = choice.rackAfter;
    try {
        for (qint64 tile : choice.discarded)
            Add2List(chooser.Name + QStringLiteral(" discards the unusable property: ") + SquareToAN(tile), -1);
    } catch (...) {
        // The chosen tile is still only in hand: it goes back rather than being lost.
        if (choice.tile > 0)
            chooser.myTiles.prepend(choice.tile);
        throw;
    }
    return choice.tile;
}

ComputerRules::StockView Window1::computerStockView() const
{
    using namespace Module1;
    const OtherPlayers &buyer = seat(CurrentPlayer);
    ComputerRules::StockView view;
    view.level = GameLevel;
    view.seat = CurrentPlayer;
    view.cash = buyer.Cash;
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &k = company(c);
        view.active[size_t(c)] = k.isActive;
        view.stock[size_t(c)] = k.RemainingStock;
        view.price[size_t(c)] = k.TotalCost();
        view.human[size_t(c)] = human->StockOwned[c];
    }
    for (qint64 j = 1; j <= 4; ++j) {
        const OtherPlayers &other = seat(j);
        view.type[size_t(j)] = other.Type;
        for (qint64 c = 1; c <= 10; ++c)
            view.owned[size_t(j)][size_t(c)] = other.StockOwned[c];
    }
    return view;
}

void Window1::ChooseStock4Computer()
{
    using namespace Module1;
    OtherPlayers &buyer = seat(CurrentPlayer);
    const ComputerRules::StockChoice choice = ComputerRules::chooseStock(computerStockView());

    for (const ComputerRules::Purchase &p : choice.purchases) {
        Company &k = company(p.company);
        // Bank stock, holding and cash move together, so no failure leaves half a purchase.
        k.RemainingStock -= p.count;
        buyer.StockOwned[p.company] += p.count;
        buyer.Cash -= p.price * p.count;
        Add2List(buyer.Name + QStringLiteral(" bought ") + QString::number(p.count) + QStringLiteral(" shares of ") +
                     k.Name,
                 -1);
        GameMessages::sendToRemoteSeats(QStringLiteral("StockBought") + sep + QString::number(buyer.UID) + sep +
                                        QString::number(p.count) + sep + QString::number(p.company) + sep +
                                        QString::number(p.price) + sep + EOL);
    }
    ShowOtherStock();
}
