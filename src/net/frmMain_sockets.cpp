// The seats' connections: the members' events, the message pump, the host's handshake and
// start gate, a client's connection attempts, socket errors and lost connections.
//
// Host: member k serves network seat k and listens on BasePort + k until a machine
// connects. Its first connection gets the handshake; once every network seat is connected
// the gate names the seats to each other and opens the game window. A seat lost during the
// game hides the game window behind frmClientDropped and listens again; what the host writes
// to it meanwhile is kept, and its next connection is its return (catchUpSeat: the kept
// lines first), and the window comes back once every seat is back. Client: member 1 connects to the host (Timer2 tries again every 5 s, moving on
// through the three ports after each failure); a lost host shows frmHostDropped until a
// connection is made again. A first connection whose host sends no "Version" within 10 s
// (HandshakeTimer) is given up.
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSlider>
#include <QTimer>

framework::LineSocket &frmMain::TCPSocket1(qint64 index)
{
    if (index < 1 || index > 3 || !sockets[size_t(index)])
        framework::raiseNilObject("TCPSocket1");
    return *sockets[size_t(index)];
}

QTcpServer *frmMain::listenerOf(qint64 index) const
{
    return index >= 1 && index <= 3 ? listeners[size_t(index)] : nullptr;
}

void frmMain::WireSocket(qint64 index)
{
    framework::LineSocket *s = sockets[size_t(index)];
    s->setObjectName(QStringLiteral("TCPSocket1_%1").arg(index));
    connect(s, &framework::LineSocket::errorOccurred, this,
            [this, index](int code) { framework::guarded([&] { TCPSocket1_Error(index, gameErrorCode(code)); }); });
    connect(s, &framework::LineSocket::lineReceived, this,
            [this, index] { framework::guarded([&] { TCPSocket1_DataAvailable(index); }); });
    connect(s, &framework::LineSocket::connected, this,
            [this, index] { framework::guarded([&] { TCPSocket1_Connected(index); }); });
    // A flood, or a peer that stops reading, is a broken peer: dropped like a lost
    // connection, the game goes on. Its seat is listened for again only after a pause, so a
    // peer that floods and connects again at once cannot have the host hide and show the
    // game window at the speed of loopback (an honest client tries again every 5 s).
    connect(s, &framework::LineSocket::protocolError, this, [this, index] {
        framework::guarded([&] {
            listenAfterPause = true;
            TCPSocket1_Error(index, 102);
            listenAfterPause = false;
        });
    });
}

bool frmMain::ListenForSeat(qint64 index)
{
    if (index < 1 || index > 3)
        return false;
    QTcpServer *&server = listeners[size_t(index)];
    if (!server) {
        server = new QTcpServer(this);
        server->setObjectName(QStringLiteral("Listener%1").arg(index));
        server->setMaxPendingConnections(1);
        connect(server, &QTcpServer::newConnection, this, [this, index] { framework::guarded([&] { AcceptSeat(index); }); });
    }
    server->close();
    const quint16 port = quint16(BasePort + index);
    if (!server->listen(QHostAddress::Any, port)) {
        Module1::ShowMessageBox(QStringLiteral("Tallorn could not listen for a network player on port %1.").arg(port), 2);
        return false;
    }
    return true;
}

void frmMain::AcceptSeat(qint64 index)
{
    QTcpServer *server = listeners[size_t(index)];
    QTcpSocket *first = server->nextPendingConnection();
    // A seat takes one player: the listener closes at once and any other caller is turned away.
    server->close();
    while (QTcpSocket *extra = server->nextPendingConnection()) {
        extra->abort();
        extra->deleteLater();
    }
    if (!first)
        return;
    framework::LineSocket *old = sockets[size_t(index)];
    old->disconnect(this);
    const bool keeping = old->keepsWhileAway();
    const QByteArray kept = old->takeKept();
    old->Close();
    old->deleteLater();
    sockets[size_t(index)] = new framework::LineSocket(first, this);
    sockets[size_t(index)]->keepWhileAway(keeping);
    WireSocket(index);
    if (seatAway[size_t(index)] && !Module1::GameOver)
        catchUpSeat(index, kept);
    TCPSocket1_Connected(index);
}

void frmMain::CloseSockets()
{
    for (size_t k = 1; k <= 3; ++k) {
        if (sockets[k])
            sockets[k]->Close();
        if (listeners[k])
            listeners[k]->close();
    }
}

void frmMain::TCPSocket1_DataAvailable(qint64 index)
{
    // The member keeps its received lines itself; the pump takes them one per tick.
    Q_UNUSED(index);
    kickPump();
}

