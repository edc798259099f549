// Connections over loopback with raw peers, byte for byte: the host's handshake on each
// member that a machine connects to, the start gate's names, deal and first player, a
// client set up by a real handshake, and lost connections on both sides (the drop windows,
// listening again, port cycling, a returning seat caught up by the host, End Game).
#include "infodialogs/frmCoinFlip.h"
#include "model/GameMessages.h"
#include "net/NetFixture.h"
#include "net/frmDropped.h"
#include "score/frmFinalScore.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QLabel>
#include <QTest>

using namespace testsupport;

namespace {


// Clicks every first-player announcement away as soon as it shows.
class CoinFlipClicker {
public:
    CoinFlipClicker()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto *flip = qobject_cast<frmCoinFlip *>(QApplication::activeModalWidget()))
                flip->close();
        });
        timer.start(5);
    }

private:
    QTimer timer;
};

void closeFinalScores()
{
    Window1 *game = Window1::current();
    testsupport::closeFinalScores(game);
}

class HostConnections : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram();
        frmMain &f = frmMain::get();
        Module1::isHost = true;
        Module1::GameType = 2;
        Module1::GameOver = true;
        Module1::NumberOfPlayers = 4;
        for (qint64 s = 1; s <= 4; ++s)
            seat(s).UID = 1000 + s;
        seat(4).Name = QStringLiteral("Hostess");
        f.isJoin = false;
        f.NetworkGameHadConnection = false;
        f.resetNetworkForStart();
        frmMain::BasePort = freeBasePort();
    }
    void TearDown() override
    {
        frmMain::get().ReEnableForm();
        closeFinalScores();
        if (Window1 *w = Window1::current())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Seat k becomes a network seat whose member listens; a raw machine connects to it.
    std::unique_ptr<RawPeer> join(qint64 k)
    {
        seat(k).Type = 2;
        EXPECT_TRUE(frmMain::get().ListenForSeat(k));
        auto peer = std::make_unique<RawPeer>();
        EXPECT_TRUE(peer->connectTo(quint16(frmMain::BasePort + k)));
        return peer;
    }
    // Seats 1 and 3 joined and had their handshakes, and the game window is up, with no new
    // game started behind the test's back.
    struct RunningGame {
        std::unique_ptr<RawPeer> first, third;
        Window1 *w = nullptr;
    };
    RunningGame runningGameWithSeatsOneAndThree()
    {
        RunningGame game{join(1), join(3)};
        EXPECT_EQ(game.first->lines(7).size(), 7);
        EXPECT_EQ(game.third->lines(7).size(), 7);
        Module1::GameOver = false;
        game.w = Window1::create();
        game.w->Timer2->stop();
        return game;
    }
    static QStringList handshake(qint64 k, std::initializer_list<qint64> uids, qint64 players = 4)
    {
        const frmMain &f = frmMain::get();
        QStringList out{"Version@6@", QStringLiteral("SliderValues@%1@%2@%3@")
                                          .arg(f.Slider4->value())
                                          .arg(f.Slider5->value())
                                          .arg(f.Slider6->value())};
        for (qint64 uid : uids)
            out << QStringLiteral("SetUID@%1@").arg(uid);
        out << QStringLiteral("NumberOfPlayers@%1@1003@").arg(players);
        Q_UNUSED(k);
        return out;
    }
};

} // namespace

TEST_F(HostConnections, EachNetworkSeatGetsItsOwnHandshakeInItsOrder)
{
    // Only seat 2 plays over the network: its identities start with its own seat.
    auto second = join(2);
    EXPECT_EQ(second->lines(7), handshake(2, {1002, 1003, 1004, 1001}));

    // A further network seat connecting later gets its handshake too (not taken for a
    // returning seat), and nothing goes to the one already there.
    auto third = join(3);
    EXPECT_EQ(third->lines(7), handshake(3, {1003, 1004, 1001, 1002}));
    EXPECT_EQ(second->settled(), handshake(2, {1002, 1003, 1004, 1001}));
    EXPECT_TRUE(frmMain::get().NetworkGameHadConnection);
}

