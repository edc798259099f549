// The host's door and lobby over loopback with raw machines: every new connection is read for
// its first line before anything is written to it; a seat's handshake, its loss and its time
// limit; who may take a seat before the game begins; the Cancel; one box for refused
// handshakes; and strangers that hold connections open on a seat's port.
#include "net/ConnectionFixtures.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QSet>
#include <map>

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

using namespace testsupport;
using namespace testsupport::connections;

namespace {

bool closedBy(RawPeer &peer)
{
    return waitUntil([&] { return peer.sock->state() == QAbstractSocket::UnconnectedState; }, 10000);
}

// A stranger's connection on the port whose handshake is refused: its second "Join" answers
// the handshake.
bool refusedAtTheHandshake(quint16 port)
{
    RawPeer stranger;
    if (!stranger.connectTo(port))
        return false;
    stranger.send(QStringLiteral("Join@%1@\rJoin@%1@\r").arg(frmMain::get().NetworkVersion).toLatin1());
    return closedBy(stranger) && stranger.lines(kHandshakeLines + 1).value(kHandshakeLines).startsWith(u"Refused@");
}

// A connection to the port on 127.0.0.1 from the loopback address `from`, made by the kernel
// at once (the host's loop need not turn: it waits in the listener's queue); -1 if refused.
int connectFrom(const char *from, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in here{};
    here.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &here.sin_addr);
    sockaddr_in there{};
    there.sin_family = AF_INET;
    there.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &there.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&here), sizeof here) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&there), sizeof there) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// Strangers on one port: connections from one address, each with one byte of a line.
struct Strangers {
    std::vector<int> fds;
    Strangers(const char *from, quint16 port, int count)
    {
        for (int i = 0; i < count; ++i)
            if (const int fd = connectFrom(from, port); fd >= 0 && ::send(fd, "R", 1, MSG_NOSIGNAL) == 1)
                fds.push_back(fd);
    }
    ~Strangers()
    {
        for (int fd : fds)
            ::close(fd);
    }
    // How many of them the host has cut off.
    int cut() const
    {
        int n = 0;
        for (int fd : fds) {
            pollfd p{fd, POLLIN, 0};
            n += ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLIN));
        }
        return n;
    }
};

// The secret a handshake's lines give.
QString secretIn(const QStringList &handshake)
{
    for (const QString &line : handshake)
        if (line.startsWith(QLatin1String("Secret@")))
            return line.section(u'@', 1, 1);
    return {};
}

// A raw machine that joins seat k and answers its handshake, and names its player.
std::unique_ptr<RawPeer> seated(qint64 k, const char *name)
{
    auto peer = std::make_unique<RawPeer>();
    EXPECT_TRUE(peer->joinSeat(quint16(frmMain::BasePort + k)));
    EXPECT_EQ(peer->handshake(k).size(), kHandshakeLines);
    peer->send(QStringLiteral("Name@%1@\r").arg(QLatin1String(name)).toLatin1());
    EXPECT_TRUE(waitUntil([&] { return frmMain::get().netSeat(k).named(); }));
    return peer;
}

// The lobby of a host with the given network seats listening, the start gate waiting.
void lobbyWith(std::initializer_list<qint64> networkSeats)
{
    frmMain &f = frmMain::get();
    for (qint64 k : networkSeats) {
        seat(k).Type = 2;
        EXPECT_TRUE(f.ListenForSeat(k));
    }
    f.startPump();
    f.awaitSeats();
}

} // namespace

