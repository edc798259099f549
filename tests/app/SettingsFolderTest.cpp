#include "app/App.h"
#include "app/SettingsFolder.h"
#include "app/iniClass.h"
#include "framework/Paths.h"
#include "model/Module1.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// XDG_DATA_HOME and XDG_CONFIG_HOME pointed at a fresh temporary folder.
struct PrivateHome {
    PrivateHome()
    {
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    }
    QString data() const { return home.path() + "/data/Tallorn"; }
    QString config() const { return home.path() + "/config/Tallorn"; }
    QTemporaryDir home;
};

} // namespace

TEST(SettingsFolder, OldSettingsAreCopiedOnceAndKept)
{
    PrivateHome home;
    ASSERT_EQ(framework::appDataFolder(), home.data());
    writeFile(home.config() + "/game.ini", "[Game]\rLevel=3\r");
    writeFile(home.config() + "/log.wri", "old log");

    modINICheck::CheckINILocation("Tallorn");
    EXPECT_EQ(readFile(home.data() + "/game.ini"), "[Game]\rLevel=3\r");
    EXPECT_EQ(readFile(home.data() + "/log.wri"), "old log");
    EXPECT_TRUE(QFileInfo::exists(home.config() + "/game.ini"));
    EXPECT_EQ(QDir(home.home.path() + "/data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Tallorn"}); // no half-copied folder left beside it

    // Once the new folder exists, the old one is never copied again.
    writeFile(home.config() + "/game.ini", "[Game]\rLevel=1\r");
    modINICheck::CheckINILocation("Tallorn");
    EXPECT_EQ(readFile(home.data() + "/game.ini"), "[Game]\rLevel=3\r");
}

TEST(SettingsFolder, AnExistingNewFolderIsLeftAloneEvenWhenEmpty)
{
    PrivateHome home;
    ASSERT_TRUE(QDir().mkpath(home.data()));
    writeFile(home.config() + "/game.ini", "[Game]\rLevel=3\r");
    modINICheck::CheckINILocation("Tallorn");
    EXPECT_FALSE(QFileInfo::exists(home.data() + "/game.ini"));

    QDir(home.data()).removeRecursively();
    QDir(home.config()).removeRecursively();
    modINICheck::CheckINILocation("Tallorn"); // nothing to copy: no folder is made
    EXPECT_FALSE(QFileInfo::exists(home.data()));
}

TEST(SettingsFolder, TheSettingsFolderIsCreatedInTheDataHome)
{
    PrivateHome home;
    App::CheckINILocation();
    EXPECT_TRUE(QFileInfo(home.data()).isDir());
    App::CheckINILocation(); // an existing folder is no error
    EXPECT_TRUE(QFileInfo(home.data()).isDir());
}

TEST(SettingsFolder, AStrayGameIniIsMovedIntoTheSettingsFolder)
{
    QTemporaryDir program, settingsFolder;
    writeFile(program.filePath("game.ini"), "[Game]\rLevel=3\r");
    settingsfolder::moveStraySettingsFile(program.path(), settingsFolder.path());
    EXPECT_EQ(readFile(settingsFolder.filePath("game.ini")), "[Game]\rLevel=3\r");
    EXPECT_FALSE(QFileInfo::exists(program.filePath("game.ini")));
}

// Fault guarded: moving a stray game.ini replaced (or, failing to, deleted anyway) a file
// already in the settings folder; both must survive untouched.
TEST(SettingsFolder, AStrayGameIniNeverReplacesTheSettingsFoldersOwn)
{
    QTemporaryDir program, settingsFolder;
    writeFile(program.filePath("game.ini"), "[Game]\rLevel=3\r");
    writeFile(settingsFolder.filePath("game.ini"), "[Game]\rLevel=1\rFirstRun=Done\r");
    settingsfolder::moveStraySettingsFile(program.path(), settingsFolder.path());
    EXPECT_EQ(readFile(settingsFolder.filePath("game.ini")), "[Game]\rLevel=1\rFirstRun=Done\r");
    EXPECT_EQ(readFile(program.filePath("game.ini")), "[Game]\rLevel=3\r");
}

// Mended: on a read-only data home the settings box gave the missing file's reason ("No
// such file or directory"), since the settings folder could not be made and nothing kept
// why. Root ignores permissions, so each child has a read-only mount of its own: one where
// the settings folder is still to be made, one where it is there already.
TEST(SettingsFolder, ASettingsFolderOnAReadOnlyFileSystemIsToldWithThatReason)
{
    if (const QString job = testsupport::childJob(); !job.isEmpty()) {
        const QString home = testsupport::childFolder();
        qputenv("XDG_DATA_HOME", (home + "/data").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toLocal8Bit());
        // The start-up steps, then a store, as the running program makes them.
        modINICheck::CheckINILocation("Tallorn");
        App::CheckINILocation();
        Module1::myINI = framework::makeRef<iniClass>(framework::appDataFolder() + "/game.ini");
        testsupport::MessageBoxRecorder boxes;
        Module1::myINI->SetPreference("Game", "Level", "3");
        Module1::myINI->SetPreference("Game", "Level", "2");
        ASSERT_EQ(boxes.texts().size(), 1) << "the first failed store is told, once";
        EXPECT_TRUE(boxes.texts()[0].startsWith("Tallorn could not save its settings (Read-only file system): " +
                                                framework::appDataFolder() + "/game.ini"))
            << boxes.texts()[0].toStdString();
        return;
    }
    QTemporaryDir root;
    const QString unmade = root.filePath("unmade");
    const QString made = root.filePath("made");
    ASSERT_TRUE(QDir().mkpath(unmade));
    ASSERT_TRUE(QDir().mkpath(made + "/data/Tallorn"));
    const QList<testsupport::ChildJob> jobs{
        {"the settings folder is still to be made", unmade, testsupport::ChildFolder::ReadOnly},
        {"the settings folder is there", made, testsupport::ChildFolder::ReadOnly},
    };
    const QList<testsupport::ChildOutcome> outcomes = testsupport::runChildren(jobs);
    ASSERT_EQ(outcomes.size(), jobs.size());
    for (const testsupport::ChildOutcome &o : outcomes) {
        if (o.setUpFailed)
            GTEST_SKIP() << "this machine allows no read-only mount of a test's own, so no read-only "
                            "data home could be made";
        std::printf("%s: %s\n", qPrintable(o.name), qPrintable(testsupport::describe(o.used)));
        EXPECT_EQ(o.describe().toStdString(), "ok") << o.name.toStdString();
    }
}
