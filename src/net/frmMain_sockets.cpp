// The seats' connections as the set-up window's design entry points: the members' events,
// the message pump, the host's handshake lines and start gate, a client's attempts, socket
// errors and lost connections. Each event goes to the connection's owner: on the host the seat
// (net/Seat.h: its door, handshake, returns and losses), on a client the join (net/Join.h: its
// attempts and returns); this window keeps the pump, the gate, the windows and the boxes.
//
// Host: member k serves network seat k; its port, BasePort + k, listens for the whole game,
// and every new connection on it is read for its first line before anything is written: a
// new machine's "Join" on a free seat gets the handshake, its secret included; once every
// network seat is seated (its secret acknowledged) and has named its player, the gate names
// the seats to each other and opens the game window (the gate looks when a seat names itself
// or comes back, never on a clock). A seat lost once it holds its secret is away: in the game
// the window hides behind frmClientDropped until it is back. Client: member 1 tries the
// host's ports in turn (Timer2, every 5 s, moving on after each attempt that ends without a
// seat); once it holds its secret a lost host shows frmHostDropped in the game while the
// client returns on its own seat's port. A connection that closes once the game is called, or
// the host's Cancel, is no loss on either side.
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
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

framework::LineSocket &frmMain::TCPSocket1(qint64 index)
{
    if (index < 1 || index > 3 || !seats[size_t(index)].member())
        framework::raiseNilObject("TCPSocket1");
    return *seats[size_t(index)].member();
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

net::Join &frmMain::netJoin()
{
    return join;
}

const net::Join &frmMain::netJoin() const
{
    return join;
}

net::Stage frmMain::netStage() const
{
    Window1 *w = Window1::current();
    if (!w)
        return net::Stage::Lobby;
    return Module1::isHost || w->firstPlayerKnown ? net::Stage::Game : net::Stage::Lobby;
}

net::SeatListener *frmMain::listenerOf(qint64 index) const
{
    return index >= 1 && index <= 3 ? seats[size_t(index)].listener() : nullptr;
}

void frmMain::WireSocket(qint64 index)
{
    framework::LineSocket *s = seats[size_t(index)].member();
    s->setObjectName(QStringLiteral("TCPSocket1_%1").arg(index));
    connect(s, &framework::LineSocket::errorOccurred, this,
            [this, index](int code) { framework::guarded([&] { TCPSocket1_Error(index, gameErrorCode(code)); }); });
    connect(s, &framework::LineSocket::lineReceived, this,
            [this, index] { framework::guarded([&] { TCPSocket1_DataAvailable(index); }); });
    connect(s, &framework::LineSocket::connected, this,
            [this, index] { framework::guarded([&] { TCPSocket1_Connected(index); }); });
    // The first line a client's attempt hears: the answer to its "Join" or to its "Resume".
    connect(s, &framework::LineSocket::answerReceived, this,
            [this](const QString &answer) { framework::guarded([&] { join.answered(answer); }); });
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
    if (!netSeat(index).listen()) {
        Module1::ShowMessageBox(
            QStringLiteral("Tallorn could not listen for a network player on port %1.").arg(BasePort + index), 2);
        return false;
    }
    return true;
}

void frmMain::CloseSockets()
{
    for (qint64 k = 1; k <= 3; ++k)
        if (netSeat(k).state() != net::SeatState::Cancelled)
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
    return join.away() || seats[1].away() || seats[2].away() || seats[3].away();
}

void frmMain::stopNetwork()
{
    // Every seat forgets its machine (the streams' counts stay readable): no connection after
    // this is a return.
    CloseSockets();
    resetLogRates();
    if (Timer1) {
        Timer1->stop();
        Timer2->stop();
        Timer3->stop();
        HandshakeTimer->stop();
    }
    join.reset();
    pumpOn = false;
    refusalAfterLines.clear();
    seatsAwaited = false;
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
    join.reset();
    resetLogRates();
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
        // A line may end the wait the host's question about a seat asks about: the question
        // goes before anything else is handled, so no press of it can act on a wait that has
        // passed.
        if (Module1::isHost)
            if (Window1 *w = Window1::current())
                w->closeOutlivedQuestion();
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
    // A client's refused return waited for the host's last lines: they have all been taken.
    // Its end (a box among it) runs from the event loop, not under this tick.
    if (!refusalAfterLines.isEmpty() && pumpTicksRunning == 1) {
        const QString refusal = refusalAfterLines;
        const qint64 epoch = netEpoch;
        QTimer::singleShot(0, this, [this, refusal, epoch] {
            framework::guarded([&] {
                if (netEpoch != epoch || refusalAfterLines != refusal)
                    return;
                // A call among those lines has ended the game as it should.
                if (Module1::GameOver)
                    refusalAfterLines.clear();
                else
                    endGameRefused(refusal);
            });
        });
    }
}

void frmMain::HandshakeTimer_Action()
{
    join.handshakeTimedOut();
}

void frmMain::Timer2_Action()
{
    join.attempt(EditField2->text().trimmed());
}

void frmMain::TCPSocket1_Connected(qint64 k)
{
    using namespace Module1;
    if (isJoin && k == 1) {
        join.connected();
        return;
    }
    if (!isHost)
        return;
    NetworkGameHadConnection = true;
    framework::LineSocket &s = TCPSocket1(k);
    net::Seat &seat = netSeat(k);
    seat.beginHandshake();
    s.Write(QStringLiteral("Version") + sep + QString::number(NetworkVersion) + sep + EOL);
    s.Write(QStringLiteral("Secret") + sep + seat.secret() + sep + EOL);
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
            (seat.state() != net::SeatState::Seated || !seat.member()->IsConnected() || !seat.named()))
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
    // Each lobby starts as the first did: an earlier lobby's refusals are not this one's to
    // count, and its box leaves no minute to wait.
    refusedSinceBox = 0;
    handshakeBoxClosedAt = -1;
    seatsAwaited = true;
    Timer1->start();
}

