// The host's seat: its state and the events of its connection once a machine holds it (the
// handshake's answer and deadline, a loss, the host's Cancel, the reset). The door is in
// net/Seat_door.cpp, the returns in net/Seat_return.cpp.
#include "net/Seat.h"

#include "framework/Guard.h"
#include "framework/LineSocket.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/SeatListener.h"
#include "setup/frmMain.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace net {

void Seat::attach(frmMain &window, qint64 index, framework::LineSocket *member, QTimer *timer, QTimer *nameTimer)
{
    owner = &window;
    k = index;
    line = member;
    deadline = timer;
    nameTime = nameTimer;
    handshakeLog.timer().setObjectName(QStringLiteral("HandshakeLogTimer%1").arg(k));
    // A seat given up: what it sent and the host did not handle, said once its connection has
    // gone.
    QObject::connect(member, &framework::LineSocket::droppedUnread, &window, [index](qint64 lines) {
        qCInfo(lcNetMessages).noquote() << QStringLiteral("Seat %1 was given up: %2 %3 it sent went unhandled")
                                               .arg(index)
                                               .arg(lines)
                                               .arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    });
}

void Seat::setState(SeatState to, const char *why, bool ofHandshake)
{
    if (to == current)
        return;
    if (!ofHandshake || !quietHandshake) {
        // The kind is the program's own words (two state names and a cause), so kinds stay few.
        const QString change = QStringLiteral("%1 -> %2 (%3)")
                                   .arg(QLatin1String(stateName(current)), QLatin1String(stateName(to)),
                                        QLatin1String(why));
        stateLog.write(change, QtInfoMsg, QStringLiteral("seat %1: ").arg(k) + change);
    }
    current = to;
    followNameClock();
}

void Seat::followNameClock()
{
    const bool runs = nameTime && owner && nameClockRuns(current, isNamed, owner->netStage());
    if (runs == nameClockOn)
        return;
    nameClockOn = runs;
    if (runs) {
        nameTime->start(int(std::clamp<qint64>(nameMsLeft, 0, frmMain::nameDeadlineMs)));
        return;
    }
    // Stopped by a loss: the rest counts once the machine is back.
    nameMsLeft = std::max(nameTime->remainingTime(), 0);
    nameTime->stop();
}

void Seat::placeForTest(SeatState state, const QString &secret, bool named, const QStringList &givenAway)
{
    seatSecret = secret;
    isNamed = named;
    earlierSecrets = givenAway;
    nameMsLeft = frmMain::nameDeadlineMs;
    setState(state, "placed by a test");
    followNameClock();
}

void Seat::beginHandshake()
{
    // A new machine on the seat: a secret of its own, and it names its player afresh before
    // the gate opens, in its own time.
    seatSecret = frmMain::newSeatSecret();
    isNamed = false;
    nameMsLeft = frmMain::nameDeadlineMs;
    setState(SeatState::Greeting, "Join", true);
}

void Seat::markNamed()
{
    isNamed = true;
    followNameClock();
}

void Seat::acknowledged()
{
    // The handshake's time ends; seated, the time to name the player begins. Acknowledged on a
    // connection since lost: the seat is away, its return served.
    deadline->stop();
    setState(afterSecretAck(current), "SecretAck");
}

void Seat::refuse(const QString &firstLine)
{
    // A stranger may answer wrongly as often as it likes.
    owner->refusalLog.write(QtWarningMsg, QStringLiteral("Seat %1 refused: its first line was %2 where this version "
                                                         "expects SecretAck@%3@")
                                              .arg(QString::number(k), firstLine.left(60),
                                                   QString::number(owner->NetworkVersion)));
    line->Write(QStringLiteral("Refused@this host runs Tallorn network version %1; every machine in a game needs the "
                               "same version@")
                    .arg(owner->NetworkVersion) +
                Module1::EOL);
    line->Close();
    forgetMachine();
    deadline->stop();
    setState(SeatState::Empty, "refused", true);
}

void Seat::timedOut()
{
    switch (onSeatTimeout(current, isNamed, owner->netStage())) {
    case SeatTimeout::Forget:
        reset();
        return;
    case SeatTimeout::HoldForReturn:
        if (!quietHandshake)
            qCInfo(lcNetMessages).noquote() << "Seat" << k << ": no answer to the handshake in time; the connection closes";
        // Held for its machine's return (it may have its secret already), free for a new one.
        setState(SeatState::GreetingLost, "no SecretAck in time", true);
        line->hold();
        line->Close();
        return;
    case SeatTimeout::GiveAway:
        // A name that came in time waits in the pump's queue behind a stalled host: the
        // machine named its player, and the pump will mark it so.
        for (const QString &queued : line->queuedLines())
            if (queued.section(u'@', 0, 0).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                return;
        giveAway();
        return;
    case SeatTimeout::Nothing:
        return;
    }
}

void Seat::giveAway()
{
    qCInfo(lcNetMessages).noquote() << "Seat" << k << ": its machine named no player in time; the connection closes";
    line->Close();
    giveAwaySecret();
    forgetMachine();
    setState(SeatState::Empty, "no Name in time");
}

void Seat::giveAwaySecret()
{
    if (seatSecret.isEmpty())
        return;
    earlierSecrets.append(seatSecret);
    if (earlierSecrets.size() > kMaxGivenAway)
        earlierSecrets.remove(0, earlierSecrets.size() - kMaxGivenAway);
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
        setState(SeatState::GreetingLost, "lost", true);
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

void Seat::giveUp()
{
    // Nothing is written to it any more, and nothing it sent after what the host has handled
    // is handled: the game is called without it, and no line of its may follow the line that
    // says so. The relayed line leaves before the close.
    line->hold();
    line->closeDropping();
    // Straight to away: a loss the close may still report finds the seat away and changes
    // nothing (net::onSeatLoss), so no lost-connection window opens for it.
    setState(SeatState::Away, "given up");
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
    // The lobby has ended: no handshake comes after this one.
    handshakeLog.flush();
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
    if (nameTime)
        nameTime->stop();
    dropArrivals();
    seatSecret.clear();
    earlierSecrets.clear();
    isNamed = false;
    // A new lobby: its first handshakes are logged whole again, and what the last one held
    // back is written now.
    handshakeLog.reset();
    handshakes = 0;
    quietHandshake = false;
    // The changes held back are written before this last one, so the log ends where the seat
    // does.
    stateLog.reset();
    setState(SeatState::Empty, "reset");
}

void Seat::resetLogRates()
{
    returnLog.reset();
    stateLog.reset();
}

void Seat::forgetStreams()
{
    if (!line)
        return;
    line->clearPending();
    line->endStreams();
}

} // namespace net
