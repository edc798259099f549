// A computer seat's decision on a dissolved company's shares: what it trades, sells and
// keeps in each of the rule's cases, and how the other machines hear of it.
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"

using testsupport::GameBoard;

class DissolvedShares : public GameBoard {
protected:
    // Company 3 (Peridot Works) is dissolved into company 7 (Thistlecombe), whose price is
    // set by its size: 400 + 100 per step (5 squares 700, 4 squares 600).
    void survivorOf(qint64 squares)
    {
        // The survivor's squares are taken from these six labels, so squares must lie between 0
        // and 6.
        const char *labels[] = {"1H", "2H", "3H", "4H", "5H", "6H"};
        Company &keep = *Module1::gCompanies[7];
        keep.isActive = true;
        // Clearing first lets each case set the size afresh instead of adding to the squares left
        // by the case before.
        keep.RemoveAllSquares();
        for (qint64 k = 0; k < squares; ++k)
            keep.AddSquare(sq(labels[k]));
    }
    // The board fill the rule measures: this many squares listed as built.
    void builtSquares(qint64 count)
    {
        // Only the count matters to the rule, so the squares 1 to count stand in for a board
        // filled that far.
        w->BuiltSquares.clear();
        for (qint64 k = 1; k <= count; ++k)
            w->BuiltSquares.append(k);
    }
};

TEST_F(DissolvedShares, TradesSellsOrKeepsByTheRule)
{
    // Traded and sold are the expected outcomes. Traded shares go two for one, so the seat gains
    // traded / 2 survivor shares, and whatever is neither traded nor sold is kept.
    struct Case {
        const char *what;
        qint64 survivorSquares, oldCost, holding, survivorLeft, level, built, cash;
        bool humanHolds;
        qint64 traded, sold;
    } cases[] = {
        {"favourable, odd holding", 5, 400, 7, 20, 1, 30, 5000, false, 6, 1},
        {"difference exactly -200", 4, 400, 2, 20, 1, 30, 5000, false, 2, 0},
        {"difference -202", 4, 401, 2, 20, 1, 30, 5000, false, 0, 2},
        {"bank short of survivor shares", 5, 400, 9, 2, 1, 30, 5000, false, 4, 5},
        {"level 2, small board, rich", 5, 400, 9, 2, 2, 40, 5000, false, 4, 0},
        {"level 2, small board, poor", 5, 400, 9, 2, 2, 40, 1000, false, 4, 2},
        {"level 2, fuller board", 5, 400, 9, 2, 2, 41, 5000, false, 4, 5},
        {"single share, level 3", 5, 400, 1, 20, 3, 10, 5000, false, 0, 1},
        {"local player kept, 55 squares", 5, 400, 6, 20, 1, 55, 5000, true, 0, 0},
        {"local player kept, 56 squares", 5, 400, 6, 20, 1, 56, 5000, true, 6, 0},
        {"survivor sold out", 5, 400, 4, 0, 1, 30, 5000, false, 0, 4},
        {"unfavourable, level 3, poor", 4, 500, 4, 20, 3, 30, 800, false, 0, 2},
        {"a holding below zero decides nothing", 5, 400, -1, 20, 1, 30, 5000, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every field the rule reads is reset in each pass, so no case depends on the one before
        // it.
        survivorOf(c.survivorSquares);
        builtSquares(c.built);
        Company &dead = *Module1::gCompanies[3];
        Company &keep = *Module1::gCompanies[7];
        dead.OldCost = c.oldCost;
        // The dead company's bank stock starts at 10, so the shares traded and sold back show as a
        // rise from 10.
        dead.RemainingStock = 10;
        keep.RemainingStock = c.survivorLeft;
        OtherPlayers &seat = *Module1::gOtherPlayers[2];
        seat.StockOwned[3] = c.holding;
        // The survivor holding starts at zero, so after the call it equals exactly the shares
        // received in the trade.
        seat.StockOwned[7] = 0;
        seat.Cash = c.cash;
        Module1::GameLevel = c.level;
        Module1::HumanHoldStock = c.humanHolds;
        w->GameLog.clear();

        // The arguments are seat 2, dissolved company 3 and survivor 7.
        w->HandleComputerStockTrade(2, 3, 7);

        // First case: holding 7, traded 6 for 3 survivor shares, sold 1, kept 0. Cash goes from
        // 5000 to 5400, dead stock from 10 to 17, survivor stock from 20 to 17, and the panel
        // shows 3. With a holding of -1, nothing is traded or sold, kept stays -1, and no log line
        // is expected.
        const qint64 kept = c.holding - c.traded - c.sold;
        QStringList expected;
        // The log lines come in a fixed order (trade, sale, holding), and each appears only when
        // its count is above zero.
        if (c.traded > 0)
            expected << QStringLiteral("Computer #2 traded %1 shares of Peridot Works for %2 shares of Thistlecombe")
                            .arg(c.traded)
                            .arg(c.traded / 2);
        if (c.sold > 0)
            expected << QStringLiteral("Computer #2 sold %1 shares of Peridot Works").arg(c.sold);
        if (kept > 0)
            expected << QStringLiteral("Computer #2 holds %1 shares of Peridot Works").arg(kept);
        EXPECT_EQ(w->GameLog, expected);
        EXPECT_EQ(seat.StockOwned[3], kept);
        EXPECT_EQ(seat.StockOwned[7], c.traded / 2);
        EXPECT_EQ(seat.Cash, c.cash + c.sold * c.oldCost);
        EXPECT_EQ(dead.RemainingStock, 10 + c.traded + c.sold);
        EXPECT_EQ(keep.RemainingStock, c.survivorLeft - c.traded / 2);
        // The seat's panel is expected to show the survivor shares received plus the dissolved
        // shares kept.
        EXPECT_EQ(w->StaticText2[2]->text(), QString::number(c.traded / 2 + kept)) << "the opponents' panel";
    }
}

TEST_F(DissolvedShares, OnlyTheRemoteSeatIsToldAndTheLogLinesComeFirst)
{
    // Only seat 2 is given Type 2, so it is the one remote seat, even though loopback connections
    // are opened for seats 1, 2 and 3.
    Module1::GameType = 2;
    Module1::gOtherPlayers[2]->Type = 2;
    testsupport::LoopbackSeats seats({1, 2, 3});
    ASSERT_TRUE(seats.allConnected());
    survivorOf(5);
    builtSquares(30);
    Module1::GameLevel = 1;
    Module1::gCompanies[3]->OldCost = 400;
    Module1::gCompanies[7]->RemainingStock = 20;
    Module1::gOtherPlayers[3]->UID = 33;
    // Seat 3 holds the same 7 shares as the first case, so it trades 6 for 3 and sells 1.
    Module1::gOtherPlayers[3]->StockOwned[3] = 7;
    w->HandleComputerStockTrade(3, 3, 7);
    // Each TextOut line comes just before the move it describes. The sale travels as a StockBought
    // with a count of -1 at the old price of 400.
    EXPECT_EQ(seats.lines(2), (QStringList{"TextOut@Computer #3 traded 6 shares of Peridot Works for 3 shares of Thistlecombe@",
                                           "StockTraded@33@3@6@7@",
                                           "TextOut@Computer #3 sold 1 shares of Peridot Works@",
                                           "StockBought@33@-1@3@400@"}));
    // Seat 3 is the computer seat making the decision and seat 1 is not remote, so neither
    // receives anything.
    EXPECT_TRUE(seats.lines(1).isEmpty());
    EXPECT_TRUE(seats.lines(3).isEmpty());
}
