// The host's record of a remote seat's tile and rack, and the checks of the lines about
// them (see Referee.h).
#include "net/Referee.h"

#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"

#include <algorithm>

using PlacementRules::company;
using PlacementRules::seat;
using PlacementRules::TileCase;

namespace Referee {

bool TileRecord::forThisTurn(const Window1 &w) const
{
    return turn == w.turnSerial;
}
qint64 TileRecord::sizeOf(qint64 k) const
{
    const qsizetype i = companies.indexOf(k);
    return i < 0 ? -1 : sizes[i];
}
qint64 TileRecord::largest() const
{
    return sizes.isEmpty() ? 0 : *std::max_element(sizes.cbegin(), sizes.cend());
}
bool TileRecord::merges() const
{
    return kind == TileCase::MergeTwo || kind == TileCase::MergeMany;
}
bool TileRecord::allowedSurvivor(qint64 k) const
{
    return merges() && sizeOf(k) >= 0 && sizeOf(k) == largest() && (survivor == 0 || survivor == k);
}

namespace {

// The seat's rack as this turn's tile is judged by: before the turn's refill.
const QList<qint64> &rackOfTheTurn(const Window1 &w, qint64 s)
{
    const RackBeforeRefill &before = w.referee.refilled;
    return before.turn == w.turnSerial && before.seat == s ? before.tiles : seat(s).myTiles;
}

void deal(Window1 &w, qint64 s, qint64 count)
{
    using namespace Module1;
    OtherPlayers &p = seat(s);
    w.referee.refilled = {w.turnSerial, s, p.myTiles};
    // As the seat's End Turn discarded them: tiles that would merge safe companies. A tile
    // laid since (it cannot be) would leave too.
    p.myTiles.removeIf([&w](qint64 t) { return w.IsPlayedSquare(t) || w.CheckValidPlay(t) == 20; });
    const qint64 n = std::clamp<qint64>(std::min<qint64>(count, 6 - p.myTiles.size()), 0, 6);
    for (qint64 i = 0; i < n; ++i) {
        const qint64 t = w.DrawTile();
        if (t == -1)
            break;
        if (t <= 0)
            continue;
        UsedTiles.append(t);
        p.AddTile(t);
        GameMessages::sendToSeat(s, QStringLiteral("DrawTile") + sep + QString::number(t) + sep + EOL);
    }
}

QString setSquareLine(qint64 k, qint64 square)
{
    return PlacementRules::message(QStringLiteral("SetSquare2Company"), {k, square}, Module1::sep);
}

} // namespace

const char *admitPlay(Window1 &w, qint64 s, qint64 square)
{
    TileRecord &tile = w.referee.tile;
    if (!seat(s).myTiles.contains(square))
        return "not a tile of the seat's rack";
    if (tile.forThisTurn(w))
        return tile.ended ? "the seat's turn has ended" : "the seat has played its tile this turn";
    // An honest End Turn asks for its refill after the tile: a tile it brings is played
    // next turn.
    if (!rackOfTheTurn(w, s).contains(square))
        return "a tile of this turn's refill";
    const qint64 code = w.CheckValidPlay(square);
    if (code < 1 || code > 19)
        return "the tile cannot be played";
    seat(s).myTiles.removeOne(square);

    const PlacementRules::Neighbourhood list =
        PlacementRules::neighbourList(square, Module1::BoardColumnCount, w.BuiltSquares, Module1::gCompanies);
    const PlacementRules::Census census = PlacementRules::census(list, Module1::gCompanies);
    tile = TileRecord{};
    tile.turn = w.turnSerial;
    tile.seat = s;
    tile.square = square;
    tile.kind = PlacementRules::classify(list, census);
    for (int j = 0; j < list.count; ++j)
        tile.entries.append(list.entries[j]);
    for (int i = 0; i < census.count; ++i) {
        if (tile.companies.contains(census.company[i]))
            continue;
        tile.companies.append(census.company[i]);
        tile.sizes.append(census.size[i]);
    }
    if (tile.kind == TileCase::GrowAlone || tile.kind == TileCase::GrowAbsorb) {
        // The one company that lists a neighbour of the tile.
        for (qint64 c = 1; c <= 10 && tile.grower == 0; ++c)
            for (qint64 e : tile.entries)
                if (company(c).ContainsSquare(e))
                    tile.grower = c;
    }
    return nullptr;
}

const char *admitFoundCompany(Window1 &w, qint64 k, qint64 square)
{
    TileRecord &tile = w.referee.tile;
    if (!tile.forThisTurn(w) || tile.ended || square != tile.square)
        return "not this turn's tile";
    if (w.GetCompanyFromSquare(square) != 0)
        return "the tile already belongs to a company";
    if (tile.kind == TileCase::Found) {
        if (company(k).isActive || k > Module1::gZoningLimit)
            return "the company cannot be founded";
        return nullptr;
    }
    // A growth that takes laid squares no company lists is told square by square
    // ("SetSquare2Company"), so every machine learns each square it takes; left alone, it is
    // the turn's end that makes it and tells everyone.
    if (tile.kind == TileCase::GrowAbsorb && k == tile.grower)
        return "the growth takes squares no company lists";
    if (tile.kind == TileCase::GrowAlone && k == tile.grower)
        return nullptr;
    return tile.merges() ? "the tile merges companies" : "the tile does not found or grow that company";
}

const char *admitSetSquare(Window1 &w, qint64 k, qint64 square)
{
    TileRecord &tile = w.referee.tile;
    if (!tile.forThisTurn(w) || tile.ended)
        return "no tile laid this turn";
    if (square != tile.square && !tile.entries.contains(square))
        return "not the tile or a square beside it";
    if (tile.merges()) {
        if (!tile.allowedSurvivor(k))
            return "not a company the merger may keep";
        tile.survivor = k;
        return nullptr;
    }
    if ((tile.kind == TileCase::GrowAlone || tile.kind == TileCase::GrowAbsorb) && k == tile.grower)
        return nullptr;
    return "the tile does not grow that company";
}

const char *admitAsk4Merger(Window1 &w, qint64 keep, qint64 dead, qint64 square)
{
    TileRecord &tile = w.referee.tile;
    if (!tile.forThisTurn(w) || tile.ended || square != tile.square)
        return "not this turn's tile";
    if (!tile.merges() || tile.sizeOf(dead) < 0)
        return "the tile does not touch both companies";
    if (!tile.allowedSurvivor(keep))
        return "not a company the merger may keep";
    if (tile.sizeOf(dead) >= Module1::BoardColumnCount - 2)
        return "a safe company cannot be dissolved";
    if (tile.dissolved.contains(dead))
        return "that company is dissolved already";
    tile.survivor = keep;
    tile.dissolved.append(dead);
    return nullptr;
}

bool owesTile(const Window1 &w, qint64 s)
{
    const TileRecord &tile = w.referee.tile;
    if (tile.forThisTurn(w) && tile.seat == s && tile.square != 0)
        return false;
    for (qint64 t : rackOfTheTurn(w, s)) {
        const qint64 code = w.CheckValidPlay(t);
        if (code >= 1 && code <= 19 && !w.IsPlayedSquare(t))
            return true;
    }
    return false;
}

bool tileApplied(const Window1 &w, qint64 s)
{
    const TileRecord &tile = w.referee.tile;
    if (!tile.forThisTurn(w) || tile.seat != s || tile.square == 0 || tile.kind == TileCase::Nothing)
        return true;
    // A company lists the tile and each square beside it that it takes.
    if (w.GetCompanyFromSquare(tile.square) == 0)
        return false;
    for (qint64 e : tile.entries)
        if (w.GetCompanyFromSquare(e) == 0)
            return false;
    // Between a three-company tile's mergers the survivor and the company still to be
    // dissolved are both active (and both list the tile).
    qsizetype active = 0;
    for (qint64 c : tile.companies)
        active += company(c).isActive ? 1 : 0;
    return active <= 1;
}

const char *turnEndFault(const Window1 &w, qint64 s)
{
    return owesTile(w, s) ? "the seat has not laid its tile" : nullptr;
}

namespace {

// The rest of a merger the seat named its survivor for and stopped short of: the host gives
// the survivor the tile's neighbours, tells the seats as for its own unequal merger, and
// queues the companies not yet dissolved.
void queueTheRest(Window1 &w, const TileRecord &tile)
{
    const qint64 keep = tile.survivor;
    const qint64 square = tile.square;
    const bool unequalPair = tile.kind == TileCase::MergeTwo && tile.sizes.size() == 2 && tile.sizes[0] != tile.sizes[1];
    for (qint64 e : tile.entries) {
        company(keep).AddSquare(e);
        if (unequalPair)
            GameMessages::sendToRemoteSeats(setSquareLine(keep, e));
    }
    if (unequalPair)
        GameMessages::sendToRemoteSeats(setSquareLine(keep, square));
    for (qint64 c : tile.companies)
        if (c != keep && !tile.dissolved.contains(c))
            w.QueueMerger(square, keep, c, seat(4).UID, false);
}

// Ends the turn's record for the referee (nothing more about the turn is taken); false when it
// had ended already.
bool endRecord(Window1 &w)
{
    TileRecord &tile = w.referee.tile;
    if (!tile.forThisTurn(w)) {
        tile = TileRecord{};
        tile.turn = w.turnSerial;
    }
    if (tile.ended)
        return false;
    tile.ended = true;
    return true;
}

bool mergerResolved(const TileRecord &tile)
{
    bool resolved = tile.survivor != 0;
    for (qint64 c : tile.companies)
        resolved = resolved && (c == tile.survivor || tile.dissolved.contains(c));
    return resolved;
}

} // namespace

void turnEnds(Window1 &w)
{
    using namespace Module1;
    if (!endRecord(w))
        return;
    const TileRecord &tile = w.referee.tile;
    const qint64 square = tile.square;
    switch (tile.kind) {
    case TileCase::Found:
    case TileCase::GrowAlone:
    case TileCase::GrowAbsorb:
        if (w.GetCompanyFromSquare(square) == 0)
            w.Check4NewCompany(square, 0, 0, false);
        return;
    case TileCase::MergeTwo:
    case TileCase::MergeMany:
        break;
    default:
        return;
    }
    if (mergerResolved(tile))
        return;
    if (tile.survivor == 0) {
        // Nothing about the merger was accepted: the host's board is as the record saw it.
        w.Check4NewCompany(square, 0, 0, false);
        return;
    }
    queueTheRest(w, tile);
}

bool turnEnded(const Window1 &w)
{
    const TileRecord &tile = w.referee.tile;
    return tile.forThisTurn(w) && tile.ended;
}

void giveUpTurn(Window1 &w)
{
    if (!endRecord(w))
        return;
    const TileRecord &tile = w.referee.tile;
    // Unlike an End Turn, the host makes no choice for the seat: a founding, a growth or a
    // merger its machine never told stays undone, as every other machine has it. Only a
    // merger it began (its survivor named, a square or a merger accepted) is finished, so no
    // square is left listed by two active companies.
    if (tile.merges() && tile.survivor != 0 && !mergerResolved(tile))
        queueTheRest(w, tile);
}

void tilesRequested(Window1 &w, qint64 s, qint64 count)
{
    // At rest, as the turn pass waits for (Window1::pipelineAtRest).
    if (!w.pipelineAtRest()) {
        w.referee.held = HeldRequest{s, count};
        return;
    }
    w.referee.held = HeldRequest{};
    deal(w, s, count);
}

void dealHeldTiles(Window1 &w)
{
    const HeldRequest request = w.referee.held;
    if (request.seat == 0)
        return;
    w.referee.held = HeldRequest{};
    deal(w, request.seat, request.count);
}

bool mergesHere(const Window1 &w, qint64 square)
{
    const PlacementRules::Neighbourhood list =
        PlacementRules::neighbourList(square, Module1::BoardColumnCount, w.BuiltSquares, Module1::gCompanies);
    const TileCase kind = PlacementRules::classify(list, PlacementRules::census(list, Module1::gCompanies));
    return kind == TileCase::MergeTwo || kind == TileCase::MergeMany;
}

} // namespace Referee