// Guards the fault where a second joiner on a seat's port was kept as a return or turned
// away unanswered, and stopped. Each new connection is answered by what its first line asks
// and by the seat's state, and nothing is written before that line: a join on a free seat gets
// the handshake, on a seat in its handshake "SeatBusy", on a seated one "SeatTaken"; a join of
// another version, a first line that is neither a join nor a return, or silence (a copy of an
// earlier version waits for the host to speak) get this version, left open until the other
// side has closed. The host shows no box for any of them.
TEST_F(HostConnections, EveryNewConnectionIsAnsweredByItsFirstLineAndTheSeatsState)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    MessageBoxRecorder boxes;
    RawPeer first;
    ASSERT_TRUE(first.connectTo(quint16(frmMain::BasePort + 1)));
    EXPECT_FALSE(waitUntil([&] { return !first.bytes().isEmpty(); }, 200)) << "nothing before its first line";
    first.send(QStringLiteral("Join@%1@\r").arg(f.NetworkVersion).toLatin1());
    const QStringList greeting = first.lines(kHandshakeLines);
    EXPECT_EQ(greeting.value(0), QStringLiteral("Version@%1@").arg(f.NetworkVersion));
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::Greeting);

    RawPeer busy;
    ASSERT_TRUE(busy.joinSeat(quint16(frmMain::BasePort + 1)));
    EXPECT_TRUE(closedBy(busy));
    EXPECT_EQ(busy.lines(1), QStringList{"SeatBusy@"});
    // An answer is in flight until its connection has finished: a host that ends would cut
    // off one that has not.
    EXPECT_TRUE(waitUntil([&] { return f.answersInFlight() == 0; }));

    first.handshake(1);
    RawPeer taken;
    ASSERT_TRUE(taken.joinSeat(quint16(frmMain::BasePort + 1)));
    EXPECT_TRUE(closedBy(taken));
    EXPECT_EQ(taken.lines(1), QStringList{"SeatTaken@"});

    const QString version = QStringLiteral("Version@%1@").arg(f.NetworkVersion);
    for (const QByteArray &firstLine : {QByteArray("Join@7@\r"), QByteArray("Name@Old copy@\r"), QByteArray()}) {
        SCOPED_TRACE(firstLine.toStdString());
        frmMain::candidateDeadlineMs = firstLine.isEmpty() ? kSilenceMs : kOutOfReachMs;
        RawPeer older;
        ASSERT_TRUE(older.connectTo(quint16(frmMain::BasePort + 2)));
        if (!firstLine.isEmpty())
            older.send(firstLine);
        EXPECT_EQ(older.lines(1), QStringList{version});
        // The line arrives before any close: the host waits for the other side to close.
        EXPECT_FALSE(waitUntil([&] { return older.sock->state() != QAbstractSocket::ConnectedState; }, 200));
        EXPECT_EQ(f.answersInFlight(), 1);
        older.sock->disconnectFromHost();
        EXPECT_TRUE(waitUntil([&] { return f.netSeat(2).arrivals().isEmpty(); }));
        EXPECT_TRUE(waitUntil([&] { return f.answersInFlight() == 0; }));
    }
    EXPECT_EQ(f.netSeat(2).state(), net::SeatState::Empty);
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::Seated);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A seat is held for its machine from the moment its secret is written. A handshake broken
// before its answer was handled, or not answered in time, is resumed by the seat's secret
// (the answer and the name come again with it); once a new machine's join has taken the seat,
// the earlier machine's return is told why it cannot be served.
TEST_F(HostConnections, AHandshakeBrokenBeforeItsAnswerIsResumedUntilANewMachineTakesTheSeat)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();

    // Not answered in time: the host closes it, and the seat's own machine comes back.
    RawPeer slow;
    ASSERT_TRUE(slow.joinSeat(quint16(frmMain::BasePort + 1)));
    const QString secret = secretIn(slow.lines(kHandshakeLines));
    seatTimeRunsOut(1);
    EXPECT_TRUE(closedBy(slow));
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::GreetingLost);
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(secret, kHandshakeLines));
    EXPECT_EQ(back.lines(1), QStringList{"Resumed@0@"});
    back.send(QStringLiteral("SecretAck@%1@\rName@Ann@\r").arg(f.NetworkVersion).toLatin1());
    EXPECT_TRUE(waitUntil([&] { return f.netSeat(1).state() == net::SeatState::Seated && f.netSeat(1).named(); }));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Ann"));

    // Broken, then taken by a new machine: the earlier one is told.
    RawPeer broken;
    ASSERT_TRUE(broken.joinSeat(quint16(frmMain::BasePort + 2)));
    const QString brokenSecret = secretIn(broken.lines(kHandshakeLines));
    broken.sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(2).state() == net::SeatState::GreetingLost; }));
    RawPeer newcomer;
    ASSERT_TRUE(newcomer.joinSeat(quint16(frmMain::BasePort + 2)));
    EXPECT_EQ(newcomer.handshake(2).size(), kHandshakeLines);
    EXPECT_NE(newcomer.secret, brokenSecret);
    RawPeer late;
    ASSERT_TRUE(late.connectTo(quint16(frmMain::BasePort + 2)));
    late.send(resumeLine(brokenSecret, kHandshakeLines));
    EXPECT_TRUE(closedBy(late));
    EXPECT_EQ(late.lines(1), QStringList{"ResumeRefused@another machine took this seat before the game began@"});
    EXPECT_EQ(f.netSeat(2).state(), net::SeatState::Seated);
}

// Guards the fault where Ann's handshake broke just as her "SecretAck" came, and Bo's join on
// her port took her seat although seat 2 was empty: her return was refused, seat 2 stayed
// empty and the game never began. While another seat is empty, a seat whose handshake broke
// answers a join busy, the joiner takes the empty seat, and the seat's own machine comes back.
TEST_F(HostConnections, InTheLobbyASeatWhoseHandshakeBrokeSendsAJoinerToAnEmptySeatAndWaitsForItsMachine)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    RawPeer ann;
    ASSERT_TRUE(ann.joinSeat(quint16(frmMain::BasePort + 1)));
    const QString secret = secretIn(ann.lines(kHandshakeLines));
    ann.sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).state() == net::SeatState::GreetingLost; }));

    RawPeer bo;
    ASSERT_TRUE(bo.joinSeat(quint16(frmMain::BasePort + 1)));
    ASSERT_EQ(bo.lines(1), QStringList{"SeatBusy@"});
    EXPECT_TRUE(closedBy(bo));
    RawPeer boOn;
    ASSERT_TRUE(boOn.joinSeat(quint16(frmMain::BasePort + 2)));
    EXPECT_EQ(boOn.handshake(2).size(), kHandshakeLines);

    RawPeer annBack;
    ASSERT_TRUE(annBack.connectTo(quint16(frmMain::BasePort + 1)));
    annBack.send(resumeLine(secret, kHandshakeLines));
    EXPECT_EQ(annBack.lines(1), QStringList{"Resumed@0@"});
    annBack.send(QStringLiteral("SecretAck@%1@\rName@Ann@\r").arg(f.NetworkVersion).toLatin1());
    EXPECT_TRUE(waitUntil([&] { return f.netSeat(1).state() == net::SeatState::Seated && f.netSeat(1).named(); }));
}

