// Failure kinds, checked references and arrays, and the entry-point guard.
#include "app/App.h"
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "framework/Ref.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <typeinfo>

namespace {
// The default value 5 lets the test tell an object built by `makeRef` from an empty reference.
struct Thing {
    int value = 5;
};

// Collects what the guard hands on, instead of showing the report.
class GuardSpy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The spy records the type of the object behind each reference, so a failure converted
        // into a framework kind shows that kind's name.
        framework::setUnhandledExceptionHandler([this](framework::RuntimeException &e) {
            kinds.append(QString::fromLatin1(typeid(e).name()));
            messages.append(e.Message);
            return true;
        });
    }
    // Putting back the application's report keeps later tests from calling this spy, whose
    // captured `this` dies with the fixture.
    void TearDown() override { App::installUnhandledExceptionReport(); }
    QStringList kinds;
    QStringList messages;
};
} // namespace

TEST(Failure, AnEmptyReferenceRaisesNilObjectWithItsErrorNumber)
{
    framework::Ref<Thing> none;
    try {
        (void)none->value;
        FAIL() << "no failure raised";
    } catch (const framework::NilObjectException &e) {
        EXPECT_EQ(e.ErrorNumber, framework::kNilObjectErrorNumber);
        EXPECT_FALSE(e.Stack.isEmpty()) << "the frame list is recorded where the failure is raised";
    }
    auto some = framework::makeRef<Thing>();
    EXPECT_EQ(some->value, 5);
}

TEST(Failure, AnIndexOutsideAnArrayRaisesOutOfBounds)
{
    // Three elements, indexed 0 to 2, so `ubound` is 2 and index 3 is the first one out of range.
    framework::Array<qint64> a(3, 0);
    a[2] = 9;
    EXPECT_EQ(a[2], 9);
    EXPECT_EQ(a.ubound(), 2);
    EXPECT_THROW(a[3], framework::OutOfBoundsException);
    EXPECT_THROW(a[-1], framework::OutOfBoundsException);
    EXPECT_THROW(a.removeAt(7), framework::OutOfBoundsException);
    try {
        // The index check throws before the store, so the array still holds three elements
        // afterwards.
        a[5] = 1;
    } catch (const framework::OutOfBoundsException &e) {
        EXPECT_EQ(e.ErrorNumber, framework::kOutOfBoundsErrorNumber);
        EXPECT_EQ(e.Message, QStringLiteral("Index 5 is outside 0 to 2"));
    }
    EXPECT_EQ(a.size(), 3);
}

TEST_F(GuardSpy, EveryKindOfFailureIsHandedToTheReportAndNothingEscapes)
{
    framework::guarded([] { throw framework::KeyNotFoundException(QStringLiteral("no key"), 4); });
    framework::guarded([] { throw std::runtime_error("plain C++ failure"); });
    framework::guarded([] { throw std::bad_alloc(); });
    framework::guarded([] { throw 42; });
    framework::guarded([] {});
    // Four of the five calls throw and the empty lambda reports nothing; `std::bad_alloc` arrives
    // as `OutOfMemoryException`, and a thrown `int` arrives with the message "Unknown failure".
    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0], QStringLiteral("no key"));
    EXPECT_EQ(kinds[0], QString::fromLatin1(typeid(framework::KeyNotFoundException).name()));
    EXPECT_EQ(messages[1], QStringLiteral("plain C++ failure"));
    EXPECT_EQ(kinds[2], QString::fromLatin1(typeid(framework::OutOfMemoryException).name()));
    EXPECT_EQ(messages[3], QStringLiteral("Unknown failure"));
}

TEST(Failure, AReportThatFailsItselfFallsBackToStandardError)
{
    // The report itself throws, so `guarded` writes the original failure to standard error as its
    // error number, then its message: "12 - first".
    framework::setUnhandledExceptionHandler([](framework::RuntimeException &) -> bool {
        throw framework::RuntimeException(QStringLiteral("report broke"));
    });
    testing::internal::CaptureStderr();
    framework::guarded([] { throw framework::RuntimeException(QStringLiteral("first"), 12); });
    const std::string err = testing::internal::GetCapturedStderr();
    // The report is put back before the expectation runs, so a failed check does not leave the
    // throwing handler in place.
    App::installUnhandledExceptionReport();
    EXPECT_NE(err.find("12 - first"), std::string::npos) << err;
}
