// The host's end of one network seat, which owns everything of its connection: its member
// (the LineSocket that stays the same object across the seat's connections, so its streams,
// log and queued lines outlive any one of them), its listener on BasePort + k and the door
// that reads every new connection's first line there (net/Seat_door.cpp), its handshake and
// the handshake's deadline, the time its machine has to name its player, its returns
// (net/Seat_return.cpp), its secret and whether its player has named itself, and one state.
// The state is private and changes in one place, which writes each change to the network log
// (each kind of change at a rate of its own); what each event does in each state is decided by
// net/ConnectionRules.h. frmMain owns the three seats, hands them the events of its design
// entry points, and keeps the windows, the boxes, the start gate and the message pump; the
// seat calls back into it only for those.
#pragma once

#include "net/ConnectionRules.h"
#include "net/SeatListener.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <map>
#include <memory>
#include <utility>

class QTcpSocket;
class frmMain;

namespace framework {
class LineSocket;
}

namespace net {

// A line that a stranger can make the host write as often as it likes goes at most once a
// second; the next one written says how many were held back meanwhile. The last line held back
// is written with the count of the others once a second has passed with nothing new, or when
// its owner flushes it (the lobby's or the game's end): the count of a flood's last second
// never waits for a line that may not come. Its timer runs only while a line is held back,
// so an idle host never wakes for it.
class LogRate {
public:
    // The rate's second, which is also the quiet time after which a held-back line is written
    // (tests lengthen it, so that what is held back stays held until they flush it; a test that
    // reads what each line says sets it to 0, and every line is written).
    static inline int secondMs = 1000;

    LogRate();
    LogRate(const LogRate &) = delete;
    LogRate &operator=(const LogRate &) = delete;

    // Writes the line to the network log (type QtInfoMsg or QtWarningMsg), followed by the
    // count of the lines held back since the last one written, or holds it back (counted, and
    // kept as the one to write if nothing follows); true when written. A line written always
    // still restarts the second.
    bool write(QtMsgType type, const QString &text, bool always = false);
    // The last line held back, if any, is written now with the count of the others.
    void flush();
    // Flushed, and the next line is written at once: a new lobby's rate starts afresh.
    void reset();
    // Single shot, running while a line is held back, restarted by each held-back line.
    QTimer &timer() { return quiet; }
    const QTimer &timer() const { return quiet; }

private:
    QElapsedTimer lastWritten;
    qint64 heldBack = 0;
    QtMsgType heldType = QtInfoMsg;
    QString heldText;
    QTimer quiet;
};
// "(and N more since)" for N lines held back, else nothing.
QString moreSince(qint64 heldBack);

// Lines of several kinds, each kind at a LogRate of its own, made at the kind's first line: a
// flood of one kind holds back only that kind, so the first line of every other kind is still
// written at once and no kind's last text is lost under another's. The kinds are the
// program's own words (a reason, a member's number), never a peer's text, so they stay few.
class LogRates {
public:
    // Each rate's timer is named so (the timers of one set share the name).
    explicit LogRates(QString timerName) : name(std::move(timerName)) {}
    LogRates(const LogRates &) = delete;
    LogRates &operator=(const LogRates &) = delete;

    // LogRate::write at the kind's own rate; true when written.
    bool write(const QString &kind, QtMsgType type, const QString &text);
    // Each rate writes the last line it held back with the count of the others, in the order
    // those last lines came (so the log's last line of a seat's changes is its last change),
    // and the kinds are forgotten: the next line of any kind is written at once.
    void reset();

private:
    struct Kind {
        std::unique_ptr<LogRate> rate;
        // When its last line was held back, counted in the set's lines held back.
        quint64 heldAt = 0;
    };
    QString name;
    std::map<QString, Kind> rates;
    quint64 held = 0;
};

class Seat {
public:
    // The host gives a seat's handshake this long to be acknowledged (a client's own wait
    // for its host's first line is as long).
    static constexpr int kGreetingMs = 10000;
    // Before the game a seated machine names its player within this much of its connected
    // time after its "SecretAck", or loses the seat.
    static constexpr int kNameMs = 10000;
    // The secrets of the machines a new one replaced that are kept, newest last: a handshake
    // loop cannot grow the list, and an older machine's return is told "not playing" instead.
    static constexpr qsizetype kMaxGivenAway = 8;
    // Each seat writes the whole of its first handshakes of a lobby to the network log, then at
    // most one handshake's lines a second (their state changes, like any, at the rate of each
    // kind of change).
    static constexpr qint64 kHandshakesLoggedInFull = 3;
    // The new connections read at once on one port (the listener's bound).
    static constexpr int kMaxArrivals = SeatListener::kMaxArrivals;

