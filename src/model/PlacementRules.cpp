// The neighbour list, the census, the classification of a laid tile and the merger record.
#include "model/PlacementRules.h"

#include "framework/Numeric.h"
#include "model/Module1.h"

namespace PlacementRules {

Neighbourhood neighbourList(qint64 square, qint64 columns, const framework::Array<qint64> &built,
                            const Companies &companies)
{
    Neighbourhood result;
    qint64 laid[4];
    // laid receives up to four squares, in the order left, right, up, down.
    result.laidCount = PlayRules::laidNeighbours(square, columns, built, laid);

    // The owner of a square is the lowest-numbered company listing it; a company met
    // again through a later side is skipped, so each owner has one entry.
    std::array<qint64, 4> seen{};
    int seenCount = 0;
    for (int k = 0; k < result.laidCount; ++k) {
        qint64 owner = 0;
        // The scan stops at the first company that lists the square, so the lowest number owns it.
        for (qint64 c = 1; c <= 10 && owner == 0; ++c)
            if (companies[c]->ContainsSquare(laid[k]))
                owner = c;
        // Unowned neighbours skip this check, so several unowned laid squares each keep an entry.
        if (owner != 0) {
            bool met = false;
            for (int j = 0; j < seenCount; ++j)
                met = met || seen[j] == owner;
            if (met)
                continue;
            seen[seenCount++] = owner;
        }
        // Example: a left neighbour and an up neighbour both owned by company 3, plus an unowned
        // right neighbour, give the entries left and right, with count 2 and laidCount 3.
        result.entries[result.count++] = laid[k];
    }

    for (qint64 c = 1; c <= 10; ++c) {
        const Company &company = *companies[c];
        if (company.SquareCount() <= 0)
            continue;
        // A listing by any company with a nonzero size clears the flag, whether or not the company
        // is active.
        for (int j = 0; j < result.count; ++j)
            if (company.ContainsSquare(result.entries[j]))
                result.noneOwned = false;
    }
    return result;
}

Census census(const Neighbourhood &list, const Companies &companies)
{
    Census result;
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &company = *companies[c];
        // Unlike the noneOwned test, this skips inactive companies, so a neighbour listed only by
        // an inactive company adds no slot.
        if (!company.isActive)
            continue;
        for (int j = 0; j < list.count; ++j) {
            if (!company.ContainsSquare(list.entries[j]))
                continue;
            // An eleventh slot raises OutOfBoundsException before anything is written past the
            // arrays.
            if (result.count >= 10)
                framework::raiseOutOfBounds(result.count + 1, 10);
            result.company[result.count] = c;
            // The size comes from SquareCount, so a merger's sizeFloor or OldSize counts here.
            result.size[result.count] = company.SquareCount();
            ++result.count;
        }
    }
    return result;
}

TileCase classify(const Neighbourhood &list, const Census &census)
{
    // The order of these tests matters: the census is consulted only after a lone tile, a founding
    // and a single-entry growth have been ruled out.
    if (list.laidCount == 0)
        return TileCase::Nothing;
    if (list.noneOwned)
        return TileCase::Found;
    if (list.count == 1)
        return TileCase::GrowAlone;
    // This case covers one touching company plus unowned neighbours. It also covers entries listed
    // only by inactive companies, where the census count is 0.
    if (census.count <= 1)
        return TileCase::GrowAbsorb;
    if (census.count == 2)
        return TileCase::MergeTwo;
    return TileCase::MergeMany;
}

qint64 survivorBySize(qint64 a, qint64 sizeA, qint64 b, qint64 sizeB)
{
    // A tie goes to b: survivorBySize(3, 5, 7, 5) returns 7.
    return sizeB < sizeA ? a : b;
}

bool isValidNetworkPlacement(qint64 square, qint64 netCompany, qint64 netChoice, qint64 columns)
{
    if (!isSquare(square, columns) || !isCompany(netCompany))
        return false;
    // A choice of 0 marks a founding. Any other choice must be a different company.
    return netChoice == 0 || (isCompany(netChoice) && netChoice != netCompany);
}

QString mergerRecordText(const MergerRecord &record, const QString &sep)
{
    // With sep ",", square 40, keep 2, dead 5, uid 123 and fromNetwork true, this gives
    // "40,2,5,123,1,".
    return QString::number(record.square) + sep + QString::number(record.keep) + sep + QString::number(record.dead) +
           sep + QString::number(record.uid) + sep + (record.fromNetwork ? QStringLiteral("1") : QStringLiteral("0")) +
           sep;
}

MergerRecord parseMergerRecord(const QString &text, const QString &sep)
{
    QString rest = text;
    // Each call reads the leading number and then drops everything through the first separator. A
    // missing or empty separator empties the rest, so every later field reads 0.
    auto next = [&rest, &sep] {
        const qint64 value = framework::valInt(rest);
        const qsizetype at = sep.isEmpty() ? -1 : rest.indexOf(sep);
        rest = at < 0 ? QString() : rest.mid(at + sep.size());
        return value;
    };
    MergerRecord record;
    record.square = next();
    record.keep = next();
    record.dead = next();
    record.uid = next();
    // Any value other than 1, including a missing field, reads as false.
    record.fromNetwork = next() == 1;
    return record;
}

QString message(const QString &command, std::initializer_list<qint64> fields, const QString &sep, bool lastSeparator)
{
    QString text = command;
    // The separator goes before each field, so message("X", {3, 4}, ",") builds "X,3,4," and, with
    // lastSeparator false, "X,3,4".
    for (qint64 f : fields)
        text += sep + QString::number(f);
    if (lastSeparator)
        text += sep;
    // The carriage return (code 13) ends the line.
    text += QChar(13);
    return text;
}

Company &company(qint64 k)
{
    // Dereferences the slot directly, so the bounds and null checks are those of the array and the
    // ref.
    return *Module1::gCompanies[k];
}

OtherPlayers &seat(qint64 k)
{
    return *Module1::gOtherPlayers[k];
}

} // namespace PlacementRules
