// The computer's tile choice and stock purchase as tables of positions: scores, the one
// ordering pass and the rack it leaves, discards and giving up, the purchase split over
// companies and capped by cash, by three and by bank stock, and how the levels differ.
#include "ai/ComputerRules.h"

#include <gtest/gtest.h>

using namespace ComputerRules;

namespace {

// 12 columns; squares 30, 31, 42, 43, 54, 55 lie off every scoring row and column.
TileView tileView(qint64 level, QList<qint64> rack, QList<qint64> codes)
{
    TileView v;
    v.columns = 12;
    v.level = level;
    v.seat = 1;
    v.type = {0, 1, 1, 1, 4};
    v.rack = rack;
    v.codes = codes;
    return v;
}

std::bitset<209> renewals(std::initializer_list<int> squares)
{
    std::bitset<209> b;
    for (int s : squares)
        b.set(size_t(s));
    return b;
}

StockView stockView(qint64 level, qint64 cash)
{
    StockView v;
    v.level = level;
    v.seat = 1;
    v.cash = cash;
    v.type = {0, 1, 1, 1, 4};
    return v;
}

void company(StockView &v, int c, qint64 stock, qint64 price, qint64 own = 0)
{
    v.active[size_t(c)] = true;
    v.stock[size_t(c)] = stock;
    v.price[size_t(c)] = price;
    v.owned[1][size_t(c)] = own;
}

QList<std::tuple<qint64, qint64, qint64>> bought(const StockChoice &choice)
{
    QList<std::tuple<qint64, qint64, qint64>> out;
    for (const Purchase &p : choice.purchases)
        out.append({p.company, p.count, p.price});
    return out;
}

} // namespace

TEST(TileScore, PositionPointsForRowsSidesCornersAndRenewalsOffTheRing)
{
    const std::bitset<209> none;
    struct Case { qint64 square, columns, points; };
    for (Case c : {Case{1, 12, 2}, {12, 12, 2}, {85, 12, 2}, {96, 12, 2}, {5, 12, 1}, {50, 12, 0},
                   // both side columns, rows B to G alike
                   {13, 12, 1}, {24, 12, 1}, {73, 12, 1}, {84, 12, 1}, {23, 12, 0}, {14, 12, 0},
                   {25, 24, 1}, {48, 24, 1}, {24, 24, 2}, {169, 24, 2}, {180, 24, 1}})
        EXPECT_EQ(positionScore(c.square, c.columns, 3, none), c.points) << c.square << " on " << c.columns;

    // A renewal on 30 (6C) gives its four neighbours a point at level 3 only.
    for (qint64 t : {29, 31, 18, 42}) {
        EXPECT_EQ(positionScore(t, 12, 3, renewals({30})), 1) << t;
        EXPECT_EQ(positionScore(t, 12, 2, renewals({30})), 0) << t;
    }
    // Renewals on the outer ring (1C, 12B, 5A) give nothing to anyone.
    for (qint64 t : {26, 13, 37, 23, 12, 36, 4, 6, 17})
        EXPECT_EQ(positionScore(t, 12, 3, renewals({25, 24, 5})), positionScore(t, 12, 3, {})) << t;
    EXPECT_EQ(positionScore(42, 12, 3, renewals({30, 41, 43, 54})), 4);
}

