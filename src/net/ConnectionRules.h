// What each event does to a network connection in each state, on the host's seat and on a
// client's join, as pure decisions: they read the state and the facts of the moment (the
// stage, whether another seat is free or empty, whether the game was called) and say what happens.
// net::Seat and net::Join ask them and carry out the answer; tests read them row by row.
// docs/ARCHITECTURE.md tables the same rules for people ("One owner for each side's
// connection").
#pragma once

#include <QList>
#include <QString>

namespace net {

// Host: where one network seat's machine stands.
enum class SeatState {
    // No machine: a "Join" on the seat's port gets the handshake.
    Empty,
    // The handshake is written, its "SecretAck" not yet handled (for at most kGreetingMs).
    Greeting,
    // The handshake's connection broke, or its time ran out, before its "SecretAck" was
    // handled. A "Join" takes the seat for a new machine (in the lobby only once no other
    // network seat is Empty); until one does, a "Resume" with the seat's secret is served as a
    // return.
    GreetingLost,
    // The machine holds the seat's secret and its connection is up.
    Seated,
    // The connection was lost once the secret was held: the seat's return is awaited. Also a
    // seat the host's player gave up, its connection closed (Seat::giveUp): its return is
    // refused.
    Away,
    // The host cancelled the game before it began while the seat was away (or its return was
    // being read). Its port listens on for a while, only to tell its machine.
    Cancelled,
};

// Client: where this machine's join stands.
enum class JoinState {
    // No seat yet: the join tries the host's ports, each attempt beginning "Join".
    Empty,
    // "Join" is written, the host's "Secret" not yet handled.
    Greeting,
    // This machine holds its seat's secret and the connection is up.
    Seated,
    // The connection was lost once the secret was held: the seat's own port is tried again.
    Away,
    // "Resume" is written on a new connection, the host's answer awaited.
    Returning,
};

// Whether the game has begun. On the host the game begins when its game window opens (the
// start gate); on a client when the host has named the first player ("StartingPlayer").
// Before that the machines are in the lobby.
enum class Stage { Lobby, Game };

const char *stateName(SeatState state);
const char *stateName(JoinState state);

// The refusal a seat away at the host's Cancel hears when it comes back; its player is told
// what a seat connected at the Cancel is told.
inline constexpr const char *kCancelledRefusal = "the host cancelled the game before it began";

// ---- the host's seat ----

// How a "Join" of this version on the seat's port is answered.
enum class JoinAnswer {
    Handshake, // the seat's handshake, for a new machine
    Busy,      // "SeatBusy@": try on
    Taken,     // "SeatTaken@": the seat plays
    TurnAway,  // closed without a word
};
// otherSeatFree: another network seat of the host's is free for a new machine (Empty or
// GreetingLost); otherSeatEmpty: another is Empty, no machine's handshake on it.
JoinAnswer answerJoin(bool networkSeat, SeatState state, Stage stage, bool otherSeatFree, bool otherSeatEmpty);

// How a well-formed "Resume" on the seat's port is answered.
enum class ReturnAnswer {
    Serve,            // the seat's own secret: the new connection is the seat's
    RefuseCancelled,  // the seat's own secret, but the host cancelled the game before it began
    RefuseGivenAway,  // a secret whose seat a new machine took before the game began
    RefuseNotPlaying, // a secret the host does not hold
};
ReturnAnswer answerReturn(SeatState state, bool ownSecret, bool secretGivenAway);

// The seat's state after a return on its own secret: served (the handshake goes on where it
// broke, or the seat is back), or refused because the logs no longer hold what a side missed.
SeatState afterReturn(SeatState state, bool served);

// The seat's state once its handshake's "SecretAck" is handled: acknowledged on a connection
// since lost, the seat is away and its return is served.
SeatState afterSecretAck(SeatState state);

// Before the game a machine that acknowledged its secret has 10 s of its connection's time to
// name its player ("Name"): an honest one writes it in the same pass as its "SecretAck", or
// sends it again when it returns. The seat's timer counts them only while this holds; a loss
// stops it (the seat is held, as ever), a served return starts it again with what was left.
bool nameClockRuns(SeatState state, bool named, Stage stage);

// A seat's timer ran out: a handshake's 10 s, a seated machine's time to name its player, or a
// cancelled seat's time to listen on.
enum class SeatTimeout {
    Nothing,
    HoldForReturn, // the handshake's connection closes; GreetingLost
    Forget,        // the cancelled seat's port closes; Empty
    // The seated machine named no player in time: its connection closes and its secret is
    // given away, so its return is told; Empty, free for the next "Join". (Not GreetingLost,
    // which would serve that machine's own return: it would be back at once.)
    GiveAway,
};
SeatTimeout onSeatTimeout(SeatState state, bool named, Stage stage);

// The seat's connection broke (a socket error of the game's code, 102 for a lost peer).
enum class SeatLoss {
    Nothing,
    Lose,          // the seat is away: its return is awaited; in the game the drop window
    HoldHandshake, // the handshake broke: GreetingLost, held for its machine's return
    Forget,        // no machine held the seat: forgotten, its port listens again
};
struct SeatLossRule {
    SeatLoss action = SeatLoss::Nothing;
    // A seat dropped for passing its member's caps has its port closed for a pause.
    bool mayPause = false;
};
// callMade: the game was called on this machine before the close (no loss then).
// plainSeatInGame: a seat connected outside any handshake (a test's loopback seat) in a
// running game that had a connection, lost as a seated one.
SeatLossRule onSeatLoss(SeatState state, int code, bool callMade, bool plainSeatInGame);

// A paused port listens again only while its machine may still come back.
bool listensAfterPause(SeatState state);

// The host's Cancel of a game not yet begun, for a network seat: whether its port listens on
// (Cancelled) to tell a machine that is away, or whose return is being read, when it comes
// back; otherwise the seat is forgotten.
bool cancelKeepsPort(SeatState state, bool returnBeingRead, bool holdsSecret);

// ---- the client's join ----

// How one of the join's attempts on one port ended.
enum class Attempt { Seat, Taken, Refused, Failed };
// The first line the host answered a "Join" with.
Attempt attemptOf(const QString &answer);
// An attempt's outcome as the join counts it: a refusal counts only once the host has
// answered this join (before, the host may simply not be listening yet).
Attempt counted(Attempt outcome, bool hostAnswered);
// The last three attempts, one on each port, tell that the host plays a game without this
// machine: all taken or refused, at least one taken.
bool joinGivesUp(const QList<Attempt> &lastAttempts);

// What a new connection to the host writes first.
enum class Opening { Join, Resume };
Opening onConnected(JoinState state);

// The host's first line on a return's connection.
enum class ReturnReply {
    Back,     // "Resumed@<count>@" that this machine's log can serve
    TryAgain, // "Version@": the host's time for a first line ran out; 5 s later
    Refused,  // anything else: the game cannot resume
};
ReturnReply returnReplyOf(const QString &answer, bool logHoldsAfterCount);

// The connection to the host broke (a socket error of the game's code: 102 lost, 103 no such
// host, 0 ignored).
enum class JoinLoss {
    Nothing,
    Lose,           // the seat is away: its own port at once; in the game the drop window
    ReturnAgain,    // a return failed: Away, its own port again 5 s later
    AttemptFailed,  // before the secret was held: the next port
    AttemptRefused, // the attempt could not connect: the next port
};
struct JoinLossFacts {
    JoinState state = JoinState::Empty;
    int code = 0;
    // The game was called before the close: the call is made here, or its line waits.
    bool callMade = false;
    // The host's "Cancelled" waits in the queue: in the lobby the pump tells the player.
    bool cancelQueued = false;
    // A "Cancelled" ends only a game that has not begun; in the game the close is a loss.
    Stage stage = Stage::Lobby;
    // The game is over and its window (the final score) is up.
    bool finalScoreShown = false;
};
JoinLoss onJoinLoss(const JoinLossFacts &facts);

// A setting of the host's handshake ("SliderValues", "SetUID", "NumberOfPlayers") is the
// seat's only once this machine holds the host's "Secret", which an honest host writes right
// after its "Version": one that comes before it is no seat's, and takes nothing.
enum class HandshakeSetting {
    Take,
    Skip,          // no join's attempt runs: skipped
    AttemptFailed, // the handshake broke on the way: the next port
};
HandshakeSetting onHandshakeSetting(JoinState state);

// HandshakeTimer ran out: the host's "Secret" has not come 10 s after a "Join" (whatever it
// said before it, whatever windows are open), or the host gave no answer to a "Resume".
enum class JoinTimeout {
    Nothing,
    AttemptFailed, // the join's attempt failed: the next port
    ReturnAgain,   // the return failed: its connection aborts, its own port again 5 s later
};
JoinTimeout onJoinTimeout(JoinState state);

} // namespace net
