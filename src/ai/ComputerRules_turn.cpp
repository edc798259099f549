// The computer's tile choice and stock purchase as pure functions of what the seat sees.
#include "ai/ComputerRules.h"

#include <algorithm>

namespace ComputerRules {

namespace {

// Squares are numbered from 1 row by row. Only marked squares in rows 2 to 7 and columns 2 to
// columns − 1 count, which also drops a neighbour that wrapped into the first or last column of
// another row.
bool isRenewalOffTheRing(qint64 u, qint64 columns, const std::bitset<209> &renewal)
{
    if (u < 1 || u > 8 * columns || u >= qint64(renewal.size()) || !renewal.test(size_t(u)))
        return false;
    const qint64 row = (u - 1) / columns + 1;
    const qint64 column = (u - 1) % columns + 1;
    return row >= 2 && row <= 7 && column >= 2 && column <= columns - 1;
}

} // namespace

qint64 positionScore(qint64 square, qint64 columns, qint64 level, const std::bitset<209> &renewal)
{
    const qint64 C = columns;
    // With 12 columns, square 13 is row 2, column 1 and scores 1 as a side square. Square 96 is
    // row 8, column 12 and scores 2: a row point and a corner point.
    const qint64 row = (square - 1) / C + 1;
    const qint64 column = (square - 1) % C + 1;
    qint64 score = 0;
    if (row == 1 || row == 8)
        ++score;
    // Both side columns weigh alike, rows B to G, so neither side of the board is favoured.
    if ((column == 1 || column == C) && row >= 2 && row <= 7)
        ++score;
    if (square == 1 || square == C || square == 7 * C + 1 || square == 8 * C)
        ++score;
    if (level == 3)
        for (qint64 u : {square - 1, square + 1, square - C, square + C})
            if (isRenewalOffTheRing(u, C, renewal))
                ++score;
    return score;
}

qint64 tileScore(const TileView &view, qint64 square, qint64 code)
{
    qint64 score = positionScore(square, view.columns, view.level, view.renewal);
    if (code >= 1 && code <= 10) {
        const qint64 r = code;
        const qint64 h = view.owned[size_t(view.seat)][size_t(r)];
        // Codes 1 to 10 name the company the tile grows. A holding h adds h + 1, and both cuts
        // apply to large holdings: h = 11 gives 12 − 3 − 2 = 7 before position and rivals.
        score += h + 1;
        if (h > 10)
            score -= 3;
        if (h > 6)
            score -= 2;
        // A type-2 rival holding more than the seat subtracts here. At level 2 and above it
        // subtracts again in the next loop, using the local player's holding for seat 4.
        for (qint64 k = 1; k <= 4; ++k)
            if (k != view.seat && view.type[size_t(k)] == 2 && h < view.owned[size_t(k)][size_t(r)])
                score -= view.owned[size_t(k)][size_t(r)];
        if (view.level >= 2)
            for (qint64 k = 1; k <= 4; ++k) {
                if (k == view.seat || (view.type[size_t(k)] != 2 && view.type[size_t(k)] != 4))
                    continue;
                // Seat 4's record counts with the local player's current holding.
                score -= k == 4 ? view.human[size_t(r)] : view.owned[size_t(k)][size_t(r)];
            }
    } else if (code == 16) {
        score += 26;
        // Late in the game a founding is worth less the more the local player kept of the
        // free companies (as seat 4's record last showed it).
        if (view.level == 3 && double(view.usedTiles - 1) > double(8 * view.columns) * 0.52)
            for (qint64 j = 1; j <= 10; ++j)
                if (!view.active[size_t(j)] && view.owned[4][size_t(j)] > 0)
                    score -= 2 * view.owned[4][size_t(j)];
    } else if (code == 17) {
        score += 5;
    } else if (code == 21) {
        score -= 1000;
    }
    return score;
}

TileChoice chooseTile(const TileView &view)
{
    TileChoice choice;
    const qsizetype n = view.rack.size();
    QList<qint64> tiles = view.rack;
    QList<qint64> codes = view.codes;
    // A missing code counts as 0, which is never laid and only rotates to the back.
    codes.resize(n, 0);
    choice.scores.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        choice.scores.append(tileScore(view, tiles[i], codes[i]));
        if (view.level >= 2 && codes[i] >= 1 && codes[i] <= 10)
            choice.syncSeat4[size_t(codes[i])] = true;
    }
    // One pass from the back: the best tile (the frontmost of equal bests) reaches the
    // front; the rest is only partly sorted.
    QList<qint64> scores = choice.scores;
    // Only strictly lower scores swap, so equal tiles keep their order: scores 3, 5, 5 become 5,
    // 3, 5.
    for (qsizetype i = n - 2; i >= 0; --i)
        if (scores[i] < scores[i + 1]) {
            std::swap(scores[i], scores[i + 1]);
            std::swap(tiles[i], tiles[i + 1]);
            std::swap(codes[i], codes[i + 1]);
        }
    choice.ordered = tiles;