// Before the game begins, a seated machine that drops keeps its seat against a new machine
// while another network seat is free (a short outage); once none is, the new machine takes it
// (a player whose program quit for good must not stop the game), and the old one is told.
// A seat that comes back runs the start gate, which opens when it was the last.
TEST_F(HostConnections, InTheLobbyAnAwaySeatYieldsOnlyWhenNoOtherSeatIsFreeAndAReturnOpensTheGate)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    auto ann = seated(1, "Ann");
    const QString annSecret = ann->secret;
    ann->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));

    RawPeer stranger;
    ASSERT_TRUE(stranger.joinSeat(quint16(frmMain::BasePort + 1)));
    EXPECT_TRUE(closedBy(stranger));
    EXPECT_EQ(stranger.lines(1), QStringList{"SeatBusy@"}) << "seat 2 is free: tried on, not given up";

    // Ann comes back: seated again, then away once more while Bo joins and names himself.
    RawPeer annBack;
    ASSERT_TRUE(annBack.connectTo(quint16(frmMain::BasePort + 1)));
    annBack.send(resumeLine(annSecret, kHandshakeLines));
    EXPECT_EQ(annBack.lines(1).value(0), QStringLiteral("Resumed@2@"));
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).state() == net::SeatState::Seated; }));
    annBack.sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
    auto bo = seated(2, "Bo");
    EXPECT_EQ(Window1::current(), nullptr) << "the gate waits for the seat that is away";

    // With every other seat taken, a new machine takes the away seat; Ann's return is told.
    RawPeer newcomer;
    ASSERT_TRUE(newcomer.joinSeat(quint16(frmMain::BasePort + 1)));
    EXPECT_EQ(newcomer.handshake(1).size(), kHandshakeLines);
    RawPeer annLate;
    ASSERT_TRUE(annLate.connectTo(quint16(frmMain::BasePort + 1)));
    annLate.send(resumeLine(annSecret, kHandshakeLines));
    EXPECT_TRUE(closedBy(annLate));
    EXPECT_EQ(annLate.lines(1), QStringList{"ResumeRefused@another machine took this seat before the game began@"});

    // The new machine names its player, the last thing the gate waits for.
    CoinFlipClicker clicker;
    newcomer.send("Name@Cy@\r");
    EXPECT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Cy"));
}

// Guards the fault where a served return in the lobby never ran the start gate: a seat that
// dropped after naming itself and came back after the last other seat had named itself
// left the game unopened for good.
TEST_F(HostConnections, AReturnAfterTheLastNameOpensTheGame)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    auto ann = seated(1, "Ann");
    ann->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
    auto bo = seated(2, "Bo");
    EXPECT_FALSE(waitUntil([] { return Window1::current() != nullptr; }, 200));
    CoinFlipClicker clicker;
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(ann->secret, kHandshakeLines));
    EXPECT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
}

// The host's Cancel before the game begins: a machine on the line is told and closed; one
// that is away is told when it comes back, while its port listens on for a while (also
// through the set-up window's idle reset), and then the port closes.
TEST_F(HostConnections, TheCancelTellsEachMachineAndAnAwayOneWhenItComesBack)
{
    lobbyWith({1, 2, 3});
    frmMain &f = frmMain::get();
    auto ann = seated(1, "Ann");
    auto bo = seated(2, "Bo");
    bo->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(2).away(); }));
    auto cy = seated(3, "Cy");
    cy->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(3).away(); }));

    f.PushButton2->setEnabled(true); // as a hosted Start leaves it
    f.PushButton2->click();
    EXPECT_TRUE(closedBy(*ann));
    EXPECT_EQ(ann->lines(kHandshakeLines + 1).last(), QStringLiteral("Cancelled@"));
    f.ReEnableForm(); // the idle set-up window's reset
    EXPECT_TRUE(f.listenerOf(2)->isListening());
    RawPeer boBack;
    ASSERT_TRUE(boBack.connectTo(quint16(frmMain::BasePort + 2)));
    boBack.send(resumeLine(bo->secret, kHandshakeLines));
    EXPECT_TRUE(closedBy(boBack));
    EXPECT_EQ(boBack.lines(1), QStringList{"ResumeRefused@the host cancelled the game before it began@"});
    EXPECT_FALSE(f.listenerOf(2)->isListening()) << "told: the port has nothing more to say";
    EXPECT_FALSE(f.listenerOf(1)->isListening());
    // Cy never comes back: its port closes after the while.
    EXPECT_TRUE(f.listenerOf(3)->isListening());
    seatTimeRunsOut(3);
    EXPECT_FALSE(f.listenerOf(3)->isListening());
    EXPECT_EQ(Window1::current(), nullptr);
}

