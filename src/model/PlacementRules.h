// Pure decisions of what a laid tile does: the neighbour list, the census of touching
// companies, the case a tile falls into, the survivor by size, and the merger-queue record.
// Window1::Check4NewCompany and the queue call these; tests call them directly.
#pragma once

#include "model/Company.h"
#include "model/PlayRules.h"
#include "model/Seats.h"

#include <QString>
#include <array>

namespace PlacementRules {

using Companies = PlayRules::Companies;

// The laid neighbours of a square (left, right, up, down) reduced to one entry per owning
// company (its first laid neighbour) plus every unowned laid neighbour, in scan order.
struct Neighbourhood {
    int laidCount = 0;
    int count = 0;
    std::array<qint64, 4> entries{};
    // No company (active or not) lists any entry: the tile founds a company.
    bool noneOwned = true;
};
Neighbourhood neighbourList(qint64 square, qint64 columns, const framework::Array<qint64> &built,
                            const Companies &companies);

// The active companies that list an entry, in ascending company number, with their sizes.
// While a merger waits in the queue an entry can be listed by two companies and a company
// can then take two slots; more than ten slots fail like the fixed array they stand for.
struct Census {
    int count = 0;
    std::array<qint64, 10> company{};
    std::array<qint64, 10> size{};
};
Census census(const Neighbourhood &list, const Companies &companies);

enum class TileCase { Nothing, Found, GrowAlone, GrowAbsorb, MergeTwo, MergeMany };
// The census is read only for the cases after the founding and growth by the tile alone.
TileCase classify(const Neighbourhood &list, const Census &census);

// An unequal two-company merger: the larger company survives, whatever its number.
qint64 survivorBySize(qint64 a, qint64 sizeA, qint64 b, qint64 sizeB);

// Ranges of numbers that arrive from the network.
inline bool isCompany(qint64 k) { return k >= 1 && k <= 10; }
inline bool isSquare(qint64 square, qint64 columns) { return square >= 1 && square <= 8 * columns; }
inline bool isValidMerger(qint64 square, qint64 keep, qint64 dead, qint64 columns)
{
    return isSquare(square, columns) && isCompany(keep) && isCompany(dead) && keep != dead;
}
// A call of Check4NewCompany caused by a received message: a FoundCompany (choice 0) names a
// company and a square, a replayed DoMerger also a dissolved company unlike the survivor.
bool isValidNetworkPlacement(qint64 square, qint64 netCompany, qint64 netChoice, qint64 columns);

// One merger-queue record: five fields, each followed by the separator.
struct MergerRecord {
    qint64 square = 0;
    qint64 keep = 0;
    qint64 dead = 0;
    qint64 uid = 0;
    bool fromNetwork = false;
};
QString mergerRecordText(const MergerRecord &record, const QString &sep);
// Reads the fields from the front with the game's numeric parse (a field without a number
// reads 0); the flag is true exactly when its field reads 1.
MergerRecord parseMergerRecord(const QString &text, const QString &sep);

// One network message: the command, each field followed by the separator (or, with
// lastSeparator false, none after the last field), then a carriage return.
QString message(const QString &command, std::initializer_list<qint64> fields, const QString &sep,
                bool lastSeparator = true);

// The company and seat records by number (the arrays raise OutOfBoundsException for a
// number outside them, and an empty slot raises NilObjectException).
Company &company(qint64 k);
OtherPlayers &seat(qint64 k);

} // namespace PlacementRules
