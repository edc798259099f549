// libFuzzer targets for the network's door, a seat's return and a client's join, over real
// connections on 127.0.0.1 (ports from testsupport::freeBasePort(), so no network namespace is
// needed):
//   TALLORN_FUZZ_DOOR=1  net_door_game: the host in a game's middle. Each input's connections
//                        arrive on one seat's port and are read as every new connection is
//                        (a join, a return with its counts and secret, anything else); what a
//                        served connection sends after its first line goes through the
//                        message pump into the game.
//   TALLORN_FUZZ_DOOR=2  net_door_lobby: the same before the game, while the start gate
//                        waits for its seats, each seat in any state a lobby seat can be in;
//                        a handshake answered and named may open the game. Between
//                        connections the host may press its Cancel, or a seat's timer may
//                        run out (the handshake's 10 s, a seated machine's time to name its
//                        player, a cancelled seat's time to listen on).
//   TALLORN_FUZZ_DOOR=0  net_return_client: a client whose connection was lost, in the game
//                        or in the lobby. Each attempt connects to the harness's own port and
//                        writes "Resume"; the input is the host's answer and the lines after
//                        it; a failed return gets the next connection.
//   TALLORN_FUZZ_DOOR=3  net_join_client: a client that pressed Join. A stand-in host listens
//                        on the three ports and answers each of the join's attempts with the
//                        input: a refusal (nothing listens), "SeatTaken", "SeatBusy",
//                        "Version" of this version or another, anything else, silence until
//                        the join's time runs out, a close; a handshake's lines go on through
//                        the message pump, and a seat lost after its secret returns.
// A seat that is away holds its secret (fuzzSecret) and a log of lines, so a return can name
// it and be served, and counts that the log cannot serve are refused.
//
// Input (door and return targets): two header bytes (the lobby three) choose the port and the
// seats' states and counts; the rest is the bytes of one connection after another, split at
// two NUL bytes (at most kMaxConnections). In the lobby, a connection's bytes that are exactly
// \x01 and 'C' are the host's Cancel instead, and \x01 and '1' to '3' seat k's timer running
// out (when it runs). In either door target, \x01, 'T' and one byte n are time passing on the
// seats' listeners' clock: it moves on by n × n ms (a short step for a small n; a first
// line's 3 s passes at 55, an answer's 10 s at 100), and their timers (a first line's time,
// an answer's linger, an accept's pause) run out if their time has come; bytes that begin
// with \x01 and 'P' are a connection made while the host has no descriptor to spare, so its
// accept fails and the port pauses until the clock has moved on past the pause, the bytes
// after those two written on it. The listeners' clock moves only so (and by kHistoryMs
// before each input, so no input's connections weigh on the next), and their timers never
// run out by themselves. Each connection's bytes are written at once; the driver waits, on
// the event loop, until the other side has read them all (or closed the connection; a
// connection the port has not taken while its accepting pauses waits in the kernel), then
// runs the message pump until every queue is empty, and only then opens the next connection. A
// connection stays open until the input's end (so connections pile up as a flood's do); then
// the network is reset as a new start resets it, every connection is closed, and the driver
// waits until the other side has seen each close, so no connection or timer of one input
// reaches the next. The game window's timers and the start gate are stopped while the driver
// waits and run at fixed points instead (the merger queue after each line; the gate after
// each pump), so an input runs the same way each time. The join target's input is described
// at runJoin.
#ifndef TALLORN_FUZZ_DOOR
#define TALLORN_FUZZ_DOOR 1
#endif
#define TALLORN_FUZZ_HOST (TALLORN_FUZZ_DOOR == 1 || TALLORN_FUZZ_DOOR == 2)

#include "NetFuzzGame.h"
#include "framework/Windows1252.h"
#include "net/frmDropped.h"
#include "support/FreePort.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <array>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Eats the timer events of the timers it is installed on: each stays running, as the code
// under test left it, until the driver fires it.
class HeldTimers : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }
};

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