void frmMain::startPump()
{
    pumpOn = true;
    Timer3->start();
}

void frmMain::kickPump()
{
    if (pumpOn && pumpTicksRunning == 0 && !Timer3->isActive())
        Timer3->start();
}

int frmMain::gameErrorCode(int socketError)
{
    switch (QAbstractSocket::SocketError(socketError)) {
    case QAbstractSocket::HostNotFoundError:
        return 103;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        return 102;
    default:
        return 0;
    }
}

bool frmMain::anySeatAway() const
{
    return seatAway[1] || seatAway[2] || seatAway[3];
}

void frmMain::stopNetwork()
{
    CloseSockets();
    if (Timer1) {
        Timer1->stop();
        Timer2->stop();
        Timer3->stop();
        HandshakeTimer->stop();
    }
    pumpOn = false;
    versionAwaited = false;
    seatAway = {};
    awaitedSeat = 0;
    for (qint64 k = 1; k <= 3; ++k)
        if (sockets[size_t(k)])
            sockets[size_t(k)]->keepWhileAway(false);
    ++netEpoch;
}

void frmMain::resetNetworkForStart()
{
    for (qint64 k = 1; k <= 3; ++k) {
        TCPSocket1(k).clearPending();
        TCPSocket1(k).keepWhileAway(false);
    }
    seatAway = {};
    awaitedSeat = 0;
    awaitedDoMerger.clear();
    seatNamed = {};
}

void frmMain::Timer3_Action()
{
    // One line per member per tick, taken off its queue before it is handled. A receiver
    // that opens a window (a client's coin flip, the Stock Trade dialog of "DoMerger", the
    // newer-version box, the negative-stock box) holds the pump until the window closes: Qt
    // does not fire this timer again while its slot runs, so the lines received meanwhile
    // wait in their queues and are handled, in order, once it has closed. That keeps their
    // order, loses none and never piles one such window on another. The host's trade-phase
    // wait runs from the game window's merger timer, not from here, so the pump goes on
    // under it and takes the awaited "TradeDone".
    //
    // The timer runs only while a line waits. Whoever starts it switches the pump on; a tick
    // stops it only at its end, once every queue is empty, and never earlier: stopped under a
    // window and started again by a line arriving, it would fire inside that window's loop.
    if (Timer3->isActive())
        pumpOn = true;
    struct OnStack {
        int &ticks;
        explicit OnStack(int &t) : ticks(t) { ++ticks; }
        ~OnStack() { --ticks; }
    } onStack(pumpTicksRunning);
    for (qint64 i = 1; i <= 3; ++i) {
        framework::LineSocket &s = TCPSocket1(i);
        if (!s.hasLine())
            continue;
        const QString line = s.takeLine();
        ExtractIt(line, i);
    }
    // A network reset inside the tick (ReEnableForm) has switched the pump off.
    if (!pumpOn)
        return;
    for (qint64 i = 1; i <= 3; ++i)
        if (TCPSocket1(i).hasLine()) {
            if (!Timer3->isActive() && pumpTicksRunning == 1)
                Timer3->start();
            return;
        }
    Timer3->stop();
}

void frmMain::HandshakeTimer_Action()
{
    // A game window means the game runs: a reconnection never waits for a handshake.
    if (!versionAwaited || Window1::current())
        return;
    versionAwaited = false;
    // The reset comes first, so no line the host sends meanwhile is acted on under the box.
    ReEnableForm();
    Module1::ShowMessageBox(QStringLiteral("The host did not start a game with you: it may be playing a game this "
                                           "program was closed in."),
                            1);
}

void frmMain::Timer2_Action()
{
    TCPSocket1(1).Connect(EditField2->text().trimmed(), quint16(PortTry));
}

