// A seat's return. Each network seat has two streams of lines, host to seat and seat to
// host. Both sides number them from the seat's handshake and keep a log of the newest lines
// they wrote (framework::LineSocket). The host gives each seat a secret of its own in the
// handshake ("Secret"), which the seat acknowledges with its network version ("SecretAck").
//
// A seat whose connection breaks once its machine has the secret is away: whatever either
// side writes goes only into its log. The client connects again to its own seat's port only,
// and its first line is "Resume@<secret>@<host lines received>@<oldest line its log holds>@".
// The host reads it as it reads every new connection's first line (net/frmMain_arrivals.cpp);
// only the seat's secret on the seat's port makes the new connection the seat's, and the old
// one (even one the host still believed alive) is aborted. The host answers
// "Resumed@<seat lines received>@" and, in the same handler, sends again what the seat has
// not received; the seat, on that answer, sends again what the host has not. Play goes on
// exactly where it broke; a drop during this starts it again from the counts as they stand.
// The seat is held from the moment its secret is written, so a handshake broken before its
// answer is resumed the same way. A return that cannot be served is answered
// "ResumeRefused@<reason>@" and closed: the logs no longer hold what one side missed, a new
// machine took the seat before the game began, the host cancelled the game before it began,
// or the host holds no such secret (it is not playing that game any more). The seat's game
// ends with the reason: before the game began its window simply closes.
#include "framework/Guard.h"
#include "framework/Windows1252.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace {

// The refusal a seat away at the host's Cancel hears when it comes back; its player is told
// what a seat connected at the Cancel is told.
const QString cancelledRefusal = QStringLiteral("the host cancelled the game before it began");

// 128 bits from the system's random source, as 32 lowercase hex digits.
QString drawSecret()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString out;
    for (quint32 w : words)
        out += QStringLiteral("%1").arg(w, 8, 16, QChar(u'0'));
    return out;
}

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

namespace {
const framework::LineSocket *memberOf(const std::array<net::Seat, 4> &seats, qint64 k)
{
    return k >= 1 && k <= 3 ? seats[size_t(k)].line : nullptr;
}
} // namespace

qint64 frmMain::linesSent(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->linesSent() : 0;
}

qint64 frmMain::linesReceived(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->linesReceived() : 0;
}

qint64 frmMain::linesHandled(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->linesHandled() : 0;
}

quint64 frmMain::sentDigest(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->sentDigest() : 0;
}

quint64 frmMain::handledDigest(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->handledDigest() : 0;
}

QString frmMain::newSeatSecret()
{
    return drawSecret();
}

void frmMain::writeResume()
{
    framework::LineSocket &s = TCPSocket1(1);
    net::Seat &seat = netSeat(1);
    seat.state = net::SeatState::Returning;
    s.writeUnnumbered(QStringLiteral("Resume@%1@%2@%3@\r").arg(seat.secret).arg(s.linesReceived()).arg(s.oldestLogged()));
}

void frmMain::resumeArrived(qint64 index, QTcpSocket *socket, const QString &line)
{
    net::Seat &seat = netSeat(index);
    const ReturnLine r = parseReturn(line);
    if (!r.ok)
        return answerArrival(index, socket, QStringLiteral("Version@%1@").arg(NetworkVersion), true);
    QString refusal;
    switch (seat.state) {
    case net::SeatState::Greeting:
    case net::SeatState::GreetingLost:
    case net::SeatState::Seated:
    case net::SeatState::Away:
        if (r.secret == seat.secret) {
            seat.takeArrival(socket);
            socket->disconnect(this);
            return serveReturn(index, socket, r.received, r.oldest);
        }
        break;
    case net::SeatState::Cancelled:
        if (r.secret == seat.secret)
            refusal = cancelledRefusal;
        break;
    case net::SeatState::Empty:
    case net::SeatState::Returning:
        break;
    }
    if (refusal.isEmpty())
        refusal = seat.givenAway.contains(r.secret) ? QStringLiteral("another machine took this seat before the game began")
                                                    : QStringLiteral("the host is not playing this game any more");
    qCInfo(lcNetMessages).noquote() << "A return on seat" << index << "'s port refused:" << refusal;
    answerArrival(index, socket, QStringLiteral("ResumeRefused@") + refusal + QStringLiteral("@"), false);
    // The cancelled seat's machine has heard it: its port has nothing more to say.
    if (seat.state == net::SeatState::Cancelled && r.secret == seat.secret)
        seat.reset();
}

