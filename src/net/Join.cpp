#include "net/Join.h"

#include "framework/Guard.h"
#include "framework/LineSocket.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace net {

void Join::attach(frmMain &window, framework::LineSocket *member, QTimer *retryTimer, QTimer *handshakeTimer)
{
    owner = &window;
    line = member;
    retry = retryTimer;
    handshake = handshakeTimer;
}

void Join::setState(JoinState to, const char *why)
{
    if (to == current)
        return;
    qCInfo(lcNetMessages).noquote() << QStringLiteral("join: %1 -> %2 (%3)")
                                           .arg(QLatin1String(stateName(current)), QLatin1String(stateName(to)),
                                                QLatin1String(why));
    current = to;
}

void Join::placeForTest(JoinState state, const QString &secret, qint64 port)
{
    seatSecret = secret;
    seatPort = port;
    setState(state, "placed by a test");
}

void Join::reset()
{
    if (line)
        line->Close();
    seatSecret.clear();
    seatPort = 0;
    failures = 0;
    attempts.clear();
    answeredOnce = false;
    setState(JoinState::Empty, "reset");
}

void Join::attempt(const QString &address)
{
    // Whatever the attempt, the first line heard is the host's answer: to a return, its own
    // seat's port only; to a join, the port whose turn it is.
    line->awaitAnswer();
    line->Connect(address, quint16(away() ? seatPort : owner->PortTry));
}

void Join::connected()
{
    retry->stop();
    if (onConnected(current) == Opening::Resume) {
        // A return: its first line names it and what it has received.
        writeResume();
        return;
    }
    // A join's attempt speaks first, so the host can tell it from a return; the seat's
    // streams begin with the host's answer if it is the handshake.
    seatSecret.clear();
    setState(JoinState::Greeting, "connected");
    // Something answers at that address: the join page's note goes.
    failures = 0;
    owner->showNoHost(false);
    line->clearPending();
    line->endStreams();
    line->awaitAnswer();
    line->writeUnnumbered(QStringLiteral("Join@%1@\r").arg(owner->NetworkVersion));
    // Written now, not at the loop's next turn: a host under a flood of connections may cut
    // one whose line is late.
    if (QTcpSocket *socket = line->socket())
        socket->flush();
    handshake->start();
}

void Join::answered(const QString &answer)
{
    if (current == JoinState::Returning)
        returnAnswered(answer);
    else
        joinAnswered(answer);
}

void Join::joinAnswered(const QString &answer)
{
    answeredOnce = true;
    const Attempt outcome = attemptOf(answer);
    if (outcome == Attempt::Seat) {
        // The handshake has begun; its time runs on until the host's "Secret" is handled.
        seatPort = owner->PortTry;
        owner->NetworkGameHadConnection = true;
        attempts.clear();
        line->beginStreams();
        line->receiveLine(answer);
        return;
    }
    qCInfo(lcNetMessages).noquote() << QStringLiteral("Port %1 answered the join:").arg(owner->PortTry) << answer.left(60);
    line->Abort();
    attemptEnded(outcome);
}

void Join::attemptEnded(Attempt outcome)
{
    handshake->stop();
    line->Abort();
    line->clearPending();
    line->endStreams();
    seatSecret.clear();
    setState(JoinState::Empty, "attempt ended");
    attempts.append(counted(outcome, answeredOnce));
    while (attempts.size() > 3)
        attempts.removeFirst();
    if (outcome == Attempt::Refused) {
        // A mistyped address must not look like a hang: after a whole cycle the join page says
        // that nobody answers, and goes on trying (a host may start late).
        if (!owner->NetworkGameHadConnection && ++failures >= 3)
            owner->showNoHost(true);
    }
    if (joinGivesUp(attempts)) {
        owner->giveUpJoin();
        return;
    }
    owner->PortTry = owner->PortTry + 1 > frmMain::BasePort + 3 ? frmMain::BasePort + 1 : owner->PortTry + 1;
    retry->setSingleShot(true);
    retry->start(5000);
}

void Join::takeSecret(const QString &secret)
{
    handshake->stop();
    seatSecret = secret;
    setState(JoinState::Seated, "Secret");
}

bool Join::takesSetting()
{
    switch (onHandshakeSetting(current)) {
    case HandshakeSetting::Take:
        return true;
    case HandshakeSetting::Skip:
        return false;
    case HandshakeSetting::AttemptFailed:
        qCInfo(lcNetMessages).noquote()
            << QStringLiteral("Port %1 sent a setting of its handshake before its Secret: the attempt failed").arg(owner->PortTry);
        attemptEnded(Attempt::Failed);
        return false;
    }
    return false;
}

