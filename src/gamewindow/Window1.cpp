// Construction of the game window and the accessor that other windows, dialogs and the
// network code use to reach it.
#include "gamewindow/Window1.h"
#include "app/MenuBar1.h"

namespace {
QPointer<Window1> openWindow;
}

Window1 *Window1::current()
{
    return openWindow.data();
}

Window1 *Window1::create()
{
    auto *w = new Window1();
    w->setAttribute(Qt::WA_DeleteOnClose);
    openWindow = w;
    return w;
}

Window1::Window1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Tallorn"));
    Canvas1 = new QWidget(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    setCentralWidget(Canvas1);
}

Window1::~Window1()
{
    if (openWindow == this)
        openWindow = nullptr;
}

QAction *Window1::mnuUseSounds() const
{
    return MenuBar1::get().mnuUseSounds;
}
