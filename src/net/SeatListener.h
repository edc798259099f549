// Host: the listener on a seat's port, and the new connections on it until their first line
// has come. Every connection the kernel has queued is taken (at most kAcceptsPerPass in one
// pass of the event loop, the rest in the next), and held as a bare descriptor, with no
// QObject, timer or log line of its own: one epoll set for the port says when any of them has
// sent something, and one timer ends the oldest one's time (firstLineDeadlineMs). Only a
// connection whose whole first line has come, or whose time has run out, becomes a
// QTcpSocket, with that line read (arrived()); the seat's door answers it
// (net/Seat_door.cpp).
//
// The port holds at most kMaxArrivals of these connections, answered ones left open included
// (they are on the same list, which this listener owns and the seat reads). When a new one would pass that bound,
// the one to go is the oldest of the address that holds the most: a machine that floods the
// port from one address takes the room only from itself, and a seat's machine, on an address
// of its own, keeps its place until its line has come. An IPv6 address counts by its /64,
// an IPv4-mapped one as IPv4; there is no smaller bound per address, so from one address the
// oldest connection gives way, as before. No connection goes for room before what it has
// already sent has been read: one whose whole first line is there is answered instead.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QTcpServer>

class QSocketNotifier;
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
// written to it; or one answered "Version" that is left open until its machine closes it.
struct Arrival {
    // Null while the first line is awaited: the connection is then a bare descriptor that
    // the seat's listener watches; it becomes a socket once the line has come or its time
    // has run out.
    QTcpSocket *socket = nullptr;
    bool answered = false;
    qintptr descriptor = -1;
    PeerKey from;
    // When it was taken, in ms on the listener's clock.
    qint64 since = 0;
};

class SeatListener : public QTcpServer {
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
    // The new connections read at once on one port, lingering answered ones included. The
    // oldest of the address that holds the most gives way to a newer one, so strangers cannot
    // keep a seat's own machine out, and what they can make the host hold stays bounded.
    static constexpr int kMaxArrivals = 16;

    // The port's connections are read up to maxLineBytes for their first line, each for
    // firstLineDeadlineMs as it stands (the door's own setting, which tests change).
    SeatListener(qint64 index, qsizetype maxLineBytes, const int &firstLineDeadlineMs, QObject *parent);
    ~SeatListener() override;

    // The port's new connections, oldest first.
    const QList<Arrival> &arrivals() const { return list; }
    // The arrival whose socket this is, or nullptr.
    Arrival *arrivalOf(const QTcpSocket *socket);
    // Takes a socket off the list, the caller now owning it; false when it was not there.
    bool take(const QTcpSocket *socket);
    // The one way an arrival is dropped: off the list and closed at once, its descriptor
    // reset or its socket aborted (and deleted later, nothing of it heard again). With a
    // reason it is logged at the door's rate as turned away.
    void drop(qsizetype at, const char *why);
    void drop(const QTcpSocket *socket, const char *why);
    // Every arrival dropped, unlogged.
    void dropAll();

    // What a connection has sent so far: nothing whole yet, its first line, a closed (or
    // reset) connection, or more than a first line may hold without its end.
    enum class Read { Waiting, Line, Closed, TooLong };

signals:
    // A connection's first line has come (without its carriage return), or its time ran out
    // (timedOut, the line empty). Its socket, unparented, now stands on the seat's list in
    // the place of its descriptor, not yet answered.
    void arrived(QTcpSocket *socket, const QByteArray &line, bool timedOut);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // Reads what the connection has sent so far; its first line is taken off the kernel's
    // buffer (line), what follows stays there.
    Read readFirstLine(qintptr descriptor, QByteArray &line) const;
    // The connection at `at` has its line (or its time ran out): it becomes a socket.
    void handOver(qsizetype at, const QByteArray &line, bool timedOut);
    // Turns away until the port holds no more than its bound.
    void makeRoom();
    qsizetype victim() const;
    void descriptorsReady();
    void deadlinesDue();
    void armDeadline();
    void passEnded();
    qsizetype indexOf(qintptr descriptor) const;
    void logTurnedAway(const char *why) const;

    qint64 index;
    QList<Arrival> list;
    const qsizetype maxLineBytes;
    const int &firstLineDeadlineMs;
    int epoll = -1;
    QSocketNotifier *readable = nullptr;
    QTimer *deadline = nullptr;
    QTimer *pass = nullptr;
    int acceptedThisPass = 0;
    QElapsedTimer clock;
};

// A held descriptor closed at once, with a reset rather than an orderly close: nothing of it
// lingers on either side.
void closeDescriptor(qintptr descriptor);

} // namespace net
