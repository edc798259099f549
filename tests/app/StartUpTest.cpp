// Start-up as the program runs it, from empty settings folders, and documents handed over
// by the desktop.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/iniClass.h"
#include "framework/Paths.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/StartupFile.h"
#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The menu's item captions in order, each separator as "-", so a whole menu can be compared at
// once.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Object names of the visible top-level widgets, so a test can check that only the set-up window
// is up.
QStringList visibleWindows()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.append(w->objectName());
    return out;
}

// Whether this process has a shared object of that name mapped.
bool mapped(const char *library)
{
    // The name is matched as a substring of the memory map listing, so a library stem matches
    // whatever file name the loader mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

QString iniPath()
{
    // Start-up keeps game.ini in the data folder given by the platform paths.
    return framework::appDataFolder() + QStringLiteral("/game.ini");
}

void writeIni(const QByteArray &bytes)
{
    // The folder is made first because the data home may still be empty.
    QDir().mkpath(framework::appDataFolder());
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(StartUp, FromEmptyFoldersShowsTheSetUpWindowAloneAndWritesNothing)
{
    // Start-up from nothing: only frmMain shows, and the settings folder is made but no game.ini
    // is written. The defaults hold: separator "@", carriage-return line end, both log options
    // off, built-in company names and the theme shown.
    App::instance()->Event_Open();
    EXPECT_EQ(visibleWindows(), QStringList{"frmMain"});
    EXPECT_FALSE(QFileInfo::exists(iniPath()));
    EXPECT_TRUE(QFileInfo(framework::appDataFolder()).isDir());
    ASSERT_TRUE(Module1::myINI);
    EXPECT_EQ(Module1::myINI->iniFileName, iniPath());
    EXPECT_EQ(Module1::sep, "@");
    EXPECT_EQ(Module1::EOL, "\r");
    EXPECT_FALSE(Module1::UseTimeStamps);
    EXPECT_FALSE(Module1::SaveLogsAsHTML);
    EXPECT_FALSE(App::HideTheme());
    EXPECT_EQ(Module1::gCompanies[1]->Name, "Moravelle");
    // The set-up window's own reads: level 2 and sounds on when unset.
    EXPECT_EQ(Module1::GameLevel, 2);
    EXPECT_TRUE(mnuTheLevel(2)->isChecked());
    EXPECT_TRUE(MenuBar1::get().mnuUseSounds->isChecked());
    // The content size and button geometry are exact values the set-up layout must keep.
    EXPECT_EQ(frmMain::get().Content->size(), QSize(282, 454));
    EXPECT_EQ(frmMain::get().PushButton1->geometry(), QRect(170, 412, 92, 22));
    EXPECT_EQ(frmMain::get().PushButton1->text(), "Start Game");
    // The version handed to Qt is the build's TALLORN_VERSION macro.
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(TALLORN_VERSION));
}

// The audio stack is no part of start-up: it is loaded once the set-up window has painted,
// behind that paint, so the player sees the window first.
TEST(StartUp, TheAudioStackIsLoadedOnlyAfterTheSetUpWindowHasPainted)
{
    // Checked before start-up as well, so the library was not already mapped when the test began.
    EXPECT_FALSE(mapped("libQt6Multimedia"));
    // Whether the set-up window's first paint happened before the stack was loaded.
    struct FirstPaint : QObject {
        int seen = 0; // 1 painted without the stack, 2 painted with it
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Only the first paint of frmMain is recorded. Returning false lets every event go on
            // to its target.
            if (!seen && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("frmMain"))
                seen = mapped("libQt6Multimedia") ? 2 : 1;
            return false;
        }
    } firstPaint;
    // The filter sits on the application, so it sees events for every object, and it is installed
    // before Event_Open creates the window.
    qApp->installEventFilter(&firstPaint);
    App::instance()->Event_Open();
    EXPECT_FALSE(mapped("libQt6Multimedia")) << "loaded inside start-up";
    // Waits for tallorn_audio.so to appear in the map. The test fails if it has not appeared
    // within 10000 ms.
    ASSERT_TRUE(testsupport::waitUntil([] { return mapped("tallorn_audio.so"); }, 10000));
    qApp->removeEventFilter(&firstPaint);
    // 1 means frmMain painted while the multimedia library was still unmapped.
    EXPECT_EQ(firstPaint.seen, 1);
    EXPECT_TRUE(mapped("libQt6Multimedia"));
    EXPECT_EQ(visibleWindows(), QStringList{"frmMain"});
}

