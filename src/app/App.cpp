// The application object and the unhandled-error report.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/SettingsCatalogue.h"
#include "app/SettingsFolder.h"
#include "app/iniClass.h"
#include "framework/AudioOutput.h"
#include "framework/GameFont.h"
#include "framework/Guard.h"
#include "framework/Paths.h"
#include "framework/MessageBoxes.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "gamewindow/Window1.h"
#include "setup/frmMain.h"

#include <QFileOpenEvent>
#include <QMenu>
#include <QTimer>
#include <cstdio>
#include <utility>

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tallorn"));
    setApplicationVersion(QStringLiteral(TALLORN_VERSION));
    framework::useGameFont();
    // Installed in the constructor, so the report is in place before any event reaches a handler.
    installUnhandledExceptionReport();
}

App *App::instance()
{
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::declareFileTypesAndMenus()
{
    // Each window keeps its own menu bar inside it, also on desktops with a global menu.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    FileTypes::_Initialize();
}

void App::queueStartUp()
{
    // The menu bar exists before the event loop runs, so the first window finds it whole.
    MenuBar1::get();
    // Argument 0 is the program itself; for "tallorn -x a.tallss" the list becomes just
    // "a.tallss".
    QStringList documents;
    const QStringList args = arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(QLatin1Char('-')))
            documents.append(args[i]);
    // A zero-delay shot runs only once the event loop runs; Event_Open comes first, so by the time
    // the files open, started is already set and none is queued again. Each file is guarded on its
    // own, so one that fails does not stop the rest.
    QTimer::singleShot(0, this, [this, documents] {
        Event_Open();
        for (const QString &file : documents)
            framework::guarded([&] { Event_OpenDocument(file); });
    });
}

void App::Event_Open()
{
    // A second call does nothing, so start-up runs at most once.
    if (started)
        return;
    bool failed = false;
    framework::guarded([&] {
        // The catch only records that start-up failed and rethrows, leaving the report to guarded.
        try {
            // The field separator and, below, the line end are the ones outgoing messages are
            // built with, as in StockTraded.
            Module1::sep = QStringLiteral("@");
            Module1::r = framework::makeRef<framework::Random>();
            modINICheck::CheckINILocation(QStringLiteral("Tallorn"));
            App::CheckINILocation();
            // Always made on the computed path: a folder that cannot be made or written
            // still leaves a settings object whose reads give the defaults (and whose
            // stores say they failed), so the program never runs without one.
            Module1::myINI =
                framework::makeRef<iniClass>(framework::appDataFolder() + QStringLiteral("/game.ini"));
            Module1::EOL = QStringLiteral("\r");
            QMenu *safety = mnuSaftyVols();
            if (!safety)
                framework::raiseNilObject("mnuSaftyVols");
            for (qint64 n = 2; n <= 20; ++n)
                MenuBar1::appendItem(safety, QStringLiteral("mnuSaftyLevel"), n,
                                     QString::number(n) + QStringLiteral(" violations"));
            QMenu *columns = mnuColumnsM();
            if (!columns)
                framework::raiseNilObject("mnuColumnsM");
            // The items' numbers run 2 to 12 while their labels run 14 to 24: "14 columns" is item
            // 2.
            for (qint64 n = 14; n <= 24; ++n)
                MenuBar1::appendItem(columns, QStringLiteral("mnuColumns"), n - 12,
                                     QString::number(n) + QStringLiteral(" columns"));
            QMenu *renewals = mnuRenewalsM();
            if (!renewals)
                framework::raiseNilObject("mnuRenewalsM");
            for (qint64 n = 2; n <= 40; ++n)
                MenuBar1::appendItem(renewals, QStringLiteral("mnuRenews"), n,
                                     QString::number(n) + QStringLiteral(" Urban Renewals"));
            // The companies are made before their names are loaded, since LoadCompaniesFromINI
            // writes into these records.
            Module1::CreateCompanies();
            App::LoadCompaniesFromINI();
            Module1::UseTimeStamps = settings::readSwitch(settings::UseTimeStamps);
            Module1::SaveLogsAsHTML = settings::readSwitch(settings::SaveHTMLLogs);
            frmMain::get().show();
            framework::loadAudioOnceShown(&frmMain::get());
        } catch (...) {
            failed = true;
            throw;
        }
    });
    // Set even after a failure, so documents arriving later open (or are refused) at once rather
    // than waiting in pendingDocuments.
    started = true;
    if (failed && !frmMain::exists()) {
        // Nothing on screen and nothing to come back to: end rather than leave a process
        // without a window.
        std::fprintf(stderr, "Tallorn: start-up failed; see the report above.\n");
        QCoreApplication::exit(1);
        return;
    }
    // The queue is emptied before the loop, so the loop works on its own copy; with started now
    // true, nothing is appended to it again.
    const QStringList waiting = std::exchange(pendingDocuments, {});
    for (const QString &file : waiting)
        framework::guarded([&] { Event_OpenDocument(file); });
}

