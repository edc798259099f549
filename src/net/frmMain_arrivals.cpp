// The host's door: every new connection on a seat's port is read for its first line, each with
// its own deadline (candidateDeadlineMs) and byte cap (kMaxCandidateBytes), before anything
// is written to it. A joining machine speaks first ("Join@<network version>@"), as a
// returning one does ("Resume@…", net/frmMain_resume.cpp), so the host tells them apart
// whatever the order and timing of their connections:
//   "Join" of this version on a free seat      the handshake (the seat's streams begin)
//   "Join" on a seat in its handshake, or on   "SeatBusy@", then closed (the joiner tries on:
//   an away seat in the lobby while another    the away seat yields once no other network
//   network seat is free                       seat is free)
//   "Join" on a seat that is playing           "SeatTaken@", then closed
//   "Join" of another version, no line in      "Version@<this version>@", closed once the
//   time, or any other first line              other side has closed (or after versionLingerMs)
// Many connections are read at once on one port (net::Seat::kMaxArrivals, the oldest giving
// way), so strangers that hold connections open cannot keep a seat's machine out. Also the
// seat's handshake time and its answer, and the host's Cancel of a game not yet begun.
#include "framework/Guard.h"
#include "framework/LineFraming.h"
#include "framework/LineSocket.h"
#include "framework/Windows1252.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace {

// A stranger may knock as often as it likes: the log hears of the door once a second at most.
void logArrival(qint64 index, const QString &what)
{
    static QElapsedTimer lastLogged;
    static qint64 unlogged = 0;
    if (lastLogged.isValid() && lastLogged.elapsed() < 1000) {
        ++unlogged;
        return;
    }
    qCInfo(lcNetMessages).noquote() << QStringLiteral("A connection on seat %1's port: %2").arg(index).arg(what)
                                    << (unlogged > 0 ? QStringLiteral("(and %1 more since)").arg(unlogged) : QString());
    lastLogged.start();
    unlogged = 0;
}

net::Arrival *arrivalOf(net::Seat &seat, QTcpSocket *socket)
{
    for (net::Arrival &a : seat.arrivals)
        if (a.socket == socket)
            return &a;
    return nullptr;
}

} // namespace

void frmMain::AcceptSeat(qint64 index)
{
    net::Seat &seat = netSeat(index);
    while (QTcpSocket *next = seat.listener->nextPendingConnection()) {
        if (seat.arrivals.size() >= net::Seat::kMaxArrivals)
            turnAway(index, seat.arrivals.front().socket, "a newer connection came");
        seat.arrivals.append({next, false});
        next->setParent(this);
        next->setReadBufferSize(kMaxCandidateBytes);
        connect(next, &QTcpSocket::readyRead, this, [this, index, next] { framework::guarded([&] { readArrival(index, next); }); });
        connect(next, &QTcpSocket::disconnected, this, [this, index, next] {
            framework::guarded([&] {
                net::Seat &s = netSeat(index);
                if (const net::Arrival *a = arrivalOf(s, next); a && !a->answered)
                    turnAway(index, next, "it closed");
                else if (a && s.takeArrival(next))
                    next->deleteLater();
            });
        });
        QTimer::singleShot(candidateDeadlineMs, next, [this, index, next] {
            framework::guarded([&] {
                if (const net::Arrival *a = arrivalOf(netSeat(index), next); a && !a->answered)
                    firstLine(index, next, QString(), true);
            });
        });
        if (next->bytesAvailable() > 0)
            readArrival(index, next);
    }
}

void frmMain::readArrival(qint64 index, QTcpSocket *socket)
{
    const net::Arrival *a = arrivalOf(netSeat(index), socket);
    if (!a)
        return;
    // What a connection left open after its answer still sends is not read.
    if (a->answered) {
        socket->readAll();
        return;
    }
    const QByteArray head = socket->peek(kMaxCandidateBytes);
    const qsizetype cr = head.indexOf('\r');
    if (cr < 0) {
        if (head.size() >= kMaxCandidateBytes)
            turnAway(index, socket, "a first line too long");
        return;
    }
    const QString line = framework::fromWindows1252(socket->read(cr + 1).left(cr));
    firstLine(index, socket, line, false);
}

