// The turn flow's pure decisions: who plays first, which square the tile pool gives, and
// whether the game may be called. The game window's methods gather what these read and
// act on the answer; tests and benchmarks call them directly.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace TurnRules {

// A whole number from low to high, both included.
using DrawFunction = std::function<qint64(qint64, qint64)>;

// The first player of a game. types[1..4] are the seats' types (3: not playing). A saved
// start-up game names its first player; it counts only when it is a seat 1 to 4 that
// plays. Otherwise `draw(low, high)` picks uniformly among the seats that play.
qint64 firstPlayer(const std::array<qint64, 5> &types, bool savedGame, qint64 savedFirst,
                   const DrawFunction &draw);

// One piece taken from the end of a saved start-up game's drawing order ("17,3,88"): the
// piece's square, or 0 when the piece is not a square 1 to `squares` or is already used.
// `order` loses its last piece.
qint64 takePreDrawn(QString &order, qint64 squares, const QList<qint64> &used);

// A square drawn uniformly among 1..`squares` not in `used`; -1 when none is free.
// `draw(low, high)` gives a whole number between both, included; it is called once.
qint64 drawFreeSquare(qint64 squares, const QList<qint64> &used, const DrawFunction &draw);

// What the end test reads, companies 1 to the zoning limit only.
struct EndView {
    qint64 columns = 12;
    qint64 zoningLimit = 10;
    bool stopPlay = false;
    // active[c] and size[c] for companies 1..zoningLimit (index 0 unused).
    std::array<bool, 11> active{};
    std::array<qint64, 11> size{};
    bool rackEmpty = false;
    // The tile list of the seat whose turn it is is empty (read only with an empty rack).
    bool currentSeatTilesEmpty = false;
};

// True when the game may be called: every founded company safe (at least one founded, no
// trade phase running), or one company larger than three times the column count, or both
// the local rack and the current seat's tiles empty. Companies above the zoning limit
// take no part.
bool mayCallGame(const EndView &view);

} // namespace TurnRules
