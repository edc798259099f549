// The turn lamps, End Turn's state, the rack with no playable tile, and the cheat panel's
// play of any square.
#include "BoardFixture.h"
#include "board/Pictures.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

namespace {

// The lamp's paint handler draws into an off-screen 20 × 20 transparent image, so its pixels can
// be read without the widget.
QImage paintLamp(Window1 *w, qint64 index)
{
    QImage lamp(20, 20, QImage::Format_ARGB32_Premultiplied);
    lamp.fill(Qt::transparent);
    QPainter g(&lamp);
    w->Canvas3_Paint(index, g);
    return lamp;
}

// A pixel counts as dark when it is nearly opaque (alpha above 200) and its gray is below 40,
// which is how the digits of the turn count are detected.
int darkPixels(const QImage &picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += qAlpha(picture.pixel(x, y)) > 200 && qGray(picture.pixel(x, y)) < 40;
    return n;
}

} // namespace

TEST_F(BoardTest, ExactlyTheCurrentSeatsLampIsLitAndBlankBeforeTheFirstTurn)
{
    // With TIIndex at -1, every lamp paints nothing, so each centre pixel stays at 0.
    w->TIIndex = -1;
    for (qint64 k = 1; k <= 4; ++k)
        EXPECT_EQ(paintLamp(w, k).pixel(10, 10), 0u) << "blank lamp " << k;
    // The expected colours go through Module1::Transparent, as the lamps are drawn.
    const QRgb lit = Module1::Transparent(TurnIndicator()).pixel(10, 10);
    const QRgb unlit = Module1::Transparent(TurnNotIndicator()).pixel(10, 10);
    ASSERT_NE(lit, unlit);
    // Seat 0 lights no lamp, so all four lamps show the unlit picture.
    for (qint64 seat : {0, 1, 2, 3, 4}) {
        Module1::CurrentPlayer = seat;
        w->ShowCurrentPlayer();
        EXPECT_EQ(w->TIIndex, seat);
        for (qint64 k = 1; k <= 4; ++k)
            EXPECT_EQ(paintLamp(w, k).pixel(10, 10), k == seat ? lit : unlit) << "seat " << seat << " lamp " << k;
        // Pure white is cut: the lamp's corner is see-through.
        EXPECT_EQ(qAlpha(paintLamp(w, 1).pixel(0, 0)), 0);
    }
}

TEST_F(BoardTest, TheLocalLampCarriesTheTurnCountWhileTheIndicatorIsChecked)
{
    Module1::CurrentPlayer = 4;
    w->ShowCurrentPlayer();
    w->human->TurnCount = 12;
    MenuBar1::get().mnuShowTurnIndicator->setChecked(false);
    // This is the dark-pixel count of lamp 4 without the turn count, used as the baseline.
    const int plain = darkPixels(paintLamp(w, 4));
    MenuBar1::get().mnuShowTurnIndicator->setChecked(true);
    const QImage counted = paintLamp(w, 4);
    // More than five extra dark pixels means the count "12" was drawn.
    EXPECT_GT(darkPixels(counted), plain + 5);
    // Centred one pixel right of the middle.
    int left = 20, right = -1;
    // The leftmost and rightmost dark columns give the horizontal extent of the drawn count.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (qAlpha(counted.pixel(x, y)) > 200 && qGray(counted.pixel(x, y)) < 40) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    // The midpoint of that extent must lie within 1.5 pixels of 10.5.
    EXPECT_NEAR((left + right) / 2.0, 10.5, 1.5);
    Module1::CurrentPlayer = 2;
    w->ShowCurrentPlayer();
    EXPECT_EQ(darkPixels(paintLamp(w, 4)), plain) << "no count on another seat's turn";
}

// The lamps show in the window's next paint with everything else a turn change touched:
// neither the turn change nor the turn-count item paints them on its own.
TEST_F(BoardTest, TheLampsAreScheduledForTheNextPaintNotPaintedAtOnce)
{
    // The filter counts paint events and returns false, so each lamp still paints normally.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    for (qint64 k = 1; k <= 4; ++k)
        w->Canvas3[k]->installEventFilter(&count);
    // Paints already queued are flushed first, so only paints caused by the following calls are
    // counted.
    QCoreApplication::processEvents();
    count.paints = 0;

    Module1::CurrentPlayer = 2;
    w->ShowCurrentPlayer();
    // The menu handler is called directly. The second call at the end restores the item's state.
    w->_mnuShowTurnIndicator_Action();
    EXPECT_EQ(count.paints, 0);
    QCoreApplication::processEvents();
    // Each of the four lamps paints once, and only after the event loop runs.
    EXPECT_EQ(count.paints, 4) << "each lamp once, in the window's next paint";
    const QRgb lit = Module1::Transparent(TurnIndicator()).pixel(10, 10);
    const QImage shown = w->Canvas3[2]->grab().toImage();
    EXPECT_EQ(shown.pixel(10, 10), lit);
    w->_mnuShowTurnIndicator_Action();
}