TEST_F(HostConnections, TheGateWaitsForEverySeatThenNamesThemDealsAndNamesTheFirstPlayer)
{
    seat(2).Type = 1;
    seat(2).Name = QStringLiteral("Robo");
    seat(1).Type = 2;
    seat(3).Type = 2;
    auto first = join(1);
    ASSERT_EQ(first->lines(7).size(), 7);
    frmMain &f = frmMain::get();
    f.Timer1_Action();
    EXPECT_EQ(Window1::current(), nullptr); // seat 3 is not there yet
    auto third = join(3);
    ASSERT_EQ(third->lines(7).size(), 7);
    first->send("Name@Ann@\r");
    third->send("Name@Cy@\r");
    f.Timer3->start();
    ASSERT_TRUE(waitUntil([] { return seat(1).Name == QLatin1String("Ann") && seat(3).Name == QLatin1String("Cy"); }));

    CoinFlipClicker clicker;
    f.Timer1_Action();
    ASSERT_NE(Window1::current(), nullptr);
    EXPECT_FALSE(f.Timer1->isActive());
    // Each heard the other's name as it came; then the names of the other seats, six
    // tiles, and the first player's identity.
    const QStringList toFirst = first->lines(7 + 1 + 3 + 6 + 1);
    EXPECT_EQ(toFirst.mid(7, 4), (QStringList{"Name@1003@Cy@", "Name@1002@Robo@", "Name@1003@Cy@", "Name@1004@Hostess@"}));
    const QStringList toThird = third->lines(7 + 1 + 3 + 6 + 1);
    EXPECT_EQ(toThird.mid(7, 4), (QStringList{"Name@1001@Ann@", "Name@1001@Ann@", "Name@1002@Robo@", "Name@1004@Hostess@"}));
    for (const QStringList &got : {toFirst.mid(11, 6), toThird.mid(11, 6)}) {
        ASSERT_EQ(got.size(), 6);
        for (const QString &line : got)
            EXPECT_TRUE(line.startsWith(QLatin1String("DrawTile@")));
    }
    const QString starting = QStringLiteral("StartingPlayer@%1@").arg(seat(Module1::CurrentPlayer).UID);
    EXPECT_EQ(toFirst.value(17), starting);
    EXPECT_EQ(toThird.value(17), starting);
}

// Guards the fault where nothing written to a seat while it was away ever reached it, so a
// turn that came to it meanwhile left host and seat waiting for each other.
TEST_F(HostConnections, ALostSeatHidesTheGameUntilEverySeatIsBackAndCatchesUpOnItsReturn)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    RawPeer *first = game.first.get(), *third = game.third.get();
    Window1 *w = game.w;
    w->show();
    Module1::CurrentPlayer = 3;

    first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(frmMain::get().listenerOf(1)->isListening());
    // The host's game goes on meanwhile: what it writes to a seat away waits for its return.
    const QString longLine = QStringLiteral("Ann laid 5C beside ") + QString(300, u'x');
    w->Add2List(QStringLiteral("while one is away"), -1);
    third->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmMain::get().seatAway[3]; }));
    w->Add2List(longLine, -1);
    GameMessages::sendToRemoteSeats(QStringLiteral("NextTurn@1003\r"));

    RawPeer back1;
    ASSERT_TRUE(back1.connectTo(quint16(frmMain::BasePort + 1)));
    ASSERT_TRUE(waitUntil([] { return !frmMain::get().seatAway[1]; }));
    EXPECT_NE(frmClientDropped::current(), nullptr); // seat 3 is still away
    EXPECT_TRUE(w->isHidden());
    // A line written once the seat is back follows what was kept.
    w->Add2List(QStringLiteral("after the return"), -1);
    RawPeer back3;
    ASSERT_TRUE(back3.connectTo(quint16(frmMain::BasePort + 3)));
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(back1.settled(), (QStringList{"TextOut@while one is away@", "TextOut@" + longLine + "@", "NextTurn@1003",
                                            "TextOut@after the return@"}));
    // Seat 3's turn, named while it was away: the kept line names it, no second one.
    EXPECT_EQ(back3.settled(),
              (QStringList{"TextOut@" + longLine + "@", "NextTurn@1003", "TextOut@after the return@"}));
    EXPECT_EQ(seat(1).Type, 2);
}

