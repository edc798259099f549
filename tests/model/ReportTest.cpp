// The error cascade and the unhandled-error report: the texts of its four boxes, taken
// from the real message boxes, and the program going on afterwards.
#include "app/App.h"
#include "framework/Guard.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class DerivedBounds : public framework::OutOfBoundsException {
public:
    using OutOfBoundsException::OutOfBoundsException;
};

// Two methods with handlers, as the game's methods are written.
void queueMerger() try {
    Module1::GlobalErrorLocation = QStringLiteral("frmMain_QueueMerger");
    throw framework::OutOfBoundsException(QStringLiteral("Index 12 is outside 0 to 10"), 2);
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.QueueMerger"));
}

void check4NewCompany() try {
    queueMerger();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Check4NewCompany"));
}

// Runs `body` from a timer's handler inside the guard, as every entry point does, and
// waits until the report's boxes have been answered.
void failFromTimer(const std::function<void()> &body, testsupport::MessageBoxRecorder &boxes, int expectedBoxes)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { framework::guarded(body); });
    timer.start(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return boxes.texts().size() >= expectedBoxes && !timer.isActive(); }));
}
} // namespace

TEST(Report, FourBoxesFromAFailureInATimerAndTheProgramGoesOn)
{
    testsupport::resetModule1();
    testsupport::MessageBoxRecorder boxes;
    failFromTimer(check4NewCompany, boxes, 4);
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("2 - Index 12 is outside 0 to 10 - frmMain_QueueMerger"));
    EXPECT_EQ(texts[1], QStringLiteral("Runtime Exception\n\nType: \nOutOfBoundsException\n\nStack trace:\n"
                                       "Window1.QueueMerger\nWindow1.Check4NewCompany\n"));
    EXPECT_EQ(texts[2], QStringLiteral("Error: Out of Bounds"));
    EXPECT_TRUE(texts[3].endsWith(QStringLiteral("***"))) << texts[3].toStdString();
    for (const QStringList &buttons : boxes.buttons())
        EXPECT_EQ(buttons.size(), 1);

    // The event loop still runs: the next timer fires and is handled normally.
    bool nextTick = false;
    QTimer::singleShot(1, [&] { nextTick = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return nextTick; }));
    EXPECT_EQ(boxes.texts().size(), 4);
}

TEST(Report, KindTextsAndTheFrameListWalkedFromItsEnd)
{
    testsupport::resetModule1();
    Module1::GlobalErrorLocation = QStringLiteral("Window1_NewGame");
    struct Row {
        const char *type;
        const char *third;
    };
    const Row rows[] = {
        {"KeyNotFoundException", "Error: "},
        {"OutOfBoundsException", "Error: Out of Bounds"},
        {"NilObjectException", "Error: Nil Object Exception"},
        {"TypeMismatchException", "Error: Type Mismatch"},
        {"RegExSearchPatternException", "Error: "},
        {"XMLReaderException", "Error: "},
        {"Unknown exception type (possibly from a plugin)", "Error: "},
    };
    // Each kind thrown as itself (a class derived from OutOfBounds in the second row).
    std::vector<std::function<void()>> raisers = {
        [] { framework::KeyNotFoundException e(QStringLiteral("gone"), 5); e.Stack = {"a", "b", "c"}; throw e; },
        [] { DerivedBounds e(QStringLiteral("gone"), 5); e.Stack.clear(); throw e; },
        [] { throw framework::NilObjectException(QStringLiteral("gone"), 5); },
        [] { throw framework::TypeMismatchException(QStringLiteral("gone"), 5); },
        [] { throw framework::RegExSearchPatternException(QStringLiteral("gone"), 5); },
        [] { throw framework::XMLReaderException(QStringLiteral("gone"), 5); },
        [] { throw framework::RuntimeException(QStringLiteral("gone"), 5); },
    };
    for (size_t i = 0; i < raisers.size(); ++i) {
        SCOPED_TRACE(rows[i].type);
        testsupport::MessageBoxRecorder boxes;
        framework::guarded(raisers[i]);
        const QStringList texts = boxes.texts();
        ASSERT_EQ(texts.size(), 4);
        EXPECT_EQ(texts[0], QStringLiteral("5 - gone - Window1_NewGame"));
        EXPECT_EQ(texts[1], QStringLiteral("Runtime Exception\n\nType: \n") + QString::fromLatin1(rows[i].type) +
                                QStringLiteral("\n\nStack trace:\n"))
            << "a failure that passed through no handler has an empty trace";
        EXPECT_EQ(texts[2], QString::fromLatin1(rows[i].third));
        if (i == 0) {
            EXPECT_EQ(texts[3], QStringLiteral("c***b***a***"));
        }
        if (i == 1) {
            EXPECT_EQ(texts[3], QString());
        }
    }
}

TEST(Report, OneReportAtATimeFurtherFailuresGoToStandardError)
{
    // Fault guarded: a timer failing again while the player reads the boxes used to open a
    // new report on top of the first, without end.
    testsupport::resetModule1();
    testsupport::MessageBoxRecorder boxes;
    int repeats = 0;
    QTimer again;
    again.setInterval(1);
    QObject::connect(&again, &QTimer::timeout, [&] {
        framework::guarded([&] {
            if (!QApplication::activeModalWidget())
                return;
            ++repeats;
            throw framework::RuntimeException(QStringLiteral("again"), 99);
        });
    });
    again.start();
    testing::internal::CaptureStderr();
    failFromTimer([] { throw framework::RuntimeException(QStringLiteral("first"), 1); }, boxes, 4);
    testsupport::waitUntil([] { return false; }, 30);
    again.stop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_GE(repeats, 1);
    ASSERT_EQ(boxes.texts().size(), 4);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("1 - first - ")));
    EXPECT_NE(err.find("99 - again"), std::string::npos) << err;

    // Once the report is gone, the next failure gets its own report.
    failFromTimer([] { throw framework::RuntimeException(QStringLiteral("later"), 3); }, boxes, 8);
    EXPECT_TRUE(boxes.texts()[4].startsWith(QStringLiteral("3 - later - ")));
}

TEST(Cascade, EachFailureKeepsItsOwnTrace)
{
    framework::RuntimeException a(QStringLiteral("same")), b(QStringLiteral("same"));
    RuntimeExceptionPlus::setStackTrace(a, QStringLiteral("\nWindow1.NewGame"));
    EXPECT_EQ(RuntimeExceptionPlus::stackTrace(a), QStringLiteral("\nWindow1.NewGame"));
    EXPECT_EQ(RuntimeExceptionPlus::stackTrace(b), QString());

    try {
        check4NewCompany();
    } catch (framework::OutOfBoundsException &e) {
        EXPECT_EQ(RuntimeExceptionPlus::stackTrace(e), QStringLiteral("\nWindow1.QueueMerger\nWindow1.Check4NewCompany"));
    }
    EXPECT_THROW(RuntimeExceptionPlus::Cascade(nullptr, QStringLiteral("x")), framework::NilObjectException);
    // Used outside a handler there is nothing to rethrow: the failure is still raised.
    EXPECT_THROW(RuntimeExceptionPlus::Cascade(a, QStringLiteral("y")), framework::RuntimeException);
}
