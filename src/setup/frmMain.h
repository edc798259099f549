// The set-up window: it stays open for the whole run, holds the six game option sliders,
// the seats' sockets and the message parser. Each section names the file that defines it.
#pragma once

#include "framework/LineSocket.h"

#include <QMainWindow>
#include <array>

class QPushButton;
class QSlider;
class QTimer;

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
    // The protocol version this copy speaks ("Version").
    qint64 NetworkVersion = 6;
    // This copy joined a hosted game (cleared by every Start).
    bool isJoin = false;
    // The host port a client tries next, 2001 to 2003 (counted from BasePort).
    qint64 PortTry = 2001;
    // A connection has been made since the game was started.
    bool NetworkGameHadConnection = false;
    // The port below the seats' ports: seat k listens on BasePort + k. Tests move it.
    static quint16 BasePort;
    // The host address a client connects to.
    QString HostAddress;
    // Timer1 (1 s) the host's start gate, Timer2 (5 s) a client's connection attempts,
    // Timer3 (10 ms) the message pump. Each handler is a plain method tests may call.
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
    void Timer1_Action();
    void Timer2_Action();
    void Timer3_Action();
    // Member k listens on its seat's port; a failure is shown, naming the port.
    bool ListenSeat(qint64 k);
    // The socket events of member k. The error entry takes the game's code: 102 connection
    // lost or refused, 103 host not found, anything else is ignored.
    void TCPSocket1_Connected(qint64 k);
    void TCPSocket1_Error(qint64 k, int code);
    // The game's code for a socket layer failure (QAbstractSocket::SocketError).
    static int gameErrorCode(int socketError);
    // Members closed (with a flush), timers off, waits on the network ended.
    void stopNetwork();
    // Every Start begins afresh: lines still waiting from an earlier game are dropped.
    void resetNetworkForStart();
    // Seats lost during the running game (host: 1-3; client: 1, the host); their next
    // connection is a reconnection, not a new player.
    std::array<bool, 4> seatAway{};
    // Connects the members' events and makes the network timers (the constructor calls it).
    void wireNetwork();
    bool anySeatAway() const;
    // Moved on by each stopNetwork(), so a wait can tell that the game's network is gone.
    qint64 netEpoch = 0;
    // The seat whose "TradeDone" the host's trade phase awaits (0 none).
    qint64 awaitedSeat = 0;
    // The host's turn count (Window1::turnSerial) whose tile request was answered.
    qint64 drawAnsweredTurn = -1;

    // ---- net/frmMain_messages.cpp: the message parser ----
    // Handles one received line (without its carriage return) from member index.
    void ExtractIt(const QString &line, qint64 index);
    // A square joins a company and leaves every other one ("SetSquare2Company").
    void SetSquare(qint64 square, qint64 company);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmMain();
    std::array<framework::LineSocket *, 4> sockets{};
};