// Guards the fault where a Cancel inside the pause of a seat dropped for a flood left its port
// closed: the seat's machine was refused by the system every 5 s and never told. A seat the
// Cancel leaves cancelled listens on its port for its while, whatever a pause had closed.
TEST_F(HostConnections, ACancelInsideAFloodedSeatsPauseStillTellsItsMachine)
{
    // The pause outlasts the test, so the Cancel surely falls inside it.
    frmMain::listenPauseMs = 60000;
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    auto ann = seated(1, "Ann");
    // More lines at once than a member may hold unread: Ann's machine is dropped for it.
    QByteArray flood;
    for (int i = 0; i < 2100; ++i)
        flood += "TextOut@x@\r";
    ann->send(flood);
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
    ASSERT_FALSE(f.listenerOf(1)->isListening()) << "the port pauses";

    f.PushButton2->setEnabled(true); // as a hosted Start leaves it
    f.PushButton2->click();
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::Cancelled);
    ASSERT_TRUE(f.listenerOf(1)->isListening());
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(ann->secret, kHandshakeLines));
    EXPECT_TRUE(closedBy(back));
    EXPECT_EQ(back.lines(1), QStringList{"ResumeRefused@the host cancelled the game before it began@"});
}

namespace {
// The host's network log lines that speak of refused returns.
QStringList gRefusedReturns;
QtMessageHandler gPreviousHandler = nullptr;
void recordRefusedReturns(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("return")) && text.contains(QLatin1String("refused")))
        gRefusedReturns.append(text);
    gPreviousHandler(type, context, text);
}
} // namespace

// Guards the fault where every refused return wrote its own log line: a stream of bad
// "Resume" lines wrote 0.8 MB in 30 s. They are logged as the door logs its knocks, at most
// once a second with a count, and each is still answered.
TEST_F(HostConnections, RefusedReturnsAreLoggedAtMostOnceASecond)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    gRefusedReturns.clear();
    gPreviousHandler = qInstallMessageHandler(recordRefusedReturns);
    QElapsedTimer took;
    took.start();
    constexpr int kReturns = 60;
    for (int i = 0; i < kReturns; ++i) {
        RawPeer stranger;
        ASSERT_TRUE(stranger.connectTo(quint16(frmMain::BasePort + 1)));
        stranger.send(resumeLine(QStringLiteral("%1").arg(i, 32, 16, QChar(u'0')), 0));
        ASSERT_EQ(stranger.lines(1), QStringList{"ResumeRefused@the host is not playing this game any more@"});
    }
    qInstallMessageHandler(gPreviousHandler);
    EXPECT_LE(gRefusedReturns.size(), took.elapsed() / 1000 + 1) << gRefusedReturns.join(u'\n').toStdString();
    EXPECT_FALSE(gRefusedReturns.isEmpty());
    EXPECT_EQ(frmMain::get().netSeat(1).state(), net::SeatState::Seated);
}

// Guards the fault where each machine that answered the handshake wrongly opened a box of its
// own inside the message pump, holding the other seats' lines while it was open. The box
// opens outside the pump, one at a time; the rest are logged.
TEST_F(HostConnections, WrongAnswersToTheHandshakeOpenOneBoxAtATimeAndHoldNoOtherSeat)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    auto honest = std::make_unique<RawPeer>();
    ASSERT_TRUE(honest->joinSeat(quint16(frmMain::BasePort + 1)));
    ASSERT_EQ(honest->lines(kHandshakeLines).size(), kHandshakeLines);
    auto wrong = join(2);
    ASSERT_EQ(wrong->lines(kHandshakeLines).size(), kHandshakeLines);

    f.ExtractIt(QStringLiteral("Name@Old@"), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no box inside the pump";
    for (int i = 0; i < 9; ++i)
        f.refuseHandshake(2, QStringLiteral("Name@Old@"));
    // Once the box shows, seat 1 answers its handshake and names its player: the pump handles
    // both under the box.
    QSet<QWidget *> boxes;
    int mostOpen = 0;
    bool honestHandledUnderTheBox = false;
    QElapsedTimer shownFor;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        int open = 0;
        QMessageBox *shown = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                ++open;
                boxes.insert(box);
                shown = box;
            }
        mostOpen = std::max(mostOpen, open);
        if (!shown)
            return;
        if (!shownFor.isValid()) {
            shownFor.start();
            honest->send(QStringLiteral("SecretAck@%1@\rName@Ann@\r").arg(f.NetworkVersion).toLatin1());
        }
        honestHandledUnderTheBox = honestHandledUnderTheBox || f.netSeat(1).named();
        if (honestHandledUnderTheBox || shownFor.elapsed() > 5000)
            shown->done(0);
    });
    watch.start(5);
    ASSERT_TRUE(waitUntil([&] { return shownFor.isValid() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(honestHandledUnderTheBox);
    EXPECT_FALSE(waitUntil([&] { return boxes.size() > 1; }, 300));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(f.netSeat(2).state(), net::SeatState::Empty);
}

// Guards the fault where one stranger that kept a half-written line open on a seat's port
// (and connected again whenever it was cut off) kept the seat's machine from returning. With
// ten such strangers the seat is back at once, and the host holds no more than a few new
// connections a port.
TEST_F(HostConnections, StrangersHoldingConnectionsOnAPortDoNotKeepTheSeatsReturnOut)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));

    // Each stranger sends one byte of a line every 100 ms, and comes back when cut off (soon).
    frmMain::candidateDeadlineMs = kSilenceMs;
    std::vector<std::unique_ptr<QTcpSocket>> strangers;
    for (int i = 0; i < 10; ++i) {
        strangers.push_back(std::make_unique<QTcpSocket>());
        strangers.back()->connectToHost(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1));
    }
    qsizetype mostHeld = 0;
    QTimer slowly;
    QObject::connect(&slowly, &QTimer::timeout, [&] {
        for (auto &s : strangers) {
            if (s->state() == QAbstractSocket::UnconnectedState)
                s->connectToHost(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1));
            else if (s->state() == QAbstractSocket::ConnectedState)
                s->write("R");
        }
        mostHeld = std::max(mostHeld, f.netSeat(1).arrivals().size());
    });
    slowly.start(100);
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).arrivals().size() >= 8; }));

    // The seat's own machine sends its line at once: it is not timed.
    frmMain::candidateDeadlineMs = kOutOfReachMs;
    QElapsedTimer since;
    since.start();
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(game.first->secret, kHandshakeLines));
    EXPECT_EQ(back.lines(1), QStringList{"Resumed@1@"});
    EXPECT_LT(since.elapsed(), 5000) << "within one of the client's retry periods";
    EXPECT_TRUE(waitUntil([&] { return !f.netSeat(1).away(); }));
    EXPECT_LE(mostHeld, net::Seat::kMaxArrivals);
}