#if TALLORN_FUZZ_HOST

// The seats' listeners' clock (net::SeatListener::portClock), in ms: moved only by the input
// and before each input.
qint64 portTime = 0;

// The listener on one of the seats' ports, or nullptr while that seat has never listened.
net::SeatListener *listenerOn(quint16 port)
{
    const qint64 seat = qint64(port) - basePort;
    return seat >= 1 && seat <= 3 ? frmMain::get().listenerOf(seat) : nullptr;
}

QTimer *listenerTimer(const net::SeatListener *listener, const char *name)
{
    return listener->findChild<QTimer *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// The port's accepting pauses after a failed accept: a connection made meanwhile waits in the
// kernel's queue until the pause is over.
bool portPaused(quint16 port)
{
    const net::SeatListener *listener = listenerOn(port);
    return listener && listenerTimer(listener, "AcceptPause")->isActive();
}

// The listeners' timers run only when the driver fires them (the clock has moved on): each
// that runs fires once and, if its time has not come on the clock, starts again for the rest.
void fireListenerTimers()
{
    static HeldTimers held;
    for (qint64 k = 1; k <= 3; ++k) {
        const net::SeatListener *listener = frmMain::get().listenerOf(k);
        if (!listener)
            continue;
        for (const char *name : {"Deadline", "AcceptPause"}) {
            QTimer *t = listenerTimer(listener, name);
            t->installEventFilter(&held);
            if (t->isActive()) {
                t->stop();
                QMetaObject::invokeMethod(t, "timeout");
            }
        }
    }
}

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
        for (const net::Arrival &a : frmMain::get().netSeat(k).arrivals()) {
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

// The host has read every byte the client wrote, or closed the connection, or has not taken
// the connection while its port's accepting pauses. A connection the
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
            return portPaused(client->peerPort());
        char head[frmMain::kMaxCandidateBytes];
        const ssize_t n = ::recv(int(bare), head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
        return n < 0 || (n < qsizetype(sizeof head) && !std::memchr(head, '\r', size_t(n)));
    }
    if (qobject_cast<framework::LineSocket *>(h->parent()))
        return unread(h) == 0 && h->bytesAvailable() == 0;
    return unread(h) == 0 || h->bytesAvailable() > 0;
}

#endif

#if TALLORN_FUZZ_DOOR >= 2

// Deletes the game windows (a lobby has none; the host's gate or a client's handshake may have
// opened one) and the windows lines opened.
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
        // Two machines had the seat before the game began.
        giveSeat(k, away ? net::SeatState::Away : net::SeatState::Seated, logged, received, false,
                 h1 & 16 ? QStringList{fuzzSecret(9)} : QStringList{});
        f.ListenForSeat(k);
    }
    if (f.anySeatAway())
        frmClientDropped::get()->raise();
}

#elif TALLORN_FUZZ_DOOR == 2

