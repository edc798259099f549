// The set-up window: it stays open for the whole run, holds the six game option sliders,
// the seats' sockets and the message parser. Each section names the file that defines it.
#pragma once

#include "framework/LineSocket.h"

#include <QWidget>
#include <array>

class QSlider;

class frmMain : public QWidget {
    Q_OBJECT
public:
    // ---- setup/frmMain.cpp ----
    // The set-up window, created on first use; it lives until the program quits.
    static frmMain &get();
    // True once get() has created the window (tests and shutdown code ask without creating it).
    static bool exists();

    // The game options: 1 urban renewals (0-40), 2 safety violations (0-20), 3 defunct
    // turns (0-5), 4 zoning limit (4-10), 5 columns (12-24), 6 starting cash (4000-9000).
    QSlider *Slider1 = nullptr;
    QSlider *Slider2 = nullptr;
    QSlider *Slider3 = nullptr;
    QSlider *Slider4 = nullptr;
    QSlider *Slider5 = nullptr;
    QSlider *Slider6 = nullptr;

    // ---- net/frmMain_sockets.cpp: the seats' connections ----
    // On the host, index k (1 to 3) is the connection to the remote player on seat k; on a
    // client, index 1 is its connection to the host. Any other index raises NilObjectException.
    framework::LineSocket &TCPSocket1(qint64 index);

private:
    frmMain();
    std::array<framework::LineSocket *, 4> sockets{};
};
