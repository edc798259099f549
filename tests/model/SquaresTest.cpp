// Square numbers and labels, pixel cells, ownership, and laying a tile.
#include "app/MenuBar1.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A game window that stays still: its timers are stopped so nothing runs behind the test.
class QuietWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetModule1();
        w = new Window1();
        for (QTimer *t : w->findChildren<QTimer *>())
            t->stop();
        w->TurnCount = 1;
    }
    void TearDown() override { delete w; }
    Window1 *w = nullptr;
};
} // namespace

TEST(Squares, LabelsRoundTripForEveryColumnCount)
{
    for (qint64 C = 12; C <= 24; ++C) {
        testsupport::resetModule1(C);
        for (qint64 s = 1; s <= 8 * C; ++s) {
            const QString label = Module1::SquareToAN(s);
            ASSERT_EQ(Module1::ANtoSquare(label), s) << C << " columns, " << label.toStdString();
        }
        EXPECT_EQ(Module1::SquareToAN(1), QStringLiteral("1A"));
        EXPECT_EQ(Module1::SquareToAN(C), QString::number(C) + QLatin1Char('A'));
        EXPECT_EQ(Module1::SquareToAN(C + 1), QStringLiteral("1B"));
        EXPECT_EQ(Module1::SquareToAN(8 * C), QString::number(C) + QLatin1Char('H'));
    }
}

TEST(Squares, LabelParseHasNoRangeCheck)
{
    testsupport::resetModule1(12);
    EXPECT_EQ(Module1::ANtoSquare(QStringLiteral("13A")), 13);
    EXPECT_EQ(Module1::ANtoSquare(QStringLiteral("5Z")), 5);
    EXPECT_EQ(Module1::ANtoSquare(QStringLiteral("B")), 12);
    EXPECT_EQ(Module1::ANtoSquare(QString()), 0);
    // A damaged label must not overflow the conversion.
    EXPECT_EQ(Module1::ANtoSquare(QStringLiteral("1e300H")), std::numeric_limits<qint64>::max());
}

TEST_F(QuietWindow, PixelCellsOfTheCornerSquares)
{
    for (qint64 C : {12, 17, 24}) {
        Module1::BoardColumnCount = C;
        qint64 x = -1, y = -1;
        w->FindXYFromSquare(1, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        w->FindXYFromSquare(C, x, y);
        EXPECT_EQ(x, (C - 1) * 50);
        EXPECT_EQ(y, 0);
        w->FindXYFromSquare(C + 1, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 50);
        w->FindXYFromSquare(8 * C, x, y);
        EXPECT_EQ(x, (C - 1) * 50);
        EXPECT_EQ(y, 350);
        EXPECT_EQ(w->FindSquare(x + 49, y + 49, false), 8 * C);
    }
}

TEST_F(QuietWindow, OwnerOfASquareIsTheLowestCompanyListingIt)
{
    for (qint64 s = 1; s <= 96; ++s)
        ASSERT_FALSE(w->IsPlayedSquare(s));
    w->BuiltSquares.append(30);
    EXPECT_TRUE(w->IsPlayedSquare(30));
    EXPECT_EQ(w->GetCompanyFromSquare(30), 0);
    Module1::gCompanies[7]->AddSquare(30);
    EXPECT_EQ(w->GetCompanyFromSquare(30), 7);
    Module1::gCompanies[4]->AddSquare(30);
    EXPECT_EQ(w->GetCompanyFromSquare(30), 4);
}

TEST_F(QuietWindow, PlaySquareClearsTheMarksAppendsTheSquareAndCountsThePlay)
{
    MenuBar1::get().mnuUseSounds->setChecked(false);
    w->BuiltSquares = {5, 9};
    w->isDefunct[40] = true;
    w->DefunctScore[40] = 3;
    w->isSquareBurned[40] = 2;
    w->PlaySquare(40);
    EXPECT_FALSE(w->isDefunct[40]);
    EXPECT_EQ(w->DefunctScore[40], 0);
    EXPECT_EQ(w->isSquareBurned[40], -1);
    EXPECT_EQ(w->BuiltSquares, (framework::Array<qint64>{5, 9, 40}));
    EXPECT_EQ(w->TurnCount, 2);
    // Nothing else is its business: companies and the tile pool stay as they were.
    EXPECT_EQ(w->GetCompanyFromSquare(40), 0);
    EXPECT_TRUE(Module1::UsedTiles.isEmpty());

    MenuBar1::get().mnuUseSounds->setChecked(true); // no sound file in the test tree: nothing plays
    w->PlaySquare(41);
    EXPECT_EQ(w->TurnCount, 3);
    EXPECT_EQ(w->BuiltSquares.last(), 41);
}

TEST_F(QuietWindow, AFailingRepaintOrSoundNeverSkipsTheBoardChanges)
{
    // Fault guarded: laying the tile used to stop at a failing repaint or sound, leaving the
    // burn mark on a laid square and the play counter behind.
    QAction *useSounds = MenuBar1::get().mnuUseSounds;
    auto *canvas = w->Canvas1;
    w->Canvas1 = nullptr;
    w->isSquareBurned[20] = 1;
    EXPECT_NO_THROW(w->PlaySquare(20));
    w->Canvas1 = canvas;
    EXPECT_EQ(w->isSquareBurned[20], -1);
    EXPECT_EQ(w->TurnCount, 2);

    MenuBar1::get().mnuUseSounds = nullptr;
    w->isSquareBurned[21] = 0;
    EXPECT_NO_THROW(w->PlaySquare(21));
    MenuBar1::get().mnuUseSounds = useSounds;
    EXPECT_EQ(w->isSquareBurned[21], -1);
    EXPECT_EQ(w->TurnCount, 3);
    EXPECT_EQ(w->BuiltSquares, (framework::Array<qint64>{20, 21}));
}

TEST_F(QuietWindow, PlaySquareOutsideTheMarkArraysChangesNothing)
{
    EXPECT_NO_THROW(w->PlaySquare(209));
    EXPECT_TRUE(w->BuiltSquares.isEmpty());
    EXPECT_EQ(w->TurnCount, 1);
}
