// A seat's return, on the host. A client whose connection broke once it held its secret
// connects again to its own seat's port and writes "Resume@<secret>@<host lines
// received>@<oldest line its log holds>@"; the door (net/Seat_door.cpp) hands that first line
// here. Only the seat's secret on the seat's port makes the new connection the seat's (the old
// one, even one the host still believed alive, is aborted): the host answers
// "Resumed@<seat lines received>@" and, in the same handler, sends again what the seat has not
// received. A return that cannot be served is answered "ResumeRefused@<reason>@" and closed
// (net::answerReturn decides which). The machine may return as often as it likes, so each
// kind of answer is logged at a rate of its own (Seat::returnLog). The whole exchange is
// described in net/frmMain_resume.cpp.
#include "framework/LineSocket.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/Seat.h"
#include "setup/frmMain.h"

#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The first line of a return: its secret and its two numbers (the oldest one optional).
struct ReturnLine {
    bool ok = false;
    QString secret;
    qint64 received = 0;
    qint64 oldest = 1;
};

ReturnLine parseReturn(const QString &line)
{
    ReturnLine r;
    const QStringList f = line.split(u'@');
    if (f.size() < 4 || f[0] != QLatin1String("Resume"))
        return r;
    bool okReceived = false;
    r.secret = f[1];
    r.received = f[2].toLongLong(&okReceived);
    bool okOldest = true;
    if (f.size() >= 5 && !f[3].isEmpty())
        r.oldest = f[3].toLongLong(&okOldest);
    r.ok = okReceived && okOldest && r.received >= 0 && r.oldest >= 1;
    return r;
}

} // namespace

namespace net {

void Seat::resumeArrived(QTcpSocket *socket, const QString &text)
{
    const ReturnLine r = parseReturn(text);
    if (!r.ok)
        return answerArrival(socket, QStringLiteral("Version@%1@").arg(owner->NetworkVersion), true);
    const ReturnAnswer answer = answerReturn(current, r.secret == seatSecret, earlierSecrets.contains(r.secret));
    QString refusal;
    switch (answer) {
    case ReturnAnswer::Serve:
        server->take(socket);
        socket->disconnect(owner);
        return serveReturn(socket, r.received, r.oldest);
    case ReturnAnswer::RefuseCancelled:
        refusal = QLatin1String(kCancelledRefusal);
        break;
    case ReturnAnswer::RefuseGivenAway:
        refusal = QStringLiteral("another machine took this seat before the game began");
        break;
    case ReturnAnswer::RefuseNotPlaying:
        refusal = QStringLiteral("the host is not playing this game any more");
        break;
    }
    logAtTheDoor(k, QStringLiteral("a return refused: ") + refusal);
    answerArrival(socket, QStringLiteral("ResumeRefused@") + refusal + QStringLiteral("@"), false);
    // The cancelled seat's machine has heard it: its port has nothing more to say.
    if (answer == ReturnAnswer::RefuseCancelled)
        reset();
}

void Seat::serveReturn(QTcpSocket *candidate, qint64 received, qint64 oldest)
{
    // Nothing goes out before the answer and the lines the seat lacks.
    line->hold();
    line->adopt(candidate);
    QString refusal;
    // The host's lost-connection window ended the game without this seat: the phases and turns
    // it would have played are over on every other machine. That comes first: whatever else
    // keeps the seat out (it may also have been away too long to be pieced together), the
    // player hears the host's choice, and the host's window keeps saying what its call waits
    // for.
    const Window1 *w = Window1::current();
    const bool givenUp = w && w->seatGivenUp(k);
    if (givenUp)
        refusal = QStringLiteral("the host ended the game");
    else if (!line->logHoldsAfter(received))
        refusal = QStringLiteral("the host no longer holds the lines this player missed");
    else if (line->linesReceived() + 1 < oldest)
        refusal = QStringLiteral("the player's machine no longer holds the lines the host missed");
    else if (Module1::gOtherPlayers[k]->Type != 2)
        refusal = QStringLiteral("the seat is no longer played over the network");
    if (!refusal.isEmpty()) {
        returnLog.write(refusal, QtWarningMsg, QStringLiteral("Seat %1 could not return: %2").arg(k).arg(refusal));
        line->writeUnnumbered(QStringLiteral("ResumeRefused@") + refusal + QStringLiteral("@\r"));
        line->Close();
        setState(afterReturn(current, false), "return refused");
        // The host's own player chose this: its window goes on saying what the call waits for.
        if (!givenUp)
            owner->returnRefused(refusal);
        return;
    }
    const qint64 missed = line->linesSent() - received;
    line->writeUnnumbered(QStringLiteral("Resumed@%1@\r").arg(line->linesReceived()));
    line->resendAfter(received);
    returnLog.write(QStringLiteral("served"), QtInfoMsg,
                    QStringLiteral("Seat %1 is back: %2 lines sent again").arg(k).arg(missed));
    const SeatState before = current;
    setState(afterReturn(current, true), "Resume");
    if (before == SeatState::Greeting || before == SeatState::GreetingLost) {
        // Its handshake goes on: the answer may be among the lines it sends again.
        deadline->start(frmMain::greetingDeadlineMs);
        return;
    }
    owner->seatBack(before == SeatState::Away);
    // Before the game this may be the last seat the start gate waits for.
    owner->seatsChanged();
}

} // namespace net
