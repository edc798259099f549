// Settings that cannot be read or kept are said so: each case logged once with the file
// and the reason, a failed store told to the player once per run, the existing file never
// overwritten; and a byte-order mark no longer hides the first section.
#include "IniFixture.h"
#include "app/App.h"
#include "app/IniBytes.h"
#include "app/SettingsCatalogue.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// Messages of the tallorn.settings category, gathered by capture and cleared in each test's SetUp.
QStringList logged;
// The handler that was installed before capture; TearDown puts it back.
QtMessageHandler previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only the settings category is kept. A message with another category, or with none, goes on
    // to the earlier handler, so the run's own output is unchanged.
    if (context.category && QLatin1String(context.category) == QLatin1String("tallorn.settings"))
        logged.append(message);
    else if (previous)
        previous(type, context, message);
}

// The IniFile fixture plus message capture. The handler goes in after the base SetUp and comes out
// before the base TearDown, so capture spans exactly the test body.
class SettingsTrouble : public IniFile {
protected:
    void SetUp() override
    {
        IniFile::SetUp();
        logged.clear();
        previous = qInstallMessageHandler(capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        IniFile::TearDown();
    }
};

} // namespace

TEST_F(SettingsTrouble, ALeadingByteOrderMarkIsSkippedAndKept)
{
    // The three-byte byte-order mark before the first section must not hide [Game], and the store
    // must keep it at the front of the rewritten file.
    writeRaw("\xEF\xBB\xBF[Game]\rLevel=3\r");
    EXPECT_EQ(get("Game", "Level"), "3");
    ini->SetPreference("Game", "Level", "1");
    EXPECT_EQ(readRaw(), "\xEF\xBB\xBF[Game]\rLevel=1\r"s);
}

TEST_F(SettingsTrouble, EachUnreadableCaseIsLoggedOnceWithFileAndReason)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
        const char *reason;
    };
    // Each case makes path unreadable in its own way. One is a file just over 1 MiB (1 << 20 is
    // 1048576 bytes, plus 10 and the section text). The other is a folder standing where the file
    // should be.
    const std::vector<Case> cases{
        {"over 1 MiB", [](const QString &p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("[Theme]\rHide=1\r" + QByteArray((1 << 20) + 10, 'x'));
         }, "larger than 1 MiB"},
        {"a folder", [](const QString &p) { QDir().mkdir(p); }, "a folder stands in its place"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // Both removals run because the previous case may have left either a file or a folder at
        // path.
        QFile::remove(path);
        QDir().rmdir(path);
        c.make(path);
        // Two reads but a single log line: the same trouble is logged once, with the path and the
        // case's reason.
        EXPECT_FALSE(settings::readSwitch(settings::ThemeHide));
        EXPECT_FALSE(settings::readSwitch(settings::ThemeHide));
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains(path));
        EXPECT_TRUE(logged[0].contains(c.reason)) << logged[0].toStdString();
    }
    // The unreadable-permission case runs only for a non-root user, since root reads regardless of
    // permission bits. Read permission is given back at the end so the temporary folder can be
    // removed.
    if (::geteuid() != 0) {
        logged.clear();
        QDir().rmdir(path);
        writeRaw("[Theme]\rHide=1\r");
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        EXPECT_FALSE(settings::readSwitch(settings::ThemeHide));
        EXPECT_EQ(logged.size(), 1);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(SettingsTrouble, AStoreThatFailsIsToldOncePerRunAndKeepsTheFile)
{
    // An oversize file makes the store fail. Both stores must leave its bytes exactly as they
    // were, and between them raise one message box, not two.
    writeRaw("[Theme]\rHide=1\r" + QByteArray((1 << 20) + 10, 'x'));
    const std::string before = readRaw();
    testsupport::MessageBoxRecorder boxes;
    ini->SetPreference("Theme", "Hide", "0");
    ini->SetPreference("Game", "Level", "3");
    EXPECT_EQ(readRaw(), before);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(path));
    EXPECT_TRUE(boxes.texts()[0].contains("could not save"));
    EXPECT_GE(logged.size(), 1);
}

TEST_F(SettingsTrouble, AFolderThatCannotBeWrittenIsToldWhenAStoreFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    // Without write permission on the folder, game.ini cannot be created. Permissions are restored
    // before the checks so the temporary folder can still be cleaned up if one fails.
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    testsupport::MessageBoxRecorder boxes;
    ini->SetPreference("Game", "Level", "3");
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(logged.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(SettingsTrouble, ASettingsFolderThatIsNotAFolderIsToldWhenAStoreFails)
{
    // A plain file named Tallorn stands where the settings folder would be, so no path under it
    // can ever be created.
    const QString notAFolder = folder.filePath("Tallorn");
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    iniClass misplaced(notAFolder + "/game.ini");
    testsupport::MessageBoxRecorder boxes;
    misplaced.SetPreference("Game", "Level", "3");
    misplaced.SetPreference("Game", "Level", "2");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(notAFolder));
    ASSERT_EQ(logged.size(), 1); // the same reason twice is logged once
    EXPECT_TRUE(logged[0].contains("not saved"));
}

TEST_F(SettingsTrouble, TheThemeSwitchFollowsEveryStore)
{
    // Every store, repeats of the same value included, must be seen by the very next HideTheme,
    // and so must an edit written straight into the file.
    for (bool hide : {true, false, true, true, false}) {
        App::setHideTheme(hide);
        EXPECT_EQ(App::HideTheme(), hide);
    }
    writeRaw("[Theme]\rHide=1\r"); // a hand edit in place
    EXPECT_TRUE(App::HideTheme());
}

// Fault mended: every themed repaint read the whole file; now an unchanged file (same
// inode, size and time stamp) is not read again.
TEST_F(SettingsTrouble, AnUnchangedFileIsNotReadAgainForTheThemeSwitch)
{
    App::setHideTheme(true);
    ASSERT_TRUE(App::HideTheme());
    // The file is rewritten in place to Hide=0 with the same size. utimensat then puts the saved
    // access and modification times back, so inode, size and time stamp all match. HideTheme still
    // reporting true shows the file was not read again.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        QFile f(path); // rewritten in place, same size, its time stamp put back
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        f.seek(0);
        f.write(QByteArray(bytes).replace("Hide=1", "Hide=0"));
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_TRUE(App::HideTheme());
    App::setHideTheme(false); // a real store is seen at once
    EXPECT_FALSE(App::HideTheme());
}

TEST(IniBytes, AStoreChangesOnlyItsOwnLine)
{
    // The text mixes \r\n, \n and \r line ends and ends with a bare "z" line. Serializing writes
    // every line back ending in \r.
    inibytes::Document doc = inibytes::parse("[A]\r\nx=1\n[B]\ry=2\rz");
    // Section "a" matches [A] and key "X" matches x regardless of case. The line keeps the file's
    // spelling, and encodeValue turns the carriage return into a space.
    inibytes::store(doc, "a", "X", inibytes::encodeValue("new\rvalue"));
    // A new key is appended at the end of its section, after the keyless "z" line.
    inibytes::store(doc, "B", "w", "3");
    // A missing section is added at the end of the file, together with its key.
    inibytes::store(doc, "C", "v", "4");
    EXPECT_EQ(inibytes::serialize(doc), QByteArray("[A]\rx=new value\r[B]\ry=2\rz\rw=3\r[C]\rv=4\r"));
}
