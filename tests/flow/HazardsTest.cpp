// The single-player hazards: an explosion with scripted draws, and the ageing of laid
// squares that no company takes over.
#include "gamewindow/GameWindowFixture.h"

#include <QSlider>
#include <QTimer>

namespace {

class Hazards : public GameWindowTest {
protected:
    void script(QList<qint64> draws)
    {
        scripted = draws;
        calls = 0;
        Window1::explosionDraws = [this] {
            return Window1::DrawFunction([this](qint64 low, qint64) {
                ++calls;
                return scripted.isEmpty() ? low : scripted.takeFirst();
            });
        };
    }
    void TearDown() override
    {
        Window1::explosionDraws = saved;
        GameWindowTest::TearDown();
    }
    QList<qint64> scripted;
    int calls = 0;
    std::function<Window1::DrawFunction()> saved = Window1::explosionDraws;
};

} // namespace

TEST_F(Hazards, AnExplosionBurnsAllButTheFirstTwoAndTheHomeSquare)
{
    frmMain::get().Slider2->setValue(1);
    // Listed a, b, H, c, d with H the home square: c and d burn.
    own(2, {"3B", "4B", "5B", "6B", "7B"});
    Module1::gCompanies[2]->HomeSquare = sq("5B");
    for (const char *s : {"3B", "4B", "5B", "6B", "7B"})
        Module1::UsedTiles.append(sq(s));
    w->DefunctScore[sq("7B")] = 2;
    // Roll 3 (below 4 x 1), company 5 (inactive), company 2, burn marks 0 and 2.
    script({3, 5, 2, 0, 2});
    w->doExplosion();

    EXPECT_EQ(squaresOf(2), list({"3B", "4B", "5B"}));
    EXPECT_EQ(w->isSquareBurned[sq("6B")], 0);
    EXPECT_EQ(w->isSquareBurned[sq("7B")], 2);
    EXPECT_EQ(w->DefunctScore[sq("7B")], 0);
    ASSERT_EQ(w->myExplosions.size(), 2);
    EXPECT_EQ(w->myExplosions[0].x, 250);
    EXPECT_EQ(w->myExplosions[0].y, 50);
    EXPECT_EQ(w->myExplosions[1].x, 300);
    EXPECT_EQ(w->myExplosions[1].CurrentFrame, 22);
    EXPECT_EQ(w->myExplosions[1].Background.size(), QSize(50, 50));
    EXPECT_FALSE(Module1::UsedTiles.contains(sq("6B")));
    EXPECT_FALSE(w->IsPlayedSquare(sq("7B")));
    EXPECT_TRUE(w->IsPlayedSquare(sq("5B")));
    EXPECT_EQ(w->GameLog, QStringList{Module1::gCompanies[2]->Name + QStringLiteral(" suffered a devastating loss.")});
    EXPECT_TRUE(w->Timer5->isActive()) << "the animation runs while a record waits";

    // Listed H, a, b, c: H and a survive.
    own(4, {"1H", "2H", "3H", "4H"});
    Module1::gCompanies[4]->HomeSquare = sq("1H");
    script({0, 4, 1, 1});
    w->doExplosion();
    EXPECT_EQ(squaresOf(4), list({"1H", "2H"}));
}

TEST_F(Hazards, TheRollAndTheSizeBoundsDecideWhetherAnythingHappens)
{
    frmMain::get().Slider2->setValue(1);
    own(1, {"1A", "2A", "3A"}); // three squares: never eligible
    script({4});                // 4 x 1 is not below 4 x 1
    w->doExplosion();
    EXPECT_EQ(calls, 1);

    // Nobody eligible: exactly 51 company draws after the roll, and nothing happens.
    script({0});
    w->doExplosion();
    EXPECT_EQ(calls, 52);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_FALSE(w->Timer5->isActive());

    // Level 20 at 12 columns spares a company of 11 squares (2 x 12 + 6 - 20 = 10).
    frmMain::get().Slider2->setValue(20);
    own(3, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "11C"});
    script({0, 3, 3, 3});
    w->doExplosion();
    EXPECT_EQ(squaresOf(3).size(), 11);
    frmMain::get().Slider2->setValue(0);
    script({0, 3});
    w->doExplosion();
    EXPECT_TRUE(w->GameLog.isEmpty());
}

TEST_F(Hazards, AnUnownedSquareGoesDefunctAtTheThresholdAndReturnsToThePool)
{
    lay({"5E", "6G"});
    Module1::UsedTiles = {sq("5E"), sq("6G")};
    own(1, {"1A", "2A"});

    frmMain::get().Slider3->setValue(0);
    w->doDefunct();
    EXPECT_EQ(w->DefunctScore[sq("5E")], 0) << "setting 0 ages nothing";

    frmMain::get().Slider3->setValue(1);
    w->doDefunct();
    EXPECT_EQ(w->DefunctScore[sq("5E")], 1);
    EXPECT_EQ(w->DefunctScore[sq("1A")], 0) << "owned squares never age";
    EXPECT_TRUE(w->GameLog.isEmpty());

    w->doDefunct();
    EXPECT_EQ(w->GameLog, (QStringList{"The company at 5E is now defunct.", "The company at 6G is now defunct."}));
    EXPECT_TRUE(w->isDefunct[sq("5E")]);
    EXPECT_EQ(w->DefunctScore[sq("5E")], 0);
    EXPECT_FALSE(w->IsPlayedSquare(sq("5E")));
    EXPECT_TRUE(Module1::UsedTiles.isEmpty());

    // Laid again, the square loses its mark and starts from 0.
    w->PlaySquare(sq("5E"));
    EXPECT_FALSE(w->isDefunct[sq("5E")]);
}

TEST_F(Hazards, AStaleCountAfterTheSettingIsLoweredMakesNoOwnedOrEmptySquareDefunct)
{
    // Fault guarded: with the setting lowered mid-game, a company's square or a burned
    // square whose old count stood above the new threshold went defunct, leaving a company
    // listing an empty square or putting a dealt tile back into the pool.
    own(1, {"1A", "2A"});
    w->DefunctScore[sq("1A")] = 4;
    w->DefunctScore[sq("9D")] = 5; // burned earlier: not laid now
    Module1::UsedTiles = {sq("1A"), sq("2A"), sq("9D")};
    frmMain::get().Slider3->setValue(1);
    w->doDefunct();
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_FALSE(w->isDefunct[sq("1A")]);
    EXPECT_FALSE(w->isDefunct[sq("9D")]);
    EXPECT_EQ(w->DefunctScore[sq("1A")], 0);
    EXPECT_EQ(w->DefunctScore[sq("9D")], 0);
    EXPECT_EQ(Module1::UsedTiles.size(), 3);
    EXPECT_EQ(squaresOf(1), list({"1A", "2A"}));
}