TEST(TileScore, WhatTheTileWouldDoByLevel)
{
    struct Case {
        const char *what;
        qint64 level, code, own, human, remote, seat4, usedTiles, score;
    };
    // Company 4 grows (code 4) on square 30; seat 2 is remote when `remote` is not -1.
    const Case cases[] = {
        {"level 1, 8 own shares", 1, 4, 8, 5, -1, 0, 0, 7},
        {"level 1, 11 own shares", 1, 4, 11, 0, -1, 0, 0, 7},
        {"level 1, none", 1, 4, 0, 0, -1, 0, 0, 1},
        {"level 2 subtracts the local player's 5", 2, 4, 8, 5, -1, 0, 0, 2},
        {"level 1, remote holds more: once", 1, 4, 2, 0, 9, 0, 0, -6},
        {"level 1, remote holds fewer: not at all", 1, 4, 2, 0, 1, 0, 0, 3},
        {"level 2, remote holds more: twice", 2, 4, 2, 0, 9, 0, 0, -15},
        {"level 3, remote holds as many: once", 3, 4, 2, 1, 2, 0, 0, 0},
        {"founding", 1, 16, 0, 0, -1, 3, 90, 26},
        {"level 3 founding, 50 tiles used", 3, 16, 0, 0, -1, 3, 50, 26},
        {"level 3 founding, 51 used, seat 4's record holds 3", 3, 16, 0, 9, -1, 3, 51, 20},
        {"merger", 3, 17, 0, 0, -1, 0, 0, 5},
        {"no company left", 1, 21, 0, 0, -1, 0, 0, -1000},
        {"lone tile", 3, 15, 0, 0, -1, 0, 0, 0},
        {"never playable", 3, 20, 0, 0, -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TileView v = tileView(c.level, {30}, {c.code});
        v.owned[1][4] = c.own;
        v.human[4] = c.human;
        if (c.remote >= 0) {
            v.type[2] = 2;
            v.owned[2][4] = c.remote;
        }
        v.owned[4][7] = c.seat4; // company 7 is free; seat 4's record is read as it stands
        v.usedTiles = c.usedTiles;
        EXPECT_EQ(tileScore(v, 30, c.code), c.score) << c.what;
    }
}

TEST(TileChoice, OnePartialPassBringsTheBestToTheFrontAndLeavesTheRest)
{
    struct Case {
        QList<qint64> codes, own; // the seat's holdings of companies 1 to 4 give growth scores
        QList<qint64> ordered;
        qint64 tile;
        QList<qint64> rackAfter;
    };
    // Growth of company k scores own[k-1] + 1 (holdings below 7).
    const Case cases[] = {
        // scores -1000, 5, 3: the no-company tile stays ahead of the 3
        {{21, 1, 2}, {4, 2, 0, 0}, {31, 30, 42}, 31, {30, 42}},
        // scores 3, 7, 7, 2: the frontmost 7 leads
        {{1, 2, 3, 4}, {2, 6, 6, 1}, {31, 30, 42, 43}, 31, {30, 42, 43}},
        // scores 1, 2, 3, 4: only the best moves
        {{1, 2, 3, 4}, {0, 1, 2, 3}, {43, 30, 31, 42}, 43, {30, 31, 42}},
    };
    for (const Case &c : cases) {
        TileView v = tileView(1, QList<qint64>{30, 31, 42, 43}.mid(0, c.codes.size()), c.codes);
        for (int k = 0; k < 4; ++k)
            v.owned[1][size_t(k + 1)] = c.own[k];
        const TileChoice choice = chooseTile(v);
        EXPECT_EQ(choice.ordered, c.ordered);
        EXPECT_EQ(choice.tile, c.tile);
        EXPECT_EQ(choice.rackAfter, c.rackAfter);
        EXPECT_TRUE(choice.discarded.isEmpty());
    }
}

TEST(TileChoice, DiscardsOnlyWhenReachedPutsBackTheUnfoundableAndGivesUpAfterTwenty)
{
    struct Case {
        const char *what;
        QList<qint64> rack, codes;
        qint64 tile;
        QList<qint64> discarded, rackAfter;
    };
    const Case cases[] = {
        {"empty rack", {}, {}, -1, {}, {}},
        // the corner's two points keep the never-playable tile in front
        {"a never-playable tile first, then a lone tile", {1, 30, 31}, {20, 15, 15}, 30, {1}, {31}},
        {"only never-playable tiles", {30, 31, 42}, {20, 20, 20}, -1, {30, 31, 42}, {}},
        // 20 examinations of three put-backs rotate the rack twice past its start
        {"only unfoundable tiles", {30, 31, 42}, {21, 21, 21}, -1, {}, {42, 30, 31}},
        {"a never-playable tile behind the chosen one stays", {30, 31}, {15, 20}, 30, {}, {31}},
        {"an unfoundable tile goes to the back, then a lone tile is laid", {30, 31, 42}, {21, 20, 15}, 42, {31}, {30}},
    };
    for (const Case &c : cases) {
        const TileChoice choice = chooseTile(tileView(2, c.rack, c.codes));
        EXPECT_EQ(choice.tile, c.tile) << c.what;
        EXPECT_EQ(choice.discarded, c.discarded) << c.what;
        EXPECT_EQ(choice.rackAfter, c.rackAfter) << c.what;
    }
}

TEST(TileChoice, LevelsTwoAndThreeBringSeatFourInLineForGrownCompaniesOnly)
{
    TileView v = tileView(2, {30, 31}, {4, 16});
    v.human = {0, 0, 0, 0, 5, 0, 0, 7, 0, 0, 0};
    EXPECT_TRUE(chooseTile(v).syncSeat4[4]);
    EXPECT_FALSE(chooseTile(v).syncSeat4[7]);
    v.level = 1;
    EXPECT_FALSE(chooseTile(v).syncSeat4[4]);
}

TEST(StockChoice, ScoresByBankStockHoldingCashAndRivals)
{
    struct Case {
        const char *what;
        qint64 level, cash, company, stock, price, own, human, remote, score;
    };
    const Case cases[] = {
        {"the worked example", 2, 6000, 3, 24, 300, 0, 1, -1, 6},
        {"stock 22", 1, 6000, 6, 22, 400, 0, 0, -1, 4},
        {"stock 23", 1, 6000, 6, 23, 400, 0, 0, -1, 5},
        {"stock 20, none held", 1, 6000, 6, 20, 400, 0, 0, -1, 2},
        {"stock 21, none held", 1, 6000, 6, 21, 400, 0, 0, -1, 4},
        {"holding 1", 1, 6000, 6, 10, 400, 1, 0, -1, 5},
        {"holding 4", 1, 6000, 6, 10, 400, 4, 0, -1, 3},
        {"holding 2", 1, 6000, 6, 10, 400, 2, 0, -1, 1},
        {"holding 5", 1, 6000, 6, 10, 400, 5, 0, -1, 1},
        {"cash 2500: tier 1-2", 1, 2500, 2, 10, 200, 2, 0, -1, 1},
        {"cash 2500: tier 3-5", 1, 2500, 5, 10, 300, 2, 0, -1, 0},
        {"cash 2500: tier 6-8", 1, 2500, 8, 10, 400, 2, 0, -1, -1},
        {"cash 2500: tier 9-10", 1, 2500, 9, 10, 500, 2, 0, -1, -2},
        {"cash 2501", 1, 2501, 9, 10, 500, 2, 0, -1, 1},
        {"cash below the price", 1, 399, 6, 25, 400, 0, 0, -1, -1},
        {"cash equal to the price", 1, 400, 6, 25, 400, 0, 0, -1, 3},
        {"level 2: equal holdings count for the local player", 2, 6000, 1, 10, 200, 2, 2, -1, 3},
        {"level 2: three more", 2, 6000, 4, 10, 300, 2, 5, -1, 2},
        {"level 2: four more", 2, 6000, 4, 10, 300, 2, 6, -1, 1},
        {"level 2: fewer", 2, 6000, 4, 10, 300, 2, 1, -1, 1},
        {"level 2: company 6 and up never compared", 2, 6000, 6, 10, 400, 2, 2, -1, 1},
        {"level 1 ignores the local player", 1, 6000, 1, 10, 200, 2, 2, -1, 1},
        {"level 3: remote with one more", 3, 6000, 2, 10, 200, 2, 9, 3, 3},
        {"level 3: remote with as many", 3, 6000, 2, 10, 200, 2, 9, 2, 1},
        {"level 3: remote with four more", 3, 6000, 2, 10, 200, 2, 9, 6, 1},
        {"level 2 ignores remote seats", 2, 6000, 2, 10, 200, 2, 9, 3, 1},
    };
    for (const Case &c : cases) {
        StockView v = stockView(c.level, c.cash);
        company(v, int(c.company), c.stock, c.price, c.own);
        v.human[size_t(c.company)] = c.human;
        if (c.remote >= 0) {
            v.type[3] = 2;
            v.owned[3][size_t(c.company)] = c.remote;
        }
        EXPECT_EQ(chooseStock(v).score[size_t(c.company)], c.score) << c.what;
    }
}

TEST(StockChoice, PurchasesSplitAtEqualScoresAndStopAtCashThreeAndBankStock)
{
    {
        // Both score 5: two shares of 7 (all the bank has), then one of 4.
        StockView v = stockView(1, 2600);
        company(v, 7, 2, 500, 1);
        company(v, 4, 20, 300, 1);
        EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{7, 2, 500}, {4, 1, 300}}));
    }
    {
        StockView v = stockView(1, 6000);
        company(v, 10, 25, 500);
        company(v, 1, 25, 200);
        EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{10, 3, 500}}));
    }
    {
        // One share left at the best score: the other two roll on.
        StockView v = stockView(1, 6000);
        company(v, 9, 1, 500, 1);
        company(v, 3, 10, 300, 1);
        company(v, 2, 10, 200, 1);
        EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{9, 1, 500}, {3, 2, 300}}));
    }
    {
        StockView v = stockView(1, 400);
        company(v, 6, 25, 400);
        EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{6, 1, 400}}));
        v.cash = 450;
        EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{6, 1, 400}}));
    }
    {
        // Cash for two shares of 8 leaves too little for 5 at the same score.
        StockView v = stockView(1, 3000);
        company(v, 8, 25, 1100);
        company(v, 5, 25, 1100);
        EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{8, 2, 1100}}));
    }
    {
        // Cash below every price: nothing.
        StockView v = stockView(2, 100);
        company(v, 1, 25, 200);
        company(v, 6, 25, 400);
        EXPECT_TRUE(chooseStock(v).purchases.isEmpty());
    }
}

