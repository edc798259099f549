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

// Every decision the board's layers take, drawn: for each board (all ten companies active,
// one inactive, a merger into a safe company, a company just short of safe with its home
// moved), hints off, under Shift and by the menu, on the local turn before and after laying
// and on another seat's turn, with the mouse off the board, on each rack tile and on the
// squares of every kind. Each state writes the board picture as the canvas's repaint left it
// (rendered again only where it changed), the same rendered whole, and the canvas; each board
// also its final-score pictures and the window. Comparing the folders of two builds shows
// whether a change of the drawing code changed what is drawn.
TEST_F(Screenshots, TheBoardInEveryStateItsLayersDecide)
{
    int n = 0;
    auto write = [this](const QImage &picture, const QString &name) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        ASSERT_TRUE(picture.save(path, "PNG", 100)) << name.toStdString();
    };
    for (qint64 columns : {12, 24}) {
        const qint64 C = columns;
        auto square = [C](qint64 column, qint64 row) { return row * C + column + 1; };
        for (int board = 0; board < 4; ++board) {
            midGame(columns);
            Company &first = *Module1::gCompanies[1];
            switch (board) {
            case 1: {
                Company &last = *Module1::gCompanies[10];
                last.RemoveAllSquares();
                last.isActive = false;
                break;
            }
            case 2: {
                // Companies 3 and 4 merged into 2, which now fills row C to C - 2: safe, and
                // a rack tile of row B would join it to company 1.
                Company &survivor = *Module1::gCompanies[2];
                for (qint64 c = 0; c < C - 2; ++c) {
                    const qint64 s = square(c, 2);
                    if (!w->BuiltSquares.contains(s))
                        w->BuiltSquares.append(s);
                    if (!survivor.ContainsSquare(s))
                        survivor.AddSquare(s);
                }
                for (qint64 k : {3, 4}) {
                    Module1::gCompanies[k]->RemoveAllSquares();
                    Module1::gCompanies[k]->isActive = false;
                }
                break;
            }
            case 3:
                first.mySquares.removeLast();
                first.HomeSquare = first.mySquares[3];
                break;
            default:
                break;
            }
            const QString prefix = QStringLiteral("c%1_b%2").arg(columns).arg(board);
            w->DrawBoard(nullptr, false, false);
            write(w->mainBoardPict, prefix + QStringLiteral("_thumbnail"));
            w->DrawBoard(nullptr, true, false);
            write(w->mainBoardPict, prefix + QStringLiteral("_export"));
            // The hovers: nothing, each rack tile, then a square of every kind.
            QList<qint64> hovers{-1};
            for (qint64 s : w->human->Tiles)
                hovers.append(s);
            hovers += {first.HomeSquare, first.mySquares[1], square(C / 2, 7), square(4, 5), square(4, 3),
                       Module1::UrbanRenewal.mid(1).section(Module1::sep, 0, 0).toLongLong(), square(C - 1, 6)};
            for (int hints = 0; hints < 3; ++hints) {
                w->ShowAllSquares = hints == 1;
                MenuBar1::get().mnuShowPlays->setChecked(hints == 2);
                for (int turn = 0; turn < 3; ++turn) {
                    Module1::CurrentPlayer = turn == 2 ? 2 : 4;
                    w->human->CurrentPhase = turn == 1 ? 2 : 1;
                    for (qint64 hover : hovers) {
                        w->SelectedSquare = hover;
                        const QString name = prefix + QStringLiteral("_h%1_t%2_s%3").arg(hints).arg(turn).arg(hover);
                        const QImage canvas = w->Canvas1->grab().toImage();
                        write(w->mainBoardPict, name + QStringLiteral("_repaint"));
                        write(canvas, name + QStringLiteral("_canvas"));
                        w->ForgetBoardRender();
                        w->DrawBoard(nullptr, true, true);
                        write(w->mainBoardPict, name + QStringLiteral("_whole"));
                        ++n;
                    }
                }
                w->SelectedSquare = w->human->Tiles[2];
                save(prefix + QStringLiteral("_h%1_window").arg(hints));
            }
        }
    }
    EXPECT_GT(n, 0);
}