void frmMain::firstLine(qint64 index, QTcpSocket *socket, const QString &line, bool timedOut)
{
    using Module1::gOtherPlayers;
    net::Seat &seat = netSeat(index);
    const QString versionLine = QStringLiteral("Version@%1@").arg(NetworkVersion);
    // A copy of an earlier version writes nothing until it hears the version, and one older
    // still writes its name first: either is told this version, and its own program says so.
    if (timedOut) {
        logArrival(index, QStringLiteral("no first line in time; answered with this version"));
        return answerArrival(index, socket, versionLine, true);
    }
    const QString command = line.section(u'@', 0, 0);
    if (command == QLatin1String("Resume"))
        return resumeArrived(index, socket, line);
    if (command != QLatin1String("Join")) {
        logArrival(index, QStringLiteral("a first line that is neither a join nor a return; answered with this "
                                         "version"));
        return answerArrival(index, socket, versionLine, true);
    }
    bool ok = false;
    const qint64 version = line.section(u'@', 1, 1).toLongLong(&ok);
    if (!ok || version != NetworkVersion) {
        logArrival(index, QStringLiteral("a join of network version %1; answered with this version")
                              .arg(line.section(u'@', 1, 1).left(20)));
        return answerArrival(index, socket, versionLine, true);
    }
    if (gOtherPlayers[index]->Type != 2)
        return turnAway(index, socket, "not a network seat");
    switch (seat.state) {
    case net::SeatState::Empty:
    case net::SeatState::GreetingLost:
        return greet(index, socket);
    case net::SeatState::Greeting:
        logArrival(index, QStringLiteral("a join while the seat's handshake runs; answered busy"));
        return answerArrival(index, socket, QStringLiteral("SeatBusy@"), false);
    case net::SeatState::Away: {
        if (netStage() != net::Stage::Lobby)
            break;
        // Before the game an away seat is held against a short outage, but not against the
        // game itself: a new machine takes it when no other network seat is free. Until
        // then the joiner is told busy, not taken: the free seat it goes on to may be taken
        // before it gets there, and a joiner told "taken" on every port gives up, leaving
        // the lobby waiting for a machine that is not coming back.
        bool otherFree = false;
        for (qint64 j = 1; j <= 3; ++j)
            otherFree = otherFree || (j != index && gOtherPlayers[j]->Type == 2 && netSeat(j).free());
        if (!otherFree)
            return greet(index, socket);
        logArrival(index, QStringLiteral("a join while the seat is held for its machine's return; answered busy"));
        return answerArrival(index, socket, QStringLiteral("SeatBusy@"), false);
    }
    case net::SeatState::Seated:
    case net::SeatState::Returning:
        break;
    case net::SeatState::Cancelled:
        return turnAway(index, socket, "the game was cancelled");
    }
    logArrival(index, QStringLiteral("a join on a seat that is playing; answered taken"));
    answerArrival(index, socket, QStringLiteral("SeatTaken@"), false);
}

void frmMain::greet(qint64 index, QTcpSocket *socket)
{
    net::Seat &seat = netSeat(index);
    seat.takeArrival(socket);
    socket->disconnect(this);
    // A machine that held the seat before is told, if it comes back, that it lost it.
    if (!seat.secret.isEmpty())
        seat.givenAway.append(seat.secret);
    qCInfo(lcNetMessages).noquote() << "Seat" << index << ": a new machine joined"
                                    << (seat.state == net::SeatState::Empty
                                            ? QString()
                                            : QStringLiteral("in place of one %1").arg(QLatin1String(net::stateName(seat.state))));
    // The seat's streams begin with this connection; what an earlier one left queued goes.
    framework::LineSocket &s = TCPSocket1(index);
    s.adopt(socket);
    s.clearPending();
    s.beginStreams();
    TCPSocket1_Connected(index);
    seat.timer->start(greetingDeadlineMs);
}

