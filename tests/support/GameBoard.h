// Game-window fixtures. QuietGame: fresh program state, four seats, a 12-column board and
// a game window whose timers are stopped (the test drives every tick itself), with helpers
// that lay tiles and give squares to companies by their labels ("5B"). GameBoard: the same
// with the board, the log and the queue emptied, for placement and merger tests.
#pragma once

#include "app/MenuBar1.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "support/QuietWindow.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QListWidget>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

class QuietGame : public ::testing::Test {
protected:
    Window1 *w = nullptr;

    void SetUp() override
    {
        frmMain::get();
        resetModule1(12);
        MenuBar1::get().mnuUseSounds->setChecked(false);
        w = createQuietWindow();
        for (qint64 k = 1; k <= 10; ++k)
            Module1::gCompanies[k]->RemainingStock = 25;
    }
    void TearDown() override { delete w; }

    static qint64 sq(const char *label) { return Module1::ANtoSquare(QString::fromLatin1(label)); }
    // The local player's rack, in rack order; the tiles count as drawn from the pool.
    void rack(std::initializer_list<const char *> labels)
    {
        w->human->Tiles.clear();
        w->ListBox1->clear();
        for (const char *l : labels) {
            w->human->Tiles.append(sq(l));
            w->ListBox1->addItem(QString::fromLatin1(l));
            Module1::UsedTiles.append(sq(l));
        }
        w->MatchTileList();
    }
    void lay(std::initializer_list<const char *> labels)
    {
        for (const char *l : labels)
            w->BuiltSquares.append(sq(l));
    }
    // Lays the squares and gives them to the company, which becomes active.
    void own(qint64 company, std::initializer_list<const char *> labels)
    {
        Company &c = *Module1::gCompanies[company];
        c.isActive = true;
        for (const char *l : labels) {
            w->BuiltSquares.append(sq(l));
            c.AddSquare(sq(l));
        }
    }
    static QList<qint64> squaresOf(qint64 company) { return Module1::gCompanies[company]->mySquares; }
    static QList<qint64> list(std::initializer_list<const char *> labels)
    {
        QList<qint64> result;
        for (const char *l : labels)
            result.append(sq(l));
        return result;
    }
    // A merger's lines as a game writes them, through the game's own writers: the merger
    // line of DoMerger, then BonusPayout's majority and minority lines (seats 1 and 2 hold
    // the dissolved company's shares). Each of them wraps in the log areas.
    void writeMergerLines(qint64 dead, qint64 keep)
    {
        w->Add2List(Module1::gCompanies[dead]->Name + QStringLiteral(" is being merged into ") +
                        Module1::gCompanies[keep]->Name,
                    -1);
        Module1::gOtherPlayers[1]->StockOwned[dead] = 5;
        Module1::gOtherPlayers[2]->StockOwned[dead] = 3;
        w->BonusPayout(dead);
    }
    // Seats 1 and 3 are remote players (seat 2 stays a computer), as on a network host.
    static void remoteSeats13()
    {
        Module1::GameType = 2;
        Module1::gOtherPlayers[1]->Type = 2;
        Module1::gOtherPlayers[3]->Type = 2;
    }
};

class GameBoard : public QuietGame {
protected:
    void SetUp() override
    {
        QuietGame::SetUp();
        w->human = framework::makeRef<cHuman>();
        w->BuiltSquares.clear();
        w->GameLog.clear();
        w->Mergers.clear();
        w->Desolve.clear();
        w->SelectedCompany = -1;
    }
};

} // namespace testsupport
