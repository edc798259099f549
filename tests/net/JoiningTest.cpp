// A client finds its seat through the Join page's attempts over loopback, with raw hosts: each
// attempt speaks first, each answer either seats it or moves it on to the next port, the join
// ends only when a whole cycle of ports says the host plays without it; and a client whose
// game has not begun ends it with one box and no final score.
#include "net/ConnectionFixtures.h"

#include <QElapsedTimer>

using namespace testsupport;
using namespace testsupport::connections;

namespace {

// The attempt has ended without a seat: no box, no game, the next port 5 s later.
void expectNextAttempt(qint64 port, const MessageBoxRecorder &boxes)
{
    frmMain &f = frmMain::get();
    EXPECT_EQ(f.PortTry, port);
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_TRUE(f.Timer2->isSingleShot());
    EXPECT_EQ(f.Timer2->interval(), 5000);
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Empty);
    EXPECT_FALSE(f.TCPSocket1(1).streaming());
    EXPECT_FALSE(f.TCPSocket1(1).hasLine());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_FALSE(f.PushButton1->isEnabled()) << "the join goes on";
}

} // namespace

TEST_F(ClientConnections, FailedAttemptsCycleThroughTheThreePorts)
{
    frmMain &f = frmMain::get();
    const qint64 b = frmMain::BasePort;
    const qint64 expected[] = {b + 2, b + 3, b + 1, b + 2};
    for (qint64 port : expected) {
        f.TCPSocket1_Error(1, 102);
        EXPECT_EQ(f.PortTry, port);
        EXPECT_TRUE(f.Timer2->isActive());
        EXPECT_TRUE(f.Timer2->isSingleShot());
    }
    f.TCPSocket1_Error(1, 103);
    EXPECT_EQ(f.PortTry, b + 3);
    // Other codes end the attempts' cycling.
    f.Timer2->stop();
    f.TCPSocket1_Error(1, 0);
    EXPECT_EQ(f.PortTry, b + 3);
    EXPECT_FALSE(f.Timer2->isActive());
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    // A refused attempt and an unanswered one count as 102.
    EXPECT_EQ(frmMain::gameErrorCode(QAbstractSocket::ConnectionRefusedError), 102);
    EXPECT_EQ(frmMain::gameErrorCode(QAbstractSocket::SocketTimeoutError), 102);
    EXPECT_EQ(frmMain::gameErrorCode(QAbstractSocket::HostNotFoundError), 103);
    EXPECT_EQ(frmMain::gameErrorCode(QAbstractSocket::AddressInUseError), 0);
}

TEST_F(ClientConnections, ARefusedAttemptMovesOnByItself)
{
    frmMain &f = frmMain::get();
    f.Timer2_Action(); // nobody listens on the seat ports
    ASSERT_TRUE(waitUntil([&] { return f.PortTry == frmMain::BasePort + 2; }));
    EXPECT_TRUE(f.Timer2->isActive());
}

