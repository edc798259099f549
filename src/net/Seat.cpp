// The host's seat: its state and the events of its connection once a machine holds it (the
// handshake's answer and deadline, a loss, the host's Cancel, the reset). The door is in
// net/Seat_door.cpp, the returns in net/Seat_return.cpp.
#include "net/Seat.h"

#include "framework/Guard.h"
#include "framework/LineSocket.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QLoggingCategory>
#include "net/SeatListener.h"

#include <QTcpServer>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace net {

void Seat::attach(frmMain &window, qint64 index, framework::LineSocket *member, QTimer *timer)
{
    owner = &window;
    k = index;
    line = member;
    deadline = timer;
}

void Seat::setState(SeatState to, const char *why)
{
    if (to == current)
        return;
    qCInfo(lcNetMessages).noquote() << QStringLiteral("seat %1: %2 -> %3 (%4)")
                                           .arg(k)
                                           .arg(QLatin1String(stateName(current)), QLatin1String(stateName(to)),
                                                QLatin1String(why));
    current = to;
}

void Seat::placeForTest(SeatState state, const QString &secret, bool named, const QStringList &givenAway)
{
    seatSecret = secret;
    isNamed = named;
    earlierSecrets = givenAway;
    setState(state, "placed by a test");
}

void Seat::beginHandshake()
{
    // A new machine on the seat: a secret of its own, and it names its player afresh before
    // the gate opens.
    seatSecret = frmMain::newSeatSecret();
    isNamed = false;
    setState(SeatState::Greeting, "Join");
}

void Seat::acknowledged()
{
    // Acknowledged on a connection since lost: the seat is away, its return served.
    setState(afterSecretAck(current), "SecretAck");
    deadline->stop();
}

void Seat::refuse(const QString &firstLine)
{
    qCWarning(lcNetMessages).noquote() << "Seat" << k << "refused: its first line was" << firstLine.left(60)
                                       << "where this version expects SecretAck";
    line->Write(QStringLiteral("Refused@this host runs Tallorn network version %1; every machine in a game needs the "
                               "same version@")
                    .arg(owner->NetworkVersion) +
                Module1::EOL);
    line->Close();
    forgetMachine();
    deadline->stop();
    setState(SeatState::Empty, "refused");
}

void Seat::timedOut()
{
    switch (onSeatTimeout(current)) {
    case SeatTimeout::Forget:
        reset();
        return;
    case SeatTimeout::HoldForReturn:
        qCInfo(lcNetMessages).noquote() << "Seat" << k << ": no answer to the handshake in time; the connection closes";
        // Held for its machine's return (it may have its secret already), free for a new one.
        setState(SeatState::GreetingLost, "no SecretAck in time");
        line->hold();
        line->Close();
        return;
    case SeatTimeout::Nothing:
        return;
    }
}

void Seat::lose()
{
    setState(SeatState::Away, "lost");
    line->hold();
    owner->connectionLost();
}

void Seat::lost(int code, bool pauseListening, bool callMade)
{
    using namespace Module1;
    const bool plainSeatInGame = !GameOver && Window1::current() && owner->NetworkGameHadConnection;
    const SeatLossRule rule = onSeatLoss(current, code, callMade, plainSeatInGame);
    switch (rule.action) {
    case SeatLoss::Nothing:
        break;
    case SeatLoss::Lose:
        lose();
        break;
    case SeatLoss::HoldHandshake:
        // The handshake broke before its answer was handled: the seat is held for its
        // machine's return, and free for a new machine's "Join".
        setState(SeatState::GreetingLost, "lost");
        line->hold();
        deadline->stop();
        break;
    case SeatLoss::Forget:
        forgetMachine();
        if (owner->seatsAwaited && gOtherPlayers[k]->Type == 2 && server && !server->isListening())
            owner->ListenForSeat(k);
        break;
    }
    if (!rule.mayPause || !pauseListening || !server)
        return;
    // A flood's sender is listened for again only after a pause, so one that floods and
    // connects again at once cannot have the host hide and show the game window at the
    // speed of loopback.
    server->close();
    const qint64 epoch = owner->netEpoch;
    QTimer::singleShot(frmMain::listenPauseMs, owner, [this, epoch] {
        framework::guarded([&] {
            if (owner->netEpoch == epoch && listensAfterPause(current))
                owner->ListenForSeat(k);
        });
    });
}

void Seat::cancel()
{
    // A machine on the line is told now; the close that follows is no loss for it.
    if (line->IsConnected())
        line->writeUnnumbered(QStringLiteral("Cancelled@\r"));
    bool reading = false;
    for (const Arrival &a : arrivals())
        reading = reading || !a.answered;
    if (!cancelKeepsPort(current, reading, !seatSecret.isEmpty())) {
        reset();
        return;
    }
    // A machine that is away is told when it comes back, while its port listens on.
    line->Close();
    isNamed = false;
    setState(SeatState::Cancelled, "Cancel");
    deadline->start(frmMain::cancelledListenMs);
    // Its port may be in the pause of a seat dropped for a flood, which the Cancel ends: it
    // listens now, or the machine would be refused by the system and never told.
    if (server && !server->isListening())
        owner->ListenForSeat(k);
}

void Seat::forgetMachine()
{
    forgetStreams();
    seatSecret.clear();
    isNamed = false;
}

void Seat::reset()
{
    // A flush, not an abort: a last line (the call of the game) still goes.
    if (line)
        line->Close();
    if (server)
        server->close();
    if (deadline)
        deadline->stop();
    dropArrivals();
    seatSecret.clear();
    earlierSecrets.clear();
    isNamed = false;
    setState(SeatState::Empty, "reset");
}

void Seat::forgetStreams()
{
    if (!line)
        return;
    line->clearPending();
    line->endStreams();
}

} // namespace net
