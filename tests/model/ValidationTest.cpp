// Play validation: the play code of a square on small boards, and that asking changes nothing.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "support/TestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {
// One tile on the board: its square number and the company that lists it; with company 0 the
// square is only in BuiltSquares.
struct Laid {
    qint64 square;
    qint64 company; // 0: a laid tile of no company
};

// One row of the table: the board and company state to build, the square to check, and the play
// code CheckValidPlay must return for it.
struct Case {
    const char *name;
    qint64 columns;
    std::vector<Laid> laid;
    // Each pair raises that company to the given square count after the laid tiles are added. On
    // 12 columns the fillers start at 1000 times the company number, so they touch no square on
    // the board.
    std::vector<std::pair<qint64, qint64>> sizes; // company, size (filled with off-board squares)
    qint64 zoning;                                // companies above it are blocked
    bool allActive;                               // companies 1 to the zoning limit active
    qint64 square;
    qint64 expected;
};

// Everything a check could touch, to show it touches nothing.
struct Snapshot {
    framework::Array<qint64> built;
    QStringList companies;
    QString location;
    qint64 turnCount;
    bool operator==(const Snapshot &) const = default;
};

// Collects BuiltSquares, the error location, TurnCount and four fields of companies 0 through 10
// into one value, so that a single == compares all of them before and after a check.
Snapshot snapshot(const Window1 &w)
{
    Snapshot s{w.BuiltSquares, {}, Module1::GlobalErrorLocation, w.TurnCount};
    for (int k = 0; k <= 10; ++k) {
        const Company &c = *Module1::gCompanies[k];
        s.companies.append(QStringLiteral("%1|%2|%3|%4").arg(c.isActive).arg(c.GetAllSquares()).arg(c.OldSize).arg(c.RemainingStock));
    }
    return s;
}

// Rebuilds the whole board for one case. The window is reused across cases, so every field a case
// depends on is set here rather than carried over from the previous case.
void setUpBoard(Window1 &w, const Case &c)
{
    testsupport::resetModule1(c.columns);
    // A known marker, so that any write to the error location by the check shows up as a
    // difference in the snapshot.
    Module1::GlobalErrorLocation = QStringLiteral("before");
    Module1::gZoningLimit = c.zoning;
    // Marks companies above the zoning limit active, which takes them out of the free ones; with
    // zoning 10 this loop does nothing.
    for (qint64 k = c.zoning + 1; k <= 10; ++k)
        Module1::gCompanies[k]->isActive = true;
    if (c.allActive)
        for (qint64 k = 1; k <= c.zoning; ++k)
            Module1::gCompanies[k]->isActive = true;
    w.BuiltSquares.clear();
    for (const Laid &l : c.laid) {
        w.BuiltSquares.append(l.square);
        if (l.company != 0) {
            Module1::gCompanies[l.company]->isActive = true;
            Module1::gCompanies[l.company]->AddSquare(l.square);
        }
    }
    for (const auto &[company, size] : c.sizes) {
        Company &co = *Module1::gCompanies[company];
        // Filler squares get consecutive numbers from 1000 × company, so two companies never share
        // one. For example, company 2 raised to size 9 with square 19 already laid gets 2000
        // through 2007.
        for (qint64 filler = 1000 * company; co.SquareCount() < size; ++filler)
            co.AddSquare(filler);
    }
}
} // namespace