// Guards the fault where a second joiner, closed before the host's "Version" (a seat taken or
// busy on the first port, a loaded host), stopped with a box instead of trying the next
// port. Every way an attempt ends without a seat moves the join on, with no box: the host's
// "SeatTaken", its "SeatBusy", a close before the handshake, silence for 10 s, and a close
// after "Version" before "Secret".
TEST_F(ClientConnections, AnAttemptWithoutASeatMovesOnToTheNextPort)
{
    frmMain &f = frmMain::get();
    f.PushButton1->setEnabled(false);
    struct Case {
        const char *name;
        QByteArray answer;
        bool silent; // the host says nothing: the 10 s time-out is fired instead
    };
    const Case cases[] = {
        {"taken", "SeatTaken@\r", false},
        {"busy", "SeatBusy@\r", false},
        {"closed", "", false},
        {"silent", "", true},
        {"version only", "Version@9@\r", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.resetNetworkForStart();
        f.PortTry = frmMain::BasePort + 1;
        f.Timer3->start();
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
        auto host = hostAccepts(server);
        ASSERT_TRUE(host);
        EXPECT_TRUE(handshakeTimer()->isActive());
        EXPECT_EQ(handshakeTimer()->interval(), 10000);
        MessageBoxRecorder boxes;
        if (c.silent) {
            fireHandshakeTimeOut();
        } else {
            host->send(c.answer);
            // A "Version" is handled before the close comes: the handshake began.
            if (c.answer.startsWith("Version")) {
                ASSERT_TRUE(waitUntil([&] { return f.linesHandled(1) == 1; }));
            }
            host->sock->disconnectFromHost();
        }
        ASSERT_TRUE(waitUntil([&] { return f.netJoin().state() == net::JoinState::Empty; }));
        expectNextAttempt(frmMain::BasePort + 2, boxes);
        EXPECT_TRUE(waitUntil([&] { return host->sock->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(host->bytes().isEmpty()) << "nothing but its join";
    }
}

// A connection lost before this machine has handled the host's "Secret" takes its queued
// lines with it: the next attempt hears only its own host, and writes only its join there (no
// "SecretAck" to a stranger, no game window from an old "NumberOfPlayers").
TEST_F(ClientConnections, AnAttemptLostBeforeTheSecretDropsItsQueuedLines)
{
    frmMain &f = frmMain::get();
    QTcpServer first;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    auto host = hostAccepts(first);
    ASSERT_TRUE(host);
    // The pump is held, as by a busy machine: the handshake waits unhandled.
    f.Timer3->stop();
    f.pumpOn = false;
    host->send(handshakeFromHost());
    ASSERT_TRUE(waitUntil([&] { return f.linesReceived(1) == kHandshakeLines; }));
    host->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netJoin().state() == net::JoinState::Empty; }));
    EXPECT_FALSE(f.TCPSocket1(1).hasLine());

    QTcpServer second;
    ASSERT_TRUE(second.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 2)));
    f.startPump();
    auto next = hostAccepts(second);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->settled().isEmpty());
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Greeting);
}

// The box that a program restarted while its game runs on needs comes only once a whole cycle
// of the ports has said so: every port taken or refused, at least one taken. A busy seat on
// the way (another machine's handshake) is no such answer.
TEST_F(ClientConnections, TheJoinEndsOnlyWhenAWholeCycleOfPortsIsTakenOrRefused)
{
    frmMain &f = frmMain::get();
    f.PushButton1->setEnabled(false);
    const qint64 b = frmMain::BasePort;
    QTcpServer first;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost, quint16(b + 1)));
    MessageBoxRecorder boxes;
    auto answerOnFirstPort = [&](const QByteArray &answer) {
        auto host = hostAccepts(first);
        ASSERT_TRUE(host);
        host->send(answer);
        ASSERT_TRUE(waitUntil([&] { return f.netJoin().state() == net::JoinState::Empty; }));
    };
    // Busy, refused, refused: no box, and the join comes back to the first port.
    answerOnFirstPort("SeatBusy@\r");
    EXPECT_EQ(f.PortTry, b + 2);
    f.Timer2_Action();
    ASSERT_TRUE(waitUntil([&] { return f.PortTry == b + 3; }));
    f.Timer2_Action();
    ASSERT_TRUE(waitUntil([&] { return f.PortTry == b + 1; }));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_FALSE(f.PushButton1->isEnabled());
    // Refused, refused, taken: the whole cycle says the host plays without this machine.
    answerOnFirstPort("SeatTaken@\r");
    ASSERT_TRUE(waitUntil([&] { return !boxes.texts().isEmpty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{kNoGameFromHost});
    EXPECT_TRUE(f.PushButton1->isEnabled());
    EXPECT_FALSE(f.Timer2->isActive());
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Empty);
}

// Guards the fault where a joiner started before the host listened was refused on its first
// port, told taken on the next (another machine seated there) and refused on the third (a
// host with two network seats), and gave up, though its own seat was still free.
TEST_F(ClientConnections, ARefusalBeforeTheHostAnsweredDoesNotCountTowardsGivingUp)
{
    frmMain &f = frmMain::get();
    f.PushButton1->setEnabled(false);
    const qint64 b = frmMain::BasePort;
    MessageBoxRecorder boxes;
    f.Timer2_Action(); // 2001: nothing listens yet
    ASSERT_TRUE(waitUntil([&] { return f.PortTry == b + 2; }));
    QTcpServer second;
    ASSERT_TRUE(second.listen(QHostAddress::LocalHost, quint16(b + 2)));
    auto host = hostAccepts(second);
    ASSERT_TRUE(host);
    host->send("SeatTaken@\r");
    ASSERT_TRUE(waitUntil([&] { return f.PortTry == b + 3; }));
    f.Timer2_Action(); // 2003: refused, and this refusal counts
    ASSERT_TRUE(waitUntil([&] { return f.PortTry == b + 1; }));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(f.Timer2->isActive()) << "the join goes on to its own seat";
}

