// Tallorn: a board game of founding, growing and merging companies.
#include "app/App.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const bool haveDisplay = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                             qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::fprintf(stderr, "Tallorn needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n"
                             "Start it from a desktop session (or under Xvfb).\n");
        return 1;
    }
    // The launch sequence: the file types, the application object and its menu bar, then
    // the event loop, whose first event is start-up.
    App::declareFileTypesAndMenus();
    App app(argc, argv);
    app.queueStartUp();
    return app.exec();
}