// A hosted start waiting for its seats: each of seats 1 to 3 is the computer's, or a network
// seat in one of the states a lobby seat can be in, with its timer running where the seat's
// handshake (or the Cancel) would have started it.
void setUpDoorLobby(uint8_t h0, uint8_t h1, uint8_t h2)
{
    using namespace Module1;
    frmMain &f = frmMain::get();
    f.BevelButtonValue = 1;
    f.ReEnableForm();
    f.resetNetworkForStart();
    closeEveryWindow();
    f.hide();
    startNetworkGameSettings(true);
    resetLobbyGlobals();
    f.isJoin = false;
    f.NetworkGameHadConnection = false;
    // Computers until the input makes a seat a network one.
    makeNetworkSeats(1);
    compareWithFirst([](auto &out) { describeLobbyState(out); });
    // As the host's Start leaves the set-up window: Start off, Cancel on.
    f.PushButton1->setEnabled(false);
    f.PushButton2->setEnabled(true);
    f.BevelButton2->setEnabled(false);
    f.PagePanel1->setEnabled(false);
    const int states[4] = {0, h1 & 7, (h1 >> 3) & 7, h2 & 7};
    const qint64 logged = (h2 >> 3) & 7;
    const qint64 received = h2 >> 6;
    for (qint64 k = 1; k <= 3; ++k)
        gOtherPlayers[k]->Type = states[k] == 0 ? 1 : 2;
    for (qint64 k = 1; k <= 3; ++k) {
        if (states[k] == 0)
            continue;
        static const net::SeatState kStates[8] = {
            net::SeatState::Empty,  net::SeatState::Empty, net::SeatState::Greeting, net::SeatState::GreetingLost,
            net::SeatState::Seated, net::SeatState::Seated, net::SeatState::Away,    net::SeatState::Cancelled};
        const net::SeatState state = kStates[states[k]];
        const QStringList givenAway = h0 & 4 ? QStringList{fuzzSecret(9)} : QStringList{};
        net::Seat &seat = f.netSeat(k);
        if (state == net::SeatState::Empty) {
            f.TCPSocket1(k).endStreams();
            seat.placeForTest(state, QString(), false, givenAway);
        } else {
            giveSeat(k, state, logged, received, states[k] == 5, givenAway);
            f.NetworkGameHadConnection = true;
        }
        if (state == net::SeatState::Greeting)
            seat.timer()->start(frmMain::greetingDeadlineMs);
        else if (state == net::SeatState::Cancelled)
            seat.timer()->start(frmMain::cancelledListenMs);
        f.ListenForSeat(k);
    }
    // The gate waits; it looks after each pump.
    f.awaitSeats();
    f.Timer1->stop();
}

// A connection's bytes that are \x01 and one of 'C', '1', '2', '3' are the host's own event
// instead: its Cancel pressed (while the set-up window shows the waiting lobby), or seat k's
// timer running out (only while it runs, as a timer would). False for any other bytes.
bool hostEvent(const QByteArray &bytes)
{
    if (bytes.size() != 2 || bytes[0] != '\x01')
        return false;
    frmMain &f = frmMain::get();
    const char what = bytes[1];
    if (what == 'C') {
        if (f.seatsAwaited && f.PushButton2->isEnabled())
            f.PushButton2->click();
        return true;
    }
    if (what < '1' || what > '3')
        return false;
    // The seat's timers never run together: the handshake's or a cancelled seat's, or the
    // time to name the player.
    const net::Seat &seat = f.netSeat(what - '0');
    for (QTimer *deadline : {seat.timer(), seat.nameTimer()})
        if (deadline->isActive()) {
            deadline->stop();
            QMetaObject::invokeMethod(deadline, "timeout");
            break;
        }
    return true;
}

// The bytes begin with a return's first line that the door reads whole and well-formed,
// naming the given secret (the door's own reading: at most kMaxCandidateBytes, "Resume", the
// secret, a count of 0 or more, an oldest line of 1 or more if given).
bool returnNaming(const QByteArray &bytes, const QString &secret)
{
    const qsizetype cr = bytes.indexOf('\r');
    if (secret.isEmpty() || cr < 0 || cr >= frmMain::kMaxCandidateBytes)
        return false;
    const QStringList f = framework::fromWindows1252(bytes.left(cr)).split(u'@');
    if (f.size() < 4 || f[0] != QLatin1String("Resume") || f[1] != secret)
        return false;
    bool ok = false;
    if (f[2].toLongLong(&ok) < 0 || !ok)
        return false;
    return f.size() < 5 || f[3].isEmpty() || (f[3].toLongLong(&ok) >= 1 && ok);
}