// Guards the fault where the host turned the oldest new connection away once 16 were held,
// whether it had been read or not: a seat's return taken in the same pass as a flood of
// strangers was cut with its whole line already in the kernel's buffer, and one whose line
// came a moment after the flood was cut by the strangers behind it. A connection's line is
// read before it could go for room, whatever its address; and room is taken from the
// address that holds the most, so the return, alone on its own address, waits for its line.
TEST_F(HostConnections, ASeatsReturnGetsThroughAFloodOfStrangersOnItsPort)
{
    frmMain::candidateDeadlineMs = 3000; // as a player's machine is given
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    const quint16 port = quint16(frmMain::BasePort + 1);
    const QByteArray resume = resumeLine(game.first->secret, kHandshakeLines);
    const int flood = 3 * net::Seat::kMaxArrivals;
    std::unique_ptr<RawPeer> seatLine = std::move(game.first);
    struct Case {
        const char *what;
        const char *strangersFrom;
        bool lineFirst; // the return's line is sent before the strangers come
    };
    for (const Case c : {Case{"another address, the line already there", "127.0.0.2", true},
                         Case{"the same address, the line already there", "127.0.0.1", true},
                         Case{"another address, the line sent once the port is full", "127.0.0.2", false}}) {
        SCOPED_TRACE(c.what);
        seatLine->sock->abort();
        ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
        // All made before the host's loop turns: the listener is offered the return first,
        // then the strangers.
        const int back = connectFrom("127.0.0.1", port);
        ASSERT_GE(back, 0);
        if (c.lineFirst) {
            ASSERT_EQ(::send(back, resume.constData(), size_t(resume.size()), MSG_NOSIGNAL), resume.size());
        }
        Strangers strangers(c.strangersFrom, port, flood);
        ASSERT_EQ(int(strangers.fds.size()), flood);
        if (!c.lineFirst) {
            // The host has taken them all and kept the bound.
            ASSERT_TRUE(waitUntil([&] { return strangers.cut() >= flood - net::Seat::kMaxArrivals; }));
            EXPECT_LE(f.netSeat(1).arrivals().size(), net::Seat::kMaxArrivals);
            ASSERT_EQ(::send(back, resume.constData(), size_t(resume.size()), MSG_NOSIGNAL), resume.size());
        }
        auto *socket = new QTcpSocket;
        ASSERT_TRUE(socket->setSocketDescriptor(back));
        seatLine = std::make_unique<RawPeer>(socket);
        EXPECT_EQ(seatLine->lines(1), QStringList{"Resumed@1@"});
        EXPECT_TRUE(waitUntil([&] { return !f.netSeat(1).away(); }));
        EXPECT_LE(f.netSeat(1).arrivals().size(), net::Seat::kMaxArrivals);
    }
}

// Guards the fault where a stranger that answered the handshake wrongly again and again
// (2,221 refusals in 60 s) put up a box about 30 ms after each OK, so the host's player never
// reached Cancel, and wrote a warning for each. At most one box a minute, counted from the
// close of the last; the next says how many more were refused meanwhile. The warnings go at
// the door's rate, with a count.
TEST_F(HostConnections, RefusedHandshakesPutUpAtMostOneBoxAMinuteAndTheNextCountsTheRest)
{
    lobbyWith({1});
    frmMain &f = frmMain::get();
    QElapsedTimer steady;
    steady.start();
    qint64 movedOn = 0;
    frmMain::refusalClock = [&] { return steady.elapsed() + movedOn; };
    const quint16 port = quint16(frmMain::BasePort + 1);
    const QString box = QStringLiteral("The machine that joined on port %1 was refused%2: it did not answer the way "
                                       "this version of Tallorn joins.");
    MessageBoxRecorder boxes;
    NetLog log;
    qint64 refusals = 0;
    QElapsedTimer loop;
    loop.start();
    while (loop.elapsed() < 3000) {
        ASSERT_TRUE(refusedAtTheHandshake(port));
        ++refusals;
    }
    const qint64 loopMs = loop.elapsed();
    EXPECT_FALSE(waitUntil([&] { return boxes.texts().size() > 1; }, 300));
    ASSERT_EQ(boxes.texts().size(), 1) << refusals << " refusals";
    EXPECT_EQ(boxes.texts()[0], box.arg(port).arg(QString()));
    const QStringList warnings =
        log.with(QStringLiteral("where this version expects SecretAck@%1@").arg(f.NetworkVersion));
    EXPECT_LE(warnings.size(), loopMs / 1000 + 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.filter(QStringLiteral("more since)")).size() >= 1) << warnings.join(u'\n').toStdString();

    movedOn = 60 * 1000;
    ASSERT_TRUE(refusedAtTheHandshake(port));
    ++refusals;
    ASSERT_TRUE(waitUntil([&] { return boxes.texts().size() == 2; }));
    EXPECT_EQ(boxes.texts()[1], box.arg(port).arg(QStringLiteral(", and %1 more since").arg(refusals - 2)));
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::Empty);
}

