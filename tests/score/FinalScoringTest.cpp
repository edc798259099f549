// The final scoring as a called game opens the final-score window: the final bonuses in
// company order, the sale of the active companies' shares, the closing lines, the ranking,
// the state left behind and the breakdown, on the hand-worked table of ScoreFixture.h.
#include "ScoreFixture.h"
#include "gamewindow/ControlKinds.h"
#include "support/LoopbackSeats.h"

#include <QPlainTextEdit>

TEST_F(ScoreTest, TheFinalScorePaysSellsRanksAndWritesTheClosingLinesLast)
{
    using namespace Module1;
    handWorkedTable();
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);

    // Company 1: You and seat 1 tie for the majority and share majority plus minority,
    // (3,000 + 1,500) / 2 each. Company 3: seat 1 the majority, You and seat 2 split the
    // minority, 3,500 / 2 each. Company 10 (blocked) and dissolved company 5 pay nothing.
    const QStringList &log = w->GameLog;
    const qsizetype listed = log.indexOf(QStringLiteral("You owned the following stock:"));
    ASSERT_GE(listed, 0);
    QStringList bonuses;
    for (qsizetype i = listed; i < log.size(); ++i)
        if (log[i].contains(QStringLiteral(" for the sale of ")))
            bonuses.append(log[i]);
    const QString n1 = gCompanies[1]->Name, n3 = gCompanies[3]->Name;
    ASSERT_EQ(bonuses.size(), 5);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(bonuses[i].contains(n1 + QStringLiteral(" with 4 shares"))) << bonuses[i].toStdString();
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(bonuses[i].contains(n3)) << "company order: " << bonuses[i].toStdString();
    EXPECT_EQ(log.mid(log.size() - 3),
              (QStringList{"You ended the game with $7,600.", "Computer #1 ended the game with $15,950.",
                           "Computer #2 ended the game with $7,600."}))
        << "unstamped, last, and none for the seat that is not playing";

    // The tie of You and seat 2 keeps the order You, seat 1, seat 2, seat 3.
    ASSERT_EQ(score->ListBox1->topLevelItemCount(), 3);
    EXPECT_EQ(row(score->ListBox1, 0), (QStringList{"Computer #1", "$15,950"}));
    EXPECT_EQ(row(score->ListBox1, 1), (QStringList{"You", "$7,600"}));
    EXPECT_EQ(row(score->ListBox1, 2), (QStringList{"Computer #2", "$7,600"}));

    // What the scoring leaves: the local player's cash is its score; the opponents keep
    // the bonuses but not the sale; shares of active companies are gone, kept shares of a
    // dissolved company stay; the tallies hold only the final bonuses.
    EXPECT_EQ(w->human->Cash, 7600);
    EXPECT_EQ(w->human->StockOwned[1], 0);
    EXPECT_EQ(w->human->StockOwned[3], 0);
    EXPECT_EQ(w->human->StockBonus[1], 2250);
    EXPECT_EQ(w->human->StockBonus[3], 1750);
    EXPECT_EQ(w->human->StockBonus[5], 0) << "merger-time tallies are wiped";
    EXPECT_EQ(gOtherPlayers[1]->Cash, 2000 + 2250 + 7000);
    EXPECT_EQ(gOtherPlayers[1]->StockOwned[3], 0);
    EXPECT_EQ(gOtherPlayers[1]->StockBonus[3], 7000);
    EXPECT_EQ(gOtherPlayers[2]->Cash, 4450 + 1750);
    EXPECT_EQ(gOtherPlayers[2]->StockOwned[5], 3) << "inactive shares are kept";
    EXPECT_EQ(gOtherPlayers[3]->Cash, 6000);
    EXPECT_TRUE(ShowFinalScoreFlag);
    EXPECT_EQ(score->logCopy, w->GameLogText());
    EXPECT_EQ(score->EditField1->toPlainText(), w->GameLogText().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    EXPECT_EQ(score->pGame.size(), QSize(600, 400));
}

