// Whether a tile may be laid and what laying it would do.
#include "model/PlayRules.h"

namespace PlayRules {

int laidNeighbours(qint64 square, qint64 C, const framework::Array<qint64> &built, qint64 out[4])
{
    const qint64 column = (square - 1) % C + 1;
    const qint64 row = (square - 1) / C;
    int n = 0;
    auto consider = [&](qint64 s) {
        if (built.contains(s))
            out[n++] = s;
    };
    if (column > 1)
        consider(square - 1);
    if (column < C)
        consider(square + 1);
    if (row > 0)
        consider(square - C);
    if (row < 7)
        consider(square + C);
    return n;
}

qint64 checkValidPlay(qint64 square, qint64 C, const framework::Array<qint64> &built, const Companies &companies)
{
    qint64 laid[4];
    const int laidCount = laidNeighbours(square, C, built, laid);
    if (laidCount == 0)
        return kLone;

    // The neighbour list: every unowned laid neighbour, and the first laid neighbour of
    // each owning company (a company touching the square twice is listed once). The
    // owner is the lowest-numbered company listing the square.
    qint64 entries[4];
    int n = 0;
    qint64 seen[4];
    int seenCount = 0;
    for (int k = 0; k < laidCount; ++k) {
        qint64 owner = 0;
        for (qint64 c = 1; c <= 10 && owner == 0; ++c)
            if (companies[c]->ContainsSquare(laid[k]))
                owner = c;
        if (owner == 0) {
            entries[n++] = laid[k];
            continue;
        }
        bool met = false;
        for (int j = 0; j < seenCount; ++j)
            met = met || seen[j] == owner;
        if (!met) {
            seen[seenCount++] = owner;
            entries[n++] = laid[k];
        }
    }

    // Pairs (company, entry) where the company lists the entry; while a merger waits in
    // the queue one entry can be listed by two companies and counts for both.
    qint64 pairs = 0;
    qint64 firstOwner = 0;
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &company = *companies[c];
        for (int j = 0; j < n; ++j) {
            if (company.ContainsSquare(entries[j])) {
                ++pairs;
                if (firstOwner == 0)
                    firstOwner = c;
            }
        }
    }

    if (pairs == 0) {
        for (qint64 c = 1; c <= 10; ++c)
            if (!companies[c]->isActive)
                return kFound;
        return kNoCompanyLeft;
    }
    if (n == 1 || pairs == 1)
        return firstOwner;

    bool oneSafe = false;
    bool twoSafe = false;
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &company = *companies[c];
        for (int j = 0; j < n; ++j) {
            if (company.ContainsSquare(entries[j]) && company.SquareCount() >= C - 2) {
                if (oneSafe)
                    twoSafe = true;
                oneSafe = true;
            }
        }
    }
    return twoSafe ? kSafeMerger : kMerge;
}

} // namespace PlayRules