// Guards the fault where a new lobby's first refusal waited out the minute of an earlier
// lobby's box, and its box counted that lobby's refusals as "more since".
TEST_F(HostConnections, ANewLobbysFirstRefusalPutsUpItsBoxAtOnceWithNoCountFromTheLastLobby)
{
    frmMain &f = frmMain::get();
    qint64 now = 0;
    frmMain::refusalClock = [&] { return now; };
    const quint16 port = quint16(frmMain::BasePort + 1);
    MessageBoxRecorder boxes;
    lobbyWith({1});
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(refusedAtTheHandshake(port));
    ASSERT_TRUE(waitUntil([&] { return boxes.texts().size() == 1; }));
    EXPECT_FALSE(waitUntil([&] { return boxes.texts().size() > 1; }, 300)) << "three held back";

    // Cancel, and Host Game again ten seconds on, well within the last box's minute.
    f.PushButton2_Action();
    now += 10000;
    lobbyWith({1});
    ASSERT_TRUE(refusedAtTheHandshake(port));
    ASSERT_TRUE(waitUntil([&] { return boxes.texts().size() == 2; }));
    EXPECT_EQ(boxes.texts()[1], QStringLiteral("The machine that joined on port %1 was refused: it did not answer the "
                                               "way this version of Tallorn joins.")
                                    .arg(port));
}

// Guards the fault where a machine that acknowledged its secret and never named its player
// held its seat for ever, and the lobby never started. Before the game a seated machine has
// its time (10 s of its connected time after its "SecretAck") to send its "Name": a loss
// stops that time and a served return goes on with what was left. One that names nobody
// loses the seat: its connection closes, the next joiner takes the seat, and its return is
// told the seat was given away. Each row is a seat of one lobby; the seats' times are run out
// by the test.
TEST_F(HostConnections, BeforeTheGameAMachineThatNamesNoPlayerInItsTimeLosesItsSeat)
{
    lobbyWith({1, 2, 3});
    frmMain &f = frmMain::get();
    struct Row {
        qint64 seat;
        const char *what;
        bool lostFirst; // its connection is lost before its time is out, and it comes back
        const char *name; // the "Name" it sends, if any
    };
    const Row rows[] = {
        {1, "silent after its SecretAck", false, nullptr},
        {2, "its Name before its time is out", false, "Bo"},
        {3, "lost, then back with its Name", true, "Cy"},
    };
    std::map<qint64, std::unique_ptr<RawPeer>> machines;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const quint16 port = quint16(frmMain::BasePort + r.seat);
        auto machine = std::make_unique<RawPeer>();
        ASSERT_TRUE(machine->joinSeat(port));
        ASSERT_EQ(machine->handshake(r.seat).size(), kHandshakeLines);
        net::Seat &seat = f.netSeat(r.seat);
        ASSERT_EQ(seat.state(), net::SeatState::Seated);
        QTimer *time = seat.nameTimer();
        ASSERT_TRUE(time->isActive()) << "its time runs from its SecretAck";
        EXPECT_FALSE(seat.timer()->isActive()) << "the handshake's time ended with it";
        if (r.lostFirst) {
            ASSERT_TRUE(waitUntil([&] { return time->remainingTime() < frmMain::nameDeadlineMs - 200; }));
            machine->sock->abort();
            ASSERT_TRUE(waitUntil([&] { return seat.away(); }));
            EXPECT_FALSE(time->isActive()) << "stopped while away";
            const qint64 leftAtTheLoss = frmMain::nameDeadlineMs - 200;
            auto back = std::make_unique<RawPeer>();
            ASSERT_TRUE(back->connectTo(port));
            back->send(resumeLine(machine->secret, kHandshakeLines));
            EXPECT_EQ(back->lines(1), QStringList{"Resumed@1@"});
            ASSERT_TRUE(waitUntil([&] { return seat.state() == net::SeatState::Seated; }));
            EXPECT_TRUE(time->isActive());
            EXPECT_LT(time->remainingTime(), leftAtTheLoss) << "it goes on with what was left, not afresh";
            back->secret = machine->secret;
            machine = std::move(back);
        }
        if (r.name) {
            machine->send(QStringLiteral("Name@%1@\r").arg(QLatin1String(r.name)).toLatin1());
            ASSERT_TRUE(waitUntil([&] { return seat.named(); }));
            EXPECT_FALSE(time->isActive()) << "named: its time stops";
        }
        machines[r.seat] = std::move(machine);
    }

    // Every seat's time runs out (the named seats' would not have run on).
    for (const Row &r : rows) {
        QTimer *time = f.netSeat(r.seat).nameTimer();
        EXPECT_EQ(time->isActive(), r.name == nullptr) << r.what;
        QMetaObject::invokeMethod(time, "timeout");
    }
    EXPECT_TRUE(closedBy(*machines[1]));
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::Empty);
    for (qint64 k : {2, 3}) {
        EXPECT_EQ(f.netSeat(k).state(), net::SeatState::Seated) << k;
        EXPECT_TRUE(f.netSeat(k).named()) << k;
        EXPECT_TRUE(machines[k]->sock->state() == QAbstractSocket::ConnectedState) << k;
    }
    // A real joiner takes the seat the silent machine lost, and the game begins.
    CoinFlipClicker clicker;
    auto dee = seated(1, "Dee");
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Dee"));
    RawPeer squatterBack;
    ASSERT_TRUE(squatterBack.connectTo(quint16(frmMain::BasePort + 1)));
    squatterBack.send(resumeLine(machines[1]->secret, kHandshakeLines));
    EXPECT_TRUE(closedBy(squatterBack));
    EXPECT_EQ(squatterBack.lines(1), QStringList{"ResumeRefused@another machine took this seat before the game began@"});
}

