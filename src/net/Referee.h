// The host as the referee of a remote seat's tile. The host dealt every tile, so it keeps
// each remote seat's rack (OtherPlayers::myTiles) and accepts only a tile from that rack,
// one per turn, that its own board rates playable. For the tile it accepts it records, for
// the rest of the turn, what the tile does on its own board (the companies it touches and
// their sizes before any line about it), and accepts only the lines about the tile that
// match: a founding or growth, the squares the growing company or an allowed survivor
// takes, and mergers the rules allow. A tile the seat leaves unresolved at its turn's end
// is resolved by the host as for a computer seat's tile.
//
// Each check returns nullptr when the line is accepted (and notes it), else why not: the
// receiver then logs the line and neither relays nor applies it.
#pragma once

#include <QtGlobal>

class Window1;

namespace referee {

// ---- the host ----
// A "PlaySquare" of the current remote seat: the tile is in its rack, not laid, its first
// play this turn, and rated 1 to 19. When accepted it leaves the rack and is recorded.
const char *admitPlay(Window1 &w, qint64 seat, qint64 square);
const char *admitFoundCompany(Window1 &w, qint64 company, qint64 square);
const char *admitSetSquare(Window1 &w, qint64 company, qint64 square);
const char *admitAsk4Merger(Window1 &w, qint64 keep, qint64 dead, qint64 square);
// The current seat's "NextTurn": whatever its tile left undone is done now.
void turnEnds(Window1 &w);
// A remote seat's tile request: its rack loses the tiles the board rates 20, then the rack
// and the seat get tiles up to six, at most the count asked for. While a merger runs the
// request waits (the seat discarded on the board its mergers leave) until dealHeldTiles.
void tilesRequested(Window1 &w, qint64 seat, qint64 count);
// Before the turn passes on (the pipeline has settled): a waiting request is answered.
void dealHeldTiles(Window1 &w);
// A new game in a window: no tile of an earlier game is remembered, no request waits.
void newGame();

// ---- a client ----
// The laid tile joins two or more companies on this board (a founding or growth line about
// it is a lie: an honest host never sends one).
bool mergesHere(const Window1 &w, qint64 square);

} // namespace referee
