// libFuzzer targets for the network's door and a seat's return, over real connections on
// 127.0.0.1 (ports from testsupport::freeBasePort(), so no network namespace is needed):
//   TALLORN_FUZZ_DOOR=1  net_door_game: the host in a game's middle. Each input's connections
//                        arrive on one seat's port and are read as every new connection is
//                        (a join, a return with its counts and secret, anything else); what a
//                        served connection sends after its first line goes through the
//                        message pump into the game.
//   TALLORN_FUZZ_DOOR=2  net_door_lobby: the same before the game, while the start gate
//                        waits for its seats, each seat in any state a lobby seat can be in;
//                        a handshake answered and named may open the game.
//   TALLORN_FUZZ_DOOR=0  net_return_client: a client whose connection was lost, in the game
//                        or in the lobby. Each attempt connects to the harness's own port and
//                        writes "Resume"; the input is the host's answer and the lines after
//                        it; a failed return gets the next connection.
// A seat that is away holds its secret (fuzzSecret) and a log of lines, so a return can name
// it and be served, and counts that the log cannot serve are refused.
//
// Input: two header bytes (the lobby three) choose the port and the seats' states and counts;
// the rest is the bytes of one connection after another, split at two NUL bytes (at most
// kMaxConnections). Each connection's bytes are written at once; the driver waits, on the
// event loop, until the other side has read them all (or closed the connection), then runs
// the message pump until every queue is empty, and only then opens the next connection. A
// connection stays open until the input's end (so connections pile up as a flood's do); then
// the network is reset as a new start resets it, every connection is closed, and the driver
// waits until the other side has seen each close, so no connection or timer of one input
// reaches the next. The game window's timers and the start gate are stopped while the driver
// waits and run at fixed points instead (the merger queue after each line; the gate after
// each pump), so an input runs the same way each time.
#ifndef TALLORN_FUZZ_DOOR
#define TALLORN_FUZZ_DOOR 1
#endif
#define TALLORN_FUZZ_HOST (TALLORN_FUZZ_DOOR != 0)

#include "NetFuzzGame.h"
#include "net/frmDropped.h"
#include "support/FreePort.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstring>

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

constexpr int kMaxConnections = 24;
constexpr int kMaxPumpTicks = 5000;

quint16 basePort = 0;

qint64 kernelQueue(const QTcpSocket *s, unsigned long request)
{
    const qintptr fd = s->socketDescriptor();
    int n = 0;
    if (fd < 0 || ioctl(int(fd), request, &n) != 0)
        return 0;
    return n;
}

// Written but not yet acknowledged by the other side's kernel.
qint64 unacknowledged(const QTcpSocket *s)
{
    return s->bytesToWrite() + kernelQueue(s, TIOCOUTQ);
}

// Arrived in the kernel and not yet read by Qt.
qint64 unread(const QTcpSocket *s)
{
    return kernelQueue(s, FIONREAD);
}

// Runs the event loop until `done` holds, looking after every pass that has dispatched the
// sockets that are ready. A 1 ms tick wakes the loop: the kernel moves loopback bytes and
// their acknowledgements without an event for this thread.
template <typename Done>
void settle(Done done)
{
    QTimer tick;
    tick.start(1);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done())
            return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The input's bytes after the header, one connection's worth each.
QList<QByteArray> connectionsOf(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray cut("\0\0", 2);
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < kMaxConnections) {
        const qsizetype at = all.indexOf(cut, from);
        out.append(all.mid(from, at < 0 ? -1 : at - from));
        if (at < 0)
            break;
        from = at + cut.size();
    }
    return out;
}

// Stops the current game window's timers: the driver runs the merger queue itself, and a
// timer firing while it waits for a socket would make an input's course depend on timing.
void stopGameTimers()
{
    if (Window1 *w = Window1::current())
        for (QTimer *t : w->findChildren<QTimer *>())
            t->stop();
}