TEST_F(BoardTest, ThreePlayersHideTheThirdPanelAndAFinishedGameChangesNothing)
{
    // With three players, panel 3's lamp and both of its labels are hidden.
    Module1::NumberOfPlayers = 3;
    w->ShowCurrentPlayer();
    EXPECT_FALSE(w->Canvas3[3]->isVisible());
    EXPECT_FALSE(w->StaticText1[3]->isVisible());
    EXPECT_FALSE(w->StaticText2[3]->isVisible());
    Module1::NumberOfPlayers = 4;
    // After game over, ShowCurrentPlayer changes nothing: panel 3 stays hidden and TIIndex does
    // not move to 1.
    Module1::GameOver = true;
    Module1::CurrentPlayer = 1;
    w->ShowCurrentPlayer();
    EXPECT_FALSE(w->Canvas3[3]->isVisible());
    EXPECT_NE(w->TIIndex, 1);
    Module1::GameOver = false;
    w->ShowCurrentPlayer();
    EXPECT_TRUE(w->Canvas3[3]->isVisible());
}

TEST_F(BoardTest, EndTurnIsOnExactlyOnTheLocalTurnInPhase2OutsideATradePhase)
{
    // There are 2 × 2 × 3 = 12 combinations. Only play not stopped, player 4 and phase 2 enables
    // End Turn.
    for (bool stop : {false, true})
        for (qint64 player : {1, 4})
            for (qint64 phase : {0, 1, 2}) {
                Module1::StopPlay = stop;
                Module1::CurrentPlayer = player;
                w->human->CurrentPhase = phase;
                w->SetGetTileButton();
                EXPECT_EQ(w->PushButton2->isEnabled(), !stop && player == 4 && phase == 2)
                    << stop << " " << player << " " << phase;
            }
}

TEST_F(BoardTest, ARackWithNoPlayableTileIsAnnouncedAndOpensTheRestOfTheTurn)
{
    // Every company active: tiles beside lone buildings would found an eleventh (21).
    const char *homes[10] = {"1H", "3H", "5H", "7H", "9H", "11H", "1F", "12F", "6F", "8F"};
    // Each of the ten companies gets a one-square home.
    for (qint64 k = 1; k <= 10; ++k)
        own(k, {homes[k - 1]});
    lay({"3B", "8B"});
    rack({"3A", "8A"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 1;
    w->PushButton3->setEnabled(true); // Call Game already on: this never turns it off
    testsupport::MessageBoxRecorder boxes;
    w->Check4NoHumanPlay();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("All of your tiles are currently invalid to play.")});
    // The announcement moves the turn to phase 2 and enables End Turn.
    EXPECT_EQ(w->human->CurrentPhase, 2);
    EXPECT_TRUE(w->human->AllTilesBad);
    EXPECT_TRUE(w->PushButton2->isEnabled());
    EXPECT_TRUE(w->PushButton3->isEnabled());
    // One playable tile among them: nothing.
    w->human->CurrentPhase = 1;
    w->human->AllTilesBad = false;
    // 10D is playable, so no new message appears and the phase stays at 1.
    rack({"3A", "10D"});
    w->Check4NoHumanPlay();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(w->human->CurrentPhase, 1);
    // An empty rack counts as no playable tile.
    rack({});
    // An empty rack gives the same message as a rack of bad tiles, which makes two messages in
    // all.
    w->Check4NoHumanPlay();
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(BoardTest, PlayTileAcceptsOnlyASquareThatCouldStillBeDealt)
{
    lay({"2C"});
    Module1::UrbanRenewal = QStringLiteral("@") + QString::number(sq("4D")) + QStringLiteral("@");
    Module1::gOtherPlayers[2]->myTiles = {sq("6E")};
    const struct {
        const char *label;
        bool accepted;
    } cases[] = {
        {"", false}, {"5", false}, {"B", false}, {"0B", false}, {"13B", false}, {"5I", false},
        {"5B7", false}, {"2C", false}, {"4D", false}, {"6E", false}, {"7g", true},
    };
    for (const auto &c : cases) {
        // Rack, pool, built squares, turn and phase are reset for each case, so the cases stay
        // independent.
        rack({"9A", "10A"});
        Module1::UsedTiles = {sq("9A"), sq("10A")};
        w->BuiltSquares = {sq("2C")};
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 1;
        w->FakeTile(QString::fromLatin1(c.label));
        if (c.accepted) {
            EXPECT_EQ(w->human->Tiles, QList<qint64>{sq("10A")}) << c.label;
            EXPECT_TRUE(w->BuiltSquares.contains(sq("7G"))) << c.label;
            // The laid square appears once in UsedTiles.
            EXPECT_EQ(Module1::UsedTiles.count(sq("7G")), 1) << "left the pool";
        } else {
            // A rejected label leaves the rack and the built squares as they were.
            EXPECT_EQ(w->human->Tiles.size(), 2) << c.label;
            EXPECT_EQ(w->BuiltSquares.size(), 1) << c.label;
        }
    }
    // An empty rack changes nothing.
    rack({});
    w->FakeTile(QStringLiteral("7H"));
    EXPECT_FALSE(w->BuiltSquares.contains(sq("7H")));
    // The rack's own second tile: the first is given up and the second laid.
    rack({"9A", "10A", "11A"});
    Module1::UsedTiles = {sq("9A"), sq("10A"), sq("11A")};
    // 10A is in the rack, so 9A ahead of it is given up, 10A is laid, and only 11A stays.
    w->FakeTile(QStringLiteral("10A"));
    EXPECT_EQ(w->human->Tiles, QList<qint64>{sq("11A")});
    // 10A was already listed in UsedTiles, so it is not added a second time.
    EXPECT_EQ(Module1::UsedTiles.count(sq("10A")), 1) << "already listed";
}
