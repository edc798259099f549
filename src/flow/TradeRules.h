// The order in which the holders of a dissolved company decide, shared by the local and
// the network trade phase.
#pragma once

#include <QList>

namespace TradeRules {

// The seat whose turn it is, the seats after it up to 4, then seats 1 up to the one before
// it: each of the four seats once (2 gives 2, 3, 4, 1). A current seat outside 1 to 4 is
// taken as seat 1.
QList<qint64> tradeOrder(qint64 currentPlayer);

} // namespace TradeRules
