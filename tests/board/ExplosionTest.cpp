// Explosions step one frame per Timer5 tick over the board picture and end with one full
// redraw; the timer rests while nothing explodes.
#include "BoardFixture.h"
#include "board/BoardRender.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>

namespace {

// A record as the turn flow's explosion makes it: the cell with its burn mark, counter 22.
Explosion record(const QImage &board, QPoint at)
{
    // The background is the 50 × 50 board cell with the left half of burn 0 drawn over it.
    Explosion e;
    e.Background = board.copy(QRect(at, QSize(50, 50))).convertToFormat(QImage::Format_ARGB32);
    {
        QPainter p(&e.Background);
        p.drawImage(0, 0, Module1::pBurns[0], 0, 0, 50, 50);
    }
    e.CurrentFrame = 22;
    e.x = at.x();
    e.y = at.y();
    return e;
}

} // namespace

class ExplosionTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The window must be exposed before the canvas can be repainted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->Canvas1->repaint(); // the canvas has shown the board
        ASSERT_GE(w->boardRenders, 1);
        // These are the baselines: later checks count renders and quick copies from them.
        renders = w->boardRenders;
        copies = w->boardCopies;
    }
    qint64 renders = 0;
    qint64 copies = 0;
    void start(std::initializer_list<const char *> squares)
    {
        // Each record is cut from the current board picture at the square's cell.
        for (const char *s : squares)
            w->myExplosions.append(record(w->mainBoardPict, cell(s)));
        // Starting the timer is needed, because the timer rests while nothing explodes.
        w->Timer5->start();
    }
};

TEST_F(ExplosionTest, OneExplosionShowsFramesOneToTwentyThenItsBackgroundAndOneFullRedraw)
{
    EXPECT_FALSE(w->Timer5->isActive()) << "idle until an explosion starts it";
    start({"6C"});
    const Explosion started = w->myExplosions[0];
    for (int tick = 1; tick <= 20; ++tick) {
        // Tick t shows frame t, and the counter drops from 22 to 22 − t. For example, tick 1 gives
        // counter 21 and frame 1.
        w->Timer5_Action();
        ASSERT_EQ(w->myExplosions.size(), 1);
        EXPECT_EQ(w->myExplosions[0].CurrentFrame, 22 - tick);
        EXPECT_TRUE(w->isDoingExplosion);
        EXPECT_TRUE(sameAt(w->mainBoardPict, QRect(cell("6C"), QSize(50, 50)), over(started.Background, w->pExplosion[tick])))
            << "tick " << tick;
        // Each tick adds exactly one quick copy and no full render.
        EXPECT_EQ(w->boardCopies - copies, tick) << "one quick repaint a tick";
        EXPECT_EQ(w->boardRenders, renders);
    }
    w->Timer5_Action(); // tick 21: frame 21 is covered by the background in the same tick
    EXPECT_TRUE(w->myExplosions.isEmpty());
    EXPECT_EQ(w->boardRenders, renders + 1) << "the board drawn afresh once";
    EXPECT_FALSE(w->Timer5->isActive()) << "the timer stops after the last record";
    EXPECT_FALSE(w->isDoingExplosion) << "with no tick to come, the board takes mouse moves again";
    w->Canvas1_MouseMove(20, 20);
    // The move at (20, 20) falls in the first cell, square 1.
    EXPECT_EQ(w->SelectedSquare, 1);
}

TEST_F(ExplosionTest, TwoExplosionsStepTogetherAndEndWithOneRedraw)
{
    start({"2B", "9G"});
    for (int tick = 1; tick <= 20; ++tick) {
        w->Timer5_Action();
        ASSERT_EQ(w->myExplosions.size(), 2);
        // The two records count down in step.
        EXPECT_EQ(w->myExplosions[0].CurrentFrame, w->myExplosions[1].CurrentFrame);
    }
    EXPECT_EQ(w->boardCopies - copies, 20);
    w->Timer5_Action();
    EXPECT_TRUE(w->myExplosions.isEmpty());
    EXPECT_EQ(w->boardRenders, renders + 1);
    EXPECT_FALSE(w->Timer5->isActive());
}

TEST_F(ExplosionTest, ARecordAtCounterOneIsNeverSteppedButEndsAtTheNextTick)
{
    start({"4D"});
    // A counter of 1 ends the record on the next tick without showing a frame.
    w->myExplosions[0].CurrentFrame = 1;
    w->Timer5_Action();
    EXPECT_TRUE(w->myExplosions.isEmpty());
    EXPECT_FALSE(w->isDoingExplosion);
    EXPECT_EQ(w->boardRenders, renders + 1);
}