// A name that came in time but waits in the pump's queue, behind a host stalled past the
// seat's time, is its machine's name all the same.
TEST_F(HostConnections, ANameWaitingInThePumpWhenTheTimeRunsOutKeepsTheSeat)
{
    lobbyWith({1, 2});
    frmMain &f = frmMain::get();
    RawPeer machine;
    ASSERT_TRUE(machine.joinSeat(quint16(frmMain::BasePort + 1)));
    ASSERT_EQ(machine.handshake(1).size(), kHandshakeLines);
    f.Timer3->stop();
    f.pumpOn = false;
    machine.send("Name@Ann@\r");
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).hasLine(); }));
    QMetaObject::invokeMethod(f.netSeat(1).nameTimer(), "timeout");
    EXPECT_EQ(f.netSeat(1).state(), net::SeatState::Seated);
    f.startPump();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).named(); }));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Ann"));
    EXPECT_EQ(machine.sock->state(), QAbstractSocket::ConnectedState);
}

// Guards the fault where a stranger that joined a seat and closed on the first answer, over
// and over, wrote three log lines a handshake (1.17 MB in two minutes) and grew the seat's
// list of given-away secrets without end. A seat logs its first three handshakes of a lobby
// whole, then at most one a second, with a count of the others; the list keeps the newest
// few, so the machine replaced last is still told its seat was given away, and an older one
// that the host is not playing.
TEST_F(HostConnections, AJoinAndLeaveLoopKeepsTheSeatsLogAndGivenAwaySecretsBounded)
{
    // Seat 1 alone: with another seat empty, a seat whose handshake broke would send the
    // stranger on instead of taking it again.
    lobbyWith({1});
    frmMain &f = frmMain::get();
    const quint16 port = quint16(frmMain::BasePort + 1);
    NetLog log;
    QElapsedTimer took;
    took.start();
    QStringList secrets;
    constexpr int kReplaced = 1000;
    for (int i = 0; i <= kReplaced; ++i) {
        RawPeer stranger;
        ASSERT_TRUE(stranger.joinSeat(port));
        secrets.append(secretIn(stranger.lines(kHandshakeLines)));
        stranger.sock->abort();
        ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).state() == net::SeatState::GreetingLost; })) << i;
    }
    const qint64 seconds = took.elapsed() / 1000 + 1;
    EXPECT_LE(f.netSeat(1).givenAway().size(), net::Seat::kMaxGivenAway);
    EXPECT_FALSE(f.netSeat(1).givenAway().isEmpty());

    const QStringList joined = log.with(QStringLiteral("Seat 1 : a new machine joined"));
    ASSERT_GE(joined.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(joined[i].contains(QLatin1String("more since"))) << joined[i].toStdString();
    EXPECT_LE(joined.size(), 3 + seconds) << seconds << " s";
    EXPECT_FALSE(joined.filter(QStringLiteral("more since)")).isEmpty());
    // The handshakes' other lines (their state changes) go with them.
    const QStringList seatOne = log.lines.filter(QRegularExpression(QStringLiteral("^(Seat 1 |seat 1:)")));
    EXPECT_LE(seatOne.size(), 3 * (3 + seconds)) << seatOne.mid(0, 20).join(u'\n').toStdString();

    const auto answerTo = [&](const QString &secret) {
        RawPeer back;
        if (!back.connectTo(port))
            return QStringList{};
        back.send(resumeLine(secret, kHandshakeLines));
        closedBy(back);
        return back.lines(1);
    };
    EXPECT_EQ(answerTo(secrets[kReplaced - 1]),
              QStringList{"ResumeRefused@another machine took this seat before the game began@"});
    EXPECT_EQ(answerTo(secrets[0]), QStringList{"ResumeRefused@the host is not playing this game any more@"});
}

