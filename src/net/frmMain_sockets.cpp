// The seats' connections: the members' events, the message pump, the host's handshake and
// start gate, a client's connection attempts, socket errors and lost connections.
//
// Host: member k serves network seat k; its port, BasePort + k, listens for the whole game,
// and every new connection on it is read for its first line before anything is written
// (net/frmMain_arrivals.cpp): a new machine's "Join" on a free seat gets the handshake, its
// secret included; once every network seat is seated (its secret acknowledged) and has named
// its player, the gate names the seats to each other and opens the game window (the gate looks
// when a seat names itself or comes back, never on a clock). A seat lost once it holds its
// secret is away: in the game the window hides behind frmClientDropped until it is back
// (net/frmMain_resume.cpp). Client: member 1 tries the host's ports in turn (Timer2, every
// 5 s, moving on after each attempt that ends without a seat; net/frmMain_joining.cpp);
// once it holds its secret a lost host shows frmHostDropped in the game while the client
// returns on its own seat's port. A connection that closes once the game is called, or the
// host's Cancel, is no loss on either side.
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "net/Referee.h"
#include "net/SeatListener.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSlider>
#include <QTimer>
#include <utility>

framework::LineSocket &frmMain::TCPSocket1(qint64 index)
{
    if (index < 1 || index > 3 || !seats[size_t(index)].line)
        framework::raiseNilObject("TCPSocket1");
    return *seats[size_t(index)].line;
}

net::Seat &frmMain::netSeat(qint64 index)
{
    if (index < 1 || index > 3)
        framework::raiseNilObject("netSeat");
    return seats[size_t(index)];
}

const net::Seat &frmMain::netSeat(qint64 index) const
{
    if (index < 1 || index > 3)
        framework::raiseNilObject("netSeat");
    return seats[size_t(index)];
}

net::Stage frmMain::netStage() const
{
    Window1 *w = Window1::current();
    if (!w)
        return net::Stage::Lobby;
    return Module1::isHost || w->firstPlayerKnown ? net::Stage::Game : net::Stage::Lobby;
}

QTcpServer *frmMain::listenerOf(qint64 index) const
{
    return index >= 1 && index <= 3 ? seats[size_t(index)].listener : nullptr;
}

void frmMain::WireSocket(qint64 index)
{
    framework::LineSocket *s = seats[size_t(index)].line;
    s->setObjectName(QStringLiteral("TCPSocket1_%1").arg(index));
    connect(s, &framework::LineSocket::errorOccurred, this,
            [this, index](int code) { framework::guarded([&] { TCPSocket1_Error(index, gameErrorCode(code)); }); });
    connect(s, &framework::LineSocket::lineReceived, this,
            [this, index] { framework::guarded([&] { TCPSocket1_DataAvailable(index); }); });
    connect(s, &framework::LineSocket::connected, this,
            [this, index] { framework::guarded([&] { TCPSocket1_Connected(index); }); });
    // The first line a client's attempt hears: the answer to its "Join" or to its "Resume".
    connect(s, &framework::LineSocket::answerReceived, this, [this](const QString &answer) {
        framework::guarded([&] {
            if (netSeat(1).state == net::SeatState::Returning)
                returnAnswered(answer);
            else
                joinAnswered(answer);
        });
    });
    // A flood, or a peer that stops reading, is a broken peer: dropped like a lost
    // connection, the game goes on. Its seat is listened for again only after a pause, so a
    // peer that floods and connects again at once cannot have the host hide and show the
    // game window at the speed of loopback (an honest client tries again every 5 s).
    connect(s, &framework::LineSocket::protocolError, this,
            [this, index] { framework::guarded([&] { TCPSocket1_Error(index, 102, true); }); });
}

bool frmMain::ListenForSeat(qint64 index)
{
    if (index < 1 || index > 3)
        return false;
    net::SeatListener *&server = seats[size_t(index)].listener;
    if (!server) {
        server = new net::SeatListener(index, seats[size_t(index)].arrivals, kMaxCandidateBytes, this);
        server->setObjectName(QStringLiteral("Listener%1").arg(index));
        connect(server, &net::SeatListener::arrived, this, [this, index](QTcpSocket *socket, const QByteArray &line, bool timedOut) {
            framework::guarded([&] { AcceptSeat(index, socket, line, timedOut); });
        });
    }
    server->firstLineDeadlineMs = candidateDeadlineMs;
    server->close();
    const quint16 port = quint16(BasePort + index);
    if (!server->listen(QHostAddress::Any, port)) {
        Module1::ShowMessageBox(QStringLiteral("Tallorn could not listen for a network player on port %1.").arg(port), 2);
        return false;
    }
    return true;
}

