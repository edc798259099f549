#include "app/MenuBar1.h"

#include <QAction>

MenuBar1 &MenuBar1::get()
{
    // Deliberately never destroyed: menu items outlive every window that shows them.
    static MenuBar1 *bar = new MenuBar1();
    return *bar;
}

MenuBar1::MenuBar1()
{
    mnuUseSounds = new QAction(QStringLiteral("Use Sounds"), this);
    mnuUseSounds->setObjectName(QStringLiteral("mnuUseSounds"));
    mnuUseSounds->setCheckable(true);
    mnuShowPlays = new QAction(QStringLiteral("Show All Plays"), this);
    mnuShowPlays->setObjectName(QStringLiteral("mnuShowPlays"));
    mnuShowPlays->setCheckable(true);
    mnuShowTurnIndicator = new QAction(QStringLiteral("Show Player Turn Indicator"), this);
    mnuShowTurnIndicator->setObjectName(QStringLiteral("mnuShowTurnIndicator"));
    mnuShowTurnIndicator->setCheckable(true);
}