// The message pump's own tick until every member's queue is empty, the merger queue run
// after each as the window's timer would run it; the host's start gate looks after that.
void pumpAll()
{
    frmMain &f = frmMain::get();
    for (int tick = 0; tick < kMaxPumpTicks; ++tick) {
        bool waiting = false;
        for (qint64 k = 1; k <= 3; ++k)
            waiting = waiting || f.TCPSocket1(k).hasLine();
        if (!waiting)
            break;
        f.Timer3_Action();
        if (Window1 *w = Window1::current())
            for (int i = 0; i < 4 && (!w->Mergers.isEmpty() || Module1::NetThreadIsUp != 0); ++i)
                w->Timer3_Action();
        stopGameTimers();
    }
    QCoreApplication::sendPostedEvents();
    if (Module1::isHost && f.Timer1->isActive()) {
        f.Timer1->stop();
        f.Timer1_Action();
    }
    stopGameTimers();
}

#if TALLORN_FUZZ_DOOR != 0

// The host's end of a client's connection, while it is open.
QTcpSocket *hostSide(const QTcpSocket *client)
{
    for (QTcpSocket *h : frmMain::get().findChildren<QTcpSocket *>())
        if (h->state() != QAbstractSocket::UnconnectedState && h->peerPort() == client->localPort() &&
            h->localPort() == client->peerPort())
            return h;
    return nullptr;
}

// The descriptor the host holds bare for a client's connection while its first line is
// awaited (net/SeatListener.h), or -1 (not taken yet, or a socket by now).
qintptr heldBare(const QTcpSocket *client)
{
    for (qint64 k = 1; k <= 3; ++k)
        for (const net::Arrival &a : frmMain::get().netSeat(k).arrivals) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            if (a.socket || ::getpeername(int(a.descriptor), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
                continue;
            const quint16 port = peer.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 *>(&peer)->sin6_port)
                                                            : ntohs(reinterpret_cast<sockaddr_in *>(&peer)->sin_port);
            if (port == client->localPort())
                return a.descriptor;
        }
    return -1;
}

// The host has read every byte the client wrote, or closed the connection. A connection the
// host still reads for its first line reads no further than that line: held bare, it has
// nothing more to do once what waits in the kernel's buffer holds no whole line and is under
// the first line's cap (a line it takes, a start too long it closes); as a socket, it has had
// its look once bytes wait in its buffer (Qt reads no more ahead of it than that cap).
bool readByHost(const QTcpSocket *client)
{
    if (client->state() != QAbstractSocket::ConnectedState)
        return true;
    if (unacknowledged(client) > 0)
        return false;
    const QTcpSocket *h = hostSide(client);
    if (!h) {
        const qintptr bare = heldBare(client);
        if (bare < 0)
            return false;
        char head[frmMain::kMaxCandidateBytes];
        const ssize_t n = ::recv(int(bare), head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
        return n < 0 || (n < qsizetype(sizeof head) && !std::memchr(head, '\r', size_t(n)));
    }
    if (qobject_cast<framework::LineSocket *>(h->parent()))
        return unread(h) == 0 && h->bytesAvailable() == 0;
    return unread(h) == 0 || h->bytesAvailable() > 0;
}

#endif

#if TALLORN_FUZZ_DOOR == 1

// Seats 1 and 3 are played over the network (seat 2 by the computer): each seated, or away
// with its member holding.
void setUpDoorGame(uint8_t h0, uint8_t h1)
{
    setUpGame();
    checkStartingState();
    frmMain &f = frmMain::get();
    const qint64 logged = h0 >> 4;
    const qint64 received = h1 & 15;
    for (qint64 k : {1, 3}) {
        const bool away = h0 & (k == 1 ? 4 : 8);
        giveSeat(k, away ? net::SeatState::Away : net::SeatState::Seated, logged, received);
        // Two machines had the seat before the game began.
        if (h1 & 16)
            f.netSeat(k).givenAway.append(fuzzSecret(9));
        f.ListenForSeat(k);
    }
    if (f.anySeatAway())
        frmClientDropped::get()->raise();
}

#elif TALLORN_FUZZ_DOOR == 2

// Deletes the game windows (a lobby has none; the gate may have opened one) and the windows
// lines opened.
void closeEveryWindow()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        const QString name = top->objectName();
        if (name == QLatin1String("Window1") || qobject_cast<QDialog *>(top) || name == QLatin1String("frmFinalScore") ||
            name == QLatin1String("AboutBox") || name.endsWith(QLatin1String("Dropped")))
            windows.append(top);
    }
    if (Window1 *w = Window1::current()) {
        Module1::GameOver = true;
        w->stopTimers();
    }
    for (const QPointer<QWidget> &top : windows)
        if (top)
            top->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A hosted start waiting for its seats: each of seats 1 to 3 is the computer's, or a network
