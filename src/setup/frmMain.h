// The set-up window: it stays open for the whole run, holds the six game option sliders,
// the seats' sockets and the message parser. Each section names the file that defines it.
#pragma once

#include "framework/LineSocket.h"

#include <QMainWindow>
#include <array>

class QPushButton;
class QSlider;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // ---- setup/frmMain.cpp ----
    // The set-up window, created on first use (its Open event runs then); it lives until
    // the program quits.
    static frmMain &get();
    // True once get() has created the window (tests and shutdown code ask without creating it).
    static bool exists();

    // The design's content size; the window cannot be resized.
    static constexpr int kDesignWidth = 282;
    static constexpr int kDesignHeight = 454;
    QWidget *Content = nullptr;

    // The game options: 1 urban renewals (0-40), 2 safety violations (0-20), 3 defunct
    // turns (0-5), 4 zoning limit (4-10), 5 columns (12-24), 6 starting cash (4000-9000).
    // Not shown yet: the window's option page comes later; the menus and the game read them.
    QSlider *Slider1 = nullptr;
    QSlider *Slider2 = nullptr;
    QSlider *Slider3 = nullptr;
    QSlider *Slider4 = nullptr;
    QSlider *Slider5 = nullptr;
    QSlider *Slider6 = nullptr;
    // "Start Game": starts a single-player game from the sliders.
    QPushButton *PushButton1 = nullptr;

    // Reads the computer level and the sound switch, marks their menu items, readies Start.
    void Event_Open();
    // Closing the set-up window ends the program.
    void Event_Close();
    // Enables the Level submenu and refreshes the option marks; the saved-setup items stay
    // greyed until the window can read and write saved setups.
    void Event_EnableMenuItems();
    void AddMenuHandlers();
    // Ready for the next game: Start enabled.
    void ReEnableForm();
    void PushButton1_Action();
    // Seats a single-player game against the three computer seats (named from the
    // preferences), opens its game window and hides this one. With true the saved setup's
    // first player and drawing order are kept for the game.
    void StartSinglePlayerGame(bool isSavedStartup);
    // Reads a saved start-up file into the options. Saved setups cannot be read yet: it
    // says so and leaves Module1::gSavedFirstPlayer at -1, so no game starts.
    void OpenGameStartupPositions(const QString &file);

    // ---- net/frmMain_sockets.cpp: the seats' connections ----
    // On the host, index k (1 to 3) is the connection to the remote player on seat k; on a
    // client, index 1 is its connection to the host. Any other index raises NilObjectException.
    framework::LineSocket &TCPSocket1(qint64 index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmMain();
    std::array<framework::LineSocket *, 4> sockets{};
};
