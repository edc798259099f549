// A client's end of its connection to the host: the join that finds its seat and, once it
// holds the seat's secret, the seat's returns. It owns its state, its secret, its own seat's
// port, its attempts and what they told it; the member (TCPSocket1(1)) and the timers it
// drives (Timer2 between attempts, HandshakeTimer for a join's answer) are the set-up window's
// design controls. The state is private and changes in one place, which writes each change to
// the network log; what each event does in each state is decided by net/ConnectionRules.h.
//
// Each attempt connects to one of the host's ports (2001, 2002, 2003, then 2001 again, one
// attempt each time Timer2 fires) and speaks first: "Join@<network version>@". The host's
// first line answers it, read as it arrives, before any close that follows it:
//   "Version@…"   the handshake: the seat's streams begin with that line, the seat's port is
//                 this one, and the handshake goes on through the message pump
//   "SeatTaken@"  the seat plays already: the next port
//   "SeatBusy@"   another machine's handshake runs there: a failed attempt, the next port
// A refused connection, or one lost, closed or silent for 10 s (HandshakeTimer) before this
// machine has handled the host's "Secret", is a failed attempt too, and so is one whose host
// sends a setting of its handshake before that "Secret": what it left queued is dropped, so
// no line of it is handled later as if it came on the next connection, and none of its
// settings is taken (no game window opens before the secret is held). Once the
// last three attempts, one on each port, were all taken or refused, at least one taken, the
// host plays a game without this machine (a program restarted while its game runs on): the
// join ends with a box. A refusal counts there only once the host has answered this join: a
// joiner started before the host listens is refused on its first port and must not give up
// when the next one is taken. Three refusals in a row before any host answered tell the join
// page that nobody answers.
//
// Once the secret is held, a lost connection makes the seat away: its own seat's port is tried
// again (at once, then every 5 s), each connection beginning "Resume@<secret>@<host lines
// received>@<oldest line its log holds>@" (net/frmMain_resume.cpp describes the exchange).
#pragma once

#include "net/ConnectionRules.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class QTimer;
class frmMain;

namespace framework {
class LineSocket;
}

namespace net {

class Join {
public:
    // Made once, by the set-up window as it makes its controls.
    void attach(frmMain &owner, framework::LineSocket *line, QTimer *retry, QTimer *handshake);

    JoinState state() const { return current; }
    // The secret the host gave this machine. Never logged.
    const QString &secret() const { return seatSecret; }
    // The port where this machine's handshake began: its seat's own port, the only one a
    // return tries.
    qint64 ownPort() const { return seatPort; }
    // The outcomes of the join's latest attempts, newest last (at most three).
    const QList<Attempt> &lastAttempts() const { return attempts; }
    // The host has answered an attempt of this join: from then on it listens on each of its
    // network seats' ports, so a refusal says that port has no seat.
    bool hostAnswered() const { return answeredOnce; }

    bool holdsSecret() const
    {
        return current == JoinState::Seated || current == JoinState::Away || current == JoinState::Returning;
    }
    // Lost and not yet back.
    bool away() const { return current == JoinState::Away || current == JoinState::Returning; }

    // Timer2: one attempt to the host at the address typed on the join page: a join's on
    // PortTry, a return's on its own seat's port.
    void attempt(const QString &address);
    // The attempt's connection is made: "Join" or "Resume" is written.
    void connected();
    // The host's first line on the attempt's connection: the answer to its "Join" or to its
    // "Resume".
    void answered(const QString &answer);
    // The host's "Secret" (checked by its receiver): the seat is this machine's.
    void takeSecret(const QString &secret);
    // A setting of the host's handshake ("SliderValues", "SetUID", "NumberOfPlayers") has
    // come: whether this machine takes it. Before the host's "Secret" it takes none, and the
    // line ends the attempt as one broken on the way.
    bool takesSetting();
    // HandshakeTimer: the host has not answered in 10 s: a "Join" (its "Secret" not yet
    // handled, whatever windows are open) or a "Resume".
    void handshakeTimedOut();
    // The connection broke (the game's code: 102 lost, 103 no such host, 0 ignored).
    // callMade: the game was called before the close; cancelQueued: the host's "Cancelled"
    // waits in the member's queue.
    void lost(int code, bool callMade, bool cancelQueued);

    // Every join begins afresh: no seat, no secret, no attempts; the connection closed.
    void reset();

    // Tests and fuzz targets put the join where a handshake would have taken it (a secret and
    // a seat's port of their own); no connection is made.
    void placeForTest(JoinState state, const QString &secret, qint64 port);

private:
    // The one place the state changes; each change is logged with its cause.
    void setState(JoinState to, const char *why);
    void joinAnswered(const QString &answer);
    // The attempt on PortTry ended (not with a seat): its connection and lines are dropped,
    // and the next port is tried when Timer2 next fires, unless the join gives up.
    void attemptEnded(Attempt outcome);
    // The seat's connection broke: away, its own port at once.
    void lose();
    // A return failed (its connection lost, its answer late or "Version"): away, its own port
    // again 5 s later, with the secret and the streams kept.
    void returnAgain(const char *why);
    void writeResume();
    void returnAnswered(const QString &answer);

    frmMain *owner = nullptr;
    framework::LineSocket *line = nullptr;
    QTimer *retry = nullptr;
    QTimer *handshake = nullptr;
    JoinState current = JoinState::Empty;
    QString seatSecret;
    qint64 seatPort = 0;
    // Failed attempts in a row before any host answered; after a whole cycle of the three
    // ports the join page says so.
    qint64 failures = 0;
    QList<Attempt> attempts;
    bool answeredOnce = false;
};

} // namespace net
