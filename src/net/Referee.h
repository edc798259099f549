// The host as the referee of a remote seat's moves. The host is the authority of the game:
// it dealt every tile and holds every seat's cash and holdings and the bank, so a line that
// a copy of this program playing by the rules could not have sent is refused whole (not
// applied, not relayed).
//
// The tile (Referee.cpp): the host keeps each remote seat's rack (OtherPlayers::myTiles)
// and accepts only a tile from that rack, one per turn, that its own board rates playable.
// The turn is judged by the rack as it stood before the turn's refill: the seat's End Turn
// sends "DrawTile" before "NextTurn", so the tiles it brings belong to the next turn.
// For the tile it accepts it records, for the rest of the turn, what the tile does on its
// own board (the companies it touches and their sizes before any line about it), and
// accepts only the lines about the tile that match: a founding or growth, the squares the
// growing company or an allowed survivor takes, and mergers the rules allow. A tile the
// seat leaves unresolved at its turn's end is resolved by the host as for a computer seat's
// tile.
//
// Stock (Referee_stock.cpp): what the host accepts of the stock a remote seat buys, sells
// and trades, and what a client accepts of the stock lines the host sends it. The names a
// seat gives are checked by their receivers (net/frmMain_messages.cpp).
//
// What the referee keeps lives in the game's window (Window1::referee), beside the turn
// count it is kept by, and goes back to its start with the game (GameReset::resetGame).
//
// Each check returns nullptr when the line is accepted (and notes it), else why not: the
// receiver then logs the line and neither relays nor applies it.
#pragma once

#include "model/PlacementRules.h"

#include <QList>
#include <QtGlobal>
#include <array>

class Window1;

namespace Referee {

// What the current turn's tile does on the host's board, as it stood before any line
// about the tile, and which of its outcomes the seat's lines have fixed since.
struct TileRecord {
    // The host's turn count (Window1::turnSerial) the record belongs to.
    qint64 turn = -1;
    qint64 seat = 0;
    // The tile; 0 when the turn ended without one.
    qint64 square = 0;
    PlacementRules::TileCase kind = PlacementRules::TileCase::Nothing;
    // The neighbour list: the squares a growing company or the survivor takes.
    QList<qint64> entries;
    // The touching companies, ascending, with their sizes.
    QList<qint64> companies;
    QList<qint64> sizes;
    qint64 grower = 0;
    qint64 survivor = 0;
    QList<qint64> dissolved;
    // The seat has ended its turn: nothing more about this turn is accepted.
    bool ended = false;