TEST(StockChoice, BlockedSoldOutAndInactiveCompaniesAreNeverBought)
{
    StockView v = stockView(1, 6000);
    company(v, 10, 0, 0);   // blocked by the zoning limit
    company(v, 9, 0, 700);  // sold out
    v.stock[8] = 25;        // not on the board
    v.price[8] = 400;
    const StockChoice choice = chooseStock(v);
    EXPECT_EQ(choice.best, 0);
    EXPECT_TRUE(choice.purchases.isEmpty());
    company(v, 2, 25, 200);
    EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{2, 3, 200}}));
}

// Guards the fault where cash was divided by a price of 0: a company without a price (one
// square) is passed over and its shares roll on to the next company at that score.
TEST(StockChoice, ACompanyWithoutAPriceIsNotBought)
{
    StockView v = stockView(1, 6000);
    company(v, 7, 25, 0);
    company(v, 6, 25, 400);
    EXPECT_EQ(bought(chooseStock(v)), (QList<std::tuple<qint64, qint64, qint64>>{{6, 3, 400}}));
}

TEST(Levels, TheSamePositionsChooseDifferentlyAtLevelsOneTwoAndThree)
{
    // Tiles: 18 grows company 1 (5 own shares, the local player 4: 6 at level 1, 2 above);
    // 20 grows company 2 (2 own, 3 everywhere); 42 is a lone tile with four renewals around
    // it (4 at level 3 only).
    QList<qint64> tiles;
    for (qint64 level : {1, 2, 3}) {
        TileView v = tileView(level, {18, 20, 42}, {1, 2, 15});
        v.owned[1][1] = 5;
        v.human[1] = 4;
        v.owned[1][2] = 2;
        v.renewal = renewals({30, 41, 43, 54});
        tiles.append(chooseTile(v).tile);
    }
    EXPECT_EQ(tiles, (QList<qint64>{18, 20, 42}));

    // Stock: companies 3, 4 and 6 with a full bank; the local player holds 1 of 3 and 5 of
    // 4; a remote seat (when there is one) 1 of 4.
    auto purchase = [](qint64 level, bool remote) {
        StockView v = stockView(level, 6000);
        company(v, 3, 25, 300);
        company(v, 4, 25, 300);
        company(v, 6, 25, 400);
        v.human[3] = 1;
        v.human[4] = 5;
        if (remote) {
            v.type[2] = 2;
            v.owned[2][4] = 1;
        }
        const StockChoice c = chooseStock(v);
        return c.purchases.isEmpty() ? 0 : c.purchases.first().company;
    };
    EXPECT_EQ(purchase(1, false), 6);
    EXPECT_EQ(purchase(2, false), 3);
    EXPECT_EQ(purchase(3, false), 3) << "single player: levels 2 and 3 buy alike";
    EXPECT_EQ(purchase(2, true), 3);
    EXPECT_EQ(purchase(3, true), 4) << "a remote seat's holding counts at level 3";
    EXPECT_EQ(purchase(1, true), 6);
}
