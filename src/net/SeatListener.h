// Host: the listener on a seat's port, and the new connections on it until their first line
// has come and until their answer has gone. Every connection the kernel has queued is taken
// (at most kAcceptsPerPass in one pass of the event loop, the rest in the next), and held as a
// bare descriptor, with no QObject, timer or log line of its own: one epoll set for the port
// says when any of them has sent something, and one timer ends the earliest time due on the
// port (a first line's firstLineDeadlineMs, an answer's answerLingerMs). Only a connection
// whose whole first line has come, or whose time has run out, becomes a QTcpSocket, with that
// line read (arrived()); the seat's door answers it (net/Seat_door.cpp). An answered
// connection stays on the list until its descriptor is closed.
//
// The port holds at most kMaxArrivals of these connections, answered ones included (they are on
// the same list, which this listener owns and the seat reads). When a new one would pass that
// bound, an answered one goes first (the one answered longest ago); else the one to go is the
// oldest of the address that holds the most (up to kMachinesAtOneAddress, an address counts as
// holding one): a machine that floods the port from one address takes the room only from
// itself, and a seat's machine, on an address of its own or shared with the other seats'
// machines, keeps its place until its line has come, as long as no stranger shares its address
// (its machine, its NAT, its IPv6 /64): one stranger connection there beside a flood from other
// addresses makes it the address the turned-away count (below) keeps singling out, and a late
// line is cut. Such a stranger is beyond what the listener defends. Between addresses that hold
// as many, the one that has had more connections turned away on this port in the last
// kHistoryMs goes first (a table of kHistorySize addresses, the least recently turned away
// giving its place), then the one whose oldest is older: a stranger that spreads a flood over
// many addresses, each holding one or two, is the one whose connections keep giving way, not a
// seat's machine whose line is late. An IPv6 address counts by its /64, an IPv4-mapped one as
// IPv4; there is no smaller bound per address, so from one address the oldest connection gives
// way, as before. No connection goes for room before what it has already sent has been read:
// one whose whole first line is there is answered instead.
//
// The listener takes its connections itself: it holds a QTcpServer only for its listening
// socket, with Qt's own accepting paused, and nothing outside reaches that server, so the
// port is opened and closed only through listen() and close() here. An accept that fails
// for want of descriptors or memory leaves the queue as it is for kAcceptPauseMs (the
// listening socket stays readable meanwhile, so trying again at once would spin), logged at
// the door's rate.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <array>
#include <functional>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace net {

// Where a new connection came from, as the door counts connections: an IPv6 address by its
// /64, an IPv4 one (IPv4-mapped or not) by the whole address.
struct PeerKey {
    quint64 high = 0;
    quint64 low = 0;
    friend bool operator==(const PeerKey &, const PeerKey &) = default;
};

// Host: a new connection on a seat's port, read for its first line before anything is
// written to it; or one the door has answered, until its descriptor is closed.
struct Arrival {
    // Null while the first line is awaited: the connection is then a bare descriptor that
    // the seat's listener watches; it becomes a socket once the line has come or its time
    // has run out.
    QTcpSocket *socket = nullptr;
    bool answered = false;
    qintptr descriptor = -1;
    // The bare descriptor is in the port's epoll set: not so for one whose first line came
    // with its accept, which is handed over at once.
    bool watched = false;
    PeerKey from;
    // When it was taken, in ms on the listener's clock.
    qint64 since = 0;
    // When it was answered, on the same clock.
    qint64 answeredAt = 0;
};

class SeatListener : public QObject {
    Q_OBJECT
public:
    // The kernel's queue of connections not yet taken: room for a flood's burst between two
    // passes of the loop, so that a seat's machine finds its connection made at once rather
    // than its connection request dropped (the system tries it again only 1 s, then 3 s,
    // later).
    static constexpr int kBacklog = 1024;
    // Connections taken in one pass of the event loop: the game's own events run between
    // passes, however fast a stranger connects again.
    static constexpr int kAcceptsPerPass = 64;
    // The new connections read at once on one port, answered ones not yet closed included.
    // They give way to newer ones (above), and what strangers can make the host hold stays
    // bounded. Strangers holding connections open, or flooding from up to kHistorySize
    // addresses, cannot keep a seat's machine out while none shares its address; one rotating
    // over more addresses can still cut a return whose line comes late, since the table then
    // counts none of them.
    static constexpr int kMaxArrivals = 16;
    // The connections one address may hold on a port and still count as one machine's when
    // room is taken: a game's network seats may all be machines behind one address.
    static constexpr int kMachinesAtOneAddress = 3;
    // The addresses whose connections turned away are remembered, and for how long.
    static constexpr int kHistorySize = 64;
    static constexpr int kHistoryMs = 5000;
    // After an accept failed for want of resources.
    static constexpr int kAcceptPauseMs = 100;

    // The port's connections are read up to maxLineBytes for their first line, each for
    // firstLineDeadlineMs as it stands; an answered one is closed answerLingerMs after its
    // answer at the latest (the door's own settings, which tests change).
    SeatListener(qint64 index, qsizetype maxLineBytes, const int &firstLineDeadlineMs, const int &answerLingerMs,
                 QObject *parent);
    ~SeatListener() override;