// A seat lost just as its turn was named (the line went down with the connection) is named
// it again on its return; a seat whose turn it is not is sent nothing.
TEST_F(HostConnections, ASeatWhoseTurnItIsHearsOfItAgainOnItsReturn)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    Module1::CurrentPlayer = 1;
    game.first->sock->abort();
    game.third->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmMain::get().seatAway[1] && frmMain::get().seatAway[3]; }));
    RawPeer back1, back3;
    ASSERT_TRUE(back1.connectTo(quint16(frmMain::BasePort + 1)));
    ASSERT_TRUE(back3.connectTo(quint16(frmMain::BasePort + 3)));
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
    EXPECT_EQ(back1.settled(), QStringList{"NextTurn@1001"});
    EXPECT_TRUE(back3.settled().isEmpty());
}

TEST_F(HostConnections, EndGameWhileASeatIsAwayCallsTheGameForTheOthers)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    RawPeer *first = game.first.get(), *third = game.third.get();
    Window1 *w = game.w;
    // A merger queued and a remote answer awaited: this End Game is never held.
    w->Mergers.append(QStringLiteral("7@7@2@1001@1@"));
    Module1::netFlag = false;
    first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    frmClientDropped::current()->PushButton1->click();
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(w->Timer3->isActive());
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    EXPECT_EQ(third->lines(8).value(7), QStringLiteral("CallGame@"));
    EXPECT_FALSE(frmMain::get().listenerOf(1)->isListening());
    EXPECT_EQ(seat(1).Type, 2); // End Game keeps the seat types
    EXPECT_TRUE(w->isHidden());
}

// A program closed during the game and started again joins on its old seat's port: the host
// takes it for the seat's return and sends nothing. When that machine gives up (its join
// never got the handshake) and closes, the host has the seat lost again, as before.
TEST_F(HostConnections, AMachineTakenForALostSeatsReturnThatLeavesAgainLeavesTheSeatLost)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    Window1 *w = game.w;
    w->show();
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));

    RawPeer restarted;
    ASSERT_TRUE(restarted.connectTo(quint16(frmMain::BasePort + 1)));
    restarted.send("Name@Ann@\r");
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(frmMain::get().listenerOf(1)->isListening());
    EXPECT_TRUE(restarted.settled().isEmpty()) << "a return gets no handshake";

    restarted.sock->disconnectFromHost();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    EXPECT_TRUE(frmMain::get().seatAway[1]);
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(frmMain::get().listenerOf(1)->isListening());
    EXPECT_FALSE(Module1::GameOver);
    EXPECT_EQ(seat(1).Type, 2);
}

TEST_F(HostConnections, ASeatLostBeforeTheGameListensAgainAndItsNextMachineGetsTheHandshake)
{
    auto first = join(1);
    ASSERT_EQ(first->lines(7).size(), 7);
    frmMain::get().seatsAwaited = true;
    first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmMain::get().listenerOf(1)->isListening(); }));
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    RawPeer again;
    ASSERT_TRUE(again.connectTo(quint16(frmMain::BasePort + 1)));
    EXPECT_EQ(again.lines(7).size(), 7);
}

namespace {

// The final-score window on screen, or nullptr.
frmFinalScore *finalScoreShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *score = qobject_cast<frmFinalScore *>(top); score && score->isVisible())
            return score;
    return nullptr;
}

} // namespace

// Fault mended (with the client's case below): a call received from another machine brought
// the set-up window up over the final score. It comes back with the final score's Close.
TEST_F(HostConnections, AClientsCallLeavesTheRankingInViewUntilTheFinalScoreCloses)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    f.hide(); // as the start gate leaves it
    f.startPump();
    game.first->send("CallGame@\r");
    frmFinalScore *score = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (score = finalScoreShown()) != nullptr; }));
    EXPECT_EQ(game.third->lines(8).value(7), QStringLiteral("CallGame@"));
    EXPECT_FALSE(f.isVisible()) << "the ranking stays in view";
    QTest::mouseClick(score->BevelButton4, Qt::LeftButton);
    EXPECT_EQ(finalScoreShown(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.PushButton1->isEnabled());
}

