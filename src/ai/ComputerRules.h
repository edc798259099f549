// A computer seat's choices of which company to found and which company to name in a merger
// tie, as pure functions of what the seat can see. Window1's methods call them.
#pragma once

#include <QtGlobal>
#include <array>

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
