// A seat's return to a running game. Each network seat has two streams of lines, host to
// seat and seat to host. Both sides number them from the seat's first connection of the
// game and keep a log of the newest lines they wrote (framework::LineSocket). The host gives
// each seat a secret of its own in the handshake ("Secret"), which the seat acknowledges
// with its network version ("SecretAck").
//
// A seat whose connection breaks is away: whatever either side writes goes only into its
// log. The client connects again to its own seat's port only, and its first line is
// "Resume@<secret>@<host lines received>@<oldest line its log holds>@". The host holds the
// new connection as a candidate beside the seat's own, reading only that first line, within
// a short deadline and a small byte cap; only the seat's secret on the seat's port makes the
// candidate the seat's connection, and the old one (even one the host still believed alive)
// is aborted. The host answers "Resumed@<seat lines received>@" and, in the same handler,
// sends again what the seat has not received; the seat, on that answer, sends again what the
// host has not. Play goes on exactly where it broke; a drop during this starts it again from
// the counts as they stand. A return the logs cannot serve is answered
// "ResumeRefused@<reason>@": the seat's game ends and the host's lost-connection window
// shows the reason. Any other candidate is closed and changes nothing for the seat.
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

void frmMain::holdCandidate(qint64 index, QTcpSocket *candidate)
{
    net::Seat &seat = netSeat(index);
    if (QTcpSocket *earlier = seat.candidate) {
        // An idle candidate gives way to a newer one (a return that broke as it began);
        // one that has begun its line is heard out.
        if (earlier->bytesAvailable() > 0)
            return turnAway(index, candidate, "another connection on the port is being heard");
        turnAway(index, earlier, "a newer connection came");
    }
    seat.candidate = candidate;
    candidate->setParent(this);
    candidate->setReadBufferSize(kMaxCandidateBytes);
    connect(candidate, &QTcpSocket::readyRead, this, [this, index] { framework::guarded([&] { readCandidate(index); }); });
    connect(candidate, &QTcpSocket::disconnected, this, [this, index, candidate] {
        if (netSeat(index).candidate == candidate)
            turnAway(index, candidate, "it closed");
    });
    QTimer::singleShot(candidateDeadlineMs, candidate, [this, index, candidate] {
        framework::guarded([&] {
            if (netSeat(index).candidate == candidate)
                turnAway(index, candidate, "no first line in time");
        });
    });
    if (candidate->bytesAvailable() > 0)
        readCandidate(index);
}

void frmMain::readCandidate(qint64 index)
{
    net::Seat &seat = netSeat(index);
    QTcpSocket *c = seat.candidate;
    if (!c)
        return;
    const QByteArray head = c->peek(kMaxCandidateBytes);
    const qsizetype cr = head.indexOf('\r');
    if (cr < 0) {
        if (head.size() >= kMaxCandidateBytes)
            turnAway(index, c, "a first line too long");
        return;
    }
    const QString line = framework::fromWindows1252(c->read(cr + 1).left(cr));
    const ReturnLine r = parseReturn(line);
    if (!r.ok)
        return turnAway(index, c, "not a return");
    if (!seat.holdsSecret() || r.secret != seat.secret)
        return turnAway(index, c, "not this seat's secret");
    seat.candidate = nullptr;
    c->disconnect(this);
    serveReturn(index, c, r.received, r.oldest);
}

void frmMain::turnAway(qint64 index, QTcpSocket *candidate, const char *why)
{
    // A stranger may knock as often as it likes: the log hears of it once a second at most.
    static QElapsedTimer lastLogged;
    static qint64 unlogged = 0;
    if (!lastLogged.isValid() || lastLogged.elapsed() >= 1000) {
        qCInfo(lcNetMessages).noquote() << QStringLiteral("Turned away a connection on seat %1's port: %2").arg(index).arg(
                                               QLatin1String(why))
                                        << (unlogged > 0 ? QStringLiteral("(and %1 more since)").arg(unlogged) : QString());
        lastLogged.start();
        unlogged = 0;
    } else {
        ++unlogged;
    }
    if (netSeat(index).candidate == candidate)
        netSeat(index).candidate = nullptr;
    candidate->disconnect(this);
    candidate->abort();
    candidate->deleteLater();
}

void frmMain::serveReturn(qint64 index, QTcpSocket *candidate, qint64 received, qint64 oldest)
{
    framework::LineSocket &s = TCPSocket1(index);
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
        netSeat(index).state = net::SeatState::Away;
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
    seatBack(index);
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

void frmMain::refuseHandshake(qint64 index, const QString &firstLine)
{
    using namespace Module1;
    framework::LineSocket &s = TCPSocket1(index);
    qCWarning(lcNetMessages).noquote() << "Seat" << index << "refused: its first line was" << firstLine.left(60)
                                       << "where this version expects SecretAck";
    s.Write(QStringLiteral("Refused@this host runs Tallorn network version %1; every machine in a game needs the "
                           "same version@")
                .arg(NetworkVersion) +
            EOL);
    s.Close();
    net::Seat &seat = netSeat(index);
    seat.forgetStreams();
    seat.secret.clear();
    seat.state = net::SeatState::Empty;
    ShowMessageBox(QStringLiteral("The machine that joined on port %1 was refused: it runs another version of "
                                  "Tallorn. Every machine in a game needs the same version.")
                       .arg(BasePort + index),
                   1);
}
