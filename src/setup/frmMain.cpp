// The set-up window's construction.
#include "setup/frmMain.h"

#include "model/Module1.h"

#include <QSlider>

namespace {
frmMain *instance = nullptr;
}

frmMain &frmMain::get()
{
    if (!instance)
        instance = new frmMain();
    return *instance;
}

bool frmMain::exists()
{
    return instance != nullptr;
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tallorn"));
    auto slider = [this](const char *name, int low, int high, int value, int step) {
        auto *s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setValue(value);
        s->setSingleStep(step);
        s->setPageStep(step);
        return s;
    };
    Slider1 = slider("Slider1", 0, 40, 0, 1);
    Slider2 = slider("Slider2", 0, 20, 0, 1);
    Slider3 = slider("Slider3", 0, 5, 0, 1);
    Slider4 = slider("Slider4", 4, 10, 10, 1);
    Slider5 = slider("Slider5", 12, 24, 12, 1);
    Slider6 = slider("Slider6", 4000, 9000, 6000, 100);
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
}
