// The application object: the launch sequence, start-up, documents handed over by the
// desktop, and the report shown for a failure that no handler stopped.
#pragma once

#include "framework/Failure.h"

#include <QApplication>
#include <QStringList>

class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The one application object (nullptr while none is an App, as in most tests).
    static App *instance();

    // The launch sequence before the event loop: each window's menu bar kept in the window
    // (also on desktops with a global menu), the file types; then (in queueStartUp) the
    // menu bar. main() calls it before App exists and then queues
    // Event_Open and the command line's files.
    static void declareFileTypesAndMenus();
    // Queues start-up as the event loop's first event, then every file named on the
    // command line (arguments not beginning with "-") as a document.
    void queueStartUp();

    // Start-up, in order: the separator, the generator, the settings folder and myINI, the
    // line end, the option menus' run-time items, the companies and their stored names, the
    // two log options, then the set-up window. A failure is reported; when no window is up
    // after it, the program exits with status 1 rather than run without a window.
    void Event_Open();
    // A saved start-up file handed over (command line or QFileOpenEvent): shows the set-up
    // window, reads the file and starts a single-player game from it when it was read
    // whole. While a game runs, a note says so and nothing else happens.
    void Event_OpenDocument(const QString &file);
    // True once Event_Open has run; documents arriving earlier wait for it.
    bool startedUp() const { return started; }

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

protected:
    // QFileOpenEvent: a document handed over by the desktop.
    bool event(QEvent *event) override;

public:

    // ---- app/App_settings.cpp ----
    // Makes the settings folder (framework::appDataFolder()) and moves a game.ini found
    // beside the program into it. Run at start-up after modINICheck::CheckINILocation and
    // before Module1::myINI is made; never reports a failure.
    static void CheckINILocation();
    // Company names 1 to 10 from game.ini (section "CompanyN", key "Name") replace the
    // built-in ones; an unset name keeps its built-in one. Needs Module1::myINI and the
    // records of Module1::CreateCompanies.
    static void LoadCompaniesFromINI();
    // The theme switch, kept only in game.ini ([Theme] Hide), False while no settings file
    // is open. It follows every change of the file: the value read is kept only while the
    // file's size and time stamp stay the same, so a themed repaint costs a stat, not a read.
    static bool HideTheme();
    static void setHideTheme(bool hide);

    // Our web site, shown in the About box and in exported game logs' footers.
    static constexpr const char *MakerWebSite = "https://tallorn.invalid/";

private:
    bool started = false;
    QStringList pendingDocuments;
};