TEST_F(HostConnections, AFailedListenNamesThePort)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, quint16(frmMain::BasePort + 2)));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(frmMain::get().ListenForSeat(2));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().contains(QString::number(frmMain::BasePort + 2)));
}

namespace {

class ClientConnections : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram();
        frmMain &f = frmMain::get();
        Module1::isHost = false;
        Module1::GameType = 2;
        Module1::GameOver = true;
        for (qint64 s = 1; s <= 3; ++s)
            seat(s).Type = 2;
        seat(4).Name = QStringLiteral("Zed@Home");
        f.isJoin = true;
        frmMain::BasePort = freeBasePort();
        f.PortTry = frmMain::BasePort + 1;
        f.EditField2->setText(QStringLiteral("127.0.0.1"));
        f.NetworkGameHadConnection = false;
        f.resetNetworkForStart();
        f.Timer3->start();
    }
    void TearDown() override
    {
        frmMain::get().ReEnableForm();
        closeFinalScores();
        if (Window1 *w = Window1::current())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The raw host listens on its seat k's port; the client's attempt is taken there.
    std::unique_ptr<RawPeer> hostAccepts(QTcpServer &server)
    {
        frmMain::get().Timer2_Action();
        if (!waitUntil([&] { return server.hasPendingConnections(); }))
            return nullptr;
        auto peer = std::make_unique<RawPeer>(server.nextPendingConnection());
        waitUntil([] { return frmMain::get().TCPSocket1(1).IsConnected(); });
        return peer;
    }
};

} // namespace

TEST_F(ClientConnections, AClientIsSetUpByTheHandshakeAndPlaysFromTheDeal)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 2)));
    frmMain &f = frmMain::get();
    f.PortTry = frmMain::BasePort + 2;
    f.Timer2->start();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    // Its name goes first, its "@" sent as a copyright sign; no more attempts.
    EXPECT_EQ(host->lines(1), QStringList{QString::fromLatin1("Name@Zed\xA9Home@")});
    EXPECT_FALSE(f.Timer2->isActive());

    // The client is host seat 2 of three players (host seat 3 does not play).
    host->send("Version@6@\rSliderValues@8@14@7000@\rSetUID@502@\rSetUID@503@\rSetUID@504@\rSetUID@501@\r"
               "NumberOfPlayers@3@503@\r");
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    Window1 *w = Window1::current();
    // Its own identity first (seat 4), then the host's seats in turn from 3 down to 1.
    EXPECT_EQ((QList<qint64>{seat(1).UID, seat(2).UID, seat(3).UID, seat(4).UID}), (QList<qint64>{501, 504, 503, 502}));
    EXPECT_EQ(seat(3).Type, 3);
    EXPECT_EQ(seat(3).Name, QStringLiteral("Not Playing"));
    EXPECT_EQ(Module1::BoardColumnCount, 14);
    EXPECT_EQ(Module1::gZoningLimit, 8);
    EXPECT_EQ(f.Slider6->value(), 7000);
    EXPECT_TRUE(f.isHidden());

    CoinFlipClicker clicker;
    host->send("Name@501@Ann@\rName@504@Hostess@\rName@503@Not Playing@\r");
    for (int t = 1; t <= 6; ++t)
        host->send(QStringLiteral("DrawTile@%1@\r").arg(t * 3).toLatin1());
    host->send("StartingPlayer@502@\r");
    ASSERT_TRUE(waitUntil([&] { return w->firstPlayerKnown; }));
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    EXPECT_EQ(w->human->Tiles, (QList<qint64>{3, 6, 9, 12, 15, 18}));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Ann"));
    EXPECT_EQ(seat(2).Name, QStringLiteral("Hostess"));
    // Nothing but the name was sent.
    EXPECT_EQ(host->settled().size(), 1);
}