// A return to a seat the host's Cancel left listening hears why, whatever its counts.
void expectCancelledRefusal(QTcpSocket *client)
{
    settle([&] { return client->peek(4096).contains('\r') || client->state() == QAbstractSocket::UnconnectedState; });
    const QByteArray expected = QByteArray("ResumeRefused@") + net::kCancelledRefusal + "@\r";
    const QByteArray heard = client->peek(4096);
    if (heard.startsWith(expected))
        return;
    std::fprintf(stderr, "A return to a cancelled seat heard \"%s\", not \"%s\".\n", heard.left(200).constData(),
                 expected.constData());
    std::abort();
}

#endif

#if TALLORN_FUZZ_HOST

// \x01, 'T' and a byte n: the listeners' clock moves on by n × n ms, their timers look at
// it, and the driver waits until the host has read what the connections it now takes sent.
// False for any other bytes.
bool timePasses(const QByteArray &bytes, const QList<QTcpSocket *> &clients)
{
    if (bytes.size() != 3 || bytes[0] != '\x01' || bytes[1] != 'T')
        return false;
    const qint64 n = quint8(bytes[2]);
    portTime += n * n;
    fireListenerTimers();
    settle([&] { return std::all_of(clients.cbegin(), clients.cend(), readByHost); });
    return true;
}

