#include "IniFixture.h"
#include "app/SettingsCatalogue.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace std::string_literals;

TEST_F(IniFile, WithNoFileEveryKeyIsUnsetAndTheFirstStoreCreatesIt)
{
    EXPECT_EQ(get("Game", "Level"), QString());
    EXPECT_FALSE(QFileInfo::exists(path)); // reading never creates the file
    ini->SetPreference("Game", "Level", "2");
    EXPECT_EQ(readRaw(), "[Game]\rLevel=2\r"s);
    EXPECT_EQ(get("game", "LEVEL"), "2");
}

// The set-up window's first save, the first game's marker, then the game window closing.
TEST_F(IniFile, FirstRunFileHoldsExactlyTheseBytes)
{
    using namespace settings;
    write(GameType, 0);
    write(Level, 2);
    write(SinglePlayerNumber, 0);
    write(HostName, "");
    write(HostP2, 0);
    write(HostP3, 0);
    write(HostP4, 0);
    write(JoinName, "");
    write(JoinIP, "");
    write(UrbanValue, 0);
    write(FireValue, 0);
    write(DefunctValue, 0);
    write(ZoningLimit, 7);
    write(Columns, 12);
    write(Cash, 6000);
    write(Sounds, true);
    write(DebugLog, false);
    EXPECT_EQ(readText(FirstRun), QString());
    write(FirstRun, "Done");
    EXPECT_EQ(readRaw(), "[Game]\rGameType=0\rLevel=2\rFirstRun=Done\r[SinglePlayer]\rNumber=0\r"
                         "[Host]\rName=\rP2=0\rP3=0\rP4=0\r[Join]\rName=\rIP=\r"
                         "[Options]\rUrbanValue=0\rFireValue=0\rDefunctValue=0\rZoningLimit=7\rColumns=12\r"
                         "Cash=6000\rSounds=1\r[Debug]\rLog=0\r"s);

    write(ShowPlays, false);
    write(ShowTurnNum, false);
    EXPECT_EQ(readRaw(), "[Game]\rGameType=0\rLevel=2\rFirstRun=Done\r[SinglePlayer]\rNumber=0\r"
                         "[Host]\rName=\rP2=0\rP3=0\rP4=0\r[Join]\rName=\rIP=\r"
                         "[Options]\rUrbanValue=0\rFireValue=0\rDefunctValue=0\rZoningLimit=7\rColumns=12\r"
                         "Cash=6000\rSounds=1\rShowPlays=0\rShowTurnNum=0\r[Debug]\rLog=0\r"s);
}

TEST_F(IniFile, StoringAnExistingKeyReplacesOnlyItsValueAndKeepsTheFileSpelling)
{
    writeRaw("[game]\rlevel=3\rGameType=1\r[Host]\rLevel=9\r");
    ini->SetPreference("Game", "Level", "1");
    EXPECT_EQ(readRaw(), "[game]\rlevel=1\rGameType=1\r[Host]\rLevel=9\r"s);
    ini->SetPreference("HOST", "level", "");
    EXPECT_EQ(readRaw(), "[game]\rlevel=1\rGameType=1\r[Host]\rLevel=\r"s);
}

TEST_F(IniFile, ValuesReadBackExactlyAsStored)
{
    writeRaw("[Host]\rName=a=b\rIP=  [x] \rEmpty=\r");
    EXPECT_EQ(get("Host", "Name"), "a=b");
    EXPECT_EQ(get("Host", "IP"), "  [x] ");
    EXPECT_EQ(get("Host", "Empty"), QString()); // empty reads like missing: result 0
    EXPECT_EQ(get("Host", "Missing"), QString());
    EXPECT_EQ(get("Join", "Name"), QString());

    ini->SetPreference("Join", "Name", QString::fromUtf8("Zoë ☃"));
    EXPECT_EQ(get("Join", "Name"), QString::fromUtf8("Zoë ☃"));
}

TEST_F(IniFile, SectionsMatchOnlyAsWholeHeaderLines)
{
    writeRaw("[Company10]\rName=Ten\r[Host]\rName=[Company1]\r");
    EXPECT_EQ(get("Company1", "Name"), QString());
    EXPECT_EQ(get("Company10", "Name"), "Ten");

    // Fault guarded: a header text inside a user's value was taken for the section, and the
    // new entry was written into the Host section instead.
    ini->SetPreference("Company1", "Name", "One");
    EXPECT_EQ(readRaw(), "[Company10]\rName=Ten\r[Host]\rName=[Company1]\r[Company1]\rName=One\r"s);
    EXPECT_EQ(get("Company1", "Name"), "One");
    EXPECT_EQ(get("Host", "Name"), "[Company1]");
}