    // Made once, by the set-up window as it makes its controls: the seat's member and its
    // timers (SeatTimer<k>, NameTimer<k>) are the window's, as are the connections the door
    // takes.
    void attach(frmMain &owner, qint64 index, framework::LineSocket *line, QTimer *timer, QTimer *nameTimer);

    qint64 index() const { return k; }
    framework::LineSocket *member() const { return line; }
    SeatState state() const { return current; }
    // The secret drawn for the seat's machine at its handshake. Never logged.
    const QString &secret() const { return seatSecret; }
    // The secrets of earlier machines whose seat a new machine took before the game began, or
    // that named no player in time, the newest kMaxGivenAway; their return is told so.
    const QStringList &givenAway() const { return earlierSecrets; }
    // The seat's player has given its name ("Name") in this game.
    bool named() const { return isNamed; }
    // Its name has come: the seat's time to name it stops.
    void markNamed();
    // The listener on BasePort + index, made at the seat's first listen.
    SeatListener *listener() const { return server; }
    // The seat's new connections, oldest first (its listener's; none before its first listen).
    const QList<Arrival> &arrivals() const;
    // The handshake's time, or a cancelled seat's time to listen on (SeatTimer<k>).
    QTimer *timer() const { return deadline; }
    // A seated machine's time to name its player (NameTimer<k>).
    QTimer *nameTimer() const { return nameTime; }

    // The machine holds the secret: a lost connection is a return to come, not a new machine.
    bool holdsSecret() const { return current == SeatState::Seated || current == SeatState::Away; }
    bool away() const { return current == SeatState::Away; }
    // A "Join" may take the seat (in the lobby, one whose handshake broke only once no other
    // network seat is Empty).
    bool free() const { return current == SeatState::Empty || current == SeatState::GreetingLost; }
    // The seat's handshake waits for its answer: the seat's first line is judged by it.
    bool inHandshake() const { return current == SeatState::Greeting || current == SeatState::GreetingLost; }

    // ---- net/Seat_door.cpp: the port and its door ----
    // Listens on BasePort + index; false when the port cannot be had.
    bool listen();
    // A new connection's first line has come (without its carriage return), or its time ran
    // out (timedOut, the line empty): the listener held it until then; it is answered now.
    void arrived(QTcpSocket *socket, const QByteArray &line, bool timedOut);
    // A stranger may knock as often as it likes: what the door does is logged once a second
    // at most, with a count of what was not.
    static void logAtTheDoor(qint64 index, const QString &what);
    // The door's answers on this port ("ResumeRefused", "SeatTaken", "SeatBusy", "Version")
    // whose connection has not yet finished: closed, or every byte written and the close done.
    qint64 answersInFlight() const;

    // ---- net/Seat.cpp: the handshake and the connection ----
    // A new machine's handshake begins: a secret of its own, named afresh, Greeting (the
    // lines of the handshake are frmMain::TCPSocket1_Connected's).
    void beginHandshake();
    // The handshake's first line was its "SecretAck" of this version.
    void acknowledged();
    // The handshake was answered with anything else: the machine does not play this version.
    // It is told so ("Refused@…") and closed, and the seat is free again.
    void refuse(const QString &firstLine);
    // One of the seat's timers ran out: the handshake's or a cancelled seat's (SeatTimer<k>),
    // or the time to name the player (NameTimer<k>, net::nameClockRuns).
    void timedOut();
    // The seat's connection broke. pauseListening: it was dropped for passing its member's
    // caps, so its port listens again only after frmMain::listenPauseMs. callMade: the game
    // was called on this machine before the close.
    void lost(int code, bool pauseListening, bool callMade);
    // The host's Cancel of a game not yet begun: a machine on the line is told; one that is
    // away is told when it comes back, while the port listens on for a while.
    void cancel();
    // The host's player ended the game without this seat's machine (End Game Now): its
    // connection closes, what was written to it leaving first; the lines it sent that the
    // host has not yet handled, and every line it still sends, are read and dropped, never
    // handled or relayed, and counted in one log line once the connection has gone
    // (LineSocket::closeDropping). The seat is away, with no lost-connection window, and its
    // returns are refused.
    void giveUp();
    // The rates of the returns' and the state changes' log lines write what they held back and
    // start afresh, with the host's other rates (frmMain::resetLogRates).
    void resetLogRates();