TEST(StartUp, OptionFamiliesAreCompleteInOrderWithExactCaptions)
{
    App::instance()->Event_Open();
    MenuBar1 &bar = MenuBar1::get();
    QStringList menus;
    for (QMenu *m : bar.menus())
        menus.append(m->title());
    // The titles are exact: Game and Help carry an & mnemonic, Options and View do not.
    EXPECT_EQ(menus, (QStringList{"&Game", "Options", "View", "&Help"}));
    EXPECT_EQ(captions(bar.findMenu("FileMenu")),
              (QStringList{"Open Saved Setup", "Save Setup", "-", "Network: Send AFK", "-", "End Game", "Quit"}));
    EXPECT_EQ(captions(bar.findMenu("mnuOptions")),
              (QStringList{"Level", "Urban Renewals", "Safety Violations", "Defunct Companies", "Zoning Limit",
                           "Columns", "Use Sounds"}));
    EXPECT_EQ(captions(bar.findMenu("ViewMenu")),
              (QStringList{"Show All Plays", "Show Player Turn Indicator", "-", "View Growth Charts", "-",
                           "Show Floating Game Log Window"}));
    EXPECT_EQ(captions(bar.findMenu("mnuHelp")),
              (QStringList{"Rules", "Show Tutorial", "-", "Preferences", "About Tallorn..."}));

    // Each family's first two captions are worded apart and the rest follow a counted pattern.
    // Safety adds 2 to 20 for 21 items, columns adds 14 to 24 for 13, and renewals adds 2 to 40
    // for 41. The capital letters differ between the two parts.
    QStringList safety{"0 Violations", "1 Violation"}, columns{"12 Columns", "13 Columns"},
        renewals{"No Urban Renewals", "1 Urban Renewal"};
    for (int n = 2; n <= 20; ++n)
        safety.append(QString::number(n) + " violations");
    for (int n = 14; n <= 24; ++n)
        columns.append(QString::number(n) + " columns");
    for (int n = 2; n <= 40; ++n)
        renewals.append(QString::number(n) + " Urban Renewals");
    EXPECT_EQ(captions(mnuSaftyVols()), safety);
    EXPECT_EQ(captions(mnuColumnsM()), columns);
    EXPECT_EQ(captions(mnuRenewalsM()), renewals);
    EXPECT_EQ(captions(bar.findMenu("mnuLevel")), (QStringList{"Level 1", "Level 2", "Level 3"}));
    EXPECT_EQ(captions(bar.findMenu("mnuDefunct")),
              (QStringList{"No Defunct Companies", "1 Turn", "2 Turns", "3 Turns", "4 Turns", "5 Turns"}));
    EXPECT_EQ(captions(bar.findMenu("OptionsZoningLimits")), (QStringList{"4", "5", "6", "7", "8", "9", "10"}));
    // mnuColumns is indexed from 0 for 12 columns up to 12 for 24 columns, so index 13 gives
    // nullptr rather than an item.
    for (int i = 0; i <= 12; ++i)
        ASSERT_TRUE(mnuColumns(i)) << i;
    EXPECT_EQ(mnuColumns(12)->text(), "24 columns");
    EXPECT_EQ(mnuColumns(13), nullptr);
    // mnuRenews is indexed by the count itself, so 40 is the last renewals item.
    EXPECT_EQ(mnuRenews(40)->text(), "40 Urban Renewals");
    // The zoning item for 10 carries no "index" property, so property() returns an invalid
    // QVariant.
    EXPECT_EQ(mnuZoningLimit10()->property("index"), QVariant());
    EXPECT_EQ(bar.find("mnuOpenSavedSetup")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(bar.find("mnuSaveSetup")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(bar.find("FileQuit")->shortcut(), QKeySequence("Ctrl+Q"));
    // Separators keep their names; both of the View menu's are called UntitledItem.
    int untitled = 0;
    for (QAction *a : bar.findMenu("ViewMenu")->actions())
        untitled += a->objectName() == "UntitledItem";
    EXPECT_EQ(untitled, 2);
}

TEST(StartUp, StoredLogOptionsAndNamesAreRead)
{
    // The values exercise the switch rules. UseTimeStamps=2 reads true and SaveHTMLLogs=x reads
    // false. Company4's empty name keeps the built-in one, and Sounds=0 clears the Use Sounds
    // mark.
    writeIni("[Other]\rUseTimeStamps=2\rSaveHTMLLogs=x\r[Company3]\rName=Glassworks\r[Company4]\rName=\r"
             "[Game]\rLevel=3\r[Options]\rSounds=0\r");
    App::instance()->Event_Open();
    EXPECT_TRUE(Module1::UseTimeStamps);
    EXPECT_FALSE(Module1::SaveLogsAsHTML); // no leading number
    EXPECT_EQ(Module1::gCompanies[3]->Name, "Glassworks");
    EXPECT_EQ(Module1::gCompanies[4]->Name, "Corvid Kitchen"); // an empty name is ignored
    EXPECT_EQ(Module1::GameLevel, 3);
    EXPECT_TRUE(mnuTheLevel(3)->isChecked());
    EXPECT_FALSE(MenuBar1::get().mnuUseSounds->isChecked());
}

// Fault mended: a settings folder that could not be made left no settings object, so every
// later look-up failed and no window came up.
TEST(StartUp, AnUnmakeableSettingsFolderStillGivesSettingsAndTheWindow)
{
    // parent is the folder above the data folder. A plain file in its place means the data folder
    // can never be created.
    const QString parent = QFileInfo(framework::appDataFolder()).path();
    // The folder above parent is made so the blocking file can be written.
    QDir().mkpath(QFileInfo(parent).path());
    QFile blocker(parent);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the data folder should be
    blocker.close();
    // Start-up must still create a settings object on the usual path, show frmMain and read the
    // default level 2.
    App::instance()->Event_Open();
    ASSERT_TRUE(Module1::myINI);
    EXPECT_EQ(Module1::myINI->iniFileName, iniPath());
    EXPECT_EQ(visibleWindows(), QStringList{"frmMain"});
    EXPECT_EQ(Module1::GameLevel, 2);
    // The blocker is removed after the checks so the data home is left as it was.
    QFile::remove(parent);
}

TEST(StartUp, ACommandLineDocumentGetsItsBoxAndStartsNoGame)
{
    App::instance()->Event_Open();
    testsupport::MessageBoxRecorder boxes;
    // The path does not exist, so the only result is the "Error opening file." box.
    // gSavedFirstPlayer stays -1, no game window opens and frmMain stays in front.
    App::instance()->Event_OpenDocument(QStringLiteral("/tmp/Some Setup.tallss"));
    EXPECT_EQ(boxes.texts(), QStringList{"Error opening file."}); // there is no such file
    EXPECT_EQ(Module1::gSavedFirstPlayer, -1);
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_EQ(visibleWindows(), QStringList{"frmMain"});
}

TEST(StartUp, AGoodCommandLineDocumentStartsItsGame)
{
    QTemporaryDir folder;
    // A saved set-up: one computer player, zoning 5, columns 12, player 2 first, and a pre-draw
    // order of 96 down to 1 joined by commas.
    startupfile::Settings saved;
    saved.computerPlayers = 1;
    saved.zoning = 5;
    saved.columns = 12;
    saved.firstPlayer = 2;
    QStringList order;
    for (int s = 96; s >= 1; --s)
        order.append(QString::number(s));
    saved.preDraw = order.join(',');
    const QString path = folder.filePath(QStringLiteral("Setup.tallss"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(startupfile::encode(saved));
    }
    App::instance()->Event_Open();
    // Opened after start-up, the document starts its game at once: the saved values land in
    // Module1 and frmMain hides.
    App::instance()->Event_OpenDocument(path);
    Window1 *game = Window1::current();
    ASSERT_TRUE(game);
    // The game window's timers are stopped so no game step runs on while the checks read Module1.
    for (QTimer *t : game->findChildren<QTimer *>())
        t->stop();
    EXPECT_TRUE(Module1::gSavedIsSavedStartupGame);
    EXPECT_EQ(Module1::gSavedFirstPlayer, 2);
    EXPECT_EQ(Module1::gSavedPreDraw, saved.preDraw);
    EXPECT_EQ(Module1::gZoningLimit, 5);
    EXPECT_EQ(Module1::NumberOfPlayers, 4);
    EXPECT_FALSE(frmMain::get().isVisible());
}

TEST(StartUp, ADocumentBeforeStartUpWaitsForIt)
{
    testsupport::MessageBoxRecorder boxes;
    // A file-open event sent before Event_Open is held: no box appears and frmMain does not exist
    // yet. Event_Open then handles the held document and reports the missing file.
    QFileOpenEvent early(QStringLiteral("/tmp/early.tallss"));
    QCoreApplication::sendEvent(App::instance(), &early);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(frmMain::exists());
    App::instance()->Event_Open();
    EXPECT_EQ(boxes.texts(), QStringList{"Error opening file."}); // there is no such file
}

// Fault mended: a document arriving during a game started a second one over it.
TEST(StartUp, AFileOpenEventDuringAGameLeavesItAlone)
{
    App::instance()->Event_Open();
    // Start Game opens a game window and hides frmMain.
    frmMain::get().PushButton1->click();
    Window1 *game = Window1::current();
    ASSERT_TRUE(game);
    for (QTimer *t : game->findChildren<QTimer *>())
        t->stop();
    EXPECT_FALSE(frmMain::get().isVisible());
    testsupport::MessageBoxRecorder boxes;
    // A document arriving mid-game gets one box saying a game is in progress. The same game window
    // stays current, frmMain stays hidden and GameOver stays false.
    QFileOpenEvent open(QStringLiteral("/tmp/during.tallss"));
    QCoreApplication::sendEvent(App::instance(), &open);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("game is in progress"));
    EXPECT_EQ(Window1::current(), game);
    EXPECT_FALSE(frmMain::get().isVisible());
    EXPECT_FALSE(Module1::GameOver);
}

TEST(FileTypesTest, FiltersAndNames)
{
    // Each file type is one shared object, the same pointer on every call. named matches without
    // regard to case ("text") and by alias ("PICT" gives Picture), and gives nullptr for an
    // unknown name.
    ASSERT_TRUE(FileTypes::Text());
    EXPECT_EQ(FileTypes::Text(), FileTypes::Text());
    EXPECT_EQ(FileTypes::Text()->filter(), "Text (*.txt)");
    EXPECT_EQ(FileTypes::Picture()->filter(), "PNG image (*.png)");
    EXPECT_EQ(FileTypes::HTML()->filter(), "HTML (*.html)");
    EXPECT_EQ(FileTypes::TallornSavedStartup()->filter(), "Tallorn Saved Startup (*.tallss)");
    EXPECT_EQ(FileTypes::named("PICT"), FileTypes::Picture());
    EXPECT_EQ(FileTypes::named("text"), FileTypes::Text());
    EXPECT_EQ(FileTypes::Bitmap()->Extensions, ".bmp");
    EXPECT_EQ(FileTypes::named("nothing"), nullptr);
}

// Fault mended: a failure before the first window left a process running with no window.
TEST(StartUp, AFailureBeforeTheFirstWindowIsReportedAndEndsTheProgram)
{
    QMenu *options = MenuBar1::get().findMenu("mnuOptions");
    // Taking the Safety Violations submenu out of Options before start-up makes its lookup fail
    // inside Event_Open.
    options->removeAction(mnuSaftyVols()->menuAction());
    testsupport::MessageBoxRecorder boxes;
    // Event_Open runs from the event loop so its failure can end exec. The second timer exits with
    // 99, so a hang shows as a wrong exit code rather than a stuck run.
    QTimer::singleShot(0, [] { App::instance()->Event_Open(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); }); // a hang fails the test
    // Exit code 1 marks the reported failure. The first box names the missing item, and another
    // holds the nil object message.
    EXPECT_EQ(QCoreApplication::exec(), 1);
    EXPECT_FALSE(frmMain::exists());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts()[0].contains("mnuSaftyVols")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts().contains("Error: Nil Object Exception"));
}

TEST(StartUp, TheWindowInFrontRefreshesTheMenusWhenItChanges)
{
    App::instance()->Event_Open();
    QAction *level = MenuBar1::get().find("mnuLevel");
    EXPECT_TRUE(level->isEnabled()); // the set-up window's step
    // isHost is false, as on a client.
    Module1::isHost = false;
    Module1::GameOver = false;
    frmMain::get().PushButton1->click(); // a game window comes to the front
    Window1 *game = Window1::current();
    ASSERT_TRUE(game);
    for (QTimer *t : game->findChildren<QTimer *>())
        t->stop();
    Module1::isHost = false; // as on a client
    // Hiding and showing the game window brings it to the front again. That change alone refreshes
    // the menus, disabling Level and Open Saved Setup without any menu being opened.
    game->hide();
    game->show();
    EXPECT_FALSE(level->isEnabled()); // the game window's step, without opening a menu
    EXPECT_FALSE(MenuBar1::get().find("mnuOpenSavedSetup")->isEnabled());
}
