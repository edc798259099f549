// Real mouse events on the offscreen board canvas and rack labels.
#include "BoardFixture.h"
#include "board/BoardSounds.h"
#include "setup/frmMain.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

class BoardInputTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        w->resize(Window1::kDesignWidth, Window1::kDesignHeight + 30);
        QCoreApplication::processEvents();
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 1;
        framework::playedSounds().clear();
    }
    // The centre of a square on the canvas, at the canvas's present size.
    QPoint centre(const char *label) const
    {
        const qint64 s = sq(label);
        const qint64 C = Module1::BoardColumnCount;
        const double cw = double(w->Canvas1->width()) / C;
        const double ch = double(w->Canvas1->height()) / 8;
        return QPoint(int(((s - 1) % C + 0.5) * cw), int(((s - 1) / C + 0.5) * ch));
    }
    void moveTo(QPoint p) { QTest::mouseMove(w->Canvas1, p); }
    bool played(const char *label) const { return w->BuiltSquares.contains(sq(label)); }
};

TEST_F(BoardInputTest, HoveringRepaintsOncePerSquareAndShowsTheLegendAndTooltip)
{
    own(4, {"5C", "6C", "7C", "5D", "6D"});
    moveTo(centre("1A"));
    const qint64 renders = w->boardRenders;
    moveTo(centre("5C"));
    moveTo(centre("5C") + QPoint(3, 2));
    moveTo(centre("5C") + QPoint(-4, 5));
    EXPECT_EQ(w->boardRenders, renders + 1) << "moves within one square repaint once";
    EXPECT_EQ(w->SelectedSquare, sq("5C"));
    EXPECT_EQ(w->Canvas1->toolTip(), Module1::gCompanies[4]->Name + QStringLiteral(" - Size: 5"));
    ASSERT_EQ(w->ListBox2->count(), 8);
    EXPECT_EQ(w->ListBox2->item(0)->text(), QStringLiteral("Name: ") + Module1::gCompanies[4]->Name);
    EXPECT_EQ(w->ListBox2->item(5)->text(), QStringLiteral("Size: 5"));
    moveTo(centre("9F"));
    EXPECT_EQ(w->boardRenders, renders + 2);
    EXPECT_EQ(w->Canvas1->toolTip(), QString());
    EXPECT_EQ(w->ListBox2->count(), 0);
    // Leaving clears the hover but keeps the tooltip's text; coming back repaints again.
    moveTo(centre("5C"));
    QTest::mouseMove(w->Content, QPoint(607, 200));
    EXPECT_EQ(w->SelectedSquare, -1);
    EXPECT_EQ(w->lastSelectedSquare, -1);
    EXPECT_EQ(w->ListBox2->count(), 0);
    EXPECT_FALSE(w->Canvas1->toolTip().isEmpty());
    const qint64 before = w->boardRenders;
    moveTo(centre("5C"));
    EXPECT_EQ(w->boardRenders, before + 1);
}

TEST_F(BoardInputTest, TheRightmostPixelColumnAndPointsOffTheBoardChangeNoHover)
{
    moveTo(centre("3C"));
    const qint64 hovered = w->SelectedSquare;
    moveTo(QPoint(w->Canvas1->width() - 1, centre("3C").y()));
    EXPECT_EQ(w->SelectedSquare, hovered);
    // Dragging below the board's bottom edge: the canvas still gets the moves.
    QTest::mousePress(w->Canvas1, Qt::LeftButton, {}, centre("3H"));
    const qint64 underPress = w->SelectedSquare;
    QTest::mouseMove(w->Canvas1, QPoint(centre("3H").x(), w->Canvas1->height() + 5));
    EXPECT_EQ(w->SelectedSquare, underPress);
    QTest::mouseRelease(w->Canvas1, Qt::LeftButton, {}, QPoint(centre("3H").x(), w->Canvas1->height() + 5));
}

TEST_F(BoardInputTest, PressAndReleaseOnARackTilePlaysItOnce)
{
    rack({"4B", "9E"});
    QTest::mouseClick(w->Canvas1, Qt::LeftButton, {}, centre("4B"));
    EXPECT_TRUE(played("4B"));
    EXPECT_EQ(w->human->Tiles, QList<qint64>{sq("9E")});
    EXPECT_EQ(w->human->CurrentPhase, 2);
}