// Fault guarded: the key was found anywhere in a line, so a name "AP2=1" answered for key P2.
TEST_F(IniFile, AKeyIsTheWholeTextBeforeTheFirstEquals)
{
    writeRaw("[Host]\rName=AP2=1\rP2=0\r");
    EXPECT_EQ(get("Host", "P2"), "0");
    EXPECT_EQ(get("Host", "AP2"), QString());
    ini->SetPreference("Host", "P2", "1");
    EXPECT_EQ(readRaw(), "[Host]\rName=AP2=1\rP2=1\r"s);
}

// Fault guarded: a key missing from its section was read from the next section holding it.
TEST_F(IniFile, AKeyIsLookedForInItsOwnSectionOnly)
{
    writeRaw("[Company1]\rColour=1\r[Company2]\rName=Blue\r");
    EXPECT_EQ(get("Company1", "Name"), QString());
    ini->SetPreference("Company1", "Name", "Red");
    EXPECT_EQ(readRaw(), "[Company1]\rColour=1\rName=Red\r[Company2]\rName=Blue\r"s);
    EXPECT_EQ(get("Company1", "Name"), "Red");
    EXPECT_EQ(get("Company2", "Name"), "Blue");
}

// Fault guarded: a line end inside a value split the entry and left a stray line behind.
TEST_F(IniFile, LineEndsInAValueAreStoredAsSpaces)
{
    ini->SetPreference("Host", "Name", "Ann\rP2=1\nX\r\n");
    ini->SetPreference("Host", "P2", "0");
    EXPECT_EQ(readRaw(), "[Host]\rName=Ann P2=1 X  \rP2=0\r"s);
    EXPECT_EQ(get("Host", "Name"), "Ann P2=1 X  ");
}

TEST_F(IniFile, HandEditedLineEndsAreReadAndNoLineIsJoinedOnRewrite)
{
    writeRaw("[Game]\nLevel=3\r\nGameType=1\r\r[Host]\nName=Ann");
    EXPECT_EQ(get("Game", "Level"), "3");
    EXPECT_EQ(get("Game", "GameType"), "1");
    EXPECT_EQ(get("Host", "Name"), "Ann");
    ini->SetPreference("Host", "IP", "1.2.3.4");
    EXPECT_EQ(readRaw(), "[Game]\rLevel=3\rGameType=1\r\r[Host]\rName=Ann\rIP=1.2.3.4\r"s);
}

TEST_F(IniFile, BytesInAnotherEncodingSurviveARewrite)
{
    writeRaw("[Join]\rName=Ren\xe9\r[Game]\rLevel=1\r");
    EXPECT_EQ(get("Join", "Name"), QString::fromUtf8("René"));
    ini->SetPreference("Game", "Level", "3");
    EXPECT_EQ(readRaw(), "[Join]\rName=Ren\xe9\r[Game]\rLevel=3\r"s);
}

// Fault guarded: a file that could not be read raised an error at every look-up (and the
// theme switch is looked up at every repaint); it must read as missing and never be replaced.
TEST_F(IniFile, AnUnreadableFileReadsAsMissingAndIsNeverOverwritten)
{
    testsupport::MessageBoxRecorder boxes; // a store that fails tells the player, once per run
    ASSERT_TRUE(QDir().mkdir(path)); // a folder where the file should be cannot be opened
    EXPECT_NO_THROW(EXPECT_EQ(get("Theme", "Hide"), QString()));
    EXPECT_FALSE(settings::readSwitch(settings::ThemeHide));
    ini->SetPreference("Theme", "Hide", "1");
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_TRUE(QDir().rmdir(path));

    if (::geteuid() == 0)
        return; // permissions do not stop root from reading
    writeRaw("[Theme]\rHide=1\r");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_EQ(get("Theme", "Hide"), QString());
    ini->SetPreference("Theme", "Hide", "0");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(readRaw(), "[Theme]\rHide=1\r"s);
    EXPECT_EQ(boxes.texts().size(), 1);
}

// Fault guarded: the file was truncated and rewritten in place, so a write that failed half
// way (a full disk, a crash) left the settings cut short.
TEST_F(IniFile, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    const std::string before = "[Host]\rName=" + std::string(200, 'a') + "\r";
    writeRaw(QByteArray::fromStdString(before));
    testsupport::MessageBoxRecorder boxes;

    // Simulate a disk that fills up after 64 bytes of any file written by this process.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ini->SetPreference("Host", "Name", QString(300, 'b'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readRaw(), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"game.ini"}); // no leftovers
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Tallorn could not save its settings"));
}