void frmMain::seatsChanged()
{
    if (seatsAwaited && !Timer1->isActive())
        Timer1->start();
}

namespace {
// Where a command stands in the member's queued lines: there at all, and whether the host's
// "StartingPlayer" (the game's beginning on a client) comes before it.
struct Queued {
    bool found = false;
    bool afterStart = false;
};
Queued queued(const framework::LineSocket &member, QLatin1String command)
{
    Queued q;
    for (const QString &line : member.queuedLines()) {
        const QString name = line.contains(u'@') ? line.section(u'@', 0, 0) : QString();
        if (name.compare(command, Qt::CaseInsensitive) == 0) {
            q.found = true;
            return q;
        }
        q.afterStart = q.afterStart || name.compare(QLatin1String("StartingPlayer"), Qt::CaseInsensitive) == 0;
    }
    return {};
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
    // A client skips a call that comes before its game has begun (only a lying host sends
    // one): then the close is a loss like any other.
    const Queued call = queued(TCPSocket1(index), QLatin1String("CallGame"));
    return call.found && (netStage() == net::Stage::Game || call.afterStart);
}

void frmMain::TCPSocket1_Error(qint64 i, int code, bool pauseListening)
{
    // The other side closes after the call (the host ends its network once its game is over,
    // a player closes a final score): the game is not lost, nobody reconnects.
    const bool callMade = calledBeforeClose(i);
    if (isJoin) {
        if (i == 1) {
            // The host's Cancel of a game not yet begun; one queued after the game's beginning
            // is a lying host's, which the pump will skip.
            const Queued cancel = queued(TCPSocket1(1), QLatin1String("Cancelled"));
            join.lost(code, callMade, cancel.found && !cancel.afterStart);
        }
        return;
    }
    if (Module1::isHost)
        netSeat(i).lost(code, pauseListening, callMade);
}
