// A call of the game that waits to be made, as one value (Window1::heldCall), and what it
// waits for (Window1::heldCallReason). Only the named makers and steps change it, so the
// combinations no machine can be in (a client's request that is also forced, a seat's turn
// waited for on a client) cannot be written.
#pragma once

#include <QList>
#include <QtGlobal>

// What a held call waits for, as every machine's log says it.
struct CallReason {
    enum class Kind {
        None,     // nothing: the call is due, or none waits
        OwnWork,  // this machine's own mergers and trade decisions ("the current merger")
        Decision, // a remote seat's trade decision about a dissolved company's shares
        Turn,     // the rest of a remote seat's turn, its End Turn
    };
    Kind kind = Kind::None;
    // Decision and Turn: the remote seat (1 to 3).
    qint64 seat = 0;
    // Decision: the dissolved company the seat decides about.
    qint64 company = 0;

    static CallReason ownWork() { return {Kind::OwnWork, 0, 0}; }
    static CallReason decision(qint64 seat, qint64 company) { return {Kind::Decision, seat, company}; }
    static CallReason turn(qint64 seat) { return {Kind::Turn, seat, 0}; }
    // A seat of another machine holds the call: the host's player may end the game without it.
    bool namesSeat() const { return kind == Kind::Decision || kind == Kind::Turn; }
    bool operator==(const CallReason &) const = default;
};

class HeldCall {
public:
    enum class Stage {
        None,   // no call waits
        Asked,  // a client asked its host ("CallGame"); the host's call ends its game
        Held,   // the host, or a single-player game, holds its call until it is due
        Forced, // held, and the host's player chose "now": every seat away, or that goes away
                // before the call, is given up (the lost-connection window's End Game, End Game Now)
    };

    HeldCall() = default;
    static HeldCall asked() { return HeldCall(Stage::Asked, 0); }
    // turnOf: the remote seat whose End Turn the call waits for (0: none).
    static HeldCall held(qint64 turnOf) { return HeldCall(Stage::Held, turnOf); }

    Stage stage() const { return current; }
    bool waits() const { return current != Stage::None; }
    bool isAsked() const { return current == Stage::Asked; }
    bool isForced() const { return current == Stage::Forced; }
    // The host's own call (held or forced), not a client's request.
    bool isHostsCall() const { return current == Stage::Held || current == Stage::Forced; }
    // The remote seat whose End Turn the host's call waits for; 0 for none and on a client.
    qint64 turnOf() const { return turn; }

    // The seat the call waited for asked for the call itself: its lines up to its request are
    // all it sends, so the call no longer waits for its End Turn.
    void endTurnWait() { turn = 0; }
    // The host's player chose "now": a held call becomes forced (a request, which only a
    // client makes, never does).
    void force()
    {
        if (isHostsCall())
            current = Stage::Forced;
    }

    // The reasons this call's log has given (each is said once).
    bool announced(const CallReason &reason) const { return said.contains(reason); }
    void markAnnounced(const CallReason &reason) { said.append(reason); }

private:
    HeldCall(Stage stage, qint64 turnOf) : current(stage), turn(turnOf) {}
    Stage current = Stage::None;
    qint64 turn = 0;
    QList<CallReason> said;
};
