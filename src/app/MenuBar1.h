// The program's one menu bar: its items are QActions shared by every window's own
// QMenuBar, so check marks and enabled states stay the same in all of them.
#pragma once

#include <QObject>

class QAction;

class MenuBar1 : public QObject {
    Q_OBJECT
public:
    static MenuBar1 &get();

    QAction *mnuUseSounds = nullptr;
    // View menu: "Show All Plays" and "Show Player Turn Indicator" (checkable).
    QAction *mnuShowPlays = nullptr;
    QAction *mnuShowTurnIndicator = nullptr;

private:
    MenuBar1();
};
