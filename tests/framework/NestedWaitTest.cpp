// The nested wait: it returns once its condition holds, lets timers and dialogs run
// meanwhile, sleeps between events instead of spinning, and sees a change as soon as the
// event that made it has been handled.
#include "framework/NestedWait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include <ctime>

namespace {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

} // namespace

TEST(NestedWait, ReturnsAtOnceWhenTheConditionAlreadyHolds)
{
    int asked = 0;
    framework::waitUntil([&] { return ++asked > 0; });
    EXPECT_EQ(asked, 1);
}

TEST(NestedWait, TimersRunInsideAndTheWaitSleepsBetweenThem)
{
    bool done = false;
    QTimer::singleShot(300, [&] { done = true; });
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = processCpuMs();
    int asked = 0;

    framework::waitUntil([&] {
        ++asked;
        return done;
    });

    EXPECT_TRUE(done);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_LT(processCpuMs() - cpuBefore, 60.0) << "a spinning wait would use the whole 300 ms";
    EXPECT_LE(asked, 5) << "the wait wakes for its timer, not for a poll every few milliseconds";
}

TEST(NestedWait, ADialogOpenedInsideKeepsTheWaitUntilItCloses)
{
    bool done = false;
    bool dialogClosed = false;
    QTimer::singleShot(10, [&] {
        QDialog dialog;
        QTimer::singleShot(30, [&] { done = true; }); // the condition holds while the dialog is up
        QTimer::singleShot(100, &dialog, [&] { dialog.done(0); });
        dialog.exec();
        dialogClosed = true;
    });

    framework::waitUntil([&] { return done; });

    EXPECT_TRUE(dialogClosed) << "the wait returns only once the dialog's loop above it has ended";
}

// Every kind of event that ends one of the game's waits (a line from a seat, a merger
// timer's tick, a dialog closing, a window going away) is seen before the loop sleeps
// again: the game's waits have no poll that could find it later.
TEST(NestedWait, AChangeMadeByAnEventIsSeenBeforeTheLoopSleeps)
{
    struct Case {
        const char *name;
        // Arranges for an event to make the condition hold; returns the condition.
        std::function<std::function<bool()>(std::shared_ptr<void> &keep)> arrange;
    };
    const std::vector<Case> cases = {
        {"a timer's tick",
         [](std::shared_ptr<void> &keep) {
             auto done = std::make_shared<bool>(false);
             keep = done;
             QTimer::singleShot(20, [done] { *done = true; });
             return std::function<bool()>([done] { return *done; });
         }},
        {"a line read from a socket",
         [](std::shared_ptr<void> &keep) {
             struct Pair {
                 QTcpServer server;
                 QTcpSocket client;
                 QTcpSocket *accepted = nullptr;
                 QByteArray got;
             };
             auto p = std::make_shared<Pair>();
             keep = p;
             EXPECT_TRUE(p->server.listen(QHostAddress::LocalHost));
             QObject::connect(&p->server, &QTcpServer::newConnection, [raw = p.get()] {
                 raw->accepted = raw->server.nextPendingConnection();
                 QObject::connect(raw->accepted, &QTcpSocket::readyRead,
                                  [raw] { raw->got += raw->accepted->readAll(); });
             });
             QObject::connect(&p->client, &QTcpSocket::connected, [raw = p.get()] {
                 raw->client.write("TradeDone@\r");
             });
             p->client.connectToHost(QHostAddress::LocalHost, p->server.serverPort());
             return std::function<bool()>([raw = p.get()] { return raw->got.endsWith('\r'); });
         }},
        {"a dialog closing",
         [](std::shared_ptr<void> &keep) {
             auto closed = std::make_shared<bool>(false);
             keep = closed;
             QTimer::singleShot(10, [closed] {
                 QDialog dialog;
                 QTimer::singleShot(20, &dialog, [&dialog] { dialog.done(0); });
                 dialog.exec();
                 *closed = true;
             });
             return std::function<bool()>([closed] { return *closed; });
         }},
        {"a window deleted later",
         [](std::shared_ptr<void> &keep) {
             auto window = std::make_shared<QPointer<QWidget>>(new QWidget);
             keep = window;
             QTimer::singleShot(10, [window] { (*window)->deleteLater(); });
             return std::function<bool()>([window] { return window->isNull(); });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<void> keep;
        const std::function<bool()> done = c.arrange(keep);
        // Should the change go unseen, the watchdog ends every event loop instead of a hang.
        bool rescued = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            rescued = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(20000);

        framework::waitUntil(done);

        EXPECT_TRUE(done());
        ASSERT_FALSE(rescued) << "the change was never seen";
    }
}