TEST_F(BoardInputTest, TheseReleasesPlayNothing)
{
    rack({"1B", "4B", "12A"});
    struct Case {
        const char *why;
        std::function<void()> act;
    };
    const QPoint past(w->Canvas1->width() + 5, centre("12A").y());
    const Case cases[] = {
        {"another seat's turn", [&] { Module1::CurrentPlayer = 2; QTest::mouseClick(w->Canvas1, Qt::LeftButton, {}, centre("4B")); }},
        {"the tile already laid", [&] { w->human->CurrentPhase = 2; QTest::mouseClick(w->Canvas1, Qt::LeftButton, {}, centre("4B")); }},
        {"released on another square", [&] {
             QTest::mousePress(w->Canvas1, Qt::LeftButton, {}, centre("4B"));
             QTest::mouseRelease(w->Canvas1, Qt::LeftButton, {}, centre("5B"));
         }},
        {"a free square off the rack", [&] { QTest::mouseClick(w->Canvas1, Qt::LeftButton, {}, centre("7F")); }},
        // Right of row A's end is the start of row B by the square formula: pressed on 1B,
        // released past the right edge beside row A must not play 1B.
        {"released past the right edge", [&] {
             QTest::mousePress(w->Canvas1, Qt::LeftButton, {}, centre("1B"));
             QTest::mouseRelease(w->Canvas1, Qt::LeftButton, {}, past);
         }},
    };
    for (const Case &c : cases) {
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 1;
        c.act();
        EXPECT_TRUE(w->BuiltSquares.isEmpty()) << c.why;
        EXPECT_EQ(w->human->Tiles.size(), 3) << c.why;
    }
    Module1::CurrentPlayer = 2;
    EXPECT_FALSE(w->Canvas1_MouseDown(centre("4B").x(), centre("4B").y()));
}

TEST_F(BoardInputTest, AReleaseWithinOneCellLeftOfTheBoardCountsAsTheFirstColumn)
{
    rack({"1C"});
    const int y = centre("1C").y();
    ASSERT_TRUE(w->Canvas1_MouseDown(10, y));
    w->Canvas1_MouseUp(-5, y);
    EXPECT_TRUE(played("1C"));
    // The placement rules keep the plain formula: nothing is clamped.
    EXPECT_EQ(w->FindSquare(-10, 0, false), 1);
    EXPECT_EQ(w->FindSquare(620, 10, false), 13);
    EXPECT_EQ(w->FindSquare(10, 420, false), 97);
}

