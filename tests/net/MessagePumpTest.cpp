// The message pump (frmMain::Timer3) under a window that a received line opened: Qt does not
// fire a timer again while its own slot runs, so the lines received meanwhile wait in their
// queue and are handled, in order, once the window has closed.
#include "infodialogs/frmCoinFlip.h"
#include "net/NetFixture.h"

#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {
// Lets the event loop run its timers for three of the pump's periods: a pump that went on
// under a window would have taken a waiting line by then.
void letThreePumpPeriodsPass()
{
    int periods = 0;
    QTimer probe;
    probe.setInterval(frmMain::get().Timer3->interval());
    QObject::connect(&probe, &QTimer::timeout, [&] { ++periods; });
    probe.start();
    waitUntil([&] { return periods >= 3; });
}
} // namespace

TEST_F(ClientNet, LinesReceivedUnderTheCoinFlipWaitAndAreHandledInOrderOnceItCloses)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    bool flipShown = false;
    bool linesWaiting = false;
    QStringList logUnderFlip;
    answerNextModal([&](QWidget *modal) {
        flipShown = qobject_cast<frmCoinFlip *>(modal) != nullptr;
        // Both lines reach this machine, then stay waiting while the pump's periods pass.
        linesWaiting = waitUntil([&] { return f.TCPSocket1(1).pendingLines() == 2; });
        letThreePumpPeriodsPass();
        linesWaiting = linesWaiting && f.TCPSocket1(1).pendingLines() == 2;
        logUnderFlip = w->GameLog;
        QTest::mouseClick(modal, Qt::LeftButton);
    });
    host->send(1, "StartingPlayer@101@\rTextOut@Computer #1 played 5C@\rTextOut@Computer #1 bought 2 shares of "
                  "Moravelle@\r");
    ASSERT_TRUE(waitUntil([&] { return w->GameLog.size() == 2; }));
    EXPECT_TRUE(flipShown);
    EXPECT_TRUE(linesWaiting);
    EXPECT_TRUE(logUnderFlip.isEmpty()) << "no line is handled while the coin flip is open";
    EXPECT_EQ(Module1::CurrentPlayer, 1);
    EXPECT_EQ(w->GameLog, (QStringList{QStringLiteral("Computer #1 played 5C"),
                                       QStringLiteral("Computer #1 bought 2 shares of Moravelle")}));
    EXPECT_FALSE(f.TCPSocket1(1).hasLine());
}

// The pump runs only while a line waits: an idle pump's timer is stopped, a line arriving
// starts it, and it stops again once the line has been handled.
TEST_F(ClientNet, ThePumpRunsOnlyWhileALineWaits)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    ASSERT_TRUE(waitUntil([&] { return !f.Timer3->isActive(); })) << "nothing to read: the pump stops";

    host->send(1, "TextOut@Computer #1 played 5C@\rTextOut@Computer #1 bought 2 shares of Moravelle@\r");
    ASSERT_TRUE(waitUntil([&] { return w->GameLog.size() == 2; }));
    EXPECT_EQ(w->GameLog, (QStringList{QStringLiteral("Computer #1 played 5C"),
                                       QStringLiteral("Computer #1 bought 2 shares of Moravelle")}));
    EXPECT_TRUE(waitUntil([&] { return !f.Timer3->isActive(); })) << "every queue empty again: the pump stops";
}

// The same hold as above when the line arrives only after the window opened, with nothing
// else waiting: the pump must not be started again under the window, where a fresh timer
// would fire inside the window's loop.
TEST_F(ClientNet, ALineArrivingUnderTheCoinFlipWithThePumpIdleIsHandledOnceItCloses)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    bool flipShown = false;
    bool lineWaiting = false;
    QStringList logUnderFlip;
    answerNextModal([&](QWidget *modal) {
        flipShown = qobject_cast<frmCoinFlip *>(modal) != nullptr;
        EXPECT_FALSE(f.TCPSocket1(1).hasLine()) << "nothing else waits";
        host->send(1, "TextOut@Computer #1 played 5C@\r");
        lineWaiting = waitUntil([&] { return f.TCPSocket1(1).pendingLines() == 1; });
        letThreePumpPeriodsPass();
        lineWaiting = lineWaiting && f.TCPSocket1(1).pendingLines() == 1;
        logUnderFlip = w->GameLog;
        QTest::mouseClick(modal, Qt::LeftButton);
    });
    host->send(1, "StartingPlayer@101@\r");
    ASSERT_TRUE(waitUntil([&] { return w->GameLog.size() == 1; }));
    EXPECT_TRUE(flipShown);
    EXPECT_TRUE(lineWaiting);
    EXPECT_TRUE(logUnderFlip.isEmpty()) << "the line is not handled while the coin flip is open";
    EXPECT_EQ(Module1::CurrentPlayer, 1);
    EXPECT_EQ(w->GameLog, QStringList{QStringLiteral("Computer #1 played 5C")});
    EXPECT_TRUE(waitUntil([&] { return !f.Timer3->isActive(); }));
}