TEST_F(ClientConnections, TheHostsCallLeavesTheRankingInViewUntilTheFinalScoreCloses)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    f.show();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    host->send("Version@6@\rSliderValues@7@12@6000@\rSetUID@502@\rSetUID@503@\rSetUID@504@\rSetUID@501@\r"
               "NumberOfPlayers@4@503@\r");
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    EXPECT_FALSE(f.isVisible());
    host->send("CallGame@\r");
    frmFinalScore *score = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (score = finalScoreShown()) != nullptr; }));
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(f.isVisible()) << "the ranking stays in view";
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    QTest::mouseClick(score->BevelButton4, Qt::LeftButton);
    EXPECT_EQ(finalScoreShown(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.PushButton1->isEnabled());
    EXPECT_FALSE(f.Timer2->isActive());
}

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

TEST_F(ClientConnections, ALostHostHidesTheGameUntilAReconnectionThatSendsNothing)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    ASSERT_EQ(host->lines(1).size(), 1);
    Module1::GameOver = false;
    Window1 *w = Window1::create();
    w->Timer2->stop();
    w->show();

    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    EXPECT_TRUE(w->isHidden());
    frmMain &f = frmMain::get();
    EXPECT_EQ(f.PortTry, frmMain::BasePort + 2);
    EXPECT_TRUE(f.Timer2->isActive());
    // The host listens again on the client's port; the cycle comes round to it.
    f.PortTry = frmMain::BasePort + 1;
    auto back = hostAccepts(server);
    ASSERT_TRUE(back);
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(back->settled().isEmpty());
}

namespace {

const QString kNoGameFromHost =
    QStringLiteral("The host did not start a game with you: it may be playing a game this program was closed in.");

// The join's wait for the host's "Version", fired at once instead of 10 s later.
QTimer *handshakeTimer()
{
    return frmMain::get().findChild<QTimer *>(QStringLiteral("HandshakeTimer"));
}
void fireHandshakeTimeOut()
{
    QMetaObject::invokeMethod(handshakeTimer(), "timeout");
}

} // namespace

