// Host: the listener on a seat's port, and the new connections on it until their first line
// has come. Every connection the kernel has queued is taken (at most kAcceptsPerPass in one
// pass of the event loop, the rest in the next), and held as a bare descriptor, with no
// QObject, timer or log line of its own: one epoll set for the port says when any of them has
// sent something, and one timer ends the oldest one's time (firstLineDeadlineMs). Only a
// connection whose whole first line has come, or whose time has run out, becomes a
// QTcpSocket, with that line read (arrived()); the seat's door answers it
// (net/Seat_door.cpp).
//
// The port holds at most Seat::kMaxArrivals of these connections, answered ones left open
// included (they are on the same list, the seat's arrivals()). When a new one would pass that bound,
// the one to go is the oldest of the address that holds the most: a machine that floods the
// port from one address takes the room only from itself, and a seat's machine, on an address
// of its own, keeps its place until its line has come. An IPv6 address counts by its /64,
// an IPv4-mapped one as IPv4; there is no smaller bound per address, so from one address the
// oldest connection gives way, as before. No connection goes for room before what it has
// already sent has been read: one whose whole first line is there is answered instead.
#pragma once

#include "net/Seat.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpServer>

class QSocketNotifier;
class QTcpSocket;
class QTimer;

namespace net {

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

    // The connections of `arrivals` (the seat's list, which this listener adds to and takes
    // from) are read up to maxLineBytes for their first line, each for firstLineDeadlineMs as
    // it stands (the door's own setting, which tests change).
    SeatListener(qint64 index, QList<Seat::Arrival> &arrivals, qsizetype maxLineBytes, const int &firstLineDeadlineMs,
                 QObject *parent);
    ~SeatListener() override;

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
    void turnAway(qsizetype at, const char *why);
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
    QList<Seat::Arrival> &arrivals;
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
