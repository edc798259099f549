// The turn flow's pure rules: the first-player draw, the tile pool and the end test.
#include "flow/TurnRules.h"
#include "framework/Random.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Wraps a seeded generator in the draw shape the rules take; `g` is captured by reference, so
// every call advances the one generator the test owns, and that generator must outlive the
// returned function.
TurnRules::DrawFunction seeded(framework::Random &g)
{
    return [&g](qint64 a, qint64 b) { return g.InRange(a, b); };
}

} // namespace

TEST(FirstPlayer, ADrawNeverNamesASeatThatDoesNotPlayAndReachesEveryOther)
{
    framework::Random g(7);
    QMap<qint64, int> seen;
    const std::array<qint64, 5> threePlayers{0, 1, 1, 3, 4};
    // With 600 draws shared by the three seats the test expects to play, each seat expects about
    // 200, so a floor of 150 leaves room for chance under the fixed seed 7.
    for (int i = 0; i < 600; ++i)
        ++seen[TurnRules::firstPlayer(threePlayers, false, -1, seeded(g))];
    // Seat 3 is never drawn, however many draws are made.
    EXPECT_EQ(seen.value(3), 0);
    // Uniform among the three seats that play (not 1/4, 1/4, 1/2).
    for (qint64 seat : {1, 2, 4})
        EXPECT_GT(seen.value(seat), 150) << seat;
}

TEST(FirstPlayer, ASavedFirstPlayerCountsOnlyWhenItNamesASeatThatPlays)
{
    const std::array<qint64, 5> threePlayers{0, 1, 1, 3, 4};
    // Each case gives whether a first player was saved, the saved seat, and whether the rules
    // should keep it.
    struct Case {
        bool saved;
        qint64 first;
        bool kept;
    } cases[] = {{true, 2, true}, {true, 4, true}, {true, 1, true},
                 {true, 3, false}, {true, 0, false}, {true, -1, false}, {true, 9, false},
                 {false, 2, false}};
    // The draw returns its lower bound, so a refused saved seat falls back to the lowest seat that
    // plays, 1; the case where the saved seat is 1 gives 1 either way.
    for (const Case &c : cases) {
        // A draw that always picks the first playing seat: seat 1.
        const qint64 got = TurnRules::firstPlayer(threePlayers, c.saved, c.first, [](qint64 a, qint64) { return a; });
        EXPECT_EQ(got, c.kept ? c.first : 1) << c.saved << " " << c.first;
    }
}

TEST(TilePool, PreDrawnPiecesComeFromTheEndAndOnlyFreeSquaresCount)
{
    struct Case {
        const char *order;
        QList<qint64> used;
        QList<qint64> draws;   // successive results
        const char *left;
    } cases[] = {
        {"5,9,2", {}, {2, 9, 5}, ""},
        {"5,9,", {}, {0, 9, 5}, ""},       // a trailing comma gives 0 first
        {"5,x,3", {}, {3, 0, 5}, ""},      // not a number
        {"5,97,0", {}, {0, 0, 5}, ""},     // off a 12-column board, and 0
        {"5,7,5", {}, {5, 7}, "5"},        // a duplicate is refused once taken
        {"4,8", {8}, {0}, "4"},            // already in use
        {" 12 ", {}, {12}, ""},
    };
    // `order` is taken by reference and cut from its end at each draw; the last assertion checks
    // what is left of it.
    for (const Case &c : cases) {
        QString order = QString::fromLatin1(c.order);
        QList<qint64> used = c.used;
        QList<qint64> got;
        for (qsizetype i = 0; i < c.draws.size(); ++i) {
            // 96 is the count of squares: 12 columns by 8 rows, so 97 is off the board and is
            // refused as 0.
            const qint64 t = TurnRules::takePreDrawn(order, 96, used);
            got.append(t);
            // Only positive draws are marked used, so a 0 (an empty, non-numeric or off-board
            // entry) takes no square from the pool.
            if (t > 0)
                used.append(t);
        }
        EXPECT_EQ(got, c.draws) << c.order;
        EXPECT_EQ(order, QString::fromLatin1(c.left)) << c.order;
    }
}

TEST(TilePool, RandomDrawsGiveEveryFreeSquareOnceAndMinusOneWhenEmpty)
{
    framework::Random g(3);
    QList<qint64> used;
    QSet<qint64> drawn;
    // 96 draws from an empty `used` list must give each of squares 1 to 96 exactly once before the
    // pool runs dry.
    for (int i = 0; i < 96; ++i) {
        const qint64 t = TurnRules::drawFreeSquare(96, used, seeded(g));
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 96);
        ASSERT_FALSE(drawn.contains(t)) << t;
        drawn.insert(t);
        used.append(t);
    }
    EXPECT_EQ(TurnRules::drawFreeSquare(96, used, seeded(g)), -1);
    // A square given back (burned or defunct) is the only one left to draw.
    used.removeOne(40);
    EXPECT_EQ(TurnRules::drawFreeSquare(96, used, seeded(g)), 40);
}

TEST(EndTest, AnswersByTheThreeConditionsOverTheCompaniesUpToTheZoningLimit)
{
    // The expected results fix the thresholds: size 10 is safe and 9 is not; a company of 37
    // squares ends the game even while `stopPlay` is set, but one of 36 does not; with zoning
    // limit 7, companies 8 to 10 are ignored, so company 1 at size 11 is the only one that counts.
    struct Case {
        const char *what;
        qint64 zoning;
        QList<QPair<qint64, qint64>> companies;   // active company, size
        bool stopPlay, rackEmpty, seatEmpty, expected;
    } cases[] = {
        {"nothing founded", 10, {}, false, false, false, false},
        {"one safe", 10, {{1, 10}}, false, false, false, true},
        {"one short of safe", 10, {{1, 9}}, false, false, false, false},
        {"safe and unsafe", 10, {{1, 10}, {2, 5}}, false, false, false, false},
        {"blocked companies take no part", 7, {{1, 11}, {8, 0}, {9, 0}, {10, 0}}, false, false, false, true},
        {"a trade phase withholds all-safe", 10, {{1, 10}}, true, false, false, false},
        {"36 squares are not large", 10, {{1, 36}, {2, 3}}, false, false, false, false},
        {"37 squares are", 10, {{1, 37}, {2, 3}}, true, false, false, true},
        {"empty racks", 10, {{1, 3}}, true, true, true, true},
        {"a computer still holds tiles", 10, {{1, 3}}, false, true, false, false},
    };
    for (const Case &c : cases) {
        TurnRules::EndView v;
        v.columns = 12;
        v.zoningLimit = c.zoning;
        v.stopPlay = c.stopPlay;
        v.rackEmpty = c.rackEmpty;
        v.currentSeatTilesEmpty = c.seatEmpty;
        for (const auto &[company, size] : c.companies) {
            // `active` and `size` are indexed by company number, with no shift from the number in
            // the case.
            v.active[size_t(company)] = true;
            v.size[size_t(company)] = size;
        }
        EXPECT_EQ(TurnRules::mayCallGame(v), c.expected) << c.what;
    }
}
