// The host's checks of the stock a remote seat buys, sells and trades and of the names it
// gives, and a client's check of the banks (see Referee.h).
#include "net/Referee.h"

#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"

namespace Referee {

namespace {

using PlacementRules::company;
using PlacementRules::seat;

constexpr qint64 kSharesPerCompany = 25;
constexpr qint64 kSharesPerTurn = 3;

qint64 boughtThisTurn(const Window1 &w, qint64 s)
{
    const TurnPurchases &bought = w.referee.bought;
    return bought.turn == w.turnSerial && bought.seat == s ? bought.shares : 0;
}

} // namespace

void awaitDecision(Window1 &w, qint64 seat, qint64 deadCompany, qint64 keepCompany)
{
    w.referee.awaitedSeat = seat;
    w.referee.awaitedDead = deadCompany;
    w.referee.awaitedKeep = keepCompany;
}

void decisionEnds(Window1 &w)
{
    w.referee.awaitedSeat = 0;
}

const char *purchaseFault(const Window1 &w, qint64 s, qint64 n, qint64 k, qint64 p)
{
    // The holders of a dissolved company decide before anyone buys into its survivor, and
    // a purchase before the tile would be priced on a board the tile is still to change.
    if (Module1::NetThreadIsUp == 2)
        return "a trade phase runs";
    if (owesTile(w, s))
        return "the seat has not laid its tile";
    // Its End Turn asks for its refill and ends the turn: nothing is bought after either
    // (the seat would buy knowing the tiles of its next turn).
    const TileRecord &tile = w.referee.tile;
    if (w.referee.drawAnsweredTurn == w.turnSerial || (tile.forThisTurn(w) && tile.ended))
        return "the seat has ended its turn";
    // Bought before its merger or growth is applied, a share is priced on the board before
    // the tile, and shares of a company the tile dissolves earn its bonus.
    if (!tileApplied(w, s))
        return "the seat's tile is not yet applied";
    const Company &c = company(k);
    // Companies above the zoning limit are active with no squares: not on the board.
    if (!c.isActive || c.SquareCount() < 2)
        return "the company is not on the board";
    if (boughtThisTurn(w, s) + n > kSharesPerTurn)
        return "more than three shares in a turn";
    if (p != c.TotalCost())
        return "not the company's share price";
    if (n > c.RemainingStock)
        return "more shares than there are";
    if (seat(s).Cash < n * p)
        return "more than the seat's cash";
    return nullptr;
}

const char *saleFault(const Window1 &w, qint64 k, qint64 p)
{
    if (k != w.referee.awaitedDead)
        return "not the dissolved company";
    if (p != company(k).OldCost)
        return "not the dissolved company's last price";
    return nullptr;
}

const char *tradeFault(const Window1 &w, qint64 dead, qint64 keep)
{
    if (dead != w.referee.awaitedDead || keep != w.referee.awaitedKeep)
        return "not the merger being decided";
    return nullptr;
}

const char *bankFault(qint64 k, qint64 delta)
{
    const qint64 after = company(k).RemainingStock + delta;
    if (after < 0 || after > kSharesPerCompany)
        return "the bank would hold fewer than none or more than all shares";
    return nullptr;
}

void recordPurchase(Window1 &w, qint64 s, qint64 n)
{
    const qint64 before = boughtThisTurn(w, s);
    w.referee.bought = {w.turnSerial, s, before + n};
}

} // namespace Referee