TEST_F(ExplosionTest, AnIdleTickPaintsNothing)
{
    w->Timer5_Action();
    w->Timer5_Action();
    // Idle ticks leave both counts unchanged.
    EXPECT_EQ(w->boardCopies, copies) << "the canvas already shows the board picture";
    EXPECT_EQ(w->boardRenders, renders);
    EXPECT_FALSE(w->Timer5->isActive());
}

TEST_F(ExplosionTest, MouseMovesAreIgnoredWhileAnExplosionRuns)
{
    start({"4D"});
    w->Timer5_Action();
    w->SelectedSquare = 7;
    // The move at (300, 300) is ignored, so SelectedSquare stays 7.
    w->Canvas1_MouseMove(300, 300);
    EXPECT_EQ(w->SelectedSquare, 7);
}

TEST_F(ExplosionTest, TheQuickRepaintCopiesTheBoardPictureAndNothingElse)
{
    QImage canvas(601, 401, QImage::Format_ARGB32);
    canvas.fill(Qt::magenta);
    w->mainBoardPict.fill(Qt::cyan);
    // A selected square would add a mark in a full paint; the quick repaint must ignore it.
    w->SelectedSquare = 20;
    {
        QPainter g(&canvas);
        w->redrawIsForExplosion = true;
        // With redrawIsForExplosion set, the paint should only copy the board picture: cyan
        // reaches both the centre and the far corner.
        w->Canvas1_Paint(g);
        w->redrawIsForExplosion = false;
    }
    EXPECT_EQ(canvas.pixel(100, 100), QColor(Qt::cyan).rgb());
    EXPECT_EQ(canvas.pixel(600, 400), QColor(Qt::cyan).rgb());
}

namespace {

// The areas of the canvas's paint events.
class PaintLog : public QObject {
public:
    QList<QRegion> regions;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        // Returning false lets each paint event carry on to the canvas.
        return false;
    }
};

} // namespace

TEST_F(ExplosionTest, TheQuickRepaintCopiesOnlyTheExplodingCellAndTheEndRedrawsItFromTheGame)
{
    // With 12 columns the board fits the canvas one to one. With 24 it is 1201 wide and has to be
    // scaled.
    for (qint64 columns : {12, 24}) {
        SCOPED_TRACE(columns);
        if (columns != 12) {
            recreate(columns);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            w->Canvas1->repaint();
        }
        const QSize boardSize = w->mainBoardPict.size();
        const QSize canvasSize = w->Canvas1->size();
        start({"6C"});
        PaintLog log;
        w->Canvas1->installEventFilter(&log);
        w->Timer5_Action();
        ASSERT_EQ(log.regions.size(), 1);
        // The cell's rectangle is mapped from board coordinates to canvas coordinates, and its
        // bounds must be exactly what the first tick painted.
        const QRect area = Window1::BoardRender::onCanvas(QRect(cell("6C"), QSize(50, 50)), boardSize, canvasSize)
                               .boundingRect();
        EXPECT_EQ(log.regions[0].boundingRect(), area) << "the exploding cell, not the board";
        if (boardSize != canvasSize) {
            // The canvas copy was stretched again where the frame went, as the whole would be.
            QImage whole(canvasSize, QImage::Format_RGB32);
            QPainter g(&whole);
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            g.drawImage(whole.rect(), w->mainBoardPict, QRect(QPoint(0, 0), boardSize));
            g.end();
            // A tolerance of 2 allows for smoothing at the edges of the copied area.
            EXPECT_TRUE(sameAt(w->boardRender->canvasCopy, area, whole.copy(area), 2));
        }
        for (int tick = 2; tick <= 21; ++tick)
            w->Timer5_Action();
        w->Canvas1->removeEventFilter(&log);
        ASSERT_TRUE(w->myExplosions.isEmpty());
        const QImage ended = w->mainBoardPict.convertToFormat(QImage::Format_ARGB32);
        // The cached render is dropped so board() draws anew from the game state, which the ended
        // picture must match.
        w->ForgetBoardRender();
        EXPECT_TRUE(sameAt(ended, ended.rect(), board(true, true))) << "the cell drawn afresh from the game";
    }
}