// Guards the fault where the count a rate held back in a flood's last second was written only
// with the rate's next line, which might never come. Once a second has passed with nothing
// new, the last line held back is written with the count of the others, and the rate's timer
// stops: nothing is left to wake the host.
TEST_F(HostConnections, ALineHeldBackIsWrittenWithItsCountOnceASecondPassesWithNothingNew)
{
    lobbyWith({1});
    frmMain &f = frmMain::get();
    NetLog log;
    // The strangers' connections and first lines (each a join of another version) are all in
    // the kernel before the host's loop turns, so the host reads them in one burst.
    constexpr int kStrangers = 12;
    static_assert(kStrangers <= net::Seat::kMaxArrivals);
    std::vector<int> fds;
    for (int i = 0; i < kStrangers; ++i) {
        const int fd = connectFrom("127.0.0.1", quint16(frmMain::BasePort + 1));
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
        const QByteArray join = QStringLiteral("Join@%1@\r").arg(9000 + i).toLatin1();
        ASSERT_EQ(::send(fd, join.constData(), size_t(join.size()), MSG_NOSIGNAL), join.size());
    }
    const auto door = [&] { return log.with(QStringLiteral("seat 1's port: a join of network version 9")); };
    EXPECT_TRUE(waitUntil([&] { return accountedFor(door()) >= kStrangers; }, 15000));
    EXPECT_EQ(accountedFor(door()), kStrangers) << door().join(u'\n').toStdString();
    EXPECT_FALSE(door().filter(QStringLiteral("more since)")).isEmpty()) << door().join(u'\n').toStdString();
    EXPECT_FALSE(f.doorLog.timer().isActive());
    for (int fd : fds)
        ::close(fd);
}

// Guards the fault where the rates of the door's answers and of refused handshakes were
// function statics that nothing reset: what they held back when the lobby ended was never
// written, and a new lobby's first lines were held back by the last lobby's second. When the
// host's network stops, each rate writes the last line it held back with the count of the
// others, its timer stops, and a new lobby's first lines are written at once.
TEST_F(HostConnections, TheLobbysEndWritesWhatEachRateHeldBackAndANewLobbysRatesStartAfresh)
{
    // No second passes in this test: what a rate holds back stays held until it is flushed.
    net::LogRate::secondMs = kOutOfReachMs;
    lobbyWith({1});
    frmMain &f = frmMain::get();
    const quint16 port = quint16(frmMain::BasePort + 1);
    MessageBoxRecorder boxes;
    NetLog log;
    // A stranger that joins and answers its handshake wrongly: a handshake and a refusal.
    const auto joinAndRefuse = [&](int i) {
        RawPeer stranger;
        if (!stranger.joinSeat(port) || stranger.lines(kHandshakeLines).size() != kHandshakeLines)
            return false;
        stranger.send(QStringLiteral("Hello@%1@\r").arg(i).toLatin1());
        return closedBy(stranger);
    };
    // A stranger with another version's join: the door answers it.
    const auto knock = [&](int i) {
        RawPeer stranger;
        if (!stranger.connectTo(port))
            return false;
        stranger.send(QStringLiteral("Join@%1@\r").arg(9000 + i).toLatin1());
        return stranger.lines(1).value(0).startsWith(u"Version@");
    };
    constexpr int kEach = 5;
    for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE(joinAndRefuse(i)) << i;
        ASSERT_TRUE(knock(i)) << i;
    }
    struct Rate {
        const char *what;
        QString words; // in each of its lines
        QString last;  // in the line of its last event
    };
    const Rate rates[] = {
        {"handshakes (the first three of a lobby whole)", QStringLiteral("Seat 1 : a new machine joined"), {}},
        {"refusals", QStringLiteral("Seat 1 refused: its first line was Hello@"), QStringLiteral("Hello@4@")},
        {"the door", QStringLiteral("seat 1's port: a join of network version 9"), QStringLiteral("version 9004;")},
    };
    for (const Rate &r : rates)
        EXPECT_LT(accountedFor(log.with(r.words)), kEach) << r.what << ": some held back";
    EXPECT_TRUE(f.doorLog.timer().isActive());
    EXPECT_TRUE(f.refusalLog.timer().isActive());

    f.ReEnableForm();
    for (const Rate &r : rates) {
        const QStringList lines = log.with(r.words);
        EXPECT_EQ(accountedFor(lines), kEach) << r.what << "\n" << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.value(lines.size() - 1).contains(r.last)) << r.what;
    }
    EXPECT_FALSE(f.doorLog.timer().isActive());
    EXPECT_FALSE(f.refusalLog.timer().isActive());

    // The next lobby: each rate's first line is written at once, with no count.
    f.resetNetworkForStart();
    lobbyWith({1});
    ASSERT_TRUE(joinAndRefuse(kEach));
    ASSERT_TRUE(knock(kEach));
    const QString refusal =
        QStringLiteral("refused: its first line was Hello@5@ where this version expects SecretAck@%1@").arg(f.NetworkVersion);
    EXPECT_EQ(log.with(refusal).value(0), QStringLiteral("Seat 1 ") + refusal);
    EXPECT_EQ(log.with(QStringLiteral("version 9005;")).value(0),
              QStringLiteral("A connection on seat 1's port: a join of network version 9005; answered with this version"));
}
