// The game-log line: written to the log area, relayed as "TextOut" to the other machines.
#include "support/GameBoard.h"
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

TEST_F(GameLog, TheLogScrollsSoItsEndStaysInView)
{
    w->EditField2->resize(387, 60);
    for (int i = 1; i <= 40; ++i)
        w->Add2List(QStringLiteral("line %1").arg(i), -1);
    QScrollBar *bar = w->EditField2->verticalScrollBar();
    EXPECT_EQ(bar->value(), qMin(34, bar->maximum()));
    EXPECT_GT(bar->value(), 0);
}
