/*
 * Checks the settings catalogue's typed reads and writes against a game.ini in the fixture's
 * temporary folder. Number keys read a default when unset and are clamped into their range, and
 * switches read true for a present non-zero value. The floating log's bounds are clamped, and
 * opponent and company names fall back to built-in ones. Each table row deletes the file, stores
 * its raw text through SetPreference and reads it back through the catalogue, so no row sees
 * another's store. Expected raw bytes use a lone carriage return as the line end and show the
 * exact layout a store writes.
 */
#include "IniFixture.h"
#include "app/App.h"
#include "app/SettingsCatalogue.h"
#include "support/TestSupport.h"

using namespace std::string_literals;

namespace {
// One table row: the key, the text stored under it, and the value readNumber must return for it.
struct NumberCase {
    settings::NumberKey key;
    const char *stored; // nullptr: the key is absent
    qint64 expected;
};
} // namespace

// Fault guarded: a damaged game.ini handed out-of-range levels, modes, pop-up indexes and
// slider values straight to the windows.
TEST_F(IniFile, NumbersReadTheirDefaultWhenUnsetAndAreBroughtIntoRange)
{
    using namespace settings;
    // The rows show each key's bounds, e.g. Level runs 1 to 3 with default 2, so "5" gives 3 and
    // "-2" gives 1. A stored empty string reads the default just as an absent key does. "abc"
    // reads 1 like "0", and "2.9" reads 2. Cash's twenty-digit value, beyond any qint64, still
    // lands on its top bound 9000.
    const NumberCase cases[] = {
        {Level, nullptr, 2}, {Level, "", 2},     {Level, "0", 1},    {Level, "-2", 1},  {Level, "5", 3},
        {Level, "3", 3},     {Level, "abc", 1},  {Level, "2.9", 2},  {GameType, nullptr, 0},
        {GameType, "7", 2},  {GameType, "-1", 0}, {GameType, "1", 1}, {SinglePlayerNumber, "3", 1},
        {HostP2, "2", 1},    {HostP3, "-4", 0},  {HostP4, "2", 2},   {HostP4, "9", 2},
        {UrbanValue, "99", 40}, {FireValue, "21", 20}, {DefunctValue, "6", 5}, {DefunctValue, "4", 4},
        {ZoningLimit, nullptr, 7}, {ZoningLimit, "3", 4}, {ZoningLimit, "11", 10},
        {Columns, nullptr, 12}, {Columns, "30", 24}, {Columns, "5", 12}, {Columns, "18", 18},
        {Cash, nullptr, 6000}, {Cash, "100", 4000}, {Cash, "99999999999999999999", 9000}, {Cash, "6500", 6500},
    };
    for (const NumberCase &c : cases) {
        // The removal makes the absent-key rows truly absent and keeps an earlier row's store out
        // of this row's read.
        QFile::remove(path);
        if (c.stored)
            ini->SetPreference(c.key.section, c.key.key, c.stored);
        // The message prints the key and its stored text, so a failing row can be told apart from
        // the others.
        EXPECT_EQ(readNumber(c.key), c.expected) << c.key.key << "=" << (c.stored ? c.stored : "<absent>");
    }
}

TEST_F(IniFile, SwitchesReadTrueWhenPresentAndNotZero)
{
    using namespace settings;
    // Sounds defaults to true where the other switches default to false. "yes" and "x" read false
    // while "2" and "-1" read true, so any non-zero number counts. For Sounds an empty value keeps
    // the default, as it does for ThemeHide.
    const struct {
        SwitchKey key;
        const char *stored;
        bool expected;
    } cases[] = {
        {ThemeHide, nullptr, false}, {ThemeHide, "1", true}, {ThemeHide, "0", false}, {ThemeHide, "", false},
        {ThemeHide, "yes", false},   {ThemeHide, "2", true}, {ThemeHide, "-1", true}, {UseTimeStamps, "1", true},
        {SaveHTMLLogs, "0", false},  {Sounds, nullptr, true}, {Sounds, "", true},     {Sounds, "0", false},
        {Sounds, "x", false},        {DebugLog, nullptr, false},
    };
    for (const auto &c : cases) {
        QFile::remove(path);
        if (c.stored)
            ini->SetPreference(c.key.section, c.key.key, c.stored);
        EXPECT_EQ(readSwitch(c.key), c.expected) << c.key.key << "=" << (c.stored ? c.stored : "<absent>");
    }

    // The last loop row left no file, so after write the whole file is the Theme section alone,
    // with the value written as 1 or 0.
    write(ThemeHide, true);
    EXPECT_EQ(readRaw(), "[Theme]\rHide=1\r"s);
    EXPECT_TRUE(readSwitch(ThemeHide));
    write(ThemeHide, false);
    EXPECT_EQ(readRaw(), "[Theme]\rHide=0\r"s);
    EXPECT_FALSE(readSwitch(ThemeHide));
}

