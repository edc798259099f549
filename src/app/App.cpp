// The application object and the unhandled-error report.
#include "app/App.h"
#include "app/SettingsCatalogue.h"
#include "app/SettingsFolder.h"
#include "app/iniClass.h"
#include "framework/GameFont.h"
#include "framework/Guard.h"
#include "framework/Paths.h"
#include "framework/MessageBoxes.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "gamewindow/Window1.h"
#include "setup/frmMain.h"

#include <QSlider>
#include <cstdio>

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tallorn"));
    framework::useGameFont();
    installUnhandledExceptionReport();
}

void App::startUp()
{
    framework::guarded([] {
        Module1::sep = QStringLiteral("@");
        Module1::r = framework::makeRef<framework::Random>();
        modINICheck::CheckINILocation(QStringLiteral("Tallorn"));
        App::CheckINILocation();
        Module1::myINI = framework::makeRef<iniClass>(framework::appDataFolder() + QStringLiteral("/game.ini"));
        Module1::EOL = QStringLiteral("\r");
        // The computer level, until the set-up window reads it when it opens.
        Module1::GameLevel = settings::readNumber(settings::Level);
        Module1::CreateCompanies();
        App::LoadCompaniesFromINI();
        frmMain &setup = frmMain::get();
        // Until the set-up window can start a game, the program opens straight into a
        // single-player game against the three computer seats the set-up window made.
        Module1::isHost = true;
        Module1::GameType = 0;
        Module1::NumberOfPlayers = 4;
        Module1::BoardColumnCount = setup.Slider5->value();
        Module1::gZoningLimit = setup.Slider4->value();
        Module1::GameOver = false;
        Window1::create();
    });
}

bool App::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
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

    QString collected;
    try {
        plainMessageBox(QString::number(error.ErrorNumber) + QStringLiteral(" - ") + error.Message +
                        QStringLiteral(" - ") + Module1::GlobalErrorLocation);

        plainMessageBox(QStringLiteral("Runtime Exception") + le + le + QStringLiteral("Type: ") + le +
                        RuntimeExceptionPlus::type(error) + le + le + QStringLiteral("Stack trace:") +
                        RuntimeExceptionPlus::stackTrace(error) + le);

        collected = QStringLiteral("Error: ");
        if (dynamic_cast<framework::NilObjectException *>(&error))
            collected += QStringLiteral("Nil Object Exception");
        else if (dynamic_cast<framework::OutOfBoundsException *>(&error))
            collected += QStringLiteral("Out of Bounds");
        else if (dynamic_cast<framework::TypeMismatchException *>(&error))
            collected += QStringLiteral("Type Mismatch");
        plainMessageBox(collected);

        collected.clear();
        while (!error.Stack.isEmpty())
            collected += error.Stack.takeLast() + QStringLiteral("***");
        plainMessageBox(collected);
    } catch (...) {
        plainMessageBox(collected);
    }
    return true;
}
