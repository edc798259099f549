/*
 * Decides, as pure functions of view structs the caller fills, a computer seat's choice of company
 * to found, its merger-tie answer and what it does with shares of a dissolved company; nothing is
 * kept between calls.
 */
#include "ai/ComputerRules.h"

#include <algorithm>

namespace ComputerRules {

qint64 chooseFounding(const FoundingView &view)
{
    // Capped at 10 because the arrays hold companies 1 to 10, with index 0 unused.
    const qint64 Z = std::min<qint64>(view.zoningLimit, 10);
    std::array<qint64, 11> score{};
    for (qint64 c = 1; c <= Z; ++c) {
        if (view.active[c])
            continue;
        score[c] += 30;
        if (view.cash > 2000 && view.cash <= 3000 && c < 6)
            score[c] += 1;
        if (view.cash <= 2000 && c < 3)
            score[c] += 1;
        if (view.level > 2) {
            qint64 rival = 0;
            bool rivalFound = false;
            for (qint64 j = 1; j <= 4; ++j) {
                if (j == view.seat) {
                    score[c] += view.owned[j][c];
                } else if (view.owned[j][c] > 0 && (view.type[j] == 2 || view.type[j] == 4)) {
                    rivalFound = true;
                    rival = std::max(rival, view.owned[j][c]);
                }
            }
            if (rivalFound)
                score[c] -= rival;
        }
    }
    // best starts at 0, so when rival holdings push every free company to 0 or below, none may
    // match here. The fallback then takes the lowest-numbered free company: free companies 3 and 7
    // scoring −2 and −5 give 3.
    qint64 best = 0;
    for (qint64 c = 1; c <= Z; ++c)
        if (!view.active[c] && score[c] > best)
            best = score[c];
    qint64 chosen = 0;
    for (qint64 c = 1; c <= Z; ++c)
        if (!view.active[c] && score[c] == best)
            chosen = c;
    if (chosen == 0)
        for (qint64 c = Z; c >= 1; --c)
            if (!view.active[c])
                chosen = c;
    return chosen;
}

qint64 tieAnswerByStake(qint64 a, qint64 b, qint64 cash, qint64 ownedA, qint64 ownedB, qint64 priceA, qint64 priceB)
{
    if (cash <= 1000)
        return ownedB < ownedA ? b : a;
    return ownedB * priceB < ownedA * priceA ? b : a;
}

DissolvedSharesDecision decideDissolvedShares(const DissolvedSharesView &view)
{
    DissolvedSharesDecision d;
    // Nothing to decide on (a holding driven below zero by a bad network line included).
    if (view.holding <= 0)
        return d;
    // Trades when survivorPrice ≥ 2 × deadOldCost − 200. With an old cost of 400, a survivor price
    // of 650 qualifies, since 650 − 800 = −150.
    if (view.survivorPrice - 2 * view.deadOldCost >= -200) {
        if (view.holding % 2 == 0) {
            d.trade = view.holding;
        } else {
            d.trade = view.holding - 1;
            d.sell = 1;
        }
        // Each survivor share takes two dissolved ones. Trading 8 with only 2 left in the bank
        // cuts the trade to 4 and sells the other 4.
        if (d.trade / 2 > view.survivorRemaining) {
            const qint64 cut = 2 * qMax<qint64>(0, view.survivorRemaining);
            d.sell += d.trade - cut;
            d.trade = cut;
        }
    } else {
        d.sell = view.holding;
    }
    if (view.humanHoldStock && view.builtSquares <= 55)
        d.trade = 0;
    if (view.level > 1 && d.sell >= 2 && view.builtSquares <= 40)
        d.sell = view.cash <= 1000 ? d.sell / 2 : 0;
    return d;
}

} // namespace ComputerRules
