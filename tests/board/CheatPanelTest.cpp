// The hidden cheat panel: shown and hidden with Control+Shift on "Property:", its reports
// and its play of any square.
#include "BoardFixture.h"
#include "support/LogView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

TEST_F(BoardTest, ControlShiftOnPropertyTogglesThePanelAndAnnouncesItEachTimeItShows)
{
    // The panel opens only when Control and Shift are both held; each of the other three modifier
    // sets below must leave it hidden and write nothing to the log.
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
                                       Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        // The click lands at (3, 3), inside the "Property:" label.
        QTest::mouseClick(w->StaticText6, Qt::LeftButton, keys, QPoint(3, 3));
        EXPECT_FALSE(w->GroupBox5->isVisible());
    }
    EXPECT_TRUE(w->GameLog.isEmpty());
    QTest::mouseClick(w->StaticText6, Qt::LeftButton, both, QPoint(3, 3));
    EXPECT_TRUE(w->GroupBox5->isVisible());
    // Opening the panel narrows the log from 387 to 194 pixels, and closing it gives the 387 back.
    EXPECT_EQ(w->EditField2->width(), 194);
    EXPECT_EQ(w->GameLog, QStringList{QStringLiteral("You just enabled cheat mode!")});
    QTest::mouseClick(w->StaticText6, Qt::LeftButton, both, QPoint(3, 3));
    EXPECT_FALSE(w->GroupBox5->isVisible());
    EXPECT_EQ(w->EditField2->width(), 387);
    // Closing writes no log line. Only showing announces, so the second opening brings the count
    // to 2.
    EXPECT_EQ(w->GameLog.size(), 1);
    QTest::mouseClick(w->StaticText6, Qt::LeftButton, both, QPoint(3, 3));
    EXPECT_EQ(w->GameLog.size(), 2);
}

// Fault guarded: the panel narrows the log to 194 pixels, where the layout counts each
// paragraph as one line until it lays it out again; the scroll counted lines then and left
// the newest line out of view.
TEST_F(BoardTest, OpeningAndClosingThePanelKeepsTheNewestWrappedLineInView)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // The window is shown so the log is laid out and wrapped at its real width before the checks
    // on what it shows.
    w->show();
    // Six mergers' lines fill the log before the panel narrows it, so the newest line can only be
    // in view if the scroll follows it.
    for (int merger = 0; merger < 6; ++merger)
        writeMergerLines(1 + merger, 7);
    ASSERT_TRUE(testsupport::newestLineShown(w->EditField2));
    QTest::mouseClick(w->StaticText6, Qt::LeftButton, both, QPoint(3, 3));
    ASSERT_EQ(w->EditField2->width(), 194);
    // Only the end of the announcement is matched here.
    EXPECT_TRUE(w->GameLog.last().endsWith(QStringLiteral(" just enabled cheat mode!")));
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "opened";
    // The log's end stays on row 6 whether the panel is open or closed, so the scroll goes by
    // wrapped lines and not by paragraphs.
    EXPECT_EQ(testsupport::logEndRow(w->EditField2), 6) << "opened";
    writeMergerLines(2, 8);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "a merger in the narrow log";
    QTest::mouseClick(w->StaticText6, Qt::LeftButton, both, QPoint(3, 3));
    ASSERT_EQ(w->EditField2->width(), 387);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "closed";
    writeMergerLines(3, 9);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "a merger after closing";
    EXPECT_EQ(testsupport::logEndRow(w->EditField2), 6);
}