void frmMain::greetingTimedOut(qint64 index)
{
    net::Seat &seat = netSeat(index);
    if (seat.state == net::SeatState::Cancelled) {
        seat.reset();
        return;
    }
    if (seat.state != net::SeatState::Greeting)
        return;
    qCInfo(lcNetMessages).noquote() << "Seat" << index << ": no answer to the handshake in time; the connection closes";
    // Held for its machine's return (it may have its secret already), free for a new one.
    seat.state = net::SeatState::GreetingLost;
    seat.line->hold();
    seat.line->Close();
}

void frmMain::answerArrival(qint64 index, QTcpSocket *socket, const QString &line, bool linger)
{
    net::Seat &seat = netSeat(index);
    socket->write(framework::encodeLine(line + QChar(13)));
    // Followed until it has finished, whichever way it ends (closed by either side, cut off,
    // turned away for a newer connection, dropped with its seat).
    doorAnswers.removeIf([](const QPointer<QTcpSocket> &s) { return !s || s->state() == QAbstractSocket::UnconnectedState; });
    doorAnswers.append(socket);
    if (linger) {
        // Closed at once, the close could overtake the line: the other side's program would
        // then tell its player the wrong thing. It stays on the list (and counts against it)
        // until its machine closes it.
        if (net::Arrival *a = arrivalOf(seat, socket))
            a->answered = true;
        QTimer::singleShot(versionLingerMs, socket, [this, index, socket] {
            framework::guarded([&] {
                if (netSeat(index).takeArrival(socket)) {
                    socket->disconnect(this);
                    socket->abort();
                    socket->deleteLater();
                }
            });
        });
        return;
    }
    seat.takeArrival(socket);
    socket->disconnect(this);
    // A flush: the line goes before the close. A peer that reads nothing is cut off later.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(versionLingerMs, socket, [socket] { socket->abort(); });
    socket->disconnectFromHost();
}

qint64 frmMain::answersInFlight() const
{
    return std::count_if(doorAnswers.cbegin(), doorAnswers.cend(), [](const QPointer<QTcpSocket> &s) {
        return s && s->state() != QAbstractSocket::UnconnectedState;
    });
}

void frmMain::turnAway(qint64 index, QTcpSocket *socket, const char *why)
{
    logArrival(index, QStringLiteral("turned away: %1").arg(QLatin1String(why)));
    netSeat(index).takeArrival(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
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
    seat.timer->stop();
    seat.state = net::SeatState::Empty;
    // One box at a time, and never inside the message pump: the other seats' lines go on
    // while it is open, and a machine that knocks again and again is only logged.
    if (handshakeBoxOpen)
        return;
    handshakeBoxOpen = true;
    const qint64 port = BasePort + index;
    QTimer::singleShot(0, this, [this, port] {
        struct Closed {
            bool &open;
            ~Closed() { open = false; }
        } closed{handshakeBoxOpen};
        framework::guarded([&] {
            ShowMessageBox(QStringLiteral("The machine that joined on port %1 was refused: it runs another version of "
                                          "Tallorn. Every machine in a game needs the same version.")
                               .arg(port),
                           1);
        });
    });
}

void frmMain::cancelLobby()
{
    using Module1::gOtherPlayers;
    if (!Module1::isHost || !seatsAwaited)
        return;
    qCInfo(lcNetMessages).noquote() << "The host cancelled the game before it began";
    for (qint64 k = 1; k <= 3; ++k) {
        net::Seat &seat = netSeat(k);
        if (gOtherPlayers[k]->Type != 2)
            continue;
        // A machine on the line is told now; the close that follows is no loss for it.
        if (seat.line->IsConnected())
            seat.line->writeUnnumbered(QStringLiteral("Cancelled@\r"));
        bool reading = false;
        for (const net::Arrival &a : seat.arrivals)
            reading = reading || !a.answered;
        const bool comesBack = seat.away() || seat.state == net::SeatState::GreetingLost || reading;
        if (!comesBack || seat.secret.isEmpty()) {
            seat.reset();
            continue;
        }
        // A machine that is away is told when it comes back, while its port listens on.
        seat.line->Close();
        seat.named = false;
        seat.state = net::SeatState::Cancelled;
        seat.timer->start(cancelledListenMs);
    }
}
