// A quiet game window on a 12-column board, called from the test, and the final-score
// window it opens. The hand-worked table (12 columns; company 1 at 3 squares sells at $300
// and pays $3,000 / $1,500, company 3 at 6 squares sells at $700 and pays $7,000 / $3,500;
// company 5 dissolved; company 10 blocked by a zoning limit of 9; seat 3 not playing):
//
//   You:    cash 1,000; 4 of company 1, 2 of company 3
//   seat 1: cash 2,000; 4 of company 1, 5 of company 3
//   seat 2: cash 4,450; 2 of company 3, 3 kept of dissolved company 5
//   seat 3: not playing, cash 6,000
#pragma once

#include "framework/BevelButton.h"
#include "gamewindow/GameWindowFixture.h"
#include "score/frmFinalScore.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPointer>

class ScoreTest : public GameWindowTest {
protected:
    void TearDown() override
    {
        testsupport::deleteTopLevels(QStringLiteral("frmFinalScore"));
        GameWindowTest::TearDown();
    }

    void handWorkedTable()
    {
        using namespace Module1;
        gZoningLimit = 9;
        gCompanies[10]->isActive = true;
        gCompanies[10]->RemainingStock = 0;
        own(1, {"1A", "2A", "3A"});
        own(3, {"1C", "2C", "3C", "4C", "5C", "6C"});
        gOtherPlayers[3]->Type = 3;
        gOtherPlayers[3]->Name = QStringLiteral("Not Playing");
        gOtherPlayers[3]->Cash = 6000;
        w->human->Cash = 1000;
        w->human->StockOwned[1] = 4;
        w->human->StockOwned[3] = 2;
        w->human->StockBonus[5] = 999; // a merger-time tally
        gOtherPlayers[1]->Cash = 2000;
        gOtherPlayers[1]->StockOwned[1] = 4;
        gOtherPlayers[1]->StockOwned[3] = 5;
        gOtherPlayers[1]->StockBonus[3] = 1234;
        gOtherPlayers[2]->Cash = 4450;
        gOtherPlayers[2]->StockOwned[3] = 2;
        gOtherPlayers[2]->StockOwned[5] = 3;
    }

    // Calls the game and answers the final-score window this game opened.
    frmFinalScore *callGame(bool fromNetwork = false)
    {
        w->CallGame(fromNetwork);
        return latestScore();
    }
    static frmFinalScore *latestScore()
    {
        frmFinalScore *found = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *score = qobject_cast<frmFinalScore *>(top); score && score->isVisible())
                found = score;
        return found;
    }
    static QStringList row(const DesignListBox *list, int r)
    {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells.append(list->topLevelItem(r)->text(c));
        return cells;
    }
};
