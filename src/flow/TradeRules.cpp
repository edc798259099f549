/*
 * Builds the trade phase's seat order in two passes: the current seat up to 4, then 1 upward.
 */
#include "flow/TradeRules.h"

namespace TradeRules {

QList<qint64> tradeOrder(qint64 currentPlayer)
{
    const qint64 first = currentPlayer >= 1 && currentPlayer <= 4 ? currentPlayer : 1;
    QList<qint64> order;
    for (qint64 s = first; s <= 4; ++s)
        order.append(s);
    for (qint64 s = 1; s < first; ++s)
        order.append(s);
    return order;
}

} // namespace TradeRules
