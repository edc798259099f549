// The game-log line: written to the log area, relayed as "TextOut" to the other machines.
#include "support/GameBoard.h"
#include "support/LogView.h"
#include "support/LoopbackSeats.h"

#include <QPlainTextEdit>
#include <QScrollBar>

class GameLog : public testsupport::GameBoard {};

TEST_F(GameLog, HostRelaysToEveryRemoteSeatButTheOrigin)
{
    remoteSeats13();
    testsupport::LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    w->Add2List(QStringLiteral("own line"), -1);
    w->Add2List(QStringLiteral("from seat 1"), 1);
    w->Add2List(QStringLiteral("from seat 3"), 3);
    Module1::ShowFinalScoreFlag = true;
    w->Add2List(QStringLiteral("final"), -1);

    EXPECT_EQ(w->GameLogText(), QStringLiteral("own line\rfrom seat 1\rfrom seat 3\rfinal\r"));
    EXPECT_TRUE(w->findChild<QPlainTextEdit *>(QStringLiteral("EditField2"))->toPlainText().endsWith(QStringLiteral("final")));
    EXPECT_EQ(seats.lines(1), (QStringList{"TextOut@own line@", "TextOut@from seat 3@"}));
    EXPECT_EQ(seats.lines(3), (QStringList{"TextOut@own line@", "TextOut@from seat 1@"}));
}

TEST_F(GameLog, ClientSendsOnlyItsOwnLinesWithoutTheTimeStamp)
{
    Module1::isHost = false;
    Module1::UseTimeStamps = true;
    testsupport::LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    Module1::GlobalErrorLocation = QStringLiteral("frmMain_HandleHumanPlay");
    w->Add2List(QStringLiteral("mine"), -1);
    w->Add2List(QStringLiteral("relayed"), 1);

    ASSERT_EQ(w->GameLog.size(), 2);
    EXPECT_TRUE(w->GameLog[0].startsWith(QStringLiteral("mine - ")));
    EXPECT_EQ(host.lines(1), QStringList{"TextOut@mine@"});
    EXPECT_EQ(Module1::GlobalErrorLocation, QStringLiteral("frmMain_HandleHumanPlay - Add2List4 - Add2List4"));
}

TEST_F(GameLog, ALineBreakInARelayedTextTravelsAsASpace)
{
    // Fault guarded: a carriage return inside the text ended the "TextOut" message early,
    // and the rest arrived as a line of its own.
    remoteSeats13();
    testsupport::LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    w->Add2List(QStringLiteral("two\rlines\nhere"), -1);
    EXPECT_EQ(seats.lines(1), QStringList{"TextOut@two lines here@"});
    EXPECT_EQ(w->GameLog.last(), QStringLiteral("two\rlines\nhere"));
}

// Fault guarded: the scroll counted the log's lines, while the area scrolls by the lines it
// shows; once merger and bonus lines wrapped, the newest line fell below the view.
TEST_F(GameLog, TheNewestWrappingLineStaysOnTheSeventhLineOfTheLogArea)
{
    w->show();
    ASSERT_EQ(w->EditField2->size(), QSize(387, 114));
    for (int merger = 0; merger < 10; ++merger) {
        writeMergerLines(1 + merger % 5, 6 + merger % 5);
        ASSERT_TRUE(testsupport::newestLineShown(w->EditField2)) << "after merger " << merger + 1;
        // Seven lines fit at the design size: the first visible line is the end's less six.
        if (w->EditField2->document()->lineCount() > 7) {
            EXPECT_EQ(testsupport::logEndRow(w->EditField2), 6) << "after merger " << merger + 1;
        }
    }
    EXPECT_GT(w->EditField2->document()->lineCount(), w->GameLog.size() + 10) << "the bonus lines wrap";
}

TEST_F(GameLog, TheNewestLineStaysInViewWhenTheWindowIsWidenedAndNarrowedAgain)
{
    w->show();
    for (int merger = 0; merger < 6; ++merger)
        writeMergerLines(1 + merger, 7);
    const QSize design = w->size();
    w->resize(design.width() + 300, design.height());
    ASSERT_EQ(w->EditField2->width(), 687);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "widened";
    writeMergerLines(2, 8);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "a merger in the wide log";
    w->resize(design);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "back to the design size";
    writeMergerLines(3, 9);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2)) << "a merger at the design size";
    EXPECT_EQ(testsupport::logEndRow(w->EditField2), 6);
}

TEST_F(GameLog, ALogScrolledUpByThePlayerStaysWhereItIsWhenTheWindowIsResized)
{
    w->show();
    for (int merger = 0; merger < 6; ++merger)
        writeMergerLines(1 + merger, 7);
    w->EditField2->verticalScrollBar()->setValue(0);
    w->resize(w->width() + 300, w->height());
    EXPECT_EQ(w->EditField2->verticalScrollBar()->value(), 0);
    // The next line brings the end back.
    writeMergerLines(2, 8);
    EXPECT_TRUE(testsupport::newestLineShown(w->EditField2));
}
