// The growth chart's rows: how a company's share price and holder bonuses grow with its
// size, bracket by bracket, on a board of a given column count. The brackets are those of
// Company::TotalCost and TotalMajor; the chart works them out from the base values alone.
#pragma once

#include <QList>
#include <QString>

namespace GrowthRules {

struct Row {
    QString size;     // "2", "3", "4", "5", "6-9", "10-R", "R+1-2C+3", "2C+4-3C", "3C+1+"
    qint64 price;     // base price + 100 per bracket
    qint64 minority;  // half the majority bonus
    qint64 majority;  // base bonus + 1000 per bracket
};

// The nine rows for a company of base price `baseCost` and base majority bonus `baseMajor`
// on a board of `columns` columns.
QList<Row> rows(qint64 baseCost, qint64 baseMajor, qint64 columns);
// The size at which a company is safe from mergers: columns - 2.
qint64 safeSize(qint64 columns);

} // namespace GrowthRules