    QList<qint64> rackCodes = codes;
    int examined = 0;
    // Rotated tiles come round again. When none can be laid, the limit of 20 ends the loop and
    // rackAfter keeps them all in rotated order.
    while (!tiles.isEmpty()) {
        const qint64 tile = tiles.takeFirst();
        const qint64 code = rackCodes.takeFirst();
        ++examined;
        if (code >= 1 && code <= 19) {
            choice.tile = tile;
            break;
        }
        if (code == 20) {
            choice.discarded.append(tile);
        } else {
            tiles.append(tile);
            rackCodes.append(code);
        }
        if (examined == 20)
            break;
    }
    choice.rackAfter = tiles;
    return choice;
}

StockChoice chooseStock(const StockView &view)
{
    StockChoice choice;
    const auto &own = view.owned[size_t(view.seat)];
    for (qint64 c = 1; c <= 10; ++c) {
        const size_t i = size_t(c);
        const qint64 stock = view.stock[i];
        if (!view.active[i] || stock <= 0)
            continue;
        const qint64 h = own[i];
        // At level 1, with stock 25, no holding, and cash above both 2500 and the price, a company
        // scores 1 + 1 + 1 + 2 = 5.
        qint64 s = 1;
        if (stock > 22)
            s += 1;
        if (h == 1)
            s += 4;
        if (h == 4)
            s += 2;
        if (h == 0)
            s += 1;
        if (stock > 20 && h == 0)
            s += 2;
        if (view.cash <= 2500)
            s -= c >= 9 ? 3 : c >= 6 ? 2 : c >= 3 ? 1 : 0;
        if (view.level >= 2 && c <= 5) {
            const qint64 d = view.human[i] - h;
            if (d >= 0 && d <= 3)
                s += c <= 2 ? 2 : 1;
        }
        // k runs only to 3, so seat 4 is weighed here only through the local player's holding
        // above.
        if (view.level == 3 && c <= 5)
            for (qint64 k = 1; k <= 3; ++k) {
                if (k == view.seat || view.type[size_t(k)] != 2)
                    continue;
                const qint64 e = view.owned[size_t(k)][i] - h;
                if (e >= 1 && e <= 3)
                    s += c <= 2 ? 2 : 1;
            }
        if (view.cash < view.price[i])
            s = -1;
        choice.score[i] = s;
    }
    for (qint64 c = 1; c <= 10; ++c)
        if (choice.score[size_t(c)] > choice.best)
            choice.best = choice.score[size_t(c)];
    // best stays below 1 when every score is 0 or less, for example when no active company has
    // bank stock, and then nothing is bought.
    if (choice.best < 1)
        return choice;

    qint64 cash = view.cash;
    qint64 bought = 0;
    for (qint64 c = 10; c >= 1; --c) {
        const size_t i = size_t(c);
        if (choice.score[i] != choice.best || bought >= 3)
            continue;
        const qint64 price = view.price[i];
        // A company without a price (fewer than two squares) is not bought: there is
        // nothing to divide the cash by.
        qint64 count = price > 0 ? cash / price : 0;
        // With 1000 cash and ample bank stock, if companies 7 (price 400) and 4 (price 300) share
        // the best score, 7 takes 2 shares leaving 200, and 4 can afford none and is skipped.
        count = std::min(count, 3 - bought);
        count = std::min(count, view.stock[i]);
        if (count <= 0)
            continue;
        cash -= price * count;
        bought += count;
        choice.purchases.append({c, count, price});
    }
    return choice;
}

} // namespace ComputerRules
