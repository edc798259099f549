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
}
