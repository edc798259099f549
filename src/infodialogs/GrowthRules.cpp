/*
 * Computes the chart's nine rows from the base price, the base majority bonus and the column
 * count. Only the size labels depend on the columns. Each row k adds 100 to the price and 1000 to
 * the majority, and the minority is half that majority.
 */
#include "infodialogs/GrowthRules.h"

#include <cmath>

namespace GrowthRules {

QList<Row> rows(qint64 baseCost, qint64 baseMajor, qint64 columns)
{
    const qint64 C = columns;
    // 1.5 C rounded to the nearest whole number, halves away from zero (19.5 gives 20).
    const qint64 R = std::llround(double(C) * 1.5);
    const QStringList sizes{QStringLiteral("2"),
                            QStringLiteral("3"),
                            QStringLiteral("4"),
                            QStringLiteral("5"),
                            QStringLiteral("6-9"),
                            QStringLiteral("10-") + QString::number(R),
                            QString::number(R + 1) + QLatin1Char('-') + QString::number(2 * C + 3),
                            QString::number(2 * C + 4) + QLatin1Char('-') + QString::number(3 * C),
                            QString::number(3 * C + 1) + QLatin1Char('+')};
    QList<Row> out;
    for (qint64 k = 0; k < 9; ++k) {
        const qint64 majority = baseMajor + 1000 * k;
        // Example with base price 300 and base bonus 3000: row 8 has price 1100, majority 11000
        // and minority 5500. An odd majority such as 3001 gives a minority of 1500, because the
        // cast drops the half.
        out.append(Row{sizes[int(k)], baseCost + 100 * k, qint64(double(majority) / 2.0), majority});
    }
    return out;
}

qint64 safeSize(qint64 columns)
{
    return columns - 2;
}

} // namespace GrowthRules
