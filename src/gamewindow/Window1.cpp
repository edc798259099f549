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
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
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
    AddMenuHandlers();
    // B, P and space are the window's: a focused button, the company list or the log would
    // take them first (a button clicks itself on space, the list searches its rows by letter,
    // the read-only log scrolls a page on space).
    for (QWidget *child : findChildren<QWidget *>())
        if (qobject_cast<QAbstractButton *>(child) || qobject_cast<QAbstractItemView *>(child))
            child->installEventFilter(this);
    EditField2->installEventFilter(this);
    connectButtonUpkeep();
}

Window1::~Window1()
{
    // The Shift filter sees every event of the program, those that Qt's own teardown of this
    // window sends included: it goes first, while the window is still whole.
    delete shiftWatch;
    shiftWatch = nullptr;
    disconnect(buttonUpkeep);
    unbindControlHooks(this);
    // The menu refresh that Qt's own teardown (hiding the window) sets off must not reach
    // this half-destroyed window's enable step.
    MenuBar1::get().setEnableStep(this, {});
    if (openWindow == this)
        openWindow = nullptr;
}

void Window1::Layout()
{
    // The menu bar first: on Linux it sits inside the window, above the design's content,
    // so every control position is relative to the content area below it.
    MenuBar1::install(this);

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
    Content->installEventFilter(this); // the themed background, painted behind the controls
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
    frmMain &setup = frmMain::get();
    if (!setupAfterFinalScore)
        setup.show();
    setup.ReEnableForm();
}

void Window1::closeEvent(QCloseEvent *event)
{
    // The window has no close box; a close asked for by the window manager (a keyboard
    // shortcut, a task bar) is refused. Only the game's own code closes it.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // A second close request for a game already closed (the final score's Close after a
    // network call of the game closed it) does nothing.
    if (closed) {
        event->accept();
        return;
    }
    closed = true;
    framework::guarded([&] { Event_Close(); });
    event->accept();
    // Closed is gone for everyone else, even while its deletion waits for the outer event
    // loop (a modal dialog may hold that off).
    if (openWindow == this)
        openWindow = nullptr;
}

void Window1::RunCloseEffects()
{
    if (closed)
        return;
    closed = true;
    setupAfterFinalScore = true;
    stopTimers();
    if (openWindow == this)
        openWindow = nullptr;
    framework::guarded([&] { Event_Close(); });
}

bool Window1::finished() const
{
    return closed || Module1::GameOver;
}

void Window1::keyPressEvent(QKeyEvent *event)
{
    // End Turn is the window's default button: Return pushes it while it is enabled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PushButton2->isEnabled()) {
        PushButton2->click();
        return;
    }
    framework::guarded([&] { Event_KeyDown(event->text()); });
    event->accept();
}

bool Window1::Event_KeyDown(const QString &key)
{
    const QString upper = key.toUpper();
    if (btnBuyStcok->isEnabled() && upper == QLatin1String("B")) {
        btnBuyStcok->click();
        // Grey until the event loop next goes idle, when the button upkeep sets it again.
        btnBuyStcok->setEnabled(false);
    }
    if (PushButton2->isEnabled() && upper == QLatin1String("P"))
        PushButton2->click();
    if (PushButton2->isEnabled() && key == QLatin1String(" "))
        PushButton2->click();
    return true;
}

void Window1::enterEvent(QEnterEvent *event)
{
    framework::guarded([this] { Event_MouseEnter(); });
    QMainWindow::enterEvent(event);
}

void Window1::Event_MouseEnter()
{
    setCursor(Qt::ArrowCursor);
}

bool Window1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Content && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString upper = key->text().toUpper();
        if (key->modifiers() == Qt::NoModifier &&
            (upper == QLatin1String("B") || upper == QLatin1String("P") || key->key() == Qt::Key_Space)) {
            framework::guarded([&] { Event_KeyDown(key->text()); });
            return true;
        }
    }
    if (watched == Content && event->type() == QEvent::Paint) {
        QPainter g(Content);
        framework::guarded([&] { Event_Paint(g, Content->width(), Content->height()); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::Event_Paint(QPainter &g, int W, int H)
{
    if (App::HideTheme())
        return;
    // The drawing reads only the size; a theme hidden and shown again gives the same picture.
    const QColor under = Content->autoFillBackground() ? Content->palette().color(Content->backgroundRole())
                                                        : QColor(Qt::transparent);
    backgroundCache.paint(g, QSize(W, H), under, 0, [W, H](QPainter &p) { DrawThemedBackground(p, W, H); });
}

void Window1::DrawThemedBackground(QPainter &g, int W, int H)
{
    // Each channel: the weights in double precision, each division before its
    // multiplication, truncated toward zero.
    auto mix = [](double a, const QColor &first, double b, const QColor &second) {
        return QColor(int(std::trunc(a * first.red() + b * second.red())),
                      int(std::trunc(a * first.green() + b * second.green())),
                      int(std::trunc(a * first.blue() + b * second.blue())));
    };
    const QColor top(235, 255, 205), bottom(204, 225, 153);
    const QColor first(229, 255, 164), second(179, 209, 114);
    g.setRenderHint(QPainter::Antialiasing, false);
    for (int y = H; y >= 0; --y) {
        g.setPen(mix(double(y) / H, bottom, double(H - y) / H, top));
        g.drawLine(0, y, W, y);
    }
    for (int n = 114; n >= 0; --n) {
        g.setPen(mix((114 - n) / 114.0, first, n / 114.0, second));
        g.drawLine(3, H - 120 + n, 208, H - 120 + n);
    }
    // The ramp's divisor is 194 although the panel is 315 high: rows past 194 continue the
    // same straight ramp, darker than the second colour.
    for (int y = 315; y >= 0; --y) {
        g.setPen(mix((194 - y) / 194.0, first, y / 194.0, second));
        g.drawLine(W - 169, y, W - 5, y);
    }
    g.setPen(QColor(83, 135, 20));
    g.drawLine(3, H - 120, 208, H - 120);
    g.drawLine(3, H - 120, 3, H - 7);
    g.drawLine(W - 169, 0, W - 4, 0);
    g.drawLine(W - 169, 0, W - 169, 315);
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