TEST_F(IniFile, FloatingLogBoundsAreClampedWhetherStoredOrNot)
{
    // own is used where nothing is stored: x -5 is raised to 0, y 3 to 20 and width 1500 cut to
    // 1024, while height 300 is kept.
    const QRect own(-5, 3, 1500, 300); // x, y, width, height
    EXPECT_EQ(settings::readFloatLogBounds(own), QRect(0, 20, 1024, 300));

    // Stored values take the place of own but are clamped the same way: Left -30 to 0, Top 5 to
    // 20, Width 2000 to 1024, Height 400 kept.
    writeRaw("[FloatLog]\rTop=5\rLeft=-30\rWidth=2000\rHeight=400\r");
    EXPECT_EQ(settings::readFloatLogBounds(own), QRect(0, 20, 1024, 400));

    writeRaw("[FloatLog]\rTop=100\r"); // the others read 0 once Top is set
    // Top 100 is kept, and the unset Left, Width and Height come back as 0 rather than from own.
    EXPECT_EQ(settings::readFloatLogBounds(own), QRect(0, 100, 0, 0));

    QFile::remove(path);
    // The rect's y, x, width and height are stored as Top, Left, Width and Height, in that order.
    settings::writeFloatLogBounds(QRect(40, 60, 500, 700));
    EXPECT_EQ(readRaw(), "[FloatLog]\rTop=60\rLeft=40\rWidth=500\rHeight=700\r"s);
    EXPECT_EQ(settings::readFloatLogBounds(own), QRect(40, 60, 500, 700));
}

TEST_F(IniFile, OpponentNamesAreTrimmedWithComputerNamesAsDefault)
{
    // Opponents 1 to 3 default to "Computer #n". An empty or all-space name reads the default, and
    // any other name is trimmed. Indexes 0 and 4 give an empty string.
    EXPECT_EQ(Module1::OpponentName(2), "Computer #2"); // no file
    writeRaw("[Opponents]\rName1=\rName2=  Ann  \rName3=   \r");
    EXPECT_EQ(Module1::OpponentName(1), "Computer #1");
    EXPECT_EQ(Module1::OpponentName(2), "Ann");
    EXPECT_EQ(Module1::OpponentName(3), "Computer #3");
    EXPECT_EQ(Module1::OpponentName(0), QString());
    EXPECT_EQ(Module1::OpponentName(4), QString());
}

TEST_F(IniFile, CompanyNamesFromTheFileReplaceTheBuiltInOnesUntrimmed)
{
    // Module1 is reset and the fixture's settings object is put back before the load, so the load
    // reads this test's file.
    testsupport::resetModule1();
    Module1::myINI = ini;
    const QString builtIn3 = Module1::gCompanies[3]->Name;
    const QString builtIn0 = Module1::gCompanies[0]->Name;
    // Company1's leading space is kept and Company3's empty name leaves the built-in one.
    // Company10 is loaded, and Company0 keeps its built-in name.
    writeRaw("[Company1]\rName= X\r[Company3]\rName=\r[Company10]\rName=Ten\r[Company0]\rName=Zero\r");
    App::LoadCompaniesFromINI();
    EXPECT_EQ(Module1::gCompanies[1]->Name, " X");
    EXPECT_EQ(Module1::gCompanies[3]->Name, builtIn3);
    EXPECT_EQ(Module1::gCompanies[10]->Name, "Ten");
    EXPECT_EQ(Module1::gCompanies[0]->Name, builtIn0);
}

TEST(Settings, ReadingBeforeTheSettingsObjectExistsIsANilObjectError)
{
    // No fixture here. With myINI empty, a switch read or an in-range opponent name throws, but
    // index 5 is rejected before the settings object is touched.
    Module1::myINI.reset();
    EXPECT_THROW(settings::readSwitch(settings::ThemeHide), framework::NilObjectException);
    EXPECT_THROW(Module1::OpponentName(1), framework::NilObjectException);
    EXPECT_EQ(Module1::OpponentName(5), QString()); // never looks at the file
}

TEST_F(IniFile, ThemeSwitchIsKeptOnlyInTheSettingsFile)
{
    // HideTheme reads only the settings file. Each setHideTheme writes it, and with no settings
    // object HideTheme returns false instead of throwing.
    EXPECT_FALSE(App::HideTheme());
    App::setHideTheme(true);
    EXPECT_EQ(readRaw(), "[Theme]\rHide=1\r"s);
    EXPECT_TRUE(App::HideTheme());
    App::setHideTheme(false);
    EXPECT_EQ(readRaw(), "[Theme]\rHide=0\r"s);
    EXPECT_FALSE(App::HideTheme());

    Module1::myINI.reset();
    EXPECT_FALSE(App::HideTheme()) << "no settings file open yet: the theme shows";
}
