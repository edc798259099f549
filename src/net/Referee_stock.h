// What the host accepts of the stock a remote seat buys, sells and trades, and what a client
// accepts of the stock lines the host sends it. The host is the authority of the game: it
// holds every seat's cash and holdings and the bank, so a line that a copy of this program
// playing by the rules could not have sent is refused whole (not applied, not relayed).
#pragma once

#include <QtGlobal>

class Window1;
namespace framework {
class LineSocket;
}

namespace StockReferee {

// The host's trade phase now waits for a remote seat's decision about this merger: only the
// dissolved company may be sold, and only into the survivor traded.
void awaitDecision(qint64 deadCompany, qint64 keepCompany);

// Each returns why the line is refused, or nullptr when it may be applied.
// Host: seat s buys n (1 to 25) shares of company k at the price p it names.
const char *purchaseFault(const Window1 &w, qint64 s, qint64 n, qint64 k, qint64 p);
// Host: the awaited seat sells shares of company k at the price p it names.
const char *saleFault(qint64 k, qint64 p);
// Host: the awaited seat trades shares of dead into keep.
const char *tradeFault(qint64 dead, qint64 keep);
// Client: the bank of company k would change by delta.
const char *bankFault(qint64 k, qint64 delta);

// Host: an accepted purchase counts against the seat's three shares of the turn.
void recordPurchase(const Window1 &w, qint64 s, qint64 n);

// A new game: no purchase counted, no decision awaited.
void newGame();

// Host: the first "Name" on this connection (true), marking it; false for every later one.
bool firstNameOn(framework::LineSocket &connection);

} // namespace StockReferee
