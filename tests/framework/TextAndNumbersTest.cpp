// The numeric parse, money text, the Windows-1252 table and the seedable generator.
#include "framework/Money.h"
#include "framework/Numeric.h"
#include "framework/Random.h"
#include "framework/Windows1252.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

// val reads the longest leading number and gives 0 when there is none.
TEST(Numeric, ValReadsTheLeadingNumberOfAText)
{
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"12abc", 12},  {"abc", 0},   {"", 0},       {"  7", 7},      {"-3.5x", -3.5}, {"+4", 4},
        {".5", 0.5},    {"5.", 5},    {"1e3", 1000}, {"2e", 2},       {"2e+x", 2},     {"1,234", 1},
        {"--1", 0},     {"-", 0},     {"12A", 12},   {"0x1F", 0},     {"3@4@", 3},     {"\t9", 9},
    };
    // Some traced cases: leading blanks and tabs are skipped ("\t9" gives 9); only one sign is
    // taken ("--1" gives 0); an exponent counts only when digits follow it ("2e+x" gives 2); a
    // comma ends the number ("1,234" gives 1); "0x1F" stops at the x and gives 0.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(framework::val(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(Numeric, ValIntTruncatesTowardZeroAndSaturates)
{
    // valInt truncates toward zero, so 3.9 gives 3 and -3.7 gives -3.
    EXPECT_EQ(framework::valInt(u"3.9"), 3);
    EXPECT_EQ(framework::valInt(u"-3.7"), -3);
    EXPECT_EQ(framework::valInt(u"abc"), 0);
    // A hostile field must not overflow the conversion (undefined behaviour in C++).
    EXPECT_EQ(framework::valInt(u"99999999999999999999999"), std::numeric_limits<qint64>::max());
    // Values outside qint64 clamp to its nearest limit, and NaN gives 0.
    EXPECT_EQ(framework::valInt(u"-1e300"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(framework::truncToInteger(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Money, GroupsThousandsWithCommasWhateverTheLocale)
{
    // German groups thousands with a dot, so setting it as the default shows that money ignores
    // the locale. The C locale is restored at the end so that later tests do not run under German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(framework::money(0), QStringLiteral("0"));
    EXPECT_EQ(framework::money(999), QStringLiteral("999"));
    EXPECT_EQ(framework::money(1000), QStringLiteral("1,000"));
    EXPECT_EQ(framework::money(6000), QStringLiteral("6,000"));
    EXPECT_EQ(framework::money(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(framework::money(-2500), QStringLiteral("-2,500"));
    EXPECT_EQ(framework::money(-999), QStringLiteral("-999"));
    // The smallest qint64 has no positive counterpart, yet it is still grouped in full.
    EXPECT_EQ(framework::money(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
    QLocale::setDefault(QLocale::c());
}

TEST(Windows1252, EveryDefinedByteSurvivesTheRoundTrip)
{
    // The five bytes the code page leaves undefined are left out of the round trip.
    const QList<int> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    QByteArray all;
    for (int b = 0; b <= 255; ++b)
        if (!undefined.contains(b))
            all.append(char(b));
    const QString text = framework::fromWindows1252(all);
    // Every remaining byte becomes exactly one character and converts back to the same byte.
    EXPECT_EQ(text.size(), all.size());
    EXPECT_EQ(framework::toWindows1252(text), all);

    EXPECT_EQ(framework::fromWindows1252(QByteArray("\x80uro")), QStringView(u"\u20ACuro").toString());
    EXPECT_EQ(framework::toWindows1252(u"caf\u00E9 \u2014 \u0160"), QByteArray("caf\xE9 \x97 \x8A"));
    // Characters the code page cannot hold, and its undefined bytes, never vanish silently.
    EXPECT_EQ(framework::toWindows1252(u"\u03A9"), QByteArray("?"));
    // An undefined byte turns into the replacement character, just as an unencodable character
    // turns into "?".
    EXPECT_EQ(framework::fromWindows1252(QByteArray("\x81")), QString(QChar(0xFFFD)));
}

TEST(Random, SeededGeneratorsRepeatTheirDraws)
{
    // Two generators built with the same seed give the same sequence of draws.
    framework::Random a(42), b(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.InRange(1, 1000), b.InRange(1, 1000));

    // After seedAllGenerators, a generator built without a seed repeats the same first draw. The
    // seed is reset to 0 at the end so that later tests do not inherit 7.
    framework::Random::seedAllGenerators(7);
    framework::Random first;
    const double x = first.Number();
    framework::Random::seedAllGenerators(7);
    framework::Random again;
    EXPECT_EQ(again.Number(), x);
    framework::Random::seedAllGenerators(0);
}

TEST(Random, InRangeIncludesBothEndsAndFractionsStayBelowOne)
{
    framework::Random r(3);
    bool sawLow = false, sawHigh = false;
    // 2000 rolls of 1 to 6 are enough to see both ends, and each Number draw must stay in [0, 1).
    for (int i = 0; i < 2000; ++i) {
        const qint64 v = r.InRange(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        sawLow = sawLow || v == 1;
        sawHigh = sawHigh || v == 6;
        const double f = r.Number();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // When the bounds are given in reverse order, the result still falls between them.
    const qint64 swapped = r.InRange(10, 5);
    EXPECT_GE(swapped, 5);
    EXPECT_LE(swapped, 10);
}