TEST_F(BoardInputTest, RackLabelsHighlightTheirSquareAndPlayOnRelease)
{
    rack({"7C", "2D"});
    QTest::mouseMove(w->StaticText7[0], QPoint(5, 5));
    EXPECT_EQ(w->SelectedSquare, sq("7C"));
    EXPECT_EQ(w->StaticText7[0]->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(w->StaticText7[4], QPoint(5, 5));
    EXPECT_EQ(w->SelectedSquare, 0) << "an empty label";
    EXPECT_EQ(w->StaticText7[4]->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(w->StaticText7[4], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w->BuiltSquares.isEmpty());
    w->StaticText7_MouseUp(1, 0, 5); // the label's leftmost column does not count
    EXPECT_TRUE(w->BuiltSquares.isEmpty());
    QTest::mouseClick(w->StaticText7[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(played("2D"));
}

TEST_F(BoardInputTest, BirdsSingFromTheInjectedRollOverGardensOnly)
{
    MenuBar1::get().mnuUseSounds->setChecked(true);
    Module1::UrbanRenewal = QStringLiteral("@") + QString::number(sq("6E")) + QStringLiteral("@");
    QList<qint64> draws;
    int generators = 0;
    w->birdGenerator = [&] {
        ++generators;
        return std::function<qint64(qint64, qint64)>([&draws](qint64 lo, qint64 hi) {
            const qint64 v = draws.takeFirst();
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
            return v;
        });
    };
    draws = {5, 2, 40};
    moveTo(centre("6E"));
    ASSERT_EQ(framework::playedSounds().size(), 1);
    EXPECT_EQ(framework::playedSounds()[0].fileName, QStringLiteral("bird2.wav"));
    EXPECT_DOUBLE_EQ(framework::playedSounds()[0].left, 0.6);
    EXPECT_DOUBLE_EQ(framework::playedSounds()[0].right, 1.0);
    ASSERT_NE(bird2(), nullptr);
    EXPECT_EQ(bird2()->Pan, 40) << "the pan stays on the shared sound";
    moveTo(centre("6E") + QPoint(2, 2));
    EXPECT_EQ(generators, 1) << "resting on the garden rolls no more";
    draws = {4};
    moveTo(centre("1A"));
    moveTo(centre("6E"));
    EXPECT_EQ(generators, 2) << "a new arrival, a fresh generator";
    EXPECT_EQ(framework::playedSounds().size(), 1) << "4 is not the hit";
    moveTo(centre("7E"));
    EXPECT_EQ(generators, 2) << "not a garden";
}

TEST_F(BoardInputTest, WithSoundsOffNoBirdIsRolledAndNoSoundOpened)
{
    Module1::UrbanRenewal = QStringLiteral("@") + QString::number(sq("6E")) + QStringLiteral("@");
    bool rolled = false;
    w->birdGenerator = [&] {
        rolled = true;
        return std::function<qint64(qint64, qint64)>([](qint64, qint64) { return qint64(5); });
    };
    const int lookups = framework::mediaLookups();
    moveTo(centre("6E"));
    EXPECT_FALSE(rolled);
    EXPECT_EQ(framework::mediaLookups(), lookups);
    EXPECT_TRUE(framework::playedSounds().isEmpty());
}

// Mended: Timer4 polled the keyboard every 250 ms (50 ms while Shift was held) and followed
// Shift even while another program had the focus. The hints now follow Shift's key events in
// any of the program's windows, each change with one repaint, and nothing asks the keyboard.
TEST_F(BoardInputTest, ShiftShowsTheHintsByItsKeyEventsWithOneRepaintForEachChange)
{
    EXPECT_EQ(w->findChild<QTimer *>(QStringLiteral("Timer4")), nullptr) << "no timer polls Shift";
    int asked = 0;
    w->shiftHeld = [&] {
        ++asked;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << "a repaint draws only on a window shown on the screen";
    QTest::keyRelease(w, Qt::Key_Shift); // Shift up to begin with
    ASSERT_FALSE(w->ShowAllSquares);
    asked = 0;
    const qint64 renders = w->boardRenders;
    QTest::keyPress(w, Qt::Key_Shift);
    EXPECT_TRUE(w->ShowAllSquares);
    EXPECT_EQ(w->boardRenders, renders + 1);
    // Held down, the key repeats: nothing more to draw.
    QTest::keyPress(w->EditField2, Qt::Key_Shift);
    QTest::keyPress(w, Qt::Key_Shift);
    EXPECT_EQ(w->boardRenders, renders + 1);
    // Released over another of the program's windows: the hints go.
    QTest::keyRelease(&frmMain::get(), Qt::Key_Shift);
    EXPECT_FALSE(w->ShowAllSquares);
    EXPECT_EQ(w->boardRenders, renders + 2);
    QTest::keyRelease(w, Qt::Key_Shift);
    EXPECT_EQ(w->boardRenders, renders + 2);
    EXPECT_EQ(asked, 0) << "key events alone decide";
}

// The player holds Shift, switches to another program and lets go there: the hints go off
// as the program loses activation (no key event would tell us). Back, Shift is read once.
TEST_F(BoardInputTest, LosingActivationHidesTheHintsAndRegainingItReadsShiftOnce)
{
    bool held = false;
    int asked = 0;
    w->shiftHeld = [&] {
        ++asked;
        return held;
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    held = true;
    asked = 0;
    auto activation = [](Qt::ApplicationState state) {
        QApplicationStateChangeEvent change(state);
        QCoreApplication::sendEvent(qApp, &change);
    };
    QTest::keyPress(w, Qt::Key_Shift);
    ASSERT_TRUE(w->ShowAllSquares);
    const qint64 renders = w->boardRenders;
    activation(Qt::ApplicationInactive);
    EXPECT_FALSE(w->ShowAllSquares);
    EXPECT_EQ(w->boardRenders, renders + 1);
    EXPECT_EQ(asked, 0);
    // Shift held again in the other program: nothing reaches us, the hints stay off until
    // the program is active again, which reads the keyboard once.
    activation(Qt::ApplicationActive);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w->ShowAllSquares);
    EXPECT_EQ(w->boardRenders, renders + 2);
    // Hidden (another desktop) counts as inactive too; back with Shift up, nothing to draw.
    activation(Qt::ApplicationHidden);
    EXPECT_FALSE(w->ShowAllSquares);
    held = false;
    activation(Qt::ApplicationActive);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(w->ShowAllSquares);
    EXPECT_EQ(w->boardRenders, renders + 3);
}
