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
};
