// One network seat's connection, kept in one place: its member (the LineSocket that stays the
// same object across the seat's connections, so its streams, log and queued lines outlive any
// one of them), the host's listener and the new connections it is reading, the seat's secret
// and whether its player has named itself, and one state that says where the seat's machine
// stands. On the host there is a Seat for each network seat k (1-3); on a client Seat 1 is its
// connection to the host. frmMain owns the three and runs the events; what each event does in
// each state, in the lobby and in the game, is tabled in docs/ARCHITECTURE.md.
#pragma once

#include <QString>
#include <QtGlobal>

class QTcpServer;
class QTcpSocket;

namespace framework {
class LineSocket;
}

namespace net {

enum class SeatState {
    // Host: no machine; a connection on the seat's port gets the handshake.
    // Client: no seat yet; the join tries the host's ports.
    Empty,
    // Host: the handshake is written, its "SecretAck" not yet handled.
    // Client: connected, the handshake's "Secret" not yet handled.
    Greeting,
    // Both sides hold the seat's secret and the connection is up.
    Seated,
    // The connection was lost once the secret was held: the seat's return is awaited (host),
    // or due (client, which tries the seat's own port again).
    Away,
    // Client only: "Resume" is written on a new connection, the host's answer awaited.
    Returning,
};

// Whether the game has begun. On the host the game begins when its game window opens (the
// start gate); on a client when the host has named the first player ("StartingPlayer").
// Before that the machines are in the lobby.
enum class Stage { Lobby, Game };

const char *stateName(SeatState state);

class Seat {
public:
    qint64 index = 0;
    // TCPSocket1(index).
    framework::LineSocket *line = nullptr;
    // Host: the listener on BasePort + index, made at the seat's first listen.
    QTcpServer *listener = nullptr;
    // Host: a new connection on the seat's port whose first line is being read (a return).
    QTcpSocket *candidate = nullptr;
    // Host: the secret drawn for the seat's machine at its handshake; client: the one the host
    // gave this machine. Never logged.
    QString secret;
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

    // The seat's machine is forgotten: its connection, listener and candidate closed, its
    // secret and named mark cleared, Empty. The streams' counts stay readable (a finished
    // game's are reported after its network stops).
    void reset();
    // The streams and the lines still queued go as well: a new game's start.
    void forgetStreams();
    // Drops the candidate connection, if any.
    void dropCandidate();
};

} // namespace net
