// Companies: the company table, square lists, sizes, and prices and bonuses by size.
#include "model/Module1.h"
#include "model/Seats.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Company 1 (base price 200, majority base 2000), active, with n squares.
Company &companyOfSize(qint64 n)
{
    Company &c = *Module1::gCompanies[1];
    c.isActive = true;
    // Clearing first makes the size exactly n, whatever squares the company held before.
    c.RemoveAllSquares();
    for (qint64 s = 1; s <= n; ++s)
        c.AddSquare(s);
    return c;
}
} // namespace

// Company 0 is the odd record: base 999 and majority 9999, where every other company's majority is
// ten times its base.
TEST(Company, TableBuildsElevenRecordsWithTheirBaseValues)
{
    testsupport::resetModule1();
    const auto &c = Module1::gCompanies;
    EXPECT_EQ(c[0]->Name, QStringLiteral("Rustwing"));
    EXPECT_EQ(c[0]->BaseCost, 999);
    EXPECT_EQ(c[1]->myColor, QColor(255, 100, 80));
    EXPECT_EQ(c[5]->Name, QStringLiteral("Quarrymont Group"));
    EXPECT_EQ(c[10]->Name, QStringLiteral("Sablewick"));
    // Base prices by index, rising in tiers of two or three companies from 200 to 500.
    const qint64 tiers[11] = {999, 200, 200, 300, 300, 300, 400, 400, 400, 500, 500};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(c[i]->BaseCost, tiers[i]) << i;
        EXPECT_EQ(c[i]->BaseMajor, i == 0 ? 9999 : 10 * tiers[i]) << i;
        EXPECT_FALSE(c[i]->isActive);
        EXPECT_EQ(c[i]->RemainingStock, 0);
        EXPECT_TRUE(c[i]->mySquares.isEmpty());
    }
    // Indices outside 0 to 10 are a reportable failure, not a read past the end.
    EXPECT_THROW((void)Module1::gCompanies[11], framework::OutOfBoundsException);
}

TEST(Company, PriceAndBonusBracketsFor12And24Columns)
{
    // A table-driven check of the size brackets for the narrowest and widest boards.
    struct Row {
        qint64 columns, size, step; // step -1: too small to have a price
    };
    // The price is 200 + 100 * step for company 1. For example, 12 columns at size 10 gives step
    // 5: cost 700, majority 7000, minority 3500. For 12 columns the brackets are 6 to 9 (step 4),
    // 10 to 18 (step 5), 19 to 27, 28 to 36 and 37 on. For 24 columns, step 5 stretches from 10 to
    // 36.
    const Row rows[] = {
        {12, 0, -1}, {12, 1, -1}, {12, 2, 0},  {12, 3, 1},  {12, 4, 2},  {12, 5, 3},  {12, 6, 4},
        {12, 9, 4},  {12, 10, 5}, {12, 18, 5}, {12, 19, 6}, {12, 27, 6}, {12, 28, 7}, {12, 36, 7},
        {12, 37, 8}, {12, 96, 8}, {24, 1, -1}, {24, 2, 0},  {24, 9, 4},  {24, 10, 5}, {24, 36, 5},
        {24, 37, 6}, {24, 51, 6}, {24, 52, 7}, {24, 72, 7}, {24, 73, 8}, {24, 192, 8},
    };
    for (const Row &r : rows) {
        // Each row resets the model with its own board width, so no company state carries over
        // from the previous row.
        testsupport::resetModule1(r.columns);
        const Company &c = companyOfSize(r.size);
        SCOPED_TRACE(testing::Message() << r.columns << " columns, size " << r.size);
        EXPECT_EQ(c.TotalCost(), r.step < 0 ? 0 : 200 + 100 * r.step);
        EXPECT_EQ(c.TotalMajor(), r.step < 0 ? 0 : 2000 + 1000 * r.step);
        // The minority bonus is half the majority bonus, truncated.
        EXPECT_EQ(c.TotalMinor(), r.step < 0 ? 0 : (2000 + 1000 * r.step) / 2);
        EXPECT_EQ(priceStep(r.size, r.columns), r.step);
    }
}

TEST(Company, BracketBoundRoundsHalfAwayFromZeroAndBracketsMeetForEveryWidth)
{
    EXPECT_EQ(bracketR(12), 18);
    EXPECT_EQ(bracketR(13), 20);
    EXPECT_EQ(bracketR(15), 23);
    EXPECT_EQ(bracketR(19), 29);
    EXPECT_EQ(bracketR(23), 35);
    EXPECT_EQ(bracketR(24), 36);
    for (qint64 C = 12; C <= 24; ++C) {
        // From size 2 on, every next size stays in its bracket or moves to the next one.
        int previous = priceStep(2, C);
        EXPECT_EQ(previous, 0);
        // 8 * C is the largest size in the table above (96 for 12 columns), where the step has
        // reached its top value of 8.
        for (qint64 n = 3; n <= 8 * C; ++n) {
            const int k = priceStep(n, C);
            EXPECT_TRUE(k == previous || k == previous + 1) << C << " columns, size " << n;
            previous = k;
        }
        EXPECT_EQ(previous, 8);
        // bracketR(C) is the last size at step 5; one square more starts step 6.
        EXPECT_EQ(priceStep(bracketR(C), C), 5) << C;
        EXPECT_EQ(priceStep(bracketR(C) + 1, C), 6) << C;
    }
}