// seat in one of the states a lobby seat can be in.
void setUpDoorLobby(uint8_t h0, uint8_t h1, uint8_t h2)
{
    using namespace Module1;
    frmMain &f = frmMain::get();
    f.ReEnableForm();
    f.resetNetworkForStart();
    closeEveryWindow();
    f.hide();
    startNetworkGameSettings(true);
    GameOver = false;
    f.isJoin = false;
    f.NetworkGameHadConnection = false;
    const int states[4] = {0, h1 & 7, (h1 >> 3) & 7, h2 & 7};
    const qint64 logged = (h2 >> 3) & 7;
    const qint64 received = h2 >> 6;
    for (qint64 s = 1; s <= 4; ++s) {
        auto p = framework::makeRef<OtherPlayers>();
        p->Type = s == 4 ? 4 : states[s] == 0 ? 1 : 2;
        p->UID = 100 + s;
        p->Name = QStringLiteral("Seat %1").arg(s);
        gOtherPlayers[s] = p;
    }
    for (qint64 k = 1; k <= 3; ++k) {
        if (states[k] == 0)
            continue;
        static const net::SeatState kStates[8] = {
            net::SeatState::Empty,  net::SeatState::Empty, net::SeatState::Greeting, net::SeatState::GreetingLost,
            net::SeatState::Seated, net::SeatState::Seated, net::SeatState::Away,    net::SeatState::Cancelled};
        const net::SeatState state = kStates[states[k]];
        if (state == net::SeatState::Empty) {
            f.TCPSocket1(k).endStreams();
        } else {
            giveSeat(k, state, logged, received);
            f.NetworkGameHadConnection = true;
        }
        f.netSeat(k).named = states[k] == 5;
        if (h0 & 4)
            f.netSeat(k).givenAway.append(fuzzSecret(9));
        f.ListenForSeat(k);
    }
    // The gate waits; it looks after each pump.
    f.awaitSeats();
    f.Timer1->stop();
}

#endif

#if TALLORN_FUZZ_DOOR != 0