// Join pressed for real; the host takes the connection (as a host whose game is still
// running takes it for the return of a seat it lost) and never starts the handshake, though
// it relays its game's lines. After the time-out the join gives up: the box, the set-up
// window as Cancel leaves it, no more attempts, and the connection closed on the host.
TEST_F(ClientConnections, AJoinWhoseHostNeverSendsTheVersionGivesUpAndLetsTheSeatGo)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    f.ReEnableForm();
    f.BevelButtonValue = 2;
    f.ShowFinalSize();
    f.EditField1->setText(QStringLiteral("Zed"));
    f.EditField2->setText(QStringLiteral("127.0.0.1"));
    f.PushButton1->click();
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer host(server.nextPendingConnection());
    ASSERT_EQ(host.lines(1), QStringList{"Name@Zed@"});
    ASSERT_NE(handshakeTimer(), nullptr);
    EXPECT_TRUE(handshakeTimer()->isActive());
    EXPECT_TRUE(handshakeTimer()->isSingleShot());
    EXPECT_EQ(handshakeTimer()->interval(), 10000);
    // The running game's lines reach a machine without a game: skipped, and still no game.
    f.ExtractIt(QStringLiteral("TextOut@Ann bought 2 shares of Sackson.@"), 1);
    f.ExtractIt(QStringLiteral("StartPlay@"), 1);
    EXPECT_TRUE(handshakeTimer()->isActive());
    EXPECT_FALSE(f.PushButton1->isEnabled());

    MessageBoxRecorder boxes;
    fireHandshakeTimeOut();
    EXPECT_EQ(boxes.texts(), QStringList{kNoGameFromHost});
    EXPECT_EQ(boxes.icons(), QList<QMessageBox::Icon>{QMessageBox::Warning});
    // ReEnableForm: Start on, Cancel off, the mode button and the join page back, every
    // network timer off, the connection closed.
    EXPECT_TRUE(f.PushButton1->isEnabled());
    EXPECT_FALSE(f.PushButton2->isEnabled());
    EXPECT_TRUE(f.BevelButton2->isEnabled());
    EXPECT_TRUE(f.PagePanel1->isEnabled());
    EXPECT_EQ(f.PagePanel1->currentIndex(), 2);
    EXPECT_FALSE(f.Timer2->isActive());
    EXPECT_FALSE(f.Timer3->isActive());
    EXPECT_FALSE(handshakeTimer()->isActive());
    EXPECT_FALSE(f.TCPSocket1(1).IsConnected());
    EXPECT_TRUE(waitUntil([&] { return host.sock->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Window1::current(), nullptr);
    // A second firing (it cannot come, the timer is off) would change nothing.
    fireHandshakeTimeOut();
    EXPECT_EQ(boxes.texts().size(), 1);
}

// A host that does start the handshake ends the wait with its first line; and a running
// game's reconnection after a lost host never waits for one, so the time-out ends nothing.
TEST_F(ClientConnections, TheVersionEndsTheWaitAndAReconnectionNeverWaits)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    ASSERT_EQ(host->lines(1).size(), 1);
    ASSERT_NE(handshakeTimer(), nullptr);
    ASSERT_TRUE(handshakeTimer()->isActive());
    host->send("Version@6@\rSliderValues@7@12@6000@\rSetUID@502@\rSetUID@503@\rSetUID@504@\rSetUID@501@\r"
               "NumberOfPlayers@4@503@\r");
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    EXPECT_FALSE(handshakeTimer()->isActive());
    Window1 *w = Window1::current();
    w->Timer2->stop();
    Module1::GameOver = false;
    w->show();

    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    f.PortTry = frmMain::BasePort + 1;
    auto back = hostAccepts(server);
    ASSERT_TRUE(back);
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() == nullptr; }));
    EXPECT_FALSE(handshakeTimer()->isActive());

    ModalWatcher watcher;
    fireHandshakeTimeOut();
    EXPECT_FALSE(watcher.sawModal());
    EXPECT_EQ(Window1::current(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(f.TCPSocket1(1).IsConnected());
    EXPECT_TRUE(f.pumpOn);
    EXPECT_TRUE(back->settled().isEmpty());
}

TEST_F(ClientConnections, EndGameWhileTheHostIsAwayStopsTheAttempts)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    Module1::GameOver = false;
    Window1 *w = Window1::create();
    w->Timer2->stop();
    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    frmHostDropped::current()->PushButton1->click();
    EXPECT_FALSE(frmMain::get().Timer2->isActive());
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    EXPECT_FALSE(frmMain::get().NetworkGameHadConnection);
    EXPECT_EQ(seat(1).Type, 2);
}

TEST(DropWindows, LayoutCaptionsAndNoWayToCloseThemButEndGame)
{
    frmMain::get();
    frmClientDropped *host = frmClientDropped::get();
    frmHostDropped *client = frmHostDropped::get();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Tallorn Network Issue"));
    EXPECT_EQ(host->size(), QSize(449, 95));
    EXPECT_EQ(client->size(), QSize(457, 88));
    EXPECT_EQ(host->StaticText1->text(), QStringLiteral("Lost connection to client. Attempting to reconnect...."));
    EXPECT_EQ(client->StaticText1->text(), QStringLiteral("Lost connection to host. Attempting to reconnect..."));
    EXPECT_EQ(host->PushButton1->geometry(), QRect(349, 53, 80, 22));
    EXPECT_EQ(host->PushButton2->text(), QStringLiteral("Convert Player To Computer Controlled"));
    EXPECT_FALSE(host->PushButton2->isEnabled());
    EXPECT_EQ(client->PushButton1->geometry(), QRect(357, 46, 80, 22));
    EXPECT_FALSE(host->windowFlags() & Qt::WindowCloseButtonHint);
    // Neither the window manager's close nor Esc takes them away; a second reference finds
    // the same window.
    host->close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(client, &escape);
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(client->isVisible());
    EXPECT_EQ(frmClientDropped::get(), host);
    if (const QByteArray dir = qgetenv("TALLORN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        host->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/frmClientDropped.png"));
        client->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/frmHostDropped.png"));
    }
    host->Close();
    client->Close();
    EXPECT_EQ(frmClientDropped::current(), nullptr);
}