// Connects the client to the port while the host has no descriptor to spare: the process's
// limit of open files is lowered to its lowest free descriptor while the listener looks at its
// queue (its accept fails, the port pauses), unless its port already pauses. Nothing else
// runs meanwhile: nothing else may need a descriptor then (a sanitizer's report would, to
// start its symbolizer).
void connectStarved(QTcpSocket *client, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in there{};
    there.sin_family = AF_INET;
    there.sin_port = htons(port);
    there.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Made by the kernel at once; it waits in the listener's queue until the loop runs.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&there), sizeof there) != 0 ||
        !client->setSocketDescriptor(fd)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const net::SeatListener *listener = listenerOn(port);
    if (!listener)
        return;
    QSocketNotifier *accepting = nullptr;
    for (QSocketNotifier *n : listener->findChildren<QSocketNotifier *>(QStringLiteral("Accepting")))
        if (n->isEnabled())
            accepting = n;
    if (!accepting)
        return;
    rlimit was{};
    ::getrlimit(RLIMIT_NOFILE, &was);
    const int lowestFree = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    ::close(lowestFree);
    const rlimit none{rlim_t(lowestFree), was.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &none);
    QEvent ready(QEvent::SockAct);
    QCoreApplication::sendEvent(accepting, &ready);
    ::setrlimit(RLIMIT_NOFILE, &was);
}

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
    // Each input comes later on the listeners' clock than all before it: their timers left
    // running run out, and no connection turned away in an earlier input counts.
    portTime += net::SeatListener::kHistoryMs;
    fireListenerTimers();
    QList<QTcpSocket *> clients;
    try {
        for (QByteArray bytes : connectionsOf(data + header, size - header)) {
#if TALLORN_FUZZ_DOOR == 2
            if (hostEvent(bytes)) {
                pumpAll();
                continue;
            }
#endif
            if (timePasses(bytes, clients)) {
                pumpAll();
                continue;
            }
            auto *client = new QTcpSocket;
            clients.append(client);
            if (bytes.startsWith("\x01P")) {
                bytes.remove(0, 2);
                connectStarved(client, port);
            } else {
                client->connectToHost(QHostAddress::LocalHost, port);
                settle([&] {
                    return client->state() == QAbstractSocket::ConnectedState ||
                           client->state() == QAbstractSocket::UnconnectedState;
                });
            }
            if (client->state() != QAbstractSocket::ConnectedState)
                continue;
#if TALLORN_FUZZ_DOOR == 2
            const net::Seat &seat = f.netSeat(port - basePort);
            const bool cancelledReturn =
                seat.state() == net::SeatState::Cancelled && returnNaming(bytes, seat.secret());
#endif
            client->write(bytes);
            settle([&] { return readByHost(client); });
#if TALLORN_FUZZ_DOOR == 2
            // Unless the port pauses and has not taken it yet.
            if (cancelledReturn && !portPaused(port))
                expectCancelledRefusal(client);
#endif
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

#if TALLORN_FUZZ_DOOR == 0

// The host's end: a listener on the client's own seat's port, kept for the whole run.
QTcpServer *hostDoor = nullptr;

int runClient(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    frmMain &f = frmMain::get();
    setUpGame();
    checkStartingState();
    // Seat 1 (the host) is away: its connection was lost, in the game or before it began.
    giveJoin(net::JoinState::Away, (data[0] >> 1) & 15, data[1] & 15, basePort + 1);
    game->firstPlayerKnown = !(data[0] & 1);
    frmHostDropped::get()->raise();
    f.EditField2->setText(QStringLiteral("127.0.0.1"));
    f.PortTry = basePort + 1;
    QList<QTcpSocket *> peers;
    try {
        for (const QByteArray &bytes : connectionsOf(data + 2, size - 2)) {
            QTcpSocket *c = clientSocket();
            // A connection still up takes the next bytes too; a lost one is tried again.
            if (c->state() != QAbstractSocket::ConnectedState || peers.isEmpty()) {
                if (!f.netJoin().away())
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
                    return (peer->bytesAvailable() > 0 && peer->peek(peer->bytesAvailable()).contains('\r')) ||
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

#else

// ---- net_join_client ----
//
// Input: one attempt's answer after another, split at two NUL bytes (at most kMaxConnections),
// each a control byte and the bytes the stand-in host writes. Where the client has no
// connection, its next attempt is made (the first by pressing Join, each later one when
// Timer2, which the join keeps running between attempts, fires) and the control byte's low two
// bits say how the host takes it ('0' to '3' in a hand-written input):
//   0  nothing listens on the port: the connection is refused (the bytes are not used)
//   1  the host reads the client's first line and writes the bytes
//   2  the same, then it closes the connection
//   3  the same, then it says nothing until the join's wait for an answer (HandshakeTimer)
//      runs out, if the join is waiting
// Where the connection is up, the bytes go on on it (0 then acts as 1). Bit 2 makes a close a
// reset ('4' to '7'); bit 3 has the player press Cancel afterwards, while the set-up window
// shows ('8' to '?'); bit 6 End Game in the lost-host window, while it shows ('@' to 'C', 'D'
// to 'G' with a reset). The driver waits until the client has read the bytes (or closed), then
// runs the message pump until every queue is empty. The set-up window's timers (Timer2,
// HandshakeTimer, the pump's Timer3) never fire by themselves here: they run as the join
// starts and stops them, and the driver fires them at those fixed points, so an input runs the
// same way each time. A join that ends (a box, a Cancel) ends the input. A game window open
// while the join holds no secret is a finding.

// The stand-in host's listeners on the three ports, for the whole run; one is closed only
// while an attempt on its port is to be refused.
std::array<QTcpServer *, 4> hostPorts{};

QTcpServer *listenerOn(qint64 port)
{
    return hostPorts[size_t(port - basePort)];
}

void listenAgain(qint64 port)
{
    QTcpServer *s = listenerOn(port);
    if (s->isListening() || s->listen(QHostAddress::LocalHost, quint16(port)))
        return;
    std::fprintf(stderr, "The stand-in host could not listen on port %lld: %s\n", port, qPrintable(s->errorString()));
    std::abort();
}

void startJoinHarness()
{
    frmMain &f = frmMain::get();
    for (qint64 k = 1; k <= 3; ++k) {
        hostPorts[size_t(k)] = new QTcpServer;
        listenAgain(basePort + k);
    }
    static HeldTimers held;
    for (QTimer *t : {f.Timer2, f.HandshakeTimer, f.Timer3})
        t->installEventFilter(&held);
    f.BevelButtonValue = 2;
}

// A held timer fires once: a single-shot one stops, a repeating one runs on.
template <typename Action>
void fire(QTimer *timer, Action action)
{
    if (timer->isSingleShot())
        timer->stop();
    action();
}

// The join page as a player finds it before pressing Join, the last game's network reset.
void setUpJoin()
{
    using namespace Module1;
    frmMain &f = frmMain::get();
    f.ReEnableForm();
    f.resetNetworkForStart();
    closeEveryWindow();
    f.hide();
    startNetworkGameSettings(false);
    resetLobbyGlobals();
    f.isJoin = false;
    f.NetworkGameHadConnection = false;
    // Where the last join got to; the next press of Join starts again at the first port.
    f.PortTry = 0;
    makeNetworkSeats();
    f.EditField1->setText(QStringLiteral("Zed"));
    f.EditField2->setText(QStringLiteral("127.0.0.1"));
    compareWithFirst([](auto &out) { describeLobbyState(out); });
}

enum How { kRefuse = 0, kAnswer = 1, kAnswerThenClose = 2, kAnswerThenSilence = 3 };

struct Answer {
    int how = kRefuse;
    bool reset = false;
    bool cancel = false;
    bool endGame = false;
    QByteArray bytes;
};

Answer answerOf(const QByteArray &segment)
{
    const int c = segment.isEmpty() ? 0 : quint8(segment[0]);
    return {c & 3, (c & 4) != 0, (c & 8) != 0, (c & 64) != 0, segment.mid(1)};
}

// The client's attempt taken at the door, its first line read: its join ("Join@<version>@"),
// or its return once it holds a seat ("Resume@<secret>@…"), and nothing more.
QTcpSocket *takeAttempt(QTcpServer *door, bool returning)
{
    QTcpSocket *peer = door->nextPendingConnection();
    if (!peer)
        return nullptr;
    peer->setParent(nullptr);
    settle([&] {
        return (peer->bytesAvailable() > 0 && peer->peek(peer->bytesAvailable()).contains('\r')) ||
               clientSocket()->state() == QAbstractSocket::UnconnectedState;
    });
    const QByteArray first = peer->readAll();
    const frmMain &f = frmMain::get();
    const QByteArray expected = returning ? QStringLiteral("Resume@%1@").arg(f.netJoin().secret()).toLatin1()
                                          : QStringLiteral("Join@%1@\r").arg(f.NetworkVersion).toLatin1();
    const bool right = returning ? first.startsWith(expected) && first.count('\r') == 1 : first == expected;
    if (first.contains('\r') && !right) {
        std::fprintf(stderr, "The client's attempt began \"%s\", not \"%s\".\n", first.left(200).constData(),
                     expected.constData());
        std::abort();
    }
    return peer;
}

// The player's own moves after an answer: Cancel while the set-up window shows (until the
// handshake opens the game window), End Game while the lost-host window shows.
void playerMoves(const Answer &a)
{
    frmMain &f = frmMain::get();
    if (a.cancel && !Window1::current() && f.PushButton2->isEnabled())
        f.PushButton2->click();
    if (a.endGame)
        if (frmHostDropped *d = frmHostDropped::current())
            d->PushButton1->click();
    pumpAll();
}

int runJoin(const uint8_t *data, size_t size)
{
    frmMain &f = frmMain::get();
    setUpJoin();
    QList<QTcpSocket *> peers;
    QTcpSocket *peer = nullptr;
    bool pressed = false;
    try {
        for (const QByteArray &segment : connectionsOf(data, size)) {
            // The join has ended: the set-up window is back.
            if (pressed && f.PushButton1->isEnabled())
                break;
            const Answer a = answerOf(segment);
            if (!peer || clientSocket()->state() != QAbstractSocket::ConnectedState) {
                // A join makes its next attempt when Timer2 fires; without it, none comes.
                if (pressed && !f.Timer2->isActive())
                    break;
                const bool returning = f.netJoin().away();
                const qint64 port = pressed ? (returning ? f.netJoin().ownPort() : f.PortTry) : basePort + 1;
                if (port < basePort + 1 || port > basePort + 3)
                    break;
                QTcpServer *door = listenerOn(port);
                if (a.how == kRefuse)
                    door->close();
                if (!pressed) {
                    pressed = true;
                    f.PushButton1->click();
                } else {
                    fire(f.Timer2, [&] { f.Timer2_Action(); });
                }
                settle([&] {
                    return door->hasPendingConnections() ||
                           clientSocket()->state() == QAbstractSocket::UnconnectedState;
                });
                peer = takeAttempt(door, returning);
                listenAgain(port);
                if (peer)
                    peers.append(peer);
                if (!peer || clientSocket()->state() != QAbstractSocket::ConnectedState) {
                    pumpAll();
                    playerMoves(a);
                    continue;
                }
            }
            if (!a.bytes.isEmpty()) {
                peer->write(a.bytes);
                settle([&] { return readByClient(peer); });
            }
            pumpAll();
            if (a.how == kAnswerThenClose) {
                if (a.reset)
                    peer->abort();
                else
                    peer->disconnectFromHost();
                settle([&] { return clientSocket()->state() == QAbstractSocket::UnconnectedState; });
                pumpAll();
            } else if (a.how == kAnswerThenSilence && f.HandshakeTimer->isActive()) {
                fire(f.HandshakeTimer, [&] { f.HandshakeTimer_Action(); });
                pumpAll();
            }
            playerMoves(a);
            // A game window opens only for a join that holds its host's secret: a host that
            // gave none leaves none behind.
            if (Window1::current() && !Module1::GameOver && !f.netJoin().holdsSecret()) {
                std::fprintf(stderr, "A game window is open for a join without its secret (join %s).\n",
                             net::stateName(f.netJoin().state()));
                std::abort();
            }
        }
        checkInvariants();
        // The end of the input: the network is reset as a new start resets it, the host's
        // ends close, and the client sees its close before the next input.
        f.ReEnableForm();
        for (qint64 k = 1; k <= 3; ++k)
            while (QTcpSocket *late = hostPorts[size_t(k)]->nextPendingConnection()) {
                late->setParent(nullptr);
                peers.append(late);
            }
        for (QTcpSocket *p : peers)
            p->abort();
        settle([&] { return clientSocket()->state() == QAbstractSocket::UnconnectedState; });
        // A reset join stays reset whatever its last connection does as it closes: no attempt
        // comes after the player's Cancel, a box or the end of a game.
        if (f.Timer2->isActive() || f.HandshakeTimer->isActive() || f.netJoin().state() != net::JoinState::Empty ||
            !f.netJoin().lastAttempts().isEmpty()) {
            std::fprintf(stderr, "The join went on after the set-up window's reset: state %s, %lld attempts, Timer2 %s.\n",
                         net::stateName(f.netJoin().state()), qint64(f.netJoin().lastAttempts().size()),
                         f.Timer2->isActive() ? "running" : "stopped");
            std::abort();
        }
    } catch (framework::RuntimeException &) {
        std::abort();
    }
    qDeleteAll(peers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

#endif

#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    basePort = testsupport::freeBasePort();
    frmMain::BasePort = basePort;
#if TALLORN_FUZZ_HOST
    net::SeatListener::portClock = [] { return portTime; };
#endif
#if TALLORN_FUZZ_DOOR == 0
    hostDoor = new QTcpServer;
    hostDoor->listen(QHostAddress::LocalHost, quint16(basePort + 1));
#elif TALLORN_FUZZ_DOOR == 3
    startJoinHarness();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#if TALLORN_FUZZ_DOOR == 0
    return runClient(data, size);
#elif TALLORN_FUZZ_DOOR == 3
    return runJoin(data, size);
#else
    return runHost(data, size);
#endif
}