// An inactive company prices at its base whatever squares it holds: company 9 has three squares
// yet reports 500 and 5000.
TEST(Company, InactiveCompaniesReportTheirBaseValues)
{
    testsupport::resetModule1();
    Company &c = *Module1::gCompanies[9];
    c.AddSquare(3);
    c.AddSquare(4);
    c.AddSquare(5);
    EXPECT_EQ(c.TotalCost(), 500);
    EXPECT_EQ(c.TotalMajor(), 5000);
    EXPECT_EQ(Module1::gCompanies[0]->TotalMinor(), 4999) << "9999 / 2 truncates";
    // A zoning-blocked company: active, no squares, no price.
    Company &blocked = *Module1::gCompanies[10];
    blocked.isActive = true;
    // Size 0 is below the two squares a price needs, so an active company with no squares reports
    // 0.
    EXPECT_EQ(blocked.TotalCost(), 0);
    EXPECT_EQ(blocked.TotalMajor(), 0);
}

// With OldSize set, a company cut to exactly one square reports the kept size. No squares, or two
// squares, report the real count.
TEST(Company, SizeKeepsTheOldSizeOnlyWhenCutDownToOneSquare)
{
    testsupport::resetModule1();
    Company &c = *Module1::gCompanies[3];
    c.OldSize = 5;
    EXPECT_EQ(c.SquareCount(), 0);
    c.AddSquare(40);
    EXPECT_EQ(c.SquareCount(), 5);
    c.isActive = true;
    // Size 5 is step 3 in the brackets above, so company 3's price is its base of 300 plus 100 per
    // step.
    EXPECT_EQ(c.TotalCost(), 300 + 300) << "the price follows the kept size";
    c.AddSquare(41);
    EXPECT_EQ(c.SquareCount(), 2);
    c.RemoveSquare(41);
    c.OldSize = 1;
    EXPECT_EQ(c.SquareCount(), 1);
}

// GetAllSquares gives every square followed by a comma, in the order added. It gives an empty
// string for no squares, and a second AddSquare of the same square is ignored.
TEST(Company, SquareListKeepsOrderAndNeverListsASquareTwice)
{
    testsupport::resetModule1();
    Company &c = *Module1::gCompanies[2];
    EXPECT_EQ(c.GetAllSquares(), QString());
    c.AddSquare(7);
    EXPECT_EQ(c.GetAllSquares(), QStringLiteral("7,"));
    c.AddSquare(17);
    c.AddSquare(18);
    c.AddSquare(17);
    EXPECT_EQ(c.GetAllSquares(), QStringLiteral("7,17,18,"));
    EXPECT_TRUE(c.ContainsSquare(18));
    // RemoveSquare reports whether the square was in the list.
    EXPECT_FALSE(c.RemoveSquare(99));
    EXPECT_TRUE(c.RemoveSquare(17));
    EXPECT_EQ(c.GetAllSquares(), QStringLiteral("7,18,"));
    c.RemoveAllSquares();
    EXPECT_EQ(c.SquareCount(), 0);
}

// Unlike a company's square list, the tile rack keeps duplicates and pops them first in, first
// out. It returns -1 once empty.
TEST(Seats, RackIsAQueueAndANewLocalPlayerStartsAtTurnOne)
{
    OtherPlayers seat;
    EXPECT_EQ(seat.Type, 0);
    EXPECT_EQ(seat.UID, 0);
    EXPECT_EQ(seat.PopNextTile(), -1);
    seat.AddTile(5);
    seat.AddTile(9);
    seat.AddTile(12);
    seat.AddTile(9);
    EXPECT_EQ(seat.TileCount(), 4);
    EXPECT_EQ(seat.GetAllTiles(), QStringLiteral("5,9,12,9,"));
    EXPECT_EQ(seat.PopNextTile(), 5);
    EXPECT_EQ(seat.PopNextTile(), 9);
    EXPECT_EQ(seat.PopNextTile(), 12);
    EXPECT_EQ(seat.PopNextTile(), 9);
    EXPECT_EQ(seat.PopNextTile(), -1);
    EXPECT_EQ(seat.GetAllTiles(), QString());
    EXPECT_EQ(seat.StockOwned.size(), 11);

    cHuman human;
    EXPECT_EQ(human.TurnCount, 1);
    EXPECT_EQ(human.CurrentPhase, 0);
    EXPECT_EQ(human.StockOwned.size(), 11);
    EXPECT_EQ(human.StockBonus.size(), 11);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(human.StockOwned[k], 0);
    // Stock arrays have eleven slots, one per company record. Index 11 throws rather than reading
    // past the end.
    EXPECT_THROW((void)human.StockOwned[11], framework::OutOfBoundsException);
}
