// Majority and minority bonuses: the split, and the payments as the log and the remote
// seats see them.
#include "flow/BonusRules.h"
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"

// Each case lists holdings for seats 1 to 4 (index 0 stays 0), and payments come out in seat
// order. Ties pool both bonuses and split them: in 5,5,2 seats 1 and 2 share 3000 + 1500 as 2250
// each, and seat 3 gets nothing. A sole holder takes both, so 4 alone gets 4500. Tied minority
// holders split the minority and the remainder is dropped: 1000 / 3 gives 333. No holders means no
// payments.
TEST(BonusRules, SplitsFollowTheHoldings)
{
    struct Case {
        std::array<qint64, 5> holdings;
        qint64 major, minor;
        QList<std::tuple<int, qint64, bool>> paid; // seat, amount, majority
    } cases[] = {
        {{0, 5, 3, 0, 0}, 3000, 1500, {{1, 3000, true}, {2, 1500, false}}},
        {{0, 0, 0, 0, 4}, 3000, 1500, {{4, 4500, true}}},
        {{0, 5, 5, 2, 0}, 3000, 1500, {{1, 2250, true}, {2, 2250, true}}},
        {{0, 4, 4, 4, 4}, 3000, 1500, {{1, 1125, true}, {2, 1125, true}, {3, 1125, true}, {4, 1125, true}}},
        {{0, 6, 2, 2, 2}, 2000, 1000, {{1, 2000, true}, {2, 333, false}, {3, 333, false}, {4, 333, false}}},
        {{0, 6, 2, 2, 0}, 3000, 1500, {{1, 3000, true}, {2, 750, false}, {3, 750, false}}},
        {{0, 0, 0, 0, 0}, 3000, 1500, {}},
    };
    for (const Case &c : cases) {
        QList<std::tuple<int, qint64, bool>> paid;
        for (const auto &p : BonusRules::bonusPayments(c.holdings, c.major, c.minor))
            paid.append({p.seat, p.amount, p.majority});
        // The message prints the four seats' holdings so a failing row can be told apart.
        EXPECT_EQ(paid, c.paid) << c.holdings[1] << "," << c.holdings[2] << "," << c.holdings[3] << "," << c.holdings[4];
    }
}

class BonusPayout : public testsupport::GameBoard {};

TEST_F(BonusPayout, HostAnnouncesEachPaymentToEveryRemoteSeat)
{
    remoteSeats13();
    // Seats 1 and 3 are remote and connected through loopback, so each can show what the host
    // sends.
    testsupport::LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    own(1, {"1A", "2A"});
    Module1::gOtherPlayers[1]->UID = 11;
    Module1::gOtherPlayers[2]->UID = 22;
    // Seat 1 holds 2 shares and seat 2 holds 5, so seat 2 takes the majority and seat 1 the
    // minority.
    Module1::gOtherPlayers[1]->StockOwned[1] = 2;
    Module1::gOtherPlayers[2]->StockOwned[1] = 5;
    w->BonusPayout(1);

    // Each payment goes out as a TextOut line followed by PayOut with the holder's UID (22, then
    // 11) and the amount, majority first.
    const QStringList expected{"TextOut@Computer #2 got $2,000 majority for the merger of Moravelle with 5 shares of stock.@",
                               "PayOut@22@2000@",
                               "TextOut@Computer #1 got $1,000 minority for the merger of Moravelle with 2 shares of stock.@",
                               "PayOut@11@1000@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
    // The majority payment is also tallied in the holder's StockBonus for that company.
    EXPECT_EQ(Module1::gOtherPlayers[2]->StockBonus[1], 2000.0);

    // At the end of the game the lines speak of the sale and nothing is sent.
    Module1::GameOver = true;
    Module1::ShowFinalScoreFlag = true;
    w->BonusPayout(1);
    EXPECT_EQ(w->GameLog.last(), QStringLiteral("Computer #1 got $1,000 minority for the sale of Moravelle with 2 shares of stock."));
    // Seat 1's lines are still the four from the first payout, so the end-of-game payout sent
    // nothing.
    EXPECT_EQ(seats.lines(1), expected);
}
