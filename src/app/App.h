// The application object: start-up, and the report shown for a failure that no handler
// stopped.
#pragma once

#include "framework/Failure.h"

#include <QApplication>

class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // Start-up: the program-wide values, the companies, then the first window.
    void startUp();

    // The unhandled-error report: four plain message boxes (number, message and location;
    // kind and trace; the kind in words; the call frames), then the program goes on.
    // Only one report is on screen at a time: a failure while one is showing is written
    // to standard error instead of opening more boxes.
    static bool Event_UnhandledException(framework::RuntimeException &error);

    // Hands every failure that reaches an event entry point to the report above.
    static void installUnhandledExceptionReport();

    // A backstop behind the per-handler guards: a failure that some event handler let
    // escape still reaches the report instead of unwinding through the event loop.
    bool notify(QObject *receiver, QEvent *event) override;

    // ---- app/App_settings.cpp ----
    // Makes the settings folder (framework::appDataFolder()) and moves a game.ini found
    // beside the program into it. Run at start-up after modINICheck::CheckINILocation and
    // before Module1::myINI is made; never reports a failure.
    static void CheckINILocation();
    // Company names 1 to 10 from game.ini (section "CompanyN", key "Name") replace the
    // built-in ones; an unset name keeps its built-in one. Needs Module1::myINI and the
    // records of Module1::CreateCompanies.
    static void LoadCompaniesFromINI();
    // The theme switch, kept only in game.ini ([Theme] Hide): read afresh at every call,
    // False while no settings file is open.
    static bool HideTheme();
    static void setHideTheme(bool hide);
};
