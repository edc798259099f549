/*
 * Splits one company's majority and minority bonuses among seats 1 to 4 by their holdings. It
 * finds the largest holding, the next smaller one and how many seats share the largest. From these
 * it picks the two amounts and lists one Payment for each paid seat.
 */
#include "flow/BonusRules.h"

#include <cmath>

namespace BonusRules {

QList<Payment> bonusPayments(const std::array<qint64, 5> &holdings, qint64 totalMajor, qint64 totalMinor)
{
    qint64 largest = 0;
    for (int s = 1; s <= 4; ++s)
        if (holdings[s] > largest)
            largest = holdings[s];
    qint64 second = 0;
    for (int s = 1; s <= 4; ++s)
        if (holdings[s] < largest && holdings[s] > second)
            second = holdings[s];
    qint64 ties = 0;
    for (int s = 1; s <= 4; ++s)
        if (holdings[s] == largest)
            ++ties;

    qint64 majorAmount = 0;
    qint64 minorAmount = 0;
    // Tied largest holders share both bonuses and no minority is paid: holdings 5, 5, 2 with 3000
    // and 1500 give 2250 to each of the first two seats.
    if (ties >= 2) {
        majorAmount = qint64(std::trunc(double(totalMajor + totalMinor) / double(ties)));
    } else {
        majorAmount = totalMajor;
        qint64 minorCount = 0;
        if (second > 0)
            for (int s = 1; s <= 4; ++s)
                if (holdings[s] == second)
                    ++minorCount;
        // A lone largest holder with no second holding takes both bonuses.
        if (minorCount == 0)
            majorAmount = totalMajor + totalMinor;
        else if (minorCount == 1)
            minorAmount = totalMinor;
        else
            minorAmount = qint64(std::trunc(double(totalMinor) / double(minorCount)));
    }

    QList<Payment> payments;
    if (largest > 0)
        for (int s = 1; s <= 4; ++s)
            if (holdings[s] == largest)
                payments.append({s, majorAmount, true});
    if (second > 0 && minorAmount > 0)
        for (int s = 1; s <= 4; ++s)
            if (holdings[s] == second)
                payments.append({s, minorAmount, false});
    return payments;
}

} // namespace BonusRules
