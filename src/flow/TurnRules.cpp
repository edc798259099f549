/*
 * The turn flow's pure decisions read only their arguments. Randomness comes only through the
 * passed draw function, so a test can fix every draw.
 */
#include "flow/TurnRules.h"

#include <QStringList>
#include <algorithm>
#include <bitset>

namespace TurnRules {

qint64 firstPlayer(const std::array<qint64, 5> &types, bool savedGame, qint64 savedFirst,
                   const DrawFunction &draw)
{
    auto plays = [&](qint64 seat) { return seat >= 1 && seat <= 4 && types[size_t(seat)] != 3; };
    if (savedGame && plays(savedFirst))
        return savedFirst;
    QList<qint64> playing;
    for (qint64 seat = 1; seat <= 4; ++seat)
        if (plays(seat))
            playing.append(seat);
    // Seat 4, the local player, always plays, so the list is never empty.
    if (playing.isEmpty())
        return 4;
    return playing[draw(0, playing.size() - 1)];
}

qint64 takePreDrawn(QString &order, qint64 squares, const QList<qint64> &used)
{
    // With no comma the whole string is the piece, and order is left empty.
    const qsizetype cut = order.lastIndexOf(QLatin1Char(','));
    const QString piece = cut < 0 ? order : order.mid(cut + 1);
    order.truncate(cut < 0 ? 0 : cut);
    bool ok = false;
    const qint64 square = piece.trimmed().toLongLong(&ok);
    // A piece that is not a number also gives 0, yet it is still removed from order.
    if (!ok || square < 1 || square > squares || used.contains(square))
        return 0;
    return square;
}

qint64 drawFreeSquare(qint64 squares, const QList<qint64> &used, const DrawFunction &draw)
{
    // A board has at most 8 x 24 squares.
    std::bitset<256> taken;
    for (qint64 s : used)
        if (s >= 1 && s <= squares && s < 256)
            taken.set(size_t(s));
    const qint64 free = squares - qint64(taken.count());
    if (free <= 0)
        return -1;
    // Returns the k-th free square in ascending order: squares 5, used {2, 4} and a draw of 2 give
    // square 3.
    qint64 k = std::clamp<qint64>(draw(1, free), 1, free);
    for (qint64 s = 1; s <= squares; ++s) {
        if (taken.test(size_t(s)))
            continue;
        if (--k == 0)
            return s;
    }
    return -1;
}

bool mayCallGame(const EndView &view)
{
    const qint64 z = std::clamp<qint64>(view.zoningLimit, 0, 10);
    // allSafe turns true once any company up to the limit is founded; a founded one below columns
    // minus 2 squares clears it.
    bool allSafe = false;
    bool large = false;
    for (qint64 c = 1; c <= z; ++c)
        if (view.active[size_t(c)])
            allSafe = true;
    for (qint64 c = 1; c <= z; ++c) {
        if (!view.active[size_t(c)])
            continue;
        const qint64 n = view.size[size_t(c)];
        if (n > 3 * view.columns)
            large = true;
        if (n < view.columns - 2)
            allSafe = false;
    }
    if (view.stopPlay)
        allSafe = false;
    // An empty rack and an empty current seat end the game even while play is stopped.
    if (view.rackEmpty && view.currentSeatTilesEmpty)
        return true;
    return large || allSafe;
}

} // namespace TurnRules