void frmMain::CloseSockets()
{
    for (qint64 k = 1; k <= 3; ++k)
        if (netSeat(k).state != net::SeatState::Cancelled)
            netSeat(k).reset();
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
    return seats[1].away() || seats[2].away() || seats[3].away();
}

void frmMain::stopNetwork()
{
    // Every seat forgets its machine (the streams' counts stay readable): no connection after
    // this is a return.
    CloseSockets();
    if (Timer1) {
        Timer1->stop();
        Timer2->stop();
        Timer3->stop();
        HandshakeTimer->stop();
    }
    pumpOn = false;
    seatsAwaited = false;
    joinFailures = 0;
    lastAttempts.clear();
    hostAnswered = false;
    showNoHost(false);
    // The trade phase's wait ends with the epoch; no seat's sale or trade is taken meanwhile.
    if (Window1 *w = Window1::current())
        Referee::decisionEnds(*w);
    ++netEpoch;
}

void frmMain::resetNetworkForStart()
{
    for (qint64 k = 1; k <= 3; ++k) {
        net::Seat &seat = netSeat(k);
        seat.reset();
        seat.forgetStreams();
    }
    ownPort = 0;
    joinFailures = 0;
    lastAttempts.clear();
    hostAnswered = false;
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
    // Started by a join's "Join", stopped by the host's first line: the host has said nothing
    // for 10 s. A game window means the game runs: a reconnection never waits for a handshake.
    if (netSeat(1).state != net::SeatState::Greeting || Window1::current())
        return;
    attemptEnded(Attempt::Failed);
}

void frmMain::giveUpJoin()
{
    // The reset comes first, so no line the host sends meanwhile is acted on under the box.
    ReEnableForm();
    Module1::ShowMessageBox(QStringLiteral("The host did not start a game with you: it may be playing a game this "
                                           "program was closed in."),
                            1);
}

void frmMain::Timer2_Action()
{
    framework::LineSocket &s = TCPSocket1(1);
    // Whatever the attempt, the first line heard is the host's answer: to a return, its own
    // seat's port only; to a join, the port whose turn it is.
    s.awaitAnswer();
    s.Connect(EditField2->text().trimmed(), quint16(netSeat(1).away() ? ownPort : PortTry));
}

void frmMain::TCPSocket1_Connected(qint64 k)
{
    using namespace Module1;
    framework::LineSocket &s = TCPSocket1(k);
    net::Seat &seat = netSeat(k);
    if (isJoin && k == 1) {
        Timer2->stop();
        if (seat.away()) {
            // A return: its first line names it and what it has received.
            writeResume();
            return;
        }
        // A join's attempt speaks first, so the host can tell it from a return; the seat's
        // streams begin with the host's answer if it is the handshake.
        seat.secret.clear();
        seat.state = net::SeatState::Greeting;
        // Something answers at that address: the join page's note goes.
        joinFailures = 0;
        showNoHost(false);
        s.clearPending();
        s.endStreams();
        s.awaitAnswer();
        s.writeUnnumbered(QStringLiteral("Join@%1@\r").arg(NetworkVersion));
        HandshakeTimer->start();
        return;
    }
    if (!isHost)
        return;
    NetworkGameHadConnection = true;
    // A new machine on the seat: a secret of its own, and it names its player afresh before
    // the gate opens.
    seat.secret = newSeatSecret();
    seat.named = false;
    seat.state = net::SeatState::Greeting;
    s.Write(QStringLiteral("Version") + sep + QString::number(NetworkVersion) + sep + EOL);
    s.Write(QStringLiteral("Secret") + sep + seat.secret + sep + EOL);
    s.Write(QStringLiteral("SliderValues") + sep + QString::number(Slider4->value()) + sep +
            QString::number(Slider5->value()) + sep + QString::number(Slider6->value()) + sep + EOL);
    for (qint64 n = 0; n < 4; ++n) {
        const qint64 other = (k - 1 + n) % 4 + 1;
        s.Write(QStringLiteral("SetUID") + sep + QString::number(gOtherPlayers[other]->UID) + sep + EOL);
    }
    s.Write(QStringLiteral("NumberOfPlayers") + sep + QString::number(NumberOfPlayers) + sep +
            QString::number(gOtherPlayers[3]->UID) + sep + EOL);
}

