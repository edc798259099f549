// Construction of the game window, the accessor that other windows, dialogs and the
// network code use to reach it, and its Open and Close events. A window lives for one
// game: its one-shot timers start the game right after Open (Window1_timers.cpp).
#include "gamewindow/Window1.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/iniClass.h"
#include "framework/Guard.h"
#include "framework/Numeric.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "setup/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {
QPointer<Window1> openWindow;

bool optionChecked(const QString &key)
{
    if (!Module1::myINI)
        return false;
    QString value;
    return Module1::myINI->GetPreference(QStringLiteral("Options"), key, value) > 0 && framework::val(value) != 0;
}
} // namespace

Window1 *Window1::current()
{
    return openWindow.data();
}

Window1 *Window1::create()
{
    // The previous game's window is closed before a new game starts; should one still be
    // around, the new game's window replaces it as the current one.
    auto *w = new Window1();
    w->setAttribute(Qt::WA_DeleteOnClose);
    openWindow = w;
    w->Event_Open();
    return w;
}

Window1::Window1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Window1"));
    Layout();
    CreateControls();
}

Window1::~Window1()
{
    if (openWindow == this)
        openWindow = nullptr;
}

void Window1::Layout()
{
    // The menu bar first: on Linux it sits inside the window, above the design's content,
    // so every control position is relative to the content area below it.
    auto *bar = new QMenuBar(this);
    MenuBar1 &items = MenuBar1::get();
    QMenu *options = bar->addMenu(QStringLiteral("Options"));
    options->addAction(items.mnuUseSounds);
    QMenu *view = bar->addMenu(QStringLiteral("View"));
    view->addAction(items.mnuShowPlays);
    view->addAction(items.mnuShowTurnIndicator);
    setMenuBar(bar);

    setWindowTitle(QStringLiteral("Tallorn"));
    // A document window without a close box: only the end of the game closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->setMinimumSize(kDesignWidth, kDesignHeight);
    Content->setMaximumSize(4000, 4000);
    Content->resize(kDesignWidth, kDesignHeight);
    setCentralWidget(Content);
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
    anchors = new framework::Anchors(Content, QSize(kDesignWidth, kDesignHeight));
}

void Window1::Event_Open()
try {
    Module1::GlobalErrorLocation = QStringLiteral("Window1_Events_Open");
    if (!App::HideTheme()) {
        Content->setAutoFillBackground(true);
        QPalette pal = Content->palette();
        pal.setColor(QPalette::Window, QColor(179, 209, 114));
        // The window's texts are black; a dark desktop theme's light text would be hard
        // to read on this light green.
        pal.setColor(QPalette::WindowText, Qt::black);
        Content->setPalette(pal);
    }
    human = framework::makeRef<cHuman>();
    hide();
    // The window at its design content size, centred on the main screen.
    resize(minimumSizeHint().expandedTo(QSize(kDesignWidth, kDesignHeight)));
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(qint64(std::trunc((s.width() - width()) / 2.0)), qint64(std::trunc((s.height() - height()) / 2.0)));
    }
    EditField2->resize(387, EditField2->height());
    mnuShowPlays()->setChecked(optionChecked(QStringLiteral("ShowPlays")));
    mnuShowTurnIndicator()->setChecked(optionChecked(QStringLiteral("ShowTurnNum")));
    Initialize();
    ShowHumanStock();
    ShowOtherStock();
    for (int k = 1; k <= 3; ++k) {
        QFont f = StaticText1[k]->font();
        f.setPixelSize(11);
        StaticText1[k]->setFont(f);
    }
    QFont f = ListBox2->font();
    f.setPixelSize(10);
    ListBox2->setFont(f);
    for (DesignLabel *label : StaticText7)
        label->move(label->x() - 1, label->y() - 1);
    CheckBox1->setChecked(Module1::WriteLogFlag);
    TurnCount = 1;
    Module1::UrbanRenewal.clear();
    BuildBoard();
    show();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Events_Open"));
}

void Window1::Event_Close()
{
    if (Module1::myINI) {
        Module1::myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("ShowPlays"),
                                      mnuShowPlays()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        Module1::myINI->SetPreference(QStringLiteral("Options"), QStringLiteral("ShowTurnNum"),
                                      mnuShowTurnIndicator()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    Module1::GameIsUp = false;
    if (frmMain::exists())
        frmMain::get().show();
}

void Window1::closeEvent(QCloseEvent *event)
{
    // The window has no close box; a close asked for by the window manager (a keyboard
    // shortcut, a task bar) is refused. Only the game's own code closes it.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    framework::guarded([&] { Event_Close(); });
    event->accept();
    // Closed is gone for everyone else, even while its deletion waits for the outer event
    // loop (a modal dialog may hold that off).
    if (openWindow == this)
        openWindow = nullptr;
}

void Window1::keyPressEvent(QKeyEvent *event)
{
    // End Turn is the window's default button: Return pushes it while it is enabled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PushButton2->isEnabled()) {
        PushButton2->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QAction *Window1::mnuUseSounds() const
{
    return MenuBar1::get().mnuUseSounds;
}

QAction *Window1::mnuShowPlays() const
{
    return MenuBar1::get().mnuShowPlays;
}

QAction *Window1::mnuShowTurnIndicator() const
{
    return MenuBar1::get().mnuShowTurnIndicator;
}