void Join::handshakeTimedOut()
{
    // Started by a "Join" (stopped by the host's "Secret" or the attempt's end) or by a
    // "Resume" (stopped by its answer or the connection's end). No game window opens before
    // the secret is held, so a join without it has no game to keep.
    switch (onJoinTimeout(current)) {
    case JoinTimeout::Nothing:
        return;
    case JoinTimeout::AttemptFailed:
        attemptEnded(Attempt::Failed);
        return;
    case JoinTimeout::ReturnAgain:
        // The host accepted and never answered, or the connection went half-open at once. A
        // host that serves the return after all sees the connection lost, and serves the next
        // one from the counts as any return.
        qCInfo(lcNetMessages).noquote() << "The host did not answer the return in time; trying again";
        line->Abort();
        returnAgain("no answer in time");
        return;
    }
}

void Join::returnAgain(const char *why)
{
    handshake->stop();
    setState(JoinState::Away, why);
    retry->setSingleShot(true);
    retry->start(5000);
}

void Join::lose()
{
    setState(JoinState::Away, "lost");
    line->hold();
    owner->connectionLost();
    // Its own seat's port only; the first try at once, then every 5 s.
    retry->setSingleShot(true);
    retry->start(0);
}

void Join::lost(int code, bool callMade, bool cancelQueued)
{
    JoinLossFacts facts;
    facts.state = current;
    facts.code = code;
    facts.callMade = callMade;
    facts.cancelQueued = cancelQueued;
    facts.finalScoreShown = Module1::GameOver && Window1::current();
    facts.stage = owner->netStage();
    switch (onJoinLoss(facts)) {
    case JoinLoss::Nothing:
        return;
    case JoinLoss::Lose:
        lose();
        return;
    case JoinLoss::ReturnAgain:
        returnAgain("return lost");
        return;
    case JoinLoss::AttemptFailed:
        attemptEnded(Attempt::Failed);
        return;
    case JoinLoss::AttemptRefused:
        attemptEnded(Attempt::Refused);
        return;
    }
}

void Join::writeResume()
{
    setState(JoinState::Returning, "connected");
    line->writeUnnumbered(
        QStringLiteral("Resume@%1@%2@%3@\r").arg(seatSecret).arg(line->linesReceived()).arg(line->oldestLogged()));
    // Written now, as a join's line is.
    if (QTcpSocket *socket = line->socket())
        socket->flush();
    // The host's answer has as long as a join's.
    handshake->start();
}

void Join::returnAnswered(const QString &answer)
{
    // The answer stops the clock: a time-out after it changes nothing.
    handshake->stop();
    bool ok = false;
    const qint64 received = answer.section(u'@', 1, 1).toLongLong(&ok);
    switch (returnReplyOf(answer, ok && line->logHoldsAfter(received))) {
    case ReturnReply::TryAgain:
        // The host's time for a first line ran out before this one came (a loaded machine):
        // the attempt failed, the next one is made 5 s later, and the game goes on.
        qCInfo(lcNetMessages).noquote() << "The host did not hear the return in time; trying again";
        line->Abort();
        returnAgain("Version");
        return;
    case ReturnReply::Back: {
        line->resendAfter(received);
        qCInfo(lcNetMessages).noquote() << "Back with the host:" << line->linesSent() - received << "lines sent again";
        const bool wasAway = away();
        setState(JoinState::Seated, "Resumed");
        owner->seatBack(wasAway);
        return;
    }
    case ReturnReply::Refused:
        break;
    }
    QString refusal;
    if (answer.startsWith(QLatin1String("Resumed@")))
        refusal = QStringLiteral("this machine no longer holds the lines the host missed");
    else if (answer.startsWith(QLatin1String("ResumeRefused@")))
        refusal = answer.section(u'@', 1, 1).left(200);
    else
        refusal = QStringLiteral("the host is not playing this game any more");
    line->Abort();
    // Ended from the event loop: this runs inside the member's reading.
    const qint64 epoch = owner->netEpoch;
    frmMain *window = owner;
    QTimer::singleShot(0, window, [window, refusal, epoch] {
        framework::guarded([&] {
            if (window->netEpoch == epoch)
                window->endGameRefused(refusal);
        });
    });
}

} // namespace net
