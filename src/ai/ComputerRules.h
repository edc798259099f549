// A computer seat's choices of which company to found and which company to name in a merger
// tie, as pure functions of what the seat can see. Window1's methods call them.
#pragma once

#include <QList>
#include <QtGlobal>
#include <array>
#include <bitset>

namespace ComputerRules {

struct FoundingView {
    qint64 zoningLimit = 10;
    qint64 level = 2;
    qint64 seat = 1;
    qint64 cash = 0;
    // Per company 1 to 10 (index 0 unused).
    std::array<bool, 11> active{};
    // owned[seat][company], seats 1 to 4; type[seat].
    std::array<std::array<qint64, 11>, 5> owned{};
    std::array<qint64, 5> type{};
};

// The company to found, or 0 when every company within the zoning limit is active. Every
// free company scores 30, the cheap ones a point more when cash is short; above level 2 the
// seat's own shares add and the largest rival holding (remote or local player) subtracts.
// The best score wins, the highest-numbered on equal scores.
qint64 chooseFounding(const FoundingView &view);

// The tie answer by stake: b when the seat's stake in b is below its stake in a, else a.
// The stake is the share count at cash of 1000 or less, else count times share price.
qint64 tieAnswerByStake(qint64 a, qint64 b, qint64 cash, qint64 ownedA, qint64 ownedB, qint64 priceA, qint64 priceB);

// What a computer seat sees when a merger dissolves a company it holds shares of.
struct DissolvedSharesView {
    qint64 survivorPrice = 0;     // the survivor's share price after the merger
    qint64 deadOldCost = 0;       // the dissolved company's price before it
    qint64 holding = 0;           // the seat's shares of the dissolved company
    qint64 survivorRemaining = 0; // the survivor's shares still with the bank
    bool humanHoldStock = false;  // the local player kept shares earlier in this trade phase
    qint64 builtSquares = 0;      // squares holding a laid tile now
    qint64 level = 1;
    qint64 cash = 0;
};

struct DissolvedSharesDecision {
    qint64 trade = 0; // shares handed in two for one (always even)
    qint64 sell = 0;  // shares sold at the old price
};

// Trades two for one when a survivor share is worth at least the two handed in less 200,
// selling an odd share and whatever the bank cannot match; holds the trade back while the
// local player kept his shares on a board of at most 55 squares; above level 1 on a board
// of at most 40 squares it sells only half (cash of 1000 or less) or none of two or more.
// Whatever is neither traded nor sold is kept.
DissolvedSharesDecision decideDissolvedShares(const DissolvedSharesView &view);

} // namespace ComputerRules

namespace ComputerRules {

// ---- The computer's tile choice and stock purchase ----

struct TileView {
    qint64 columns = 12;
    qint64 level = 2;
    qint64 seat = 1;
    // The chooser's rack in rack order, and what each tile would do now (the play codes of
    // Window1::CheckValidPlay), parallel to it.
    QList<qint64> rack;
    QList<qint64> codes;
    // owned[seat][company] for seats 1 to 4 as their records stand (seat 4's record may be
    // stale: only the local player's holding `human` is current); type[seat].
    std::array<std::array<qint64, 11>, 5> owned{};
    std::array<qint64, 11> human{};
    std::array<qint64, 5> type{};
    std::array<bool, 11> active{};
    // The number of squares taken from the tile pool so far.
    qint64 usedTiles = 0;
    // The urban-renewal squares (single-player games only).
    std::bitset<209> renewal;
};

struct TileChoice {
    // The square to lay (already out of the rack), or -1 when the seat lays none.
    qint64 tile = -1;
    // Each rack tile's score, in the rack's original order.
    QList<qint64> scores;
    // The rack after the one ordering pass.
    QList<qint64> ordered;
    // Never-playable tiles thrown away, in the order they were reached.
    QList<qint64> discarded;
    // The rack left behind once the choice is made.
    QList<qint64> rackAfter;
    // Companies a rack tile would grow: at levels 2 and 3 seat 4's record of them is brought
    // in line with the local player's holding.
    std::array<bool, 11> syncSeat4{};
};

// The position points of a square: rows A and H, the side columns 1 and C in rows B to G,
// a corner once more; at level 3 one per neighbouring urban renewal off the outer ring.
qint64 positionScore(qint64 square, qint64 columns, qint64 level, const std::bitset<209> &renewal);
// One tile's whole score (position plus what laying it would do).
qint64 tileScore(const TileView &view, qint64 square, qint64 code);
// Scores the rack, brings the best tile to the front with one partial pass from the back,
// then takes tiles from the front until one may be laid: a tile that would merge safe
// companies is discarded, one that cannot found a company goes to the back; at most 20
// tiles are examined.
TileChoice chooseTile(const TileView &view);

struct StockView {
    qint64 level = 2;
    qint64 seat = 1;
    qint64 cash = 0;
    std::array<bool, 11> active{};
    std::array<qint64, 11> stock{};
    std::array<qint64, 11> price{};
    std::array<std::array<qint64, 11>, 5> owned{};
    std::array<qint64, 11> human{};
    std::array<qint64, 5> type{};
};

struct Purchase {
    qint64 company = 0;
    qint64 count = 0;
    qint64 price = 0;
};

struct StockChoice {
    std::array<qint64, 11> score{};
    qint64 best = 0;
    // At most three shares in all, the highest-numbered company first.
    QList<Purchase> purchases;
};

// The purchase of up to three shares: every active company with bank stock is scored; the
// companies at the best score buy in turn from the highest number down, each as many as
// the cash left, the three-share limit and its bank stock allow. A company without a price
// is never bought (its shares roll on to the next company at that score).
StockChoice chooseStock(const StockView &view);

} // namespace ComputerRules
