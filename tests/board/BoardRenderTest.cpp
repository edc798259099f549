// The canvas renders the board again only where something it shows changed: after any change
// of what the board is drawn from, the canvas must equal a whole render made afresh, and a
// repaint with nothing changed renders nothing.
#include "BoardFixture.h"
#include "board/BoardRender.h"
#include "support/FullBoard.h"

#include <QAction>
#include <QListWidget>
#include <QPaintEvent>
#include <QSlider>
#include <QTest>

#include <functional>

class BoardRenderTest : public BoardTest {
protected:
    // A busy board on `columns` columns, company 10 not yet founded (its squares laid as
    // plain buildings), Show All Plays off, the canvas at its design size.
    void busyBoard(qint64 columns)
    {
        frmMain::get().Slider1->setValue(12);
        recreate(columns);
        testsupport::fillFullBoard(*w, 12);
        Company &last = *Module1::gCompanies[10];
        tenth = last.mySquares;
        last.RemoveAllSquares();
        last.isActive = false;
        MenuBar1::get().mnuShowPlays->setChecked(false);
        ASSERT_EQ(w->Canvas1->size(), QSize(601, 401));
    }
    // What the canvas shows when it is painted now.
    QImage canvas() { return w->Canvas1->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // The canvas painted from a whole render made afresh.
    QImage afresh()
    {
        w->ForgetBoardRender();
        return canvas();
    }
    // The n-th square nothing is drawn on (nothing laid, racked, marked or planted).
    qint64 freeSquare(qint64 n) const
    {
        const qint64 C = Module1::BoardColumnCount;
        QList<qint64> racked;
        for (int r = 0; r < w->ListBox1->count(); ++r)
            racked.append(Module1::ANtoSquare(w->ListBox1->item(r)->text()));
        for (qint64 s = 1; s <= 8 * C; ++s) {
            const QString planted = Module1::sep + QString::number(s) + Module1::sep;
            if (w->BuiltSquares.contains(s) || racked.contains(s) || w->isDefunct[s] || w->isSquareBurned[s] >= 0 ||
                Module1::UrbanRenewal.contains(planted) || s == w->SelectedSquare)
                continue;
            if (n-- == 0)
                return s;
        }
        return 0;
    }
    QList<qint64> tenth;
};

TEST_F(BoardRenderTest, TheCanvasFollowsEveryChangeOfWhatTheBoardShows)
{
    using Change = std::function<void()>;
    struct Case {
        const char *what;
        Change change;
    };
    const Case cases[] = {
        {"the hover moves to a free square", [this] { w->SelectedSquare = freeSquare(0); }},
        {"the hover moves onto a laid square", [this] { w->SelectedSquare = w->BuiltSquares[3]; }},
        {"the hover moves onto another rack tile",
         [this] { w->SelectedSquare = Module1::ANtoSquare(w->ListBox1->item(0)->text()); }},
        {"the mouse leaves the board", [this] { w->SelectedSquare = -1; }},
        {"Shift is held", [this] { w->ShowAllSquares = true; }},
        {"Show All Plays is checked", [] { MenuBar1::get().mnuShowPlays->setChecked(true); }},
        {"another seat's turn",
         [this] {
             w->ShowAllSquares = true;
             canvas();
             Module1::CurrentPlayer = 2;
         }},
        {"the turn's tile is laid", [this] { w->human->CurrentPhase = 2; }},
        {"a tile is laid", [this] { w->BuiltSquares.append(freeSquare(0)); }},
        {"a company is founded",
         [this] {
             Company &c = *Module1::gCompanies[10];
             c.isActive = true;
             for (qint64 s : tenth)
                 c.AddSquare(s);
             c.HomeSquare = tenth[1];
         }},
        {"a merger",
         [] {
             Company &gone = *Module1::gCompanies[9];
             for (qint64 s : gone.mySquares)
                 Module1::gCompanies[8]->AddSquare(s);
             gone.RemoveAllSquares();
             gone.isActive = false;
         }},
        {"a company falls below the safe size", [] { Module1::gCompanies[1]->mySquares.removeLast(); }},
        {"a home square moves",
         [] { Module1::gCompanies[2]->HomeSquare = Module1::gCompanies[2]->mySquares[2]; }},
        {"a square goes defunct", [this] { w->isDefunct[freeSquare(0)] = true; }},
        {"a square burns", [this] { w->isSquareBurned[freeSquare(0)] = 1; }},
        {"a garden is planted",
         [this] { Module1::UrbanRenewal += QString::number(freeSquare(0)) + Module1::sep; }},
        {"the rack changes",
         [this] {
             w->ShowAllSquares = true;
             canvas();
             w->ListBox1->item(1)->setText(Module1::SquareToAN(freeSquare(0)));
         }},
        {"a company's tile picture changes",
         [] {
             Company &c = *Module1::gCompanies[3];
             c.TilePicture = c.TilePicture.mirrored(true, false);
         }},
        {"the board is built anew", [this] { w->BuildBoard(); }},
        {"the final score draws its thumbnail",
         [this] {
             w->ShowAllSquares = true;
             canvas();
             QImage thumbnail(int(50 * Module1::BoardColumnCount), 400, QImage::Format_RGB32);
             QPainter g(&thumbnail);
             w->DrawBoard(&g, false, false);
         }},
    };
    for (qint64 columns : {12, 24}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(columns) + " columns");
            busyBoard(columns);
            const QImage before = canvas();
            c.change();
            const qint64 renders = w->boardPictRenders;
            const QImage after = canvas();
            const Qt::CursorShape cursor = w->Canvas1->cursor().shape();
            EXPECT_EQ(w->boardPictRenders, renders + 1) << "the change is rendered";
            const QImage fresh = afresh();
            EXPECT_FALSE(sameAt(before, before.rect(), fresh)) << "the change shows on the board";
            // On 24 columns the canvas is the board stretched, and a stretch of a part may
            // differ from the whole one by a level or two (never by what is shown).
            EXPECT_TRUE(sameAt(after, after.rect(), fresh, columns == 12 ? 0 : 2));
            EXPECT_EQ(cursor, w->Canvas1->cursor().shape());
        }
    }
}

TEST_F(BoardRenderTest, ARepaintWithNothingChangedRendersAndStretchesNothing)
{
    for (qint64 columns : {12, 24}) {
        SCOPED_TRACE(columns);
        busyBoard(columns);
        const QImage first = canvas();
        const qint64 renders = w->boardPictRenders;
        const qint64 copy = w->boardRender->canvasCopy.cacheKey();
        const QImage again = canvas();
        EXPECT_EQ(w->boardPictRenders, renders);
        EXPECT_EQ(w->boardRender->canvasCopy.cacheKey(), copy) << "the canvas copy is kept";
        EXPECT_TRUE(sameAt(again, again.rect(), first));
    }
}

TEST_F(BoardRenderTest, TheFinalScoreAndTheExportAlwaysGetAWholeRender)
{
    busyBoard(12);
    canvas();
    QImage thumbnail(600, 400, QImage::Format_RGB32);
    for (bool names : {false, true, true}) {
        const qint64 renders = w->boardPictRenders;
        QPainter g(&thumbnail);
        w->DrawBoard(&g, names, false);
        EXPECT_EQ(w->boardPictRenders, renders + 1);
    }
}
