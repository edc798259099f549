// The seat's door: every new connection on the seat's port is read for its first line, each
// with its own deadline (frmMain::candidateDeadlineMs) and byte cap (kMaxCandidateBytes),
// before anything is written to it. A joining machine speaks first ("Join@<network
// version>@"), as a returning one does ("Resume@…", net/Seat_return.cpp), so the host tells
// them apart whatever the order and timing of their connections:
//   "Join" of this version on a free seat      the handshake (the seat's streams begin)
//   "Join" on a seat in its handshake; in the  "SeatBusy@", then closed (the joiner tries on:
//   lobby, on a seat whose handshake broke     the seat whose handshake broke yields once no
//   while another network seat is empty, or    other network seat is empty, the away seat
//   on an away seat while another is free      once none is free)
//   "Join" on a seat that is playing           "SeatTaken@", then closed
//   "Join" of another version, no line in      "Version@<this version>@", closed once the
//   time, or any other first line              other side has closed (or after versionLingerMs)
// (net::answerJoin decides.) Many connections are read at once on one port (kMaxArrivals,
// the oldest of the address that holds the most giving way); the seat's listener
// (net/SeatListener.h) holds each as a bare descriptor until its first line has come.
// Strangers that hold connections open, or flood the port from up to SeatListener::kHistorySize
// addresses, cannot keep a seat's machine out while none shares its address (its machine, its
// NAT, its IPv6 /64); one rotating over more addresses than that can
// cut a return whose line is late, and before the game one that keeps joining a free seat's
// port (the lobby cannot tell it from a player) keeps that seat from its player while it goes on.
// The connections the door answers are the set-up window's children, as the seat's member
// is, and go with it. What a stranger makes the host write goes at a LogRate, whose
// single-shot timer writes what it held back once a quiet second has passed.
#include "framework/Guard.h"
#include "framework/LineFraming.h"
#include "framework/LineSocket.h"
#include "framework/Windows1252.h"
#include "model/Module1.h"
#include "net/Seat.h"
#include "net/SeatListener.h"
#include "setup/frmMain.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace net {

namespace {

void writeToNetLog(QtMsgType type, const QString &text, qint64 heldBack)
{
    const QString line = heldBack > 0 ? text + u' ' + moreSince(heldBack) : text;
    if (type == QtWarningMsg)
        qCWarning(lcNetMessages).noquote() << line;
    else
        qCInfo(lcNetMessages).noquote() << line;
}

} // namespace

LogRate::LogRate()
{
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &quiet, [this] { framework::guarded([&] { flush(); }); });
}

bool LogRate::write(QtMsgType type, const QString &text, bool always)
{
    if (!always && lastWritten.isValid() && lastWritten.elapsed() < secondMs) {
        ++heldBack;
        heldType = type;
        heldText = text;
        quiet.start(secondMs);
        return false;
    }
    lastWritten.start();
    quiet.stop();
    heldText.clear();
    writeToNetLog(type, text, std::exchange(heldBack, 0));
    return true;
}

void LogRate::flush()
{
    quiet.stop();
    if (heldBack == 0)
        return;
    // The last line held back is written itself, so the count is of the others; like any
    // written line, it restarts the second.
    lastWritten.start();
    writeToNetLog(heldType, std::exchange(heldText, QString()), std::exchange(heldBack, 0) - 1);
}

void LogRate::reset()
{
    flush();
    lastWritten.invalidate();
}

QString moreSince(qint64 heldBack)
{
    return heldBack > 0 ? QStringLiteral("(and %1 more since)").arg(heldBack) : QString();
}

bool LogRates::write(const QString &kind, QtMsgType type, const QString &text)
{
    Kind &k = rates[kind];
    if (!k.rate) {
        k.rate = std::make_unique<LogRate>();
        k.rate->timer().setObjectName(name);
    }
    if (k.rate->write(type, text))
        return true;
    k.heldAt = ++held;
    return false;
}

void LogRates::reset()
{
    std::vector<Kind *> order;
    for (auto &[text, k] : rates)
        order.push_back(&k);
    std::sort(order.begin(), order.end(), [](const Kind *a, const Kind *b) { return a->heldAt < b->heldAt; });
    for (Kind *k : order)
        k->rate->flush();
    rates.clear();
    held = 0;
}

void Seat::logAtTheDoor(qint64 index, const QString &what)
{
    // The rate is the host's, for every port (the listeners know their port, not the window).
    frmMain::get().doorLog.write(QtInfoMsg, QStringLiteral("A connection on seat %1's port: %2").arg(index).arg(what));
}

bool Seat::listen()
{
    if (!server) {
        server = new SeatListener(k, frmMain::kMaxCandidateBytes, frmMain::candidateDeadlineMs,
                                  frmMain::versionLingerMs, owner);
        server->setObjectName(QStringLiteral("Listener%1").arg(k));
        QObject::connect(server, &SeatListener::arrived, owner, [this](QTcpSocket *socket, const QByteArray &line, bool timedOut) {
            framework::guarded([&] { arrived(socket, line, timedOut); });
        });
    }
    server->close();
    return server->listen(QHostAddress::Any, quint16(frmMain::BasePort + k));
}

const QList<Arrival> &Seat::arrivals() const
{
    static const QList<Arrival> none;
    return server ? server->arrivals() : none;
}

