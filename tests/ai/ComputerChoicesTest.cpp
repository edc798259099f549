// A computer seat's founding choice and its answer in a merger tie.
#include "ai/ComputerRules.h"
#include "support/GameBoard.h"

using ComputerRules::FoundingView;

namespace {
// Builds a founding view for seat 1 with the given level, cash and zoning limit. Each company
// number in `active` is marked as already on the board, and so it is not free to found.
FoundingView view(qint64 level, qint64 cash, qint64 zoning, std::initializer_list<int> active = {})
{
    FoundingView v;
    v.level = level;
    v.cash = cash;
    v.zoningLimit = zoning;
    v.seat = 1;
    v.type = {0, 1, 1, 1, 4};
    for (int c : active)
        v.active[c] = true;
    return v;
}
} // namespace

TEST(FoundingChoice, CashBracketsFavourTheCheapCompanies)
{
    // As asserted here: cash of 3001 gives 7 under zoning 7, and cash from 2001 to 3000 gives 5.
    // Cash of 2000 gives 2, or 10 when 1 and 2 are taken. With companies 1 to 4 active and zoning
    // 4, nothing is free and the answer is 0.
    EXPECT_EQ(ComputerRules::chooseFounding(view(2, 3001, 7)), 7);
    EXPECT_EQ(ComputerRules::chooseFounding(view(1, 3000, 10)), 5);
    EXPECT_EQ(ComputerRules::chooseFounding(view(1, 2001, 10)), 5);
    EXPECT_EQ(ComputerRules::chooseFounding(view(1, 2500, 8, {3, 4, 5, 6, 7})), 2);
    EXPECT_EQ(ComputerRules::chooseFounding(view(1, 2000, 10)), 2);
    EXPECT_EQ(ComputerRules::chooseFounding(view(1, 2000, 10, {1, 2})), 10);
    EXPECT_EQ(ComputerRules::chooseFounding(view(2, 6000, 4, {1, 2, 3, 4})), 0);
}

TEST(FoundingChoice, AtLevelThreeOwnSharesAddAndTheLargestRivalSubtracts)
{
    // Only companies 3 and 4 are free; with cash above 3000 both start at 30.
    FoundingView v = view(3, 6000, 10, {1, 2, 5, 6, 7, 8, 9, 10});
    // Seat 1 holds 4 of company 3, and seat 4 holds 6. Company 3 then scores 30 + 4 − 6 = 28
    // against company 4's 30.
    v.owned[1][3] = 4;
    v.owned[4][3] = 6;
    EXPECT_EQ(ComputerRules::chooseFounding(v), 4); // 28 against 30
    // With seat 4 down to 3, the largest rival holding is 3, so company 3 scores 30 + 4 − 3 = 31
    // and beats 30.
    v.owned[4][3] = 3;
    v.owned[2][3] = 9; // another computer's shares do not count
    v.type[3] = 2;
    v.owned[3][3] = 2;
    EXPECT_EQ(ComputerRules::chooseFounding(v), 3); // 30 + 4 - 3
}

class TieChoice : public testsupport::GameBoard {};

TEST_F(TieChoice, StakesDecideAtLevelsOneAndTwo)
{
    // Seat 2 is the current player. It holds 6 shares of company 3 (price 500) and 5 of company 6
    // (price 600). The answer is expected to change with its cash alone.
    Module1::CurrentPlayer = 2;
    OtherPlayers &seat = *Module1::gOtherPlayers[2];
    own(3, {"1A", "2A", "3A", "4A"}); // priced 500
    own(6, {"1C", "2C", "3C", "4C"}); // priced 600
    seat.StockOwned[3] = 6;
    seat.StockOwned[6] = 5;
    for (auto [cash, answer] : {std::pair{3000, "3"}, std::pair{900, "6"}}) {
        seat.Cash = cash;
        // `Desolve` is reset on every pass, because the call overwrites it with its single answer.
        w->Desolve = QStringLiteral("3,6");
        w->ChooseDesolve4Computer();
        EXPECT_EQ(w->Desolve, QString::fromLatin1(answer)) << cash;
    }
}

TEST_F(TieChoice, EarlyLevelThreeDrawsAmongTheFirstTwoOnly)
{
    Module1::GameLevel = 3;
    Module1::CurrentPlayer = 1;
    QSet<QString> answers;
    for (int i = 0; i < 40; ++i) {
        // The trailing comma is part of the input. Over 40 draws both 4 and 7 must turn up, and 9
        // never may.
        w->Desolve = QStringLiteral("4,7,9,");
        w->ChooseDesolve4Computer();
        answers.insert(w->Desolve);
    }
    EXPECT_EQ(answers, (QSet<QString>{"4", "7"}));

    // From 42 laid squares on the stakes decide, as at the lower levels.
    for (qint64 s = 1; s <= 42; ++s)
        w->BuiltSquares.append(s);
    // With 42 squares laid, a single share of 4 held by seat 1 still leaves 7 as the expected
    // answer.
    Module1::gOtherPlayers[1]->StockOwned[4] = 1;
    w->Desolve = QStringLiteral("4,7,9,");
    w->ChooseDesolve4Computer();
    EXPECT_EQ(w->Desolve, QStringLiteral("7"));
}