// A return whose first line reached a loaded host after its deadline is answered with the
// host's version: the attempt failed, the next one is made 5 s later, and the game goes on.
TEST_F(ClientConnections, AReturnHeardTooLateTriesAgainAndTheGameGoesOn)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    Window1 *w = nullptr;
    auto host = clientInGame(server, w);
    ASSERT_TRUE(host);
    host->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer late(server.nextPendingConnection());
    ASSERT_TRUE(late.lines(1).value(0).startsWith(QLatin1String("Resume@")));
    MessageBoxRecorder boxes;
    late.send("Version@9@\r");
    ASSERT_TRUE(waitUntil([&] { return late.sock->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Away);
    EXPECT_TRUE(f.Timer2->isActive());
    EXPECT_EQ(f.Timer2->interval(), 5000);
    EXPECT_EQ(Window1::current(), w);
    EXPECT_FALSE(Module1::GameOver);
    EXPECT_NE(frmHostDropped::current(), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The next attempt is a return again, on the seat's own port.
    f.Timer2_Action();
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer again(server.nextPendingConnection());
    EXPECT_TRUE(again.lines(1).value(0).startsWith(QLatin1String("Resume@")));
}

// A client whose game has not begun (the host has not named the first player) ends it in
// every way with its window closed, no final score, the set-up window back and one box: its
// return refused, the host's Cancel (told at once, or on its return when it was away), End
// Game in its lost-connection window, and End Game in its game window's menu (its connection
// closed).
TEST_F(ClientConnections, AGameThatHasNotBegunEndsWithOneBoxAndNoFinalScore)
{
    enum class End { Refused, Cancelled, EndGame, Menu };
    struct Case {
        End end;
        QByteArray refusal;
        QString text;
    };
    const Case cases[] = {
        {End::Refused, "ResumeRefused@another machine took this seat before the game began@\r",
         QStringLiteral("The game cannot resume: another machine took this seat before the game began.")},
        {End::Refused, "ResumeRefused@the host cancelled the game before it began@\r",
         QStringLiteral("The host cancelled the game.")},
        {End::Cancelled, {}, QStringLiteral("The host cancelled the game.")},
        {End::EndGame, {}, QStringLiteral("You ended the game before it began.")},
        {End::Menu, {}, QStringLiteral("You ended the game before it began.")},
    };
    for (const auto &[end, refusal, text] : cases) {
        SCOPED_TRACE(refusal.isEmpty() ? text.toStdString() : refusal.toStdString());
        frmMain &f = frmMain::get();
        f.resetNetworkForStart();
        f.PortTry = frmMain::BasePort + 1;
        f.Timer3->start();
        f.PushButton1->setEnabled(false);
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
        Window1 *w = nullptr;
        auto host = clientInGame(server, w, false);
        ASSERT_TRUE(host);
        QPointer<Window1> game = w;
        MessageBoxRecorder boxes;
        std::unique_ptr<RawPeer> back;
        if (end == End::Cancelled) {
            host->send("Cancelled@\r");
            host->sock->disconnectFromHost();
        } else if (end == End::Menu) {
            w->mnuEndGame()->trigger();
            EXPECT_TRUE(waitUntil([&] { return host->sock->state() == QAbstractSocket::UnconnectedState; }));
        } else {
            host->sock->abort();
            ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
            // Its first return is under way.
            ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
            back = std::make_unique<RawPeer>(server.nextPendingConnection());
            ASSERT_EQ(back->lines(1).size(), 1);
            if (end == End::EndGame)
                frmHostDropped::current()->PushButton1->click();
            else
                back->send(refusal);
        }
        ASSERT_TRUE(waitUntil([&] { return !boxes.texts().isEmpty(); }));
        EXPECT_EQ(boxes.texts(), QStringList{text});
        EXPECT_EQ(Window1::current(), nullptr);
        EXPECT_TRUE(!game || !game->isVisible());
        EXPECT_EQ(finalScoreShown(), nullptr);
        EXPECT_EQ(frmHostDropped::current(), nullptr);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.PushButton1->isEnabled());
        EXPECT_FALSE(f.Timer2->isActive());
        EXPECT_TRUE(Module1::GameOver);
        // Nothing more comes: no second box, no attempt to return.
        EXPECT_FALSE(waitUntil([&] { return boxes.texts().size() > 1 || server.hasPendingConnections(); }, 300));
    }
}

// Guards the fault where a host that wrote its settings before its "Secret" left a game window
// of its own behind: the next port's host then had its handshake skipped ("a game is
// running") and its secret taken, and the player sat in that host's four-player game behind a
// three-player window built from the first host's settings. With the first host's connection
// kept open the join had no deadline at all. Such a setting ends the attempt, whether that
// host then closes or says no more, and the next port is tried 5 s later.
class ASettingBeforeTheSecret : public ClientConnections, public ::testing::WithParamInterface<bool> {};

TEST_P(ASettingBeforeTheSecret, OpensNoWindowAndTheNextPortsHostSetsTheGameUp)
{
    const bool keepsOpen = GetParam();
    frmMain &f = frmMain::get();
    f.show();
    const qint64 b = frmMain::BasePort;
    QTcpServer broken;
    QTcpServer real;
    ASSERT_TRUE(broken.listen(QHostAddress::LocalHost, quint16(b + 1)));
    ASSERT_TRUE(real.listen(QHostAddress::LocalHost, quint16(b + 2)));
    auto first = hostAccepts(broken);
    ASSERT_TRUE(first);
    QElapsedTimer since;
    since.start();
    // Three players, sliders and identities of its own, and no secret.
    first->send("Version@9@\rSliderValues@9@20@8000@\rSetUID@602@\rSetUID@603@\rSetUID@604@\rSetUID@601@\r"
                "NumberOfPlayers@3@603@\r");
    ASSERT_TRUE(waitUntil([&] { return f.netJoin().state() == net::JoinState::Empty || f.linesHandled(1) == 7; }));
    if (!keepsOpen)
        first->sock->disconnectFromHost();

    // The next attempt comes by itself.
    ASSERT_TRUE(waitUntil([&] { return real.hasPendingConnections(); }, 20000));
    EXPECT_LE(since.elapsed(), 15000);
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(first->settled().isEmpty()) << "nothing but its join";
    RawPeer host(real.nextPendingConnection());
    ASSERT_EQ(host.lines(1).value(0), QStringLiteral("Join@%1@").arg(f.NetworkVersion));
    host.skipLines(1);
    host.send(handshakeFromHost());
    EXPECT_EQ(host.lines(2), (QStringList{"SecretAck@9@", QString::fromLatin1("Name@Zed\xA9Home@")}));
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    Window1 *w = Window1::current();

    // The real host's game: its four players, its identities and its settings.
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Seated);
    EXPECT_EQ(f.netJoin().ownPort(), b + 2);
    EXPECT_EQ(Module1::NumberOfPlayers, 4);
    EXPECT_EQ((QList<qint64>{seat(1).UID, seat(2).UID, seat(3).UID, seat(4).UID}), (QList<qint64>{501, 504, 503, 502}));
    for (qint64 s = 1; s <= 3; ++s) {
        EXPECT_EQ(seat(s).Type, 2) << s;
        EXPECT_FALSE(w->StaticText1[s]->isHidden()) << s;
    }
    EXPECT_EQ(Module1::gZoningLimit, 7);
    EXPECT_EQ(Module1::BoardColumnCount, 12);
    EXPECT_EQ(f.Slider6->value(), 6000);
    EXPECT_TRUE(f.isHidden());
}

INSTANTIATE_TEST_SUITE_P(ClientConnections, ASettingBeforeTheSecret, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "TheHostKeepsItsConnection" : "TheHostCloses";
                         });
