// Entry point of every test executable: an offscreen QApplication, private settings and
// data folders, and the real unhandled-error report.
#include "app/App.h"
#include "framework/GameFont.h"
#include "support/ChildProcess.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // A test's child process sets its folder up (a mount, a file-size limit) while it still
    // has one thread: nothing below has started one yet.
    testsupport::setUpChildBeforeThreads();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests never read or write the player's own settings.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());

    // The real application object (name, version, font, the unhandled-error report, the
    // document event); start-up itself is left to each test.
    App::declareFileTypesAndMenus();
    App app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
