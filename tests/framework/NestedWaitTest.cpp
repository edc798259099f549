// The nested wait: it returns once its condition holds, lets timers and dialogs run
// meanwhile, and sleeps between events instead of spinning.
#include "framework/NestedWait.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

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

    framework::waitUntil([&] { return done; });

    EXPECT_TRUE(done);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_LT(processCpuMs() - cpuBefore, 60.0) << "a spinning wait would use the whole 300 ms";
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