TEST_F(ScoreTest, TheBreakdownShowsEachSeatsSharesAndEarningsCellByCell)
{
    handWorkedTable();
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);
    const DesignListBox *table = score->ListBox2;
    ASSERT_EQ(table->topLevelItemCount(), 11);
    EXPECT_EQ(table->headerItem()->text(0), QStringLiteral("Corporation"));
    EXPECT_EQ(table->headerItem()->text(1), QStringLiteral("You"));
    EXPECT_EQ(table->headerItem()->text(2), QStringLiteral("Computer #1"));
    EXPECT_EQ(table->headerItem()->text(3), QStringLiteral("Computer #2"));
    EXPECT_EQ(table->headerItem()->text(4), QStringLiteral("Not Playing"));
    auto name = [](int c) { return Module1::gCompanies[c]->Name; };
    // You, seat 1, seat 2, seat 3: shares, then shares x price + final bonus.
    EXPECT_EQ(row(table, 0), (QStringList{name(1), "4 - $3,450", "4 - $3,450", "0", "0"}));
    EXPECT_EQ(row(table, 1), (QStringList{name(2), "0", "0", "0", "0"})) << "never founded";
    EXPECT_EQ(row(table, 2), (QStringList{name(3), "2 - $3,150", "5 - $10,500", "2 - $3,150", "0"}));
    EXPECT_EQ(row(table, 4), (QStringList{name(5), "0", "0", "3", "0"})) << "dissolved: the count alone";
    EXPECT_EQ(row(table, 9), (QStringList{name(10), "0", "0", "0", "0"})) << "blocked by the zoning limit";
    EXPECT_EQ(row(table, 10), (QStringList{"Cash", "$1,000", "$2,000", "$4,450", "$6,000"}))
        << "the cash before the final bonuses and the sale";
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(table->topLevelItem(r)->data(0, Qt::UserRole), QVariant(QString::number(r + 1)));
    EXPECT_FALSE(table->topLevelItem(10)->data(0, Qt::UserRole).isValid());
    // The snapshot the table reads.
    EXPECT_EQ(score->StockHeld[4]->StockOwned[1], 4);
    EXPECT_EQ(score->StockHeld[4]->Cash, 1000);
    EXPECT_EQ(score->StockHeld[1]->StockBonus[3], 7000);
    EXPECT_EQ(score->StockHeld[3]->Cash, 6000) << "made for a seat that is not playing too";
    EXPECT_FALSE(bool(score->StockHeld[0]));
}

TEST_F(ScoreTest, NothingOfTheScoringReachesARemoteSeat)
{
    handWorkedTable();
    Module1::GameType = 2;
    Module1::gOtherPlayers[1]->Type = 2; // a remote player, scored like a computer
    testsupport::LoopbackSeats seats({1});
    ASSERT_TRUE(seats.allConnected());
    frmFinalScore *score = callGame(true);
    ASSERT_TRUE(score);
    EXPECT_EQ(row(score->ListBox1, 0), (QStringList{"Computer #1", "$15,950"}));
    EXPECT_TRUE(seats.received(1).isEmpty()) << seats.received(1).toStdString();
}

TEST_F(ScoreTest, AGameCalledBeforeAnyFoundingScoresTheCash)
{
    Module1::gOtherPlayers[2]->Cash = 500;
    w->human->Cash = 500;
    frmFinalScore *score = callGame();
    ASSERT_TRUE(score);
    EXPECT_EQ(w->GameLog.filter(QStringLiteral(" for the sale of ")).size(), 0);
    EXPECT_EQ(row(score->ListBox1, 0), (QStringList{"You", "$500"}));
    EXPECT_EQ(row(score->ListBox1, 1), (QStringList{"Computer #2", "$500"}));
    EXPECT_EQ(row(score->ListBox1, 2), (QStringList{"Computer #1", "$"})) << "0 is shown as \"$\"";
    EXPECT_EQ(row(score->ListBox1, 3), (QStringList{"Computer #3", "$"}));
}