void Seat::dropArrivals()
{
    if (server)
        server->dropAll();
}

void Seat::arrived(QTcpSocket *next, const QByteArray &line, bool timedOut)
{
    next->setParent(owner);
    next->setReadBufferSize(frmMain::kMaxCandidateBytes);
    QObject::connect(next, &QTcpSocket::readyRead, owner, [this, next] { framework::guarded([&] { readArrival(next); }); });
    QObject::connect(next, &QTcpSocket::disconnected, owner, [this, next] {
        framework::guarded([&] {
            if (const Arrival *a = server->arrivalOf(next); a && !a->answered)
                server->drop(next, "it closed");
            else if (a && server->take(next))
                next->deleteLater();
        });
    });
    firstLine(next, framework::fromWindows1252(line), timedOut);
}

void Seat::readArrival(QTcpSocket *socket)
{
    // Every socket on the list has had its answer: what it still sends is not read.
    if (server->arrivalOf(socket))
        socket->readAll();
}

void Seat::firstLine(QTcpSocket *socket, const QString &line, bool timedOut)
{
    using Module1::gOtherPlayers;
    const QString versionLine = QStringLiteral("Version@%1@").arg(owner->NetworkVersion);
    // A copy of an earlier version writes nothing until it hears the version, and one older
    // still writes its name first: either is told this version, and its own program says so.
    if (timedOut) {
        logAtTheDoor(k, QStringLiteral("no first line in time; answered with this version"));
        return answerArrival(socket, versionLine, true);
    }
    const QString command = line.section(u'@', 0, 0);
    if (command == QLatin1String("Resume"))
        return resumeArrived(socket, line);
    if (command != QLatin1String("Join")) {
        logAtTheDoor(k, QStringLiteral("a first line that is neither a join nor a return; answered with this "
                                     "version"));
        return answerArrival(socket, versionLine, true);
    }
    bool ok = false;
    const qint64 version = line.section(u'@', 1, 1).toLongLong(&ok);
    if (!ok || version != owner->NetworkVersion) {
        logAtTheDoor(k, QStringLiteral("a join of network version %1; answered with this version")
                          .arg(line.section(u'@', 1, 1).left(20)));
        return answerArrival(socket, versionLine, true);
    }
    const bool networkSeat = gOtherPlayers[k]->Type == 2;
    bool otherFree = false;
    bool otherEmpty = false;
    for (qint64 j = 1; j <= 3; ++j) {
        if (j == k || gOtherPlayers[j]->Type != 2)
            continue;
        otherFree = otherFree || owner->netSeat(j).free();
        otherEmpty = otherEmpty || owner->netSeat(j).state() == SeatState::Empty;
    }
    switch (answerJoin(networkSeat, current, owner->netStage(), otherFree, otherEmpty)) {
    case JoinAnswer::Handshake:
        return greet(socket);
    case JoinAnswer::Busy:
        logAtTheDoor(k, current == SeatState::Greeting
                          ? QStringLiteral("a join while the seat's handshake runs; answered busy")
                          : QStringLiteral("a join while the seat is held for its machine's return; answered busy"));
        return answerArrival(socket, QStringLiteral("SeatBusy@"), false);
    case JoinAnswer::Taken:
        logAtTheDoor(k, QStringLiteral("a join on a seat that is playing; answered taken"));
        answerArrival(socket, QStringLiteral("SeatTaken@"), false);
        // An away player may be the one knocking, from a program started again: the host,
        // waiting behind its drop window, should know that this wait may be for nothing.
        if (current == SeatState::Away)
            owner->newProgramKnocked();
        return;
    case JoinAnswer::TurnAway:
        return server->drop(socket, networkSeat ? "the game was cancelled" : "not a network seat");
    }
}

void Seat::greet(QTcpSocket *socket)
{
    server->take(socket);
    socket->disconnect(owner);
    // A machine that held the seat before is told, if it comes back, that it lost it.
    giveAwaySecret();
    // A stranger may join and leave as often as it likes: past the lobby's first few, the
    // seat's handshakes are logged once a second, each with a count of those left out.
    const QString joined = QStringLiteral("Seat %1 : a new machine joined").arg(k);
    quietHandshake = !handshakeLog.write(
        QtInfoMsg,
        current == SeatState::Empty ? joined
                                    : joined + QStringLiteral(" in place of one %1").arg(QLatin1String(stateName(current))),
        ++handshakes <= kHandshakesLoggedInFull);
    // The seat's streams begin with this connection; what an earlier one left queued goes.
    line->adopt(socket);
    line->clearPending();
    line->beginStreams();
    owner->TCPSocket1_Connected(k);
    deadline->start(frmMain::greetingDeadlineMs);
}

void Seat::answerArrival(QTcpSocket *socket, const QString &text, bool linger)
{
    socket->write(framework::encodeLine(text + QChar(13)));
    // Closed at once, the close could overtake the line: the other side's program would then
    // tell its player the wrong thing. So a lingering answer waits for its machine's close;
    // the others close with a flush (the line goes before the close). Either way the
    // connection stays on the listener's list, and counts against the port's bound, until its
    // descriptor is closed (at most versionLingerMs).
    server->answered(socket, !linger);
}

qint64 Seat::answersInFlight() const
{
    return server ? server->answersOpen() : 0;
}

} // namespace net