void frmMain::TCPSocket1_Connected(qint64 k)
{
    using namespace Module1;
    // A member lost during the running game is back: the window returns once nobody is
    // away any more. (The host has already caught the seat up; a client sends nothing.)
    if (seatAway[size_t(k)] && !GameOver) {
        seatAway[size_t(k)] = false;
        if (anySeatAway())
            return;
        if (isHost) {
            if (frmClientDropped *d = frmClientDropped::current())
                d->Close();
        } else if (frmHostDropped *d = frmHostDropped::current()) {
            d->Close();
        }
        if (Window1 *w = Window1::current())
            w->show();
        return;
    }
    seatAway[size_t(k)] = false;
    NetworkGameHadConnection = true;
    framework::LineSocket &s = TCPSocket1(k);
    if (isHost && !isJoin) {
        seatNamed[size_t(k)] = false;
        s.Write(QStringLiteral("Version") + sep + QString::number(NetworkVersion) + sep + EOL);
        s.Write(QStringLiteral("SliderValues") + sep + QString::number(Slider4->value()) + sep +
                QString::number(Slider5->value()) + sep + QString::number(Slider6->value()) + sep + EOL);
        for (qint64 n = 0; n < 4; ++n) {
            const qint64 seat = (k - 1 + n) % 4 + 1;
            s.Write(QStringLiteral("SetUID") + sep + QString::number(gOtherPlayers[seat]->UID) + sep + EOL);
        }
        s.Write(QStringLiteral("NumberOfPlayers") + sep + QString::number(NumberOfPlayers) + sep +
                QString::number(gOtherPlayers[3]->UID) + sep + EOL);
    }
    if (k == 1 && isJoin) {
        Timer2->stop();
        // A host whose game is still running takes this connection for the return of a seat
        // it lost (a program closed during that game and started again) and sends no
        // handshake: without a time-out both sides would wait for ever.
        versionAwaited = true;
        HandshakeTimer->start();
        s.Write(QStringLiteral("Name") + sep + GameMessages::wireText(gOtherPlayers[4]->Name) + sep + EOL);
    }
}

void frmMain::Timer1_Action()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmMain_Timer1_Action");
    for (qint64 j = 1; j <= 3; ++j)
        if (gOtherPlayers[j]->Type == 2 && !TCPSocket1(j).IsConnected())
            return;
    GameType = 2;
    hide();
    Timer1->stop();
    for (qint64 i = 1; i <= 3; ++i) {
        if (gOtherPlayers[i]->Type != 2)
            continue;
        // From now on a seat that is lost misses nothing: its lines wait for its return.
        TCPSocket1(i).keepWhileAway(true);
        for (qint64 m = 1; m <= 4; ++m)
            if (m != i)
                TCPSocket1(i).Write(QStringLiteral("Name") + sep + QString::number(gOtherPlayers[m]->UID) + sep +
                                    GameMessages::wireText(gOtherPlayers[m]->Name) + sep + EOL);
    }
    GameOver = false;
    Window1::create();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmMain.Timer1_Action"));
}

void frmMain::TCPSocket1_Error(qint64 i, int code)
{
    using namespace Module1;
    // Port cycling: a joining machine tries the next of the host's ports, 5 s later.
    if (i == 1 && isJoin && (code == 103 || code == 102)) {
        PortTry = PortTry + 1 > BasePort + 3 ? BasePort + 1 : PortTry + 1;
        Timer2->setSingleShot(true);
        Timer2->start(5000);
    }
    if (code != 102)
        return;
    if (isJoin) {
        if (i != 1 || GameOver)
            return;
        if (NetworkGameHadConnection) {
            seatAway[1] = true;
            if (Window1 *w = Window1::current())
                w->hide();
            frmHostDropped::get()->raise();
            Timer2->setSingleShot(true);
            Timer2->start(5000);
        } else {
            gOtherPlayers[1]->Type = 1;
            if (Window1 *w = Window1::current()) {
                w->Add2List(QStringLiteral("The Host just dropped out of the game. The game will now end."), -1);
                w->CallGame(false);
            }
            ReEnableForm();
        }
        return;
    }
    if (!isHost)
        return;
    if (GameOver) {
        // A seat lost before the game starts: its member listens again, and the next
        // machine to connect there gets the handshake.
        if (Timer1->isActive() && gOtherPlayers[i]->Type == 2)
            ListenForSeat(i);
        return;
    }
    if (NetworkGameHadConnection) {
        seatAway[size_t(i)] = true;
        TCPSocket1(i).keepWhileAway(true);
        if (Window1 *w = Window1::current())
            w->hide();
        frmClientDropped::get()->raise();
        if (listenAfterPause) {
            const qint64 epoch = netEpoch;
            QTimer::singleShot(kListenPauseMs, this, [this, i, epoch] {
                framework::guarded([&] {
                    if (netEpoch == epoch && seatAway[size_t(i)] && !Module1::GameOver)
                        ListenForSeat(i);
                });
            });
        } else {
            ListenForSeat(i);
        }
    } else {
        gOtherPlayers[i]->Type = 1;
        if (Window1 *w = Window1::current()) {
            w->Add2List(gOtherPlayers[i]->Name + QStringLiteral(" just dropped out of the game. The game will now end."),
                        -1);
            w->CallGame(false);
        }
        ReEnableForm();
    }
}
