// One network seat's connection, kept in one place: its member (the LineSocket that stays the
// same object across the seat's connections, so its streams, log and queued lines outlive any
// one of them), the host's listener and the new connections it is reading, the seat's secret
// and whether its player has named itself, and one state that says where the seat's machine
// stands. On the host there is a Seat for each network seat k (1-3); on a client Seat 1 is its
// connection to the host. frmMain owns the three and runs the events; what each event does in
// each state, in the lobby and in the game, is tabled in docs/ARCHITECTURE.md.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QTcpSocket;
class QTimer;

namespace framework {
class LineSocket;
}

namespace net {

class SeatListener;

enum class SeatState {
    // Host: no machine; a "Join" on the seat's port gets the handshake.
    // Client: no seat yet; the join tries the host's ports, each attempt beginning "Join".
    Empty,
    // Host: the handshake is written, its "SecretAck" not yet handled (for at most
    // kGreetingMs). Client: "Join" written, its "Secret" not yet handled.
    Greeting,
    // Host only: the handshake's connection broke, or its time ran out, before its
    // "SecretAck" was handled. A "Join" takes the seat for a new machine; until one does, a
    // "Resume" with the seat's secret is served as a return.
    GreetingLost,
    // Both sides hold the seat's secret and the connection is up.
    Seated,
    // The connection was lost once the secret was held: the seat's return is awaited (host),
    // or due (client, which tries the seat's own port again).
    Away,
    // Client only: "Resume" is written on a new connection, the host's answer awaited.
    Returning,
    // Host only: the host cancelled the game before it began while the seat was away (or its
    // return was being read). Its port listens on for a while, only to tell its machine.
    Cancelled,
};

// Whether the game has begun. On the host the game begins when its game window opens (the
// start gate); on a client when the host has named the first player ("StartingPlayer").
// Before that the machines are in the lobby.
enum class Stage { Lobby, Game };

const char *stateName(SeatState state);

// Host: where a new connection came from, as the door counts connections: an IPv6 address
// by its /64, an IPv4 one (IPv4-mapped or not) by the whole address.
struct PeerKey {
    quint64 high = 0;
    quint64 low = 0;
    friend bool operator==(const PeerKey &, const PeerKey &) = default;
};

// Host: a new connection on a seat's port, read for its first line before anything is written
// to it; or one answered "Version" that is left open until its machine closes it.
struct Arrival {
    // Null while the first line is awaited: the connection is then a bare descriptor that the
    // seat's listener watches (net/SeatListener.h); it becomes a socket once the line has
    // come or its time has run out.
    QTcpSocket *socket = nullptr;
    bool answered = false;
    qintptr descriptor = -1;
    PeerKey from;
    // When it was taken, in ms on the listener's clock.
    qint64 since = 0;
};

class Seat {
public:
    // The host gives a seat's handshake this long to be acknowledged (a client's own wait
    // for its host's first line is as long).
    static constexpr int kGreetingMs = 10000;
    // The new connections read at once on one port, lingering answered ones included. The
    // oldest of the address that holds the most gives way to a newer one, so strangers cannot
    // keep a seat's own machine out, and what they can make the host hold stays bounded.
    static constexpr int kMaxArrivals = 16;

    qint64 index = 0;
    // TCPSocket1(index).
    framework::LineSocket *line = nullptr;
    // Host: the listener on BasePort + index, made at the seat's first listen.
    SeatListener *listener = nullptr;
    // Host: the seat's new connections, oldest first.
    QList<Arrival> arrivals;
    // Host: the handshake's time (kGreetingMs), or a cancelled seat's time to listen on.
    QTimer *timer = nullptr;
    // Host: the secret drawn for the seat's machine at its handshake; client: the one the host
    // gave this machine. Never logged.
    QString secret;
    // Host: the secrets of earlier machines whose seat a new machine took before the game
    // began; their return is told so.
    QStringList givenAway;
    // Host: the seat's player has given its name ("Name") in this game.
    bool named = false;
    SeatState state = SeatState::Empty;

    // Both sides hold the secret: a lost connection is a return to come, not a new machine.
    bool holdsSecret() const
    {
        return state == SeatState::Seated || state == SeatState::Away || state == SeatState::Returning;
    }
    // Lost and not yet back.
    bool away() const { return state == SeatState::Away || state == SeatState::Returning; }
    // Host: a "Join" may take the seat.
    bool free() const { return state == SeatState::Empty || state == SeatState::GreetingLost; }

    // The seat's machine is forgotten: its connection, listener and new connections closed,
    // its secrets and named mark cleared, Empty. The streams' counts stay readable (a finished
    // game's are reported after its network stops).
    void reset();
    // The streams and the lines still queued go as well: a new game's start.
    void forgetStreams();
    // Closes the new connections still being read or left open.
    void dropArrivals();
    // Takes one of them off the list (the caller now owns it); false when it is not there.
    bool takeArrival(QTcpSocket *socket);
};

} // namespace net