void App::Event_OpenDocument(const QString &file)
{
    if (!started) {
        pendingDocuments.append(file);
        return;
    }
    // One game at a time: a document arriving during a game leaves it untouched.
    if (Window1::current() || !Module1::GameOver) {
        Module1::ShowMessageBox(QStringLiteral("A game is in progress. Open the saved setup once it is over."), 0);
        return;
    }
    frmMain &setup = frmMain::get();
    setup.show();
    setup.OpenGameStartupPositions(file);
    // A negative gSavedFirstPlayer leaves the set-up window showing the file's positions without
    // starting a game.
    if (Module1::gSavedFirstPlayer >= 0)
        setup.StartSinglePlayerGame(true);
}

bool App::event(QEvent *e)
{
    if (e->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent *>(e)->file();
        framework::guarded([&] { Event_OpenDocument(file); });
        // Returning true marks the event as handled, so QApplication never sees it.
        return true;
    }
    return QApplication::event(e);
}

bool App::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    // handled stays false when guarded stops a failure, so such an event counts as unhandled.
    framework::guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void App::installUnhandledExceptionReport()
{
    framework::setUnhandledExceptionHandler(
        [](framework::RuntimeException &e) { return App::Event_UnhandledException(e); });
}

bool App::Event_UnhandledException(framework::RuntimeException &error)
{
    using framework::plainMessageBox;
    const QString &le = RuntimeExceptionPlus::lineEnd;

    // The static flag lives across calls; Reset's destructor clears it on every way out of this
    // call, including an exception.
    static bool reportShowing = false;
    if (reportShowing) {
        // A timer failing again while the player reads the boxes would stack report upon
        // report; one is enough on screen, the rest goes to standard error.
        std::fprintf(stderr, "Tallorn: %lld - %s - %s\n%s\n", (long long)error.ErrorNumber,
                     error.Message.toLocal8Bit().constData(), Module1::GlobalErrorLocation.toLocal8Bit().constData(),
                     RuntimeExceptionPlus::stackTrace(error).toLocal8Bit().constData());
        return true;
    }
    reportShowing = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{reportShowing};

    // Declared outside the try, so the catch shows whatever text had been gathered when a box
    // failed.
    QString collected;
    try {
        plainMessageBox(QString::number(error.ErrorNumber) + QStringLiteral(" - ") + error.Message +
                        QStringLiteral(" - ") + Module1::GlobalErrorLocation);

        plainMessageBox(QStringLiteral("Runtime Exception") + le + le + QStringLiteral("Type: ") + le +
                        RuntimeExceptionPlus::type(error) + le + le + QStringLiteral("Stack trace:") +
                        RuntimeExceptionPlus::stackTrace(error) + le);

        collected = QStringLiteral("Error: ");
        // A failure of any other kind leaves the text at "Error: ".
        if (dynamic_cast<framework::NilObjectException *>(&error))
            collected += QStringLiteral("Nil Object Exception");
        else if (dynamic_cast<framework::OutOfBoundsException *>(&error))
            collected += QStringLiteral("Out of Bounds");
        else if (dynamic_cast<framework::TypeMismatchException *>(&error))
            collected += QStringLiteral("Type Mismatch");
        plainMessageBox(collected);

        collected.clear();
        // takeLast empties error.Stack from its end: a stack of [a, b] shows as "b***a***".
        while (!error.Stack.isEmpty())
            collected += error.Stack.takeLast() + QStringLiteral("***");
        plainMessageBox(collected);
    } catch (...) {
        plainMessageBox(collected);
    }
    // True on every path, also when the report went to standard error.
    return true;
}
