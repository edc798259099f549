// The set-up window's life: the one instance, its Open and Close events, the themed
// background, the Return/Enter/Esc keys, Cancel, the menu-bar timer and the idle reset.
#include "setup/frmMain.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "board/Pictures.h"
#include "framework/BevelButton.h"
#include "framework/Guard.h"
#include "model/Module1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <cmath>

namespace {
frmMain *instance = nullptr;
}

frmMain &frmMain::get()
{
    if (!instance) {
        instance = new frmMain();
        instance->Event_Open();
    }
    return *instance;
}

bool frmMain::exists()
{
    return instance != nullptr;
}

frmMain::frmMain()
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Return, Enter and Esc are the window's whichever control has the focus (the key still
    // goes on to that control); presses on the mode button and the "IP" labels come here too.
    qApp->installEventFilter(this);
}

void frmMain::Event_Open()
{
    layout()->activate(); // the final size, to centre the window
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(qint64(std::trunc((s.width() - width()) / 2.0)), qint64(std::trunc((s.height() - height()) / 2.0)));
    }
    NetworkVersion = 9;
    Module1::GameOver = true;
    for (qint64 seat = 1; seat <= 3; ++seat) {
        auto player = framework::makeRef<OtherPlayers>();
        Module1::gOtherPlayers[seat] = player;
        player->Type = 1;
        player->Name = Module1::myINI ? Module1::OpponentName(seat) : QStringLiteral("Computer #%1").arg(seat);
    }
    auto local = framework::makeRef<OtherPlayers>();
    local->Type = 4;
    local->Name = QStringLiteral("Host");
    Module1::gOtherPlayers[4] = local;
    LoadSettings();
    MakeModeIcons();
    setWindowTitle(QString());
    ReEnableForm();
    ShowFinalSize();
    if (QAction *level = mnuTheLevel(Module1::GameLevel))
        level->setChecked(true);
}

void frmMain::MakeModeIcons()
{
    const QImage options = Module1::Transparent(GameOptions());
    for (int i = 0; i <= 2; ++i) {
        QImage icon(40, 30, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.drawImage(QPoint(0, 0), options, QRect(40 * i, 0, 40, 30));
        p.end();
        goPicts[size_t(i)] = icon;
    }
}

void frmMain::Event_Close()
{
    if (Module1::myINI)
        SaveSettings();
    Module1::AppQuit();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    framework::guarded([this] { Event_Close(); });
}

void frmMain::paintEvent(QPaintEvent *)
{
    framework::guarded([this] {
        if (App::HideTheme())
            return;
        QPainter g(this);
        g.fillRect(rect(), QColor(204, 225, 153));
        const QImage top = bTopCenter();
        if (!top.isNull())
            g.drawImage(QRect(0, Content->y(), width(), top.height()), top);
    });
}

bool frmMain::Event_KeyDown(int key)
{
    if (PushButton1->isEnabled()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            PushButton1->click();
    } else if (key == Qt::Key_Escape) {
        PushButton2->click();
    }
    return false;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Once per key: at the widget that first receives it (the focused control, or this
        // window when none has the focus), not again as it travels up to the parents.
        if (!watched->isWidgetType())
            break;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != this || !isVisible())
            break;
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() != this)
            focus = nullptr;
        if (focus ? w != focus : w != this)
            break;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            framework::guarded([&] { Event_KeyDown(key); });
        break;
    }
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        bool took = false;
        if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isEnabled())
            break;
        if (watched == StaticText7)
            framework::guarded([&] { took = StaticText7_MouseDown(at.x(), at.y()); });
        else if (watched == StaticText17)
            framework::guarded([&] { took = StaticText17_MouseDown(at.x(), at.y()); });
        else if (watched == BevelButton2 && BevelButton2->isEnabled()) {
            framework::guarded([&] { BevelButton2_MouseDown(at.x(), at.y()); });
            // The handler lets the press go on, but by the time its pop-up has closed the
            // menu has had the rest of the click, its release included. Passed on now, the
            // press would leave the button drawn pressed with no release to come, so it
            // stops here: the button is a plain push button, unpressed once the menu closes.
            took = true;
        }
        if (took) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // The press was taken, so the release comes here wherever the mouse is let go.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == StaticText7) {
            framework::guarded([&] { StaticText7_MouseUp(at.x(), at.y()); });
            return true;
        }
        if (watched == StaticText17) {
            framework::guarded([&] { StaticText17_MouseUp(at.x(), at.y()); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::ReEnableForm()
{
    PushButton1->setEnabled(true);
    PushButton2->setEnabled(false);
    BevelButton2->setEnabled(true);
    PagePanel1->setCurrentIndex(BevelButtonValue >= 0 && BevelButtonValue <= 2 ? int(BevelButtonValue) : 0);
    // Sockets and listeners closed, timers off, any wait on the network ended.
    stopNetwork();
    PagePanel1->setEnabled(true);
    update();
}

void frmMain::PushButton2_Action()
{
    // A hosted game waiting for its seats tells each machine it was cancelled.
    cancelLobby();
    ReEnableForm();
    refreshMenus();
}

void frmMain::Timer4_Action()
{
    // Applies the window's menu bar again now that the window is up.
    setMenuBar(menuBar());
}
