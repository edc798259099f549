// Writes pictures of the game window for a person to look at, when TALLORN_SCREENSHOTS
// names a folder (run under Xvfb for the desktop's own look); otherwise skipped.
#include "BoardFixture.h"
#include "support/FullBoard.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <QSlider>

class Screenshots : public BoardTest {
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("TALLORN_SCREENSHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "TALLORN_SCREENSHOTS is not set";
        BoardTest::SetUp();
    }
    void save(const QString &name)
    {
        QCoreApplication::processEvents();
        w->repaint();
        ASSERT_TRUE(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    void midGame(qint64 columns)
    {
        frmMain::get().Slider1->setValue(12);
        recreate(columns);
        Module1::gOtherPlayers[1]->Name = QStringLiteral("Ada");
        Module1::gOtherPlayers[2]->Name = QStringLiteral("Brook");
        Module1::gOtherPlayers[3]->Name = QStringLiteral("Cato");
        testsupport::fillFullBoard(*w, 12);
        w->human->Cash = 4300;
        w->human->StockOwned[1] = 4;
        w->human->StockOwned[5] = 2;
        Module1::gOtherPlayers[1]->StockOwned[2] = 3;
        w->MatchTileList();
        w->ShowHumanStock();
        w->ShowOtherStock();
        Module1::CurrentPlayer = 4;
        w->human->TurnCount = 7;
        MenuBar1::get().mnuShowTurnIndicator->setChecked(true);
        w->ShowCurrentPlayer();
        w->DrawExpandedLegend(1);
        w->Add2List(QStringLiteral("Ada played 5C"), 1);
        // A merger's lines, which wrap in the log area: its newest line must be in view.
        Module1::gOtherPlayers[1]->StockOwned[9] = 5;
        Module1::gOtherPlayers[2]->StockOwned[9] = 3;
        w->Add2List(Module1::gCompanies[9]->Name + QStringLiteral(" is being merged into ") +
                        Module1::gCompanies[1]->Name,
                    -1);
        w->BonusPayout(9);
        w->Add2List(QStringLiteral("Cato played 8H"), 3);
    }
    QString folder;
};

TEST_F(Screenshots, MidGameOn12And24ColumnsWithHintsAndAnExplosion)
{
    midGame(12);
    MenuBar1::get().mnuShowPlays->setChecked(false);
    save(QStringLiteral("board12"));
    MenuBar1::get().mnuShowPlays->setChecked(true);
    w->Canvas1->repaint();
    save(QStringLiteral("board12_hints"));
    midGame(24);
    MenuBar1::get().mnuShowPlays->setChecked(true); // the new window read it from game.ini
    save(QStringLiteral("board24_hints"));
    // The mouse moved to 10D: only the two squares change, the rest is the kept picture.
    QTest::mouseMove(w->Canvas1, QPoint(9 * 601 / 24 + 12, 3 * 50 + 25));
    save(QStringLiteral("board24_hover_moved"));
    MenuBar1::get().mnuShowPlays->setChecked(false);
    // An explosion in mid-flight on 7D.
    Explosion e;
    e.Background = w->mainBoardPict.copy(QRect(300, 150, 50, 50));
    e.CurrentFrame = 22;
    e.x = 300;
    e.y = 150;
    w->myExplosions.append(e);
    w->Timer5->start();
    for (int tick = 0; tick < 6; ++tick)
        w->Timer5_Action();
    w->Timer5->stop();
    // As the tick's quick repaint shows it (a full repaint would draw the board afresh).
    w->redrawIsForExplosion = true;
    w->grab().save(folder + QStringLiteral("/explosion.png"));
    w->redrawIsForExplosion = false;
    w->myExplosions.clear();
    Module1::isHost = false;
    Module1::gOtherPlayers[2]->Type = 3;
    w->ShowOtherStock();
    Module1::NumberOfPlayers = 3;
    Module1::CurrentPlayer = 3;
    w->ShowCurrentPlayer();
    QTest::mouseClick(w->StaticText6, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(3, 3));
    save(QStringLiteral("panels_client_cheats"));
}