void frmMain::serveReturn(qint64 index, QTcpSocket *candidate, qint64 received, qint64 oldest)
{
    framework::LineSocket &s = TCPSocket1(index);
    net::Seat &seat = netSeat(index);
    // Nothing goes out before the answer and the lines the seat lacks.
    s.hold();
    s.adopt(candidate);
    QString refusal;
    if (!s.logHoldsAfter(received))
        refusal = QStringLiteral("the host no longer holds the lines this player missed");
    else if (s.linesReceived() + 1 < oldest)
        refusal = QStringLiteral("the player's machine no longer holds the lines the host missed");
    else if (Module1::gOtherPlayers[index]->Type != 2)
        refusal = QStringLiteral("the seat is no longer played over the network");
    if (!refusal.isEmpty()) {
        qCWarning(lcNetMessages).noquote() << "Seat" << index << "could not return:" << refusal;
        s.writeUnnumbered(QStringLiteral("ResumeRefused@") + refusal + QStringLiteral("@\r"));
        s.Close();
        if (seat.state == net::SeatState::Greeting)
            seat.state = net::SeatState::GreetingLost;
        else if (seat.state == net::SeatState::Seated)
            seat.state = net::SeatState::Away;
        if (Window1::current() && !Module1::GameOver) {
            frmClientDropped *d = frmClientDropped::get();
            d->StaticText1->setText(QStringLiteral("The game cannot resume: ") + refusal + QStringLiteral("."));
            d->raise();
        }
        return;
    }
    const qint64 missed = s.linesSent() - received;
    s.writeUnnumbered(QStringLiteral("Resumed@%1@\r").arg(s.linesReceived()));
    s.resendAfter(received);
    qCInfo(lcNetMessages).noquote() << "Seat" << index << "is back:" << missed << "lines sent again";
    if (seat.state == net::SeatState::Greeting || seat.state == net::SeatState::GreetingLost) {
        // Its handshake goes on: the answer may be among the lines it sends again.
        seat.state = net::SeatState::Greeting;
        seat.timer->start(greetingDeadlineMs);
        return;
    }
    seatBack(index);
    // Before the game this may be the last seat the start gate waits for.
    seatsChanged();
}

void frmMain::connectionLost(qint64 index)
{
    using namespace Module1;
    netSeat(index).state = net::SeatState::Away;
    TCPSocket1(index).hold();
    // After the call the game window shows the final score: a seat away then still
    // returns, to hear the call, but nobody is stopped for it.
    Window1 *w = Window1::current();
    if (w && !GameOver) {
        w->hide();
        if (isHost)
            frmClientDropped::get()->raise();
        else
            frmHostDropped::get()->raise();
    }
    if (!isHost) {
        // Its own seat's port only; the first try at once, then every 5 s.
        Timer2->setSingleShot(true);
        Timer2->start(0);
    }
}

void frmMain::seatBack(qint64 index)
{
    net::Seat &seat = netSeat(index);
    const bool wasAway = seat.away();
    seat.state = net::SeatState::Seated;
    if (!wasAway || anySeatAway())
        return;
    if (Module1::isHost) {
        if (frmClientDropped *d = frmClientDropped::current())
            d->Close();
    } else if (frmHostDropped *d = frmHostDropped::current()) {
        d->Close();
    }
    if (Window1 *w = Window1::current())
        w->show();
}

void frmMain::returnAnswered(const QString &answer)
{
    framework::LineSocket &s = TCPSocket1(1);
    QString refusal;
    if (answer.startsWith(QLatin1String("Version@"))) {
        // The host's time for a first line ran out before this one came (a loaded machine):
        // the attempt failed, the next one is made 5 s later, and the game goes on.
        qCInfo(lcNetMessages).noquote() << "The host did not hear the return in time; trying again";
        s.Abort();
        netSeat(1).state = net::SeatState::Away;
        Timer2->setSingleShot(true);
        Timer2->start(5000);
        return;
    }
    if (answer.startsWith(QLatin1String("Resumed@"))) {
        bool ok = false;
        const qint64 received = answer.section(u'@', 1, 1).toLongLong(&ok);
        if (ok && s.logHoldsAfter(received)) {
            s.resendAfter(received);
            qCInfo(lcNetMessages).noquote() << "Back with the host:" << s.linesSent() - received << "lines sent again";
            seatBack(1);
            return;
        }
        refusal = QStringLiteral("this machine no longer holds the lines the host missed");
    } else if (answer.startsWith(QLatin1String("ResumeRefused@"))) {
        refusal = answer.section(u'@', 1, 1).left(200);
    } else {
        refusal = QStringLiteral("the host is not playing this game any more");
    }
    s.Abort();
    // Ended from the event loop: this runs inside the member's reading.
    const qint64 epoch = netEpoch;
    QTimer::singleShot(0, this, [this, refusal, epoch] {
        framework::guarded([&] {
            if (netEpoch == epoch)
                endGameRefused(refusal);
        });
    });
}

void frmMain::endGameRefused(const QString &reason)
{
    const QString text = QStringLiteral("The game cannot resume: ") + reason + QStringLiteral(".");
    if (netStage() == net::Stage::Lobby)
        return reason == cancelledRefusal ? endLobby(QStringLiteral("The host cancelled the game."), 1)
                                          : endLobby(text, 2);
    NetworkGameHadConnection = false;
    Timer2->stop();
    if (Window1 *w = Window1::current()) {
        w->Add2List(text, -1);
        w->CallGame(false);
    }
    ReEnableForm();
    if (frmHostDropped *d = frmHostDropped::current())
        d->Close();
    Module1::ShowMessageBox(text, 2);
}
