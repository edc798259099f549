// The set-up window: the lobby in which the player picks a single-player, hosted or joined
// game, sets the six game options and starts the game. It stays open (hidden during a game)
// for the whole run and holds the option sliders the game reads, the seats' sockets and
// the network timers. Each section names the file that defines it.
#pragma once

#include "framework/LineSocket.h"
#include "net/Join.h"
#include "net/Seat.h"

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimer;

namespace framework {
class BevelButton;
}

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // ---- setup/frmMain.cpp: the one window ----
    // The set-up window, created on first use (its Open event runs then); it lives until
    // the program quits. Open reads game.ini when Module1::myINI is set.
    static frmMain &get();
    // True once get() has created the window (tests and shutdown code ask without creating it).
    static bool exists();

    // ---- setup/frmMain_controls.cpp: layout and controls ----
    static constexpr int kDesignWidth = 282;
    static constexpr int kDesignHeight = 454;
    QWidget *Content = nullptr;

    QStackedWidget *PagePanel1 = nullptr; // pages 0 single player, 1 host, 2 join
    // Page 0: single player and the options.
    QLabel *StaticText8 = nullptr;        // "Single Player Game"
    QComboBox *PopupMenu5 = nullptr;      // 0 "2 Computer Players", 1 "3 Computer Players"
    // Page 1: host.
    QLineEdit *EditField3 = nullptr;      // the host's name
    QComboBox *PopupMenu2 = nullptr;      // seat 1: Computer, Network Player
    QComboBox *PopupMenu3 = nullptr;      // seat 2: Computer, Network Player
    QComboBox *PopupMenu4 = nullptr;      // seat 3: Computer, Network Player, Not Playing
    QLabel *StaticText1 = nullptr;        // "Player #2"
    QLabel *StaticText2 = nullptr;        // "Player #3"
    QLabel *StaticText3 = nullptr;        // "Player #4"
    QLabel *StaticText6 = nullptr;        // "Name:"
    QLabel *StaticText7 = nullptr;        // "IP" (host page)
    QLabel *StaticText9 = nullptr;        // "Host Game"
    // Page 2: join.
    QLineEdit *EditField1 = nullptr;      // the joining player's name
    QLineEdit *EditField2 = nullptr;      // the host's address
    QLabel *StaticText4 = nullptr;        // "Name:"
    QLabel *StaticText5 = nullptr;        // "IP Address:"
    QLabel *StaticText10 = nullptr;       // "Join Game"
    // Under the address while a join finds no host: "No host answered at ...". Empty and
    // hidden otherwise.
    QLabel *lblNoHost = nullptr;
    // Page 0's option labels and sliders: 1 urban renewals (0-40), 2 safety violations
    // (0-20), 3 defunct turns (0-5), 4 zoning limit (4-10), 5 columns (12-24), 6 starting
    // cash (4000-9000). The game reads the sliders when it starts.
    QLabel *StaticText11 = nullptr;
    QLabel *StaticText12 = nullptr; // Slider1's value
    QLabel *StaticText13 = nullptr;
    QLabel *StaticText14 = nullptr; // Slider2's value
    QLabel *StaticText15 = nullptr;
    QLabel *StaticText16 = nullptr; // Slider3's value
    QLabel *StaticText17 = nullptr; // "IP" (join page)
    QSlider *Slider1 = nullptr;
    QSlider *Slider2 = nullptr;
    QSlider *Slider3 = nullptr;
    QLabel *StaticText18 = nullptr;
    QLabel *StaticText19 = nullptr; // Slider4's value
    QSlider *Slider4 = nullptr;
    QLabel *Label01 = nullptr;
    QLabel *Label02 = nullptr; // Slider5's value
    QSlider *Slider5 = nullptr;
    QPushButton *PushButton3 = nullptr; // "Reset"
    QLabel *Label03 = nullptr;
    QLabel *lblCash = nullptr; // Slider6's value, "$6,000"
    QSlider *Slider6 = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *lblHostZone = nullptr; // the host summary, written when the host page shows
    QLabel *lblHostColumns = nullptr;
    QLabel *lblHostCash = nullptr;
    QPushButton *PushButton4 = nullptr; // "Change"
    QTimer *Timer3 = nullptr;           // 10 ms while a line waits: the network message pump
    framework::BevelButton *BevelButton2 = nullptr; // the mode button
    QPushButton *PushButton1 = nullptr; // Start: "Start Game", "Host Game", "Join Game"
    QPushButton *PushButton2 = nullptr; // "Cancel"
    QTimer *Timer1 = nullptr;           // 0 ms, once per seat event: the host's start gate
    QTimer *Timer2 = nullptr;           // 5 s, a joining machine's connection attempts
    QTimer *Timer4 = nullptr;           // once, 10 ms after creation: the menu bar again
    // Once, 10 s after a join's first connection, unless the host's "Version" came first.
    QTimer *HandshakeTimer = nullptr;

    // ---- net/frmMain_sockets.cpp: the seats' connections ----
    // On the host, index k (1 to 3) is the connection to the remote player on seat k; on a
    // client, index 1 is its connection to the host. Any other index raises NilObjectException.
    framework::LineSocket &TCPSocket1(qint64 index);
    // Host: seat k's connection, listener, door, secret and state (net/Seat.h), k 1 to 3; any
    // other index raises NilObjectException.
    net::Seat &netSeat(qint64 index);
    const net::Seat &netSeat(qint64 index) const;
    // Client: its join and its seat's returns (net/Join.h), on member 1.
    net::Join &netJoin();
    const net::Join &netJoin() const;
    // Lobby until the game begins: the host's game window, a client's first player named.
    net::Stage netStage() const;
    // The host's listener for seat k (1 to 3), or nullptr while the seat has never listened.
    net::SeatListener *listenerOf(qint64 index) const;
    // Network play uses ports BasePort + 1 to BasePort + 3 (2001-2003). Tests set a base
    // whose ports they have just found free on 127.0.0.1; nothing in the program changes it.
    static inline quint16 BasePort = 2000;

    // ---- the window's state ----
    std::array<QString, 4> Buffer{};     // text received on socket i, not yet cut into messages
    bool isJoin = false;                 // the last start joined a network game
    qint64 PortTry = 0;                  // the port a joining machine tries next
    qint64 NetworkVersion = 0;           // 9 from Open on
    std::array<QImage, 4> goPicts{};     // the mode icons 0 to 2; 3 stays empty
    qint64 BevelButtonValue = 0;         // 0 single player, 1 host, 2 join; also the page shown
    bool NetworkGameHadConnection = false;

    // The "IP" message's host addresses, one per line in the system's order. Tests replace it.
    static inline std::function<QStringList()> hostAddresses;
    // The fractions a hosted game's identities are drawn from (Module1::r when unset). Tests
    // script it.
    static inline std::function<double()> uidFraction;

    // ---- setup/frmMain.cpp: events ----
    // Seats, the stored choices, the mode icons, then the idle state and the stored mode.
    void Event_Open();
    // Saves the choices and quits, without asking.
    void Event_Close();
    // While Start is enabled Return or Enter press it; while it is disabled Esc presses Cancel.
    bool Event_KeyDown(int key);
    // Idle state: Start on, Cancel off, mode button and pages on, sockets closed, timers off.
    void ReEnableForm();
    void PushButton2_Action();
    void Timer4_Action();

    // ---- setup/frmMain_modes.cpp: modes, pages and the "IP" labels ----
    // Pops up the three modes at the button; a choice shows that mode, a dismissal nothing.
    bool BevelButton2_MouseDown(int x, int y);
    // The page, captions, icon and (host) summary of BevelButtonValue.
    void ShowFinalSize();
    void PushButton4_Action();
    bool StaticText7_MouseDown(int x, int y);
    void StaticText7_MouseUp(int x, int y);
    bool StaticText17_MouseDown(int x, int y);
    void StaticText17_MouseUp(int x, int y);
    // The text both "IP" labels show: the ports, and in host mode the machine's addresses.
    QString addressMessage() const;

    // ---- setup/frmMain_start.cpp: starting a game ----
    void PushButton1_Action();
    // Seats a single-player game against two or three computers, opens its game window and
    // hides this one. With true the saved start-up file's first player and drawing order are
    // kept for the game.
    void StartSinglePlayerGame(bool isSavedStartup);

    // ---- setup/frmMain_options.cpp: sliders and menus ----
    void Slider1_ValueChanged();
    void Slider2_ValueChanged();
    void Slider3_ValueChanged();
    void Slider4_ValueChanged();
    void Slider5_ValueChanged();
    void Slider6_ValueChanged();
    void PushButton3_Action();
    void SetZoningLimitMenu();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    // Runs the menu refresh now, so shortcuts follow a change of mode or page at once.
    void refreshMenus();

    // ---- setup/frmMain_settings.cpp: the seventeen stored choices ----
    void LoadSettings();
    void SaveSettings();

    // ---- setup/frmMain_startupfile.cpp: saved start-up files ----
    // Asks for a file and writes the options, a first player and a shuffled drawing order.
    void SaveGameStartupPostions();
    // Reads a saved start-up file (an empty name asks with an open dialog) into the options,
    // Module1::BoardColumnCount, gSavedPreDraw and, last, gSavedFirstPlayer; a cancelled or
    // failed read leaves gSavedFirstPlayer at -1 and changes nothing else.
    void OpenGameStartupPositions(const QString &file = QString());

    // ---- net/frmMain_sockets.cpp: what network play does with the sockets and timers ----
    void TCPSocket1_Connected(qint64 index);
    void TCPSocket1_DataAvailable(qint64 index);
    // A member's failure. pauseListening: the seat was dropped for passing its member's caps,
    // so its port listens again only after listenPauseMs.
    void TCPSocket1_Error(qint64 index, int code, bool pauseListening = false);
    void Timer1_Action();
    void Timer2_Action();
    void Timer3_Action();
    // A join's attempt whose host has said nothing for 10 s after its "Join" has failed: the
    // next port is tried.
    void HandshakeTimer_Action();
    void ExtractIt(const QString &message, qint64 index);
    // Host: seat k's listener on BasePort + k; every connection it takes is read for its
    // first line (net/Seat_door.cpp).
    bool ListenForSeat(qint64 index);
    // Closes every socket and listener, in seat order; a cancelled seat's port listens on.
    void CloseSockets();

    // ---- net/frmMain_sockets.cpp, net/frmMain_messages.cpp: network play ----
    // The game's code for a socket layer failure (QAbstractSocket::SocketError): 103 host not
    // found; 102 refused, closed by the peer, unanswered, network failure; else 0 (ignored).
    static int gameErrorCode(int socketError);
    // Members closed (with a flush), timers off, waits on the network ended.
    void stopNetwork();
    // Every Start begins afresh: lines still waiting from an earlier game are dropped, and a
    // cancelled game's ports close.
    void resetNetworkForStart();
    // Host: the start gate waits for the network seats (from a hosted Start until the game
    // window opens or the network is reset). Only then does a seat's event run the gate.
    bool seatsAwaited = false;
    // A hosted Start with network seats: the gate waits for them, and looks once now.
    void awaitSeats();
    // A seat's machine named its player, or a named seat came back: the events that can
    // complete the gate (a new connection is not yet named; a loss only takes a seat away).
    // While the gate waits it looks again once the loop is free (Timer1 at 0 ms), after the
    // lines of that moment.
    void seatsChanged();
    // After a whole cycle of the three ports with no host answering, the join page says so
    // (lblNoHost).
    void showNoHost(bool on);
    // The game was called before member k's connection closed: the call is made here, or
    // (on a client) the line that makes it waits in the member's queue, in a game that has
    // begun or after the "StartingPlayer" that begins it. Such a close is no lost connection:
    // no lost-connection window, no attempt to connect again.
    bool calledBeforeClose(qint64 index);
    // A seat is away (host: 1-3; client: 1, the host).
    bool anySeatAway() const;
    // Host: the first line of seat k's connection has come and is not this version's
    // "SecretAck": the machine is refused, told so and closed. A box says so (that it runs
    // another version only when its line says so), at most one a minute (counted from the last
    // one's close); the next counts the refusals between. Each lobby starts with none.
    void refuseHandshake(qint64 index, const QString &firstLine);
    // The clock (ms) that spaces those boxes: a steady clock when unset. Tests move it on.
    static inline std::function<qint64()> refusalClock;
    // Moved on by each stopNetwork(), so a wait can tell that the game's network is gone.
    qint64 netEpoch = 0;
    // Host: a seat dropped for sending or leaving unread more than its member may hold is
    // listened for again this long after.
    static inline int listenPauseMs = 1000;
    // The pump is switched on by starting Timer3 (the network starts do) and off by
    // stopNetwork(). While on, it runs only while a received line waits: a tick stops the timer
    // once every queue is empty, and a line queued later starts it again (kickPump).
    bool pumpOn = false;
    // Pump ticks on the stack (a receiver's window holds one open).
    int pumpTicksRunning = 0;
    // A member queued a line: the pump starts, unless it runs already or a tick is on the
    // stack (a restarted timer would fire inside that tick's window; the running one does not,
    // and the tick keeps it running at its end while a line waits).
    void kickPump();
    // Switches the pump on; its first tick takes whatever waits already.
    void startPump();
    // A square joins a company and leaves every other one ("SetSquare2Company").
    void SetSquare(qint64 square, qint64 company);

    // ---- net/frmMain_lobby.cpp: the lobby's ends; the door's times (net/Seat_door.cpp) ----
    // A new connection on a seat's port is held this long, and read this far, for its first
    // line; one that sends none in time is answered as a copy of an earlier version.
    static inline int candidateDeadlineMs = 3000;
    static constexpr qsizetype kMaxCandidateBytes = 256;
    // A seat's handshake waits this long for its "SecretAck" (tests shorten it).
    static inline int greetingDeadlineMs = net::Seat::kGreetingMs;
    // Before the game a seated machine names its player within this much connected time
    // after its "SecretAck" (tests change it).
    static inline int nameDeadlineMs = net::Seat::kNameMs;
    // A connection answered "Version" is closed once its machine has closed it, or after this.
    static inline int versionLingerMs = 10000;
    // Host: the Cancel of a game that has not begun. Each seat with a connection is told
    // ("Cancelled") and closed; a seat away (or whose return is being read) is told when it
    // comes back, while its port listens on for cancelledListenMs or until the next Start.
    void cancelLobby();
    static inline int cancelledListenMs = 60000;
    // The door's answers ("ResumeRefused", "SeatTaken", "SeatBusy", "Version") whose
    // connection has not yet finished: closed, or every byte written and the close done. A
    // program that ends while one is in flight would cut its line off.
    qint64 answersInFlight() const;
    // Host: lines a stranger at the seats' ports may make the host write as often as it likes,
    // each kind at its own rate (net::LogRate), shared by the seats: the doors' answers on
    // every port (net::Seat::logAtTheDoor) and the handshakes refused (net::Seat::refuse);
    // each seat keeps its own handshakes' rate and its returns' rates. Host and client: the
    // lines a member sends that are skipped (ExtractIt), at one rate for each member and
    // reason. What they hold back is written, and they start afresh, when the network stops
    // and when a new game starts (resetLogRates).
    net::LogRate doorLog;
    net::LogRate refusalLog;
    net::LogRates skipLog{QStringLiteral("SkipLogTimer")};
    void resetLogRates();

    // Client in the lobby: the game ends before it began; its window closes with no final
    // score, the set-up window comes back and one box gives the reason.
    void endLobby(const QString &reason, qint64 icon);
    // A join gives up: the set-up window is reset and the box says why.
    void giveUpJoin();

    // ---- net/frmMain_resume.cpp: a seat's exact return ----
    // The counts and digests of the streams with member k (host 1-3, client 1): numbered lines
    // written to it, framed from it (handled or still queued), and taken by the pump; the
    // digests are FNV-1a 64 over the lines written / handled, each with its carriage return.
    qint64 linesSent(qint64 k) const;
    qint64 linesReceived(qint64 k) const;
    qint64 linesHandled(qint64 k) const;
    quint64 sentDigest(qint64 k) const;
    quint64 handledDigest(qint64 k) const;
    // A new secret: 128 bits from the system's random source, 32 lowercase hex digits.
    static QString newSeatSecret();
    // Both: a seat's connection was lost once it held its secret (the seat or join is away
    // already): in the game, the game window hides behind the drop window.
    void connectionLost();
    // Both: a seat is back and live again: the windows come back once nobody is away.
    void seatBack(bool wasAway);
    // Host: a seat's return could not be served: its drop window says why.
    void returnRefused(const QString &reason);
    // Host: a new program asked to join on an away seat's port during the game (a player's
    // program closed and started again, which cannot take the seat back). A "Join" carries no
    // name, so the drop window's note names every player away at that moment; the host's own
    // game log gets the note's text whenever it changes.
    void newProgramKnocked();
    // Client: the return could not be served; the reason is shown and the game ends. The lines
    // the host sent before it closed come first: while some wait and the pump is free to take
    // them, the end waits for the pump to have taken them (refusalAfterLines), so this player
    // reads the host's last words (that it ended the game without this seat, say).
    void endGameRefused(const QString &reason);
    // The refusal that waits for the host's lines still queued (empty: none).
    QString refusalAfterLines;
    // Client: its game ends here and now, on its own (its return refused, or End Game in its
    // lost-host window), by one routine (net/frmMain_endalone.cpp). Before the game began its
    // window closes with `lobbyReason` (endLobby) and false is answered. In a game, `line`, if
    // any, goes into its log; the merger its host paid it for and it has not run is carried
    // out (its undecided shares kept), the game is called here, every game window still open
    // closes as in an ended game (net::closeGameWindows: none acts for the player), the
    // set-up window is reset and the lost-host window goes; true.
    bool endGameAlone(const QString &line, const QString &lobbyReason, qint64 lobbyIcon);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMain();
    void Layout();
    void CreateControls();
    void MakeModeIcons();

    // ---- net/frmMain_sockets.cpp ----
    void WireSocket(qint64 index);

    // ---- net/frmMain_lobby.cpp ----
    // Host: a box about a refused handshake is open; when the last one closed (on
    // refusalClock, -1 before any); the refusals since the last box opened.
    bool handshakeBoxOpen = false;
    qint64 handshakeBoxClosedAt = -1;
    qint64 refusedSinceBox = 0;

    // Host: seats 1-3 (index 0 unused); client: its join on member 1.
    std::array<net::Seat, 4> seats{};
    net::Join join;
};
