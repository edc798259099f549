// The set-up window's construction, its Open and Close events, its menus and the start of
// a single-player game.
#include "setup/frmMain.h"

#include "app/MenuBar1.h"
#include "app/SettingsCatalogue.h"
#include "framework/Guard.h"
#include "framework/MessageBoxes.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "prefs/AboutBox.h"
#include "prefs/frmPrefs.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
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
    setObjectName(QStringLiteral("frmMain"));
    MenuBar1::install(this);
    // Fixed size, no zoom: the window has only the title bar's close and minimise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->setFixedSize(kDesignWidth, kDesignHeight);
    setCentralWidget(Content);
    auto slider = [this](const char *name, int low, int high, int value, int step) {
        auto *s = new QSlider(Qt::Horizontal, Content);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setValue(value);
        s->setSingleStep(step);
        s->setPageStep(step);
        s->hide();
        return s;
    };
    Slider1 = slider("Slider1", 0, 40, 0, 1);
    Slider2 = slider("Slider2", 0, 20, 0, 1);
    Slider3 = slider("Slider3", 0, 5, 0, 1);
    Slider4 = slider("Slider4", 4, 10, 10, 1);
    Slider5 = slider("Slider5", 12, 24, 12, 1);
    Slider6 = slider("Slider6", 4000, 9000, 6000, 100);
    PushButton1 = new QPushButton(QStringLiteral("Start Game"), Content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(170, 412, 92, 22);
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });
    // The four seats: 1 to 3 the opponents, 4 always the local player.
    for (int seat = 1; seat <= 4; ++seat) {
        auto player = framework::makeRef<OtherPlayers>();
        player->Type = seat == 4 ? 4 : 1;
        player->Name = seat == 4 ? QStringLiteral("You") : QStringLiteral("Computer #%1").arg(seat);
        Module1::gOtherPlayers[seat] = player;
    }
    Module1::GameOver = true;
    for (int k = 1; k <= 3; ++k) {
        sockets[k] = new framework::LineSocket(this);
        sockets[k]->setObjectName(QStringLiteral("TCPSocket1_%1").arg(k));
    }
    wireNetwork();
    AddMenuHandlers();
    // The window takes its size from the content and the menu bar when it is first shown.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMain::Event_Open()
{
    layout()->activate(); // the final size, to centre the window
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(qint64(std::trunc((s.width() - width()) / 2.0)), qint64(std::trunc((s.height() - height()) / 2.0)));
    }
    setWindowTitle(QString());
    Module1::GameOver = true;
    if (Module1::myINI)
        for (qint64 n = 1; n <= 3; ++n)
            Module1::gOtherPlayers[n]->Name = Module1::OpponentName(n);
    Module1::GameLevel = Module1::myINI ? settings::readNumber(settings::Level) : settings::Level.fallback;
    MenuBar1::get().mnuUseSounds->setChecked(Module1::myINI ? settings::readSwitch(settings::Sounds)
                                                            : settings::Sounds.fallback);
    if (QAction *level = mnuTheLevel(Module1::GameLevel))
        level->setChecked(true);
    ReEnableForm();
}

void frmMain::Event_Close()
{
    Module1::AppQuit();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    framework::guarded([this] { Event_Close(); });
}

void frmMain::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::get();
    auto bind = [&](const char *name, MenuBar1::Handler h) { bar.bind(this, QString::fromLatin1(name), std::move(h)); };
    bind("mnuAbout", [](qint64) {
        Module1::AboutBoxTab = 0;
        AboutBox::showModal();
    });
    bind("mnuTheLevel", [](qint64 index) { Module1::HandleLevelMenu(index); });
    bind("mnuRules", [](qint64) { Module1::ShowHelp(); });
    bind("mnuTutorial", [](qint64) { Module1::ShowTutorial(); });
    bind("mnuSaftyLevel", [this](qint64 index) {
        Slider2->setValue(int(index));
        Slider2->repaint();
    });
    bind("mnuUseSounds", [](qint64) {
        QAction *sounds = MenuBar1::get().mnuUseSounds;
        sounds->setChecked(!sounds->isChecked());
    });
    bind("mnuPrefs", [](qint64) { frmPrefs::showModal(); });
    bind("mnuDefunctLevel", [this](qint64 index) {
        Slider3->setValue(int(index));
        Module1::HandleDefunctMenu();
    });
    bar.setEnableStep(this, [this] { Event_EnableMenuItems(); });
}

void frmMain::Event_EnableMenuItems()
{
    MenuBar1 &bar = MenuBar1::get();
    if (QAction *level = bar.find(QStringLiteral("mnuLevel")))
        level->setEnabled(true);
    Module1::HandleOtherMenus();
    Module1::HandleDefunctMenu();
    for (const char *name : {"mnuOpenSavedSetup", "mnuSaveSetup"})
        if (QAction *item = bar.find(QString::fromLatin1(name)))
            item->setEnabled(false);
}

void frmMain::ReEnableForm()
{
    stopNetwork();
    PushButton1->setEnabled(true);
    update();
}

void frmMain::PushButton1_Action()
{
    StartSinglePlayerGame(false);
}

void frmMain::StartSinglePlayerGame(bool isSavedStartup)
{
    Module1::gSavedIsSavedStartupGame = isSavedStartup;
    if (!isSavedStartup) {
        Module1::gSavedFirstPlayer = -1;
        Module1::gSavedPreDraw.clear();
    }
    Module1::isHost = true;
    Module1::GameType = 0;
    Module1::NumberOfPlayers = 4;
    for (qint64 seat = 1; seat <= 3; ++seat) {
        Module1::gOtherPlayers[seat]->Type = 1;
        Module1::gOtherPlayers[seat]->Name = Module1::OpponentName(seat);
    }
    Module1::BoardColumnCount = Slider5->value();
    Module1::gZoningLimit = Slider4->value();
    Module1::GameOver = false;
    Window1::create();
    hide();
}

void frmMain::OpenGameStartupPositions(const QString &file)
{
    Q_UNUSED(file);
    Module1::gSavedFirstPlayer = -1;
    framework::plainMessageBox(QStringLiteral("Unknown error opening file."));
}