    // The seat's machine is forgotten: its connection, listener and new connections closed,
    // its secrets and named mark cleared, Empty. The streams' counts stay readable (a finished
    // game's are reported after its network stops).
    void reset();
    // The streams and the lines still queued go as well: a new game's start.
    void forgetStreams();

    // Tests and fuzz targets put a seat where a handshake would have taken it (with a secret
    // of their own, its player named or not, earlier machines' secrets given away), or back to
    // a plain seat without one; no connection is made.
    void placeForTest(SeatState state, const QString &secret, bool named = false,
                      const QStringList &givenAway = {});

private:
    // The one place the state changes; each change is logged with its cause, at the rate of its
    // kind (stateLog), except a handshake's own (ofHandshake) while that handshake is not
    // logged (quietHandshake). The time to name the player follows every change.
    void setState(SeatState to, const char *why, bool ofHandshake = false);
    // Starts the time to name the player, with what is left of it, where it runs now; stops it,
    // keeping what is left, where it no longer does.
    void followNameClock();
    // The seated machine named no player in time: the seat goes to the next "Join".
    void giveAway();
    // The machine's secret, if any, joins the given-away ones (the oldest dropped past
    // kMaxGivenAway).
    void giveAwaySecret();
    // The seat is away (lost once it held its secret): its return is awaited.
    void lose();
    // The machine's secret, named mark and streams go (the lines still queued with them).
    void forgetMachine();

    // ---- net/Seat_door.cpp ----
    // Closes the new connections still being read or left open.
    void dropArrivals();
    // What a connection left open after its answer still sends is read and dropped.
    void readArrival(QTcpSocket *socket);
    // The new connection's first line (empty when none came in time).
    void firstLine(QTcpSocket *socket, const QString &line, bool timedOut);
    // The seat's handshake on a new machine's connection.
    void greet(QTcpSocket *socket);
    // Writes one unnumbered line to a new connection and closes it with a flush; with
    // linger, only once its machine has closed (or versionLingerMs), so the line arrives. It
    // stays on the listener's list until then.
    void answerArrival(QTcpSocket *socket, const QString &line, bool linger);

    // ---- net/Seat_return.cpp ----
    // A "Resume" on the seat's port (its secret, counts); served, or refused with the reason.
    void resumeArrived(QTcpSocket *socket, const QString &line);
    // The seat's own secret came on its own port: the new connection is its connection.
    void serveReturn(QTcpSocket *socket, qint64 received, qint64 oldest);

    frmMain *owner = nullptr;
    qint64 k = 0;
    framework::LineSocket *line = nullptr;
    SeatListener *server = nullptr;
    // The handshake's time (greetingDeadlineMs) or a cancelled seat's time to listen on
    // (cancelledListenMs).
    QTimer *deadline = nullptr;
    // A seated machine's time to name its player (nameDeadlineMs): a timer of its own, so
    // the handshake's end, which stops the handshake's time, cannot stop it.
    QTimer *nameTime = nullptr;
    QString seatSecret;
    QStringList earlierSecrets;
    bool isNamed = false;
    // The time to name the player: whether its timer counts it now, and what is left of it
    // while it does not.
    bool nameClockOn = false;
    qint64 nameMsLeft = 0;
    // The handshakes of this lobby, the rate at which later ones are logged, and whether the
    // one under way is left out of the log.
    qint64 handshakes = 0;
    LogRate handshakeLog;
    bool quietHandshake = false;
    // A machine that holds the seat's secret may return as often as it likes: each kind of
    // answer to its returns (served, or refused for one reason) is logged at its own rate.
    LogRates returnLog{QStringLiteral("ReturnLogTimer")};
    // So may it break its connection before each return, two changes a cycle (seated -> away,
    // away -> seated): each kind of change (from, to, cause) is logged at its own rate.
    LogRates stateLog{QStringLiteral("StateLogTimer")};
    SeatState current = SeatState::Empty;
};

} // namespace net