    bool forThisTurn(const Window1 &w) const;
    qint64 sizeOf(qint64 k) const;
    qint64 largest() const;
    bool merges() const;
    // A company the rules let the tile's merger keep: one of the largest, and the one the
    // seat's lines named already, if any.
    bool allowedSurvivor(qint64 k) const;
};

// A remote seat's tile request that waits for the pipeline to settle (seat 0: none).
struct HeldRequest {
    qint64 seat = 0;
    qint64 count = 0;
};

// A remote seat's rack as it stood when its tile request of one turn was answered, before
// the refill.
struct RackBeforeRefill {
    qint64 turn = -1;
    qint64 seat = 0;
    QList<qint64> tiles;
};

// Shares a seat bought in one turn.
struct TurnPurchases {
    qint64 turn = -1;
    qint64 seat = 0;
    qint64 shares = 0;
};

// Game-log lines ("TextOut") a member added in one turn.
struct TurnLogLines {
    qint64 turn = -1;
    qint64 lines = 0;
};

// Everything the referee and the receivers keep of one game's turns.
struct GameRecord {
    TileRecord tile;
    HeldRequest held;
    TurnPurchases bought;
    // The host's trade phase: the remote seat whose "TradeDone" it awaits (0 none) and the
    // merger that seat decides about. Only the awaited seat may sell or trade, and only
    // that merger's shares.
    qint64 awaitedSeat = 0;
    qint64 awaitedDead = 0;
    qint64 awaitedKeep = 0;
    // The turn (Window1::turnSerial) whose tile request was answered.
    qint64 drawAnsweredTurn = -1;
    RackBeforeRefill refilled;
    // By member: on the host each remote seat's lines, on a client the host's (member 1).
    std::array<TurnLogLines, 4> textOut{};
    // The seats the host's player gave up (Window1::forceCall, Window1::giveUpSeatNow), by seat.
    std::array<bool, 4> givenUp{};
    // On a client: this seat's part in the host's trade phase under way (its "StopPlay" came,
    // its "StartPlay" not yet): not asked yet; asked (its "DoMerger" came, naming the merger
    // below, and its decision is still open in the Stock Trade dialog); or decided (the merger
    // is queued here). A game that ends here before the decision carries the merger out with
    // this seat keeping its shares (Window1::finishMergersHere).
    struct PhaseHere {
        enum class Step { NotAsked, Asked, Decided };
        Step step = Step::NotAsked;
        qint64 square = 0;
        qint64 keep = 0;
        qint64 dead = 0;
    };
    PhaseHere phaseHere;
};

// ---- the tile, on the host ----
// A "PlaySquare" of the current remote seat: the tile is in its rack, and was before this
// turn's refill, not laid, its first play this turn, and rated 1 to 19. When accepted it
// leaves the rack and is recorded.
const char *admitPlay(Window1 &w, qint64 seat, qint64 square);
const char *admitFoundCompany(Window1 &w, qint64 company, qint64 square);
const char *admitSetSquare(Window1 &w, qint64 company, qint64 square);
const char *admitAsk4Merger(Window1 &w, qint64 keep, qint64 dead, qint64 square);
// The seat has not laid its tile this turn while the host's record of its rack, before this
// turn's refill, holds one the board rates playable (1 to 19): it may neither buy nor end
// its turn yet. A seat with no playable tile may; a tile its refill brings is for its next
// turn, and a refill asked for while it owes its tile changes nothing.
bool owesTile(const Window1 &w, qint64 seat);
// The seat's tile of this turn has done on the host's board all it does: its founding or
// growth made, every merger run (each company it touched but one off the board, so a three-
// or four-company tile only once its last merger has run). True when it laid none.
bool tileApplied(const Window1 &w, qint64 seat);
// The current seat's "NextTurn": refused while it owes its tile; else whatever its tile
// left undone is done now.
const char *turnEndFault(const Window1 &w, qint64 seat);
void turnEnds(Window1 &w);
// The current remote seat has ended this turn (its "NextTurn" taken), or was given up.
bool turnEnded(const Window1 &w);
// The current seat was given up (its machine gone, the game about to be called): nothing more
// of its turn is taken, and of its tile only what its lines made is finished. A merger whose
// survivor it named has its remaining mergers queued, as at an End Turn that left them; a
// tile it left unresolved stays laid as it is, on every machine.
void giveUpTurn(Window1 &w);
// A remote seat's tile request: its rack loses the tiles the board rates 20, then the rack
// and the seat get tiles up to six, at most the count asked for. While a merger runs the
// request waits (the seat discarded on the board its mergers leave) until dealHeldTiles.
void tilesRequested(Window1 &w, qint64 seat, qint64 count);
// Before the turn passes on (the pipeline has settled): a waiting request is answered.
void dealHeldTiles(Window1 &w);

// ---- the tile, on a client ----
// The laid tile joins two or more companies on this board (a founding or growth line about
// it is a lie: an honest host never sends one).
bool mergesHere(const Window1 &w, qint64 square);

// ---- stock ----
// The host's trade phase now waits for remote seat `seat`'s decision about this merger:
// only that seat may sell or trade, only the dissolved company may be sold, and only into
// the survivor traded.
void awaitDecision(Window1 &w, qint64 seat, qint64 deadCompany, qint64 keepCompany);
// The decision has come (or the wait ended otherwise): no seat is awaited.
void decisionEnds(Window1 &w);

// Each returns why the line is refused, or nullptr when it may be applied.
// Host: seat s buys n (1 to 25) shares of company k at the price p it names: only once its
// tile has been applied and before its End Turn's first line.
const char *purchaseFault(const Window1 &w, qint64 s, qint64 n, qint64 k, qint64 p);
// Host: the awaited seat sells shares of company k at the price p it names.
const char *saleFault(const Window1 &w, qint64 k, qint64 p);
// Host: the awaited seat trades shares of dead into keep.
const char *tradeFault(const Window1 &w, qint64 dead, qint64 keep);
// Client: the bank of company k would change by delta.
const char *bankFault(qint64 k, qint64 delta);

// Host: an accepted purchase counts against the seat's three shares of the turn.
void recordPurchase(Window1 &w, qint64 s, qint64 n);


} // namespace Referee