void frmMain::Timer1_Action()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmMain_Timer1_Action");
    for (qint64 j = 1; j <= 3; ++j) {
        const net::Seat &seat = netSeat(j);
        if (gOtherPlayers[j]->Type == 2 &&
            (seat.state != net::SeatState::Seated || !seat.line->IsConnected() || !seat.named))
            return;
    }
    GameType = 2;
    hide();
    seatsAwaited = false;
    Timer1->stop();
    for (qint64 i = 1; i <= 3; ++i) {
        if (gOtherPlayers[i]->Type != 2)
            continue;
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

void frmMain::awaitSeats()
{
    seatsAwaited = true;
    Timer1->start();
}

void frmMain::seatsChanged()
{
    if (seatsAwaited && !Timer1->isActive())
        Timer1->start();
}

namespace {
// The member's queued lines hold a line whose command is the given one.
bool queues(framework::LineSocket &member, QLatin1String command)
{
    for (const QString &line : member.queuedLines())
        if (line.contains(u'@') && line.section(u'@', 0, 0).compare(command, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

bool frmMain::calledBeforeClose(qint64 index)
{
    if (Window1 *w = Window1::current(); w && w->finished())
        return true;
    // A host sends "CallGame" only once its call is made; a client's line reaching the host
    // may still be held there, and the held call may wait for this very seat.
    if (Module1::isHost)
        return false;
    return queues(TCPSocket1(index), QLatin1String("CallGame"));
}

void frmMain::TCPSocket1_Error(qint64 i, int code, bool pauseListening)
{
    using namespace Module1;
    // The other side closes after the call (the host ends its network once its game is over,
    // a player closes a final score): the game is not lost, nobody reconnects.
    if (calledBeforeClose(i))
        return;
    if (isJoin) {
        if (i != 1)
            return;
        // The host cancelled the game and closed: the pump tells the player.
        if (queues(TCPSocket1(1), QLatin1String("Cancelled")))
            return;
        net::Seat &seat = netSeat(1);
        switch (seat.state) {
        case net::SeatState::Seated:
            // After the call a closed connection is no lost game.
            if (GameOver && Window1::current())
                return;
            connectionLost(1);
            return;
        case net::SeatState::Away:
        case net::SeatState::Returning:
            if (GameOver && Window1::current())
                return;
            // A return that failed: its own port again, 5 s later.
            seat.state = net::SeatState::Away;
            Timer2->setSingleShot(true);
            Timer2->start(5000);
            return;
        case net::SeatState::Greeting:
            // Lost before this machine held its secret: the attempt failed, the next port is
            // tried (a host whose seats are all taken, a handshake broken on the way).
            attemptEnded(Attempt::Failed);
            return;
        case net::SeatState::Empty:
            // The attempt could not connect.
            if (code == 103 || code == 102)
                attemptEnded(Attempt::Refused);
            return;
        case net::SeatState::GreetingLost:
        case net::SeatState::Cancelled:
            return;
        }
        return;
    }
    if (code != 102 || !isHost)
        return;
    net::Seat &seat = netSeat(i);
    switch (seat.state) {
    case net::SeatState::Seated:
        connectionLost(i);
        break;
    case net::SeatState::Away:
    case net::SeatState::Returning:
        break;
    case net::SeatState::Greeting:
        // The handshake broke before its answer was handled: the seat is held for its
        // machine's return, and free for a new machine's "Join".
        seat.state = net::SeatState::GreetingLost;
        seat.line->hold();
        seat.timer->stop();
        break;
    case net::SeatState::Empty:
        // A seat connected outside any handshake (a test's plain loopback seat) is lost in a
        // running game as a seated one.
        if (!GameOver && Window1::current() && NetworkGameHadConnection) {
            connectionLost(i);
            break;
        }
        seat.forgetStreams();
        seat.secret.clear();
        seat.named = false;
        if (seatsAwaited && gOtherPlayers[i]->Type == 2 && seat.listener && !seat.listener->isListening())
            ListenForSeat(i);
        return;
    case net::SeatState::GreetingLost:
    case net::SeatState::Cancelled:
        return;
    }
    // A flood's sender is listened for again only after a pause, so one that floods and
    // connects again at once cannot have the host hide and show the game window at the
    // speed of loopback.
    if (pauseListening && seat.listener) {
        seat.listener->close();
        const qint64 epoch = netEpoch;
        QTimer::singleShot(kListenPauseMs, this, [this, i, epoch] {
            framework::guarded([&] {
                const net::Seat &paused = netSeat(i);
                if (netEpoch == epoch && (paused.away() || paused.state == net::SeatState::GreetingLost))
                    ListenForSeat(i);
            });
        });
    }
}