int runHost(const uint8_t *data, size_t size)
{
    const size_t header = TALLORN_FUZZ_DOOR == 2 ? 3 : 2;
    if (size < header)
        return 0;
#if TALLORN_FUZZ_DOOR == 1
    setUpDoorGame(data[0], data[1]);
#else
    setUpDoorLobby(data[0], data[1], data[2]);
#endif
    frmMain &f = frmMain::get();
    const quint16 port = quint16(basePort + 1 + data[0] % 4 % 3);
    QList<QTcpSocket *> clients;
    try {
        for (const QByteArray &bytes : connectionsOf(data + header, size - header)) {
            auto *client = new QTcpSocket;
            clients.append(client);
            client->connectToHost(QHostAddress::LocalHost, port);
            settle([&] {
                return client->state() == QAbstractSocket::ConnectedState ||
                       client->state() == QAbstractSocket::UnconnectedState;
            });
            if (client->state() != QAbstractSocket::ConnectedState)
                continue;
            client->write(bytes);
            settle([&] { return readByHost(client); });
            pumpAll();
        }
        if (TALLORN_FUZZ_DOOR == 1)
            checkInvariants();
        // The end of the input: the network is reset as a new start resets it, the clients
        // close, and the host sees each close before the next input.
        QList<QPointer<QTcpSocket>> far;
        for (QTcpSocket *client : clients)
            if (QTcpSocket *h = hostSide(client))
                far.append(h);
        f.ReEnableForm();
        for (QTcpSocket *client : clients)
            client->abort();
        settle([&] {
            for (const QPointer<QTcpSocket> &h : far)
                if (h && h->state() != QAbstractSocket::UnconnectedState)
                    return false;
            return true;
        });
    } catch (framework::RuntimeException &) {
        std::abort();
    }
    qDeleteAll(clients);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

#else

// The host's end: a listener on the client's own seat's port, kept for the whole run.
QTcpServer *hostDoor = nullptr;

// The client's member's connection.
QTcpSocket *clientSocket()
{
    return frmMain::get().TCPSocket1(1).socket();
}

// The client has read every byte the host wrote, or closed the connection; a first line it
// awaits as the answer stays in its buffer until it is whole.
bool readByClient(const QTcpSocket *peer)
{
    const QTcpSocket *c = clientSocket();
    if (c->state() != QAbstractSocket::ConnectedState)
        return true;
    if (unacknowledged(peer) > 0 || unread(c) > 0)
        return false;
    return c->bytesAvailable() == 0 || frmMain::get().TCPSocket1(1).awaitsAnswer();
}

int runClient(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    frmMain &f = frmMain::get();
    setUpGame();
    checkStartingState();
    // Seat 1 (the host) is away: its connection was lost, in the game or before it began.
    giveSeat(1, net::SeatState::Away, (data[0] >> 1) & 15, data[1] & 15);
    game->firstPlayerKnown = !(data[0] & 1);
    frmHostDropped::get()->raise();
    f.EditField2->setText(QStringLiteral("127.0.0.1"));
    f.ownPort = basePort + 1;
    f.PortTry = basePort + 1;
    QList<QTcpSocket *> peers;
    try {
        for (const QByteArray &bytes : connectionsOf(data + 2, size - 2)) {
            QTcpSocket *c = clientSocket();
            const net::SeatState state = f.netSeat(1).state;
            // A connection still up takes the next bytes too; a lost one is tried again.
            if (c->state() != QAbstractSocket::ConnectedState || peers.isEmpty()) {
                if (state != net::SeatState::Away && state != net::SeatState::Returning)
                    break;
                f.Timer2->stop();
                f.Timer2_Action();
                settle([&] {
                    return hostDoor->hasPendingConnections() || clientSocket()->state() == QAbstractSocket::UnconnectedState;
                });
                QTcpSocket *peer = hostDoor->nextPendingConnection();
                if (!peer)
                    break;
                peer->setParent(nullptr);
                peers.append(peer);
                // The client speaks first.
                settle([&] {
                    return peer->bytesAvailable() > 0 && peer->peek(peer->bytesAvailable()).contains('\r') ||
                           clientSocket()->state() != QAbstractSocket::ConnectedState;
                });
                peer->readAll();
            }
            QTcpSocket *peer = peers.back();
            f.Timer2->stop();
            peer->write(bytes);
            settle([&] { return readByClient(peer); });
            pumpAll();
            QCoreApplication::sendPostedEvents();
            f.Timer2->stop();
            f.HandshakeTimer->stop();
            stopGameTimers();
        }
        checkInvariants();
        f.ReEnableForm();
        for (QTcpSocket *peer : peers)
            peer->abort();
        while (QTcpSocket *late = hostDoor->nextPendingConnection())
            peers.append(late);
        for (QTcpSocket *peer : peers)
            peer->abort();
        settle([&] { return clientSocket()->state() == QAbstractSocket::UnconnectedState; });
    } catch (framework::RuntimeException &) {
        std::abort();
    }
    qDeleteAll(peers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    basePort = testsupport::freeBasePort();
    frmMain::BasePort = basePort;
#if TALLORN_FUZZ_DOOR == 0
    hostDoor = new QTcpServer;
    hostDoor->listen(QHostAddress::LocalHost, quint16(basePort + 1));
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#if TALLORN_FUZZ_DOOR == 0
    return runClient(data, size);
#else
    return runHost(data, size);
#endif
}