TEST_F(BoardTest, TheThreeReportsListSizesCashAndShareTotals)
{
    // Company 3 owns three squares, so the sizes report shows it at 3 and company 1 at 0.
    own(3, {"2B", "3B", "4B"});
    w->human->Cash = 4200;
    w->human->StockOwned[3] = 2;
    Module1::gOtherPlayers[1]->StockOwned[3] = 4;
    Module1::gOtherPlayers[4]->StockOwned[3] = 9; // not counted: the local player's are in human
    Module1::gCompanies[3]->RemainingStock = 19;
    for (int seat = 1; seat <= 3; ++seat)
        Module1::gOtherPlayers[seat]->Cash = 1000 * seat;
    testsupport::MessageBoxRecorder boxes;
    // The reports come in this order: sizes from PushButton5[1], cash from PushButton5[2], share
    // totals from PushButton6.
    w->PushButton5[1]->click();
    w->PushButton5[2]->click();
    w->PushButton6->click();
    ASSERT_EQ(boxes.texts().size(), 3);
    const QString eol = Module1::EOL;
    EXPECT_TRUE(boxes.texts()[0].startsWith(Module1::gCompanies[1]->Name + QStringLiteral(": 0") + eol));
    EXPECT_TRUE(boxes.texts()[0].contains(Module1::gCompanies[3]->Name + QStringLiteral(": 3") + eol));
    // After the cash report, seat 4 holds the human's 4200, and the report's last line shows it as
    // "You".
    EXPECT_EQ(Module1::gOtherPlayers[4]->Cash, 4200);
    EXPECT_TRUE(boxes.texts()[1].endsWith(QStringLiteral("You: 4200") + eol));
    EXPECT_TRUE(boxes.texts()[1].startsWith(Module1::gOtherPlayers[1]->Name + QStringLiteral(": 1000") + eol));
    // The share total for company 3 is 19 remaining + 2 held by the human + 4 held by seat 1 = 25;
    // seat 4's 9 are left out. Company 1, with nothing held, also totals 25.
    EXPECT_TRUE(boxes.texts()[2].contains(Module1::gCompanies[3]->Name + QStringLiteral(": 25") + eol));
    EXPECT_TRUE(boxes.texts()[2].contains(Module1::gCompanies[1]->Name + QStringLiteral(": 25") + eol));
}

TEST_F(BoardTest, PlayTilePlaysTheTypedSquareOnAnyTurnAndEmptiesTheField)
{
    rack({"9A", "10A"});
    // Seat 2 is on turn, not the human, yet the square is still played.
    Module1::CurrentPlayer = 2;
    // The square is typed in lower case and still accepted.
    w->EditField1->setText(QStringLiteral("5c"));
    w->PushButton4->click();
    EXPECT_TRUE(w->BuiltSquares.contains(sq("5C")));
    // The rack gives up its first tile, 9A, even though the square played was 5C.
    EXPECT_EQ(w->human->Tiles, QList<qint64>{sq("10A")});
    EXPECT_TRUE(w->EditField1->text().isEmpty());
    // The "Log" box sets the debug-log switch.
    w->CheckBox1->click();
    // The flag follows the box's checked state, whichever way the click turned it.
    EXPECT_EQ(Module1::WriteLogFlag, w->CheckBox1->isChecked());
}

// A client's tiles are the host's to deal and referee: a square laid there alone would
// split the boards. In a game played alone and on the host, Play Tile lays it.
TEST_F(BoardTest, PlayTileLaysTheSquareAloneAndOnTheHostButNotOnAClient)
{
    // Each case gives a game type, whether this machine hosts, and whether Play Tile should lay
    // the square.
    struct Case {
        const char *game;
        qint64 type;
        bool host;
        bool lays;
    } cases[] = {{"alone", 0, true, true}, {"host", 2, true, true}, {"client", 2, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.game);
        // Each case starts on a new 12-column board, so a 5C laid in the case before does not
        // carry over.
        recreate(12);
        rack({"9A", "10A"});
        // Game type 0 is the game played alone; type 2 is run once as host and once as client.
        Module1::GameType = c.type;
        Module1::isHost = c.host;
        // The client case checks against this count that nothing was built.
        const qint64 built = w->BuiltSquares.size();
        testsupport::MessageBoxRecorder boxes;
        w->EditField1->setText(QStringLiteral("5c"));
        w->PushButton4->click();
        EXPECT_EQ(w->BuiltSquares.contains(sq("5C")), c.lays);
        if (c.lays) {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_EQ(w->human->Tiles, QList<qint64>{sq("10A")});
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                         "Play Tile works only in a game this machine hosts or plays alone.")});
            EXPECT_EQ(w->BuiltSquares.size(), built);
            // On a client neither the board nor the rack changes, and one message box explains
            // why.
            EXPECT_EQ(w->human->Tiles, (QList<qint64>{sq("9A"), sq("10A")})) << "the rack keeps its tiles";
        }
    }
}
