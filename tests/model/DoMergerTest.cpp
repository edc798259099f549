// Executing one merger on the host (bonuses, trade phase) and on a client (neither).
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"

using testsupport::GameBoard;
using testsupport::LoopbackSeats;

class DoMerger : public GameBoard {
protected:
    // Dissolved company 2 on 5A and 6A, survivor 7 on 8A, 9A and 10A, tile on 7A.
    void SetUp() override
    {
        GameBoard::SetUp();
        own(2, {"5A", "6A"});
        own(7, {"8A", "9A", "10A"});
        lay({"7A"});
        Module1::gCompanies[2]->HomeSquare = sq("5A");
    }
};

TEST_F(DoMerger, HostMovesSquaresPaysAndRunsTheTradePhase)
{
    remoteSeats13();
    LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    seats.answerTradePhases();
    Module1::CurrentPlayer = 1;
    Module1::gOtherPlayers[2]->StockOwned[2] = 3;
    Module1::gOtherPlayers[2]->UID = 55;
    w->DoMerger(sq("7A"), 7, 2, 0, true);

    const Company &keep = *Module1::gCompanies[7];
    const Company &dead = *Module1::gCompanies[2];
    EXPECT_EQ(keep.mySquares, list({"8A", "9A", "10A", "5A", "6A", "7A"}));
    EXPECT_TRUE(dead.mySquares.isEmpty());
    EXPECT_FALSE(dead.isActive);
    EXPECT_EQ(dead.OldCost, 200);   // its price at 2 squares
    EXPECT_EQ(keep.OldCost, 800);   // the survivor's price at 6 squares
    EXPECT_EQ(dead.OldSize, 2);
    EXPECT_EQ(dead.HomeSquare, sq("5A"));
    EXPECT_EQ(Module1::NetThreadIsUp, 3);
    EXPECT_FALSE(Module1::StopPlay);
    // The bonus, then the computer seat's decision in the trade phase: 2 traded, 1 sold at 200.
    EXPECT_EQ(Module1::gOtherPlayers[2]->Cash, 3200);
    EXPECT_EQ(w->GameLog, (QStringList{"Saffron Row is being merged into Thistlecombe",
                                       "Computer #2 got $3,000 majority for the merger of Saffron Row with 3 shares of stock.",
                                       "Computer #2 traded 2 shares of Saffron Row for 1 shares of Thistlecombe",
                                       "Computer #2 sold 1 shares of Saffron Row"}));
    // A networked merger's line is not sent back to the current seat (1); the bonus line
    // and its payment go to every remote seat, then the trade phase in turn order from
    // seat 1: seat 1 decides remotely, the computer seat 2, then seat 3 remotely.
    const QStringList bonus{"TextOut@Computer #2 got $3,000 majority for the merger of Saffron Row with 3 shares of stock.@",
                            "PayOut@55@3000@", "StopPlay@"};
    const QStringList computer{"TextOut@Computer #2 traded 2 shares of Saffron Row for 1 shares of Thistlecombe@",
                               "StockTraded@55@2@2@7@", "TextOut@Computer #2 sold 1 shares of Saffron Row@",
                               "StockBought@55@-1@2@200@"};
    const QString doMerger = QStringLiteral("DoMerger@7@7@2@800@200@");
    const QStringList seat1 = bonus + QStringList{doMerger} + computer + QStringList{"StartPlay@"};
    const QStringList seat3 = QStringList{"TextOut@Saffron Row is being merged into Thistlecombe@"} + bonus + computer +
                              QStringList{doMerger, "StartPlay@"};
    EXPECT_EQ(seats.lines(1), seat1);
    EXPECT_EQ(seats.lines(3), seat3);
}

TEST_F(DoMerger, ClientMovesSquaresOnlyAndGoesBackToIdle)
{
    Module1::isHost = false;
    Module1::ShowFinalScoreFlag = true;
    Module1::gOtherPlayers[2]->StockOwned[2] = 3;
    w->DoMerger(sq("7A"), 7, 2, 0, true);

    EXPECT_EQ(squaresOf(7), list({"8A", "9A", "10A", "5A", "6A", "7A"}));
    EXPECT_TRUE(squaresOf(2).isEmpty());
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_EQ(Module1::gCompanies[2]->HomeSquare, 0);
    EXPECT_EQ(Module1::gCompanies[2]->OldCost, 200);
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    EXPECT_TRUE(Module1::ShowFinalScoreFlag);
    EXPECT_EQ(Module1::gOtherPlayers[2]->Cash, 0);
    EXPECT_EQ(w->GameLog, QStringList{"Saffron Row is being merged into Thistlecombe"});
}

TEST_F(DoMerger, SurvivorNamedAsDissolvedKeepsItsSquares)
{
    // Fault guarded: a merger of a company into itself emptied it in its last step.
    w->DoMerger(sq("7A"), 7, 7, 0, false);
    EXPECT_EQ(squaresOf(7), list({"8A", "9A", "10A"}));
    EXPECT_TRUE(Module1::gCompanies[7]->isActive);
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
}