// On 12 columns the neighbours of 18 are 17 and 19 beside it, 6 above it and 30 below it. In the
// worked example, 6 and 17 belong to company 3 and 30 to company 5.
TEST(CheckValidPlay, PlayCodesOnSmallBoards)
{
    const std::vector<Case> cases = {
        {"empty board, corner", 12, {}, {}, 10, false, 1, 15},
        {"empty board, bottom right", 12, {}, {}, 10, false, 96, 15},
        {"row end does not wrap to the next row", 12, {{13, 0}}, {}, 10, false, 12, 15},
        {"row start does not wrap to the row above", 12, {{12, 0}}, {}, 10, false, 13, 15},
        {"no wrap on a 24-column board", 24, {{25, 3}}, {}, 10, false, 24, 15},
        {"laid diagonal neighbours do not count", 12, {{2, 0}, {26, 0}}, {}, 10, false, 13, 15},
        {"unowned neighbour founds", 12, {{2, 0}}, {}, 10, false, 1, 16},
        {"unowned neighbour, all ten active", 12, {{2, 0}}, {}, 10, true, 1, 21},
        {"zoning limit 4 reached", 12, {{50, 0}}, {}, 4, true, 51, 21},
        {"zoning limit 4 with a free company", 12, {{50, 0}, {60, 1}, {61, 2}, {70, 3}, {71, 3}}, {}, 4, false, 51, 16},
        {"one company grows", 12, {{17, 6}}, {}, 10, false, 18, 6},
        {"one company on two sides", 12, {{17, 4}, {6, 4}}, {}, 10, false, 18, 4},
        {"one company and an unowned tile", 12, {{17, 9}, {19, 0}}, {}, 10, false, 18, 9},
        {"two companies, sizes 10 and 9", 12, {{17, 1}, {19, 2}}, {{1, 10}, {2, 9}}, 10, false, 18, 17},
        {"two safe companies, sizes 10 and 10", 12, {{17, 1}, {19, 2}}, {{1, 10}, {2, 10}}, 10, false, 18, 20},
        {"sizes 11 and 3", 12, {{17, 1}, {19, 2}}, {{1, 11}, {2, 3}}, 10, false, 18, 17},
        {"24 columns: 22 is safe", 24, {{30, 1}, {32, 2}}, {{1, 22}, {2, 22}}, 10, false, 31, 20},
        {"24 columns: 21 is not", 24, {{30, 1}, {32, 2}}, {{1, 22}, {2, 21}}, 10, false, 31, 17},
        {"three companies, two safe", 12, {{17, 1}, {19, 2}, {6, 3}}, {{1, 10}, {2, 2}, {3, 12}}, 10, false, 18, 20},
        {"three companies, one safe", 12, {{17, 1}, {19, 2}, {6, 3}}, {{1, 10}, {2, 2}, {3, 9}}, 10, false, 18, 17},
        {"companies 1 and 10 are told apart", 12, {{17, 1}, {19, 10}}, {}, 10, false, 18, 17},
        {"worked example", 12, {{17, 3}, {19, 0}, {6, 3}, {30, 5}}, {}, 10, false, 18, 17},
        {"worked example, both safe", 12, {{17, 3}, {19, 0}, {6, 3}, {30, 5}}, {{3, 10}, {5, 10}}, 10, false, 18, 20},
        {"four companies on four sides", 12, {{17, 1}, {19, 2}, {6, 3}, {30, 4}}, {}, 10, false, 18, 17},
    };
    Window1 w;
    // Stopped so that no timer can change the window between the two snapshots.
    for (QTimer *t : w.findChildren<QTimer *>())
        t->stop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setUpBoard(w, c);
        const Snapshot before = snapshot(w);
        EXPECT_EQ(w.CheckValidPlay(c.square), c.expected);
        // A second call must give the same code, so no result may depend on state left behind by
        // the first call.
        EXPECT_EQ(w.CheckValidPlay(c.square), c.expected);
        EXPECT_TRUE(snapshot(w) == before) << "the check changed the game state";
    }
}

// Here square 17 is listed by both company 2 and company 6, which a single Laid entry cannot
// express.
TEST(CheckValidPlay, ASquareListedByTwoCompaniesWhileAMergerWaits)
{
    Window1 w;
    for (QTimer *t : w.findChildren<QTimer *>())
        t->stop();
    // Square 17 is listed by the survivor 6 and the dissolved company 2 until the merger runs.
    Case alone{"", 12, {{17, 2}}, {}, 10, false, 18, 0};
    setUpBoard(w, alone);
    // Company 6 claims square 17 after setUpBoard, because setUpBoard rebuilds every company from
    // the case's rows.
    Module1::gCompanies[6]->isActive = true;
    Module1::gCompanies[6]->AddSquare(17);
    EXPECT_EQ(w.CheckValidPlay(18), 2) << "alone it reads as the lower company";

    Case withUnowned{"", 12, {{17, 2}, {19, 0}}, {}, 10, false, 18, 0};
    setUpBoard(w, withUnowned);
    Module1::gCompanies[6]->isActive = true;
    Module1::gCompanies[6]->AddSquare(17);
    EXPECT_EQ(w.CheckValidPlay(18), 17) << "with an unowned tile it counts for both companies";
    // Raises both companies to size 10 with fillers in the same numbering scheme. The code then
    // moves from 17 to 20, as in the two-company rows where 10 and 9 give 17 and 10 and 10 give
    // 20.
    for (qint64 filler = 2000; Module1::gCompanies[2]->SquareCount() < 10; ++filler)
        Module1::gCompanies[2]->AddSquare(filler);
    for (qint64 filler = 6000; Module1::gCompanies[6]->SquareCount() < 10; ++filler)
        Module1::gCompanies[6]->AddSquare(filler);
    EXPECT_EQ(w.CheckValidPlay(18), 20);
}