    // The port opened (closed first if it was open), its connections taken by this listener;
    // false when it could not be opened.
    bool listen(const QHostAddress &address, quint16 port);
    // The port closed: the kernel's queue of connections not yet taken goes with it, while
    // those taken stay on the list.
    void close();
    bool isListening() const;
    // The port it listens on, 0 while closed.
    quint16 serverPort() const;

    // The clock (ms) on which the port's times are read: its own steady clock when unset.
    // Tests and the fuzz targets move it on, then fire the listener's timers (Deadline,
    // AcceptPause), which look at it and start again for whatever time is left.
    static inline std::function<qint64()> portClock;

    // The port's new connections, oldest first.
    const QList<Arrival> &arrivals() const { return list; }
    // The arrival whose socket this is, or nullptr.
    Arrival *arrivalOf(const QTcpSocket *socket);
    // Takes a socket off the list, the caller now owning it; false when it was not there.
    bool take(const QTcpSocket *socket);
    // The door has written its answer to the socket: it is sent now, as far as the system
    // takes it. With closeNow its close is begun (the socket leaves the list once closed);
    // else its machine's close is awaited. Either way it is cut off answerLingerMs later, or
    // sooner when room is needed.
    void answered(QTcpSocket *socket, bool closeNow);
    // Answered connections not yet closed.
    qint64 answersOpen() const;
    // Connections turned away with a reason since the listener was made (full port, closed
    // or too long a first line): what a flood has cost the port, read by tests.
    qint64 turnedAway() const { return turnedAwayCount; }
    // The one way an arrival is dropped: off the list and closed at once, its descriptor
    // reset or its socket aborted (and deleted later, nothing of it heard again). With a
    // reason it is logged at the door's rate as turned away, and counted against its address.
    void drop(qsizetype at, const char *why);
    void drop(const QTcpSocket *socket, const char *why);
    // Every arrival dropped, unlogged, but for answers whose close has begun: they finish.
    void dropAll();

    // What a connection has sent so far: nothing whole yet, its first line, a closed (or
    // reset) connection, or more than a first line may hold without its end.
    enum class Read { Waiting, Line, Closed, TooLong };

signals:
    // A connection's first line has come (without its carriage return), or its time ran out
    // (timedOut, the line empty). Its socket, unparented, now stands on the list in the place
    // of its descriptor, not yet answered.
    void arrived(QTcpSocket *socket, const QByteArray &line, bool timedOut);

private:
    // Connections turned away from one address, counted by the second (a ring of the last
    // kHistoryMs), and when the last was.
    struct Turned {
        PeerKey from;
        qint64 last = -1;
        std::array<quint32, kHistoryMs / 1000> perSecond{};
    };

    // Takes what the kernel has queued, up to the pass's bound.
    void acceptReady();
    // A connection the kernel gave: held bare, or handed over at once when its line is there.
    void accepted(qintptr descriptor);
    // The pause after a failed accept is over (by the port's clock): accepting goes on.
    void pauseEnded();
    qint64 now() const;
    // Reads what the connection has sent so far; its first line is taken off the kernel's
    // buffer (line), what follows stays there.
    Read readFirstLine(qintptr descriptor, QByteArray &line) const;
    // The connection at `at` has its line (or its time ran out): it becomes a socket.
    void handOver(qsizetype at, const QByteArray &line, bool timedOut);
    // Turns away until the port holds no more than its bound.
    void makeRoom();
    qsizetype victim() const;
    void noteTurnedAway(const PeerKey &from);
    quint32 turnedAwayLately(const PeerKey &from) const;
    void descriptorsReady();
    void deadlinesDue();
    void armDeadline();
    void passEnded();
    // Where on the list a socket, or a bare descriptor, stands; -1 when not there.
    qsizetype indexOf(const QTcpSocket *socket) const;
    qsizetype indexOf(qintptr descriptor) const;
    void logTurnedAway(const char *why) const;

    qint64 index;
    QList<Arrival> list;
    std::array<Turned, kHistorySize> history{};
    qint64 turnedAwayCount = 0;
    const qsizetype maxLineBytes;
    const int &firstLineDeadlineMs;
    const int &answerLingerMs;
    int epoll = -1;
    // The listening socket alone; its own accepting stays paused.
    QTcpServer *server = nullptr;
    QSocketNotifier *readable = nullptr;
    // The listening socket has connections queued; null while the port is closed. Named
    // Accepting, so a fuzz target can have it look at the queue at a moment of its choosing.
    QSocketNotifier *acceptable = nullptr;
    QTimer *deadline = nullptr;
    QTimer *pass = nullptr;
    QTimer *acceptPause = nullptr;
    // When the running accept pause began, on the port's clock.
    qint64 pausedAt = 0;
    int acceptedThisPass = 0;
    QElapsedTimer steady;
};

// A held descriptor closed at once, with a reset rather than an orderly close: nothing of it
// lingers on either side.
void closeDescriptor(qintptr descriptor);

} // namespace net
