// A call of the game made while a tile is still in flight, over loopback with the real
// buttons. A client asks its host at once and scores the board the host's lines bring up to
// the host's "CallGame": its own tile's mergers asked of the host, the further merger of a
// three-company tile after the first trade round. The host holds the call until every line
// and merger of the tile has been handled and the playing seat has ended its turn, then
// makes it once, so every machine scores the same board. The host says once in its log that
// the call waits for a merger, and every machine's log says that it waits for a seat's turn;
// a held call wakes nothing while another player decides.
#include "net/NetFixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

const QString kHeldLine = QStringLiteral("The game will be called when the current merger is settled.");

qsizetype firstStarting(const QStringList &lines, const QString &start)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    return -1;
}

qsizetype countStarting(const QStringList &lines, const QString &start)
{
    qsizetype n = 0;
    for (const QString &line : lines)
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

// The client with its message pump running; the host is the raw far end of member 1.
class ClientCall : public ClientNet {
protected:
    void SetUp() override
    {
        ClientNet::SetUp();
        Module1::GameOver = false;
        Module1::netFlag = true;
        w->firstPlayerKnown = true;
        w->show();
        frmMain::get().Timer3->start();
    }
    void TearDown() override
    {
        closeFinalScores(w);
        ClientNet::TearDown();
    }
    // Waits for the host to have been sent that line.
    bool hostGot(const QString &line)
    {
        return waitUntil([&] { return host->lines(1).contains(line); });
    }
};

} // namespace

// Guards the fault where the client's End Game right after its merging tile was made at
// once: the client scored the dissolved company as live while the host ran the merger
// first. The client asks the host, after its tile's lines, and scores the merger the host
// runs before its call.
TEST_F(ClientCall, EndGameRightAfterTheOwnMergingTileAsksTheHostAndScoresTheMergerItAskedFor)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 1;
    rack({"7A"});
    QTest::mouseClick(w->StaticText7[0], Qt::LeftButton);
    ASSERT_TRUE(w->IsPlayedSquare(sq("7A")));
    ASSERT_TRUE(hostGot(QStringLiteral("Ask4Merger@404@7@7@2")));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver) << "the call is the host's";
    ASSERT_TRUE(hostGot(QStringLiteral("CallGame@")));
    // Nothing more of this turn goes out: no purchase, no End Turn.
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());

    // The host runs the merger and its trade round, then calls (no turn is handed back).
    host->send(1, "StopPlay@\rDoMerger@7@7@2@900@400@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_FALSE(company(2).isActive);
    EXPECT_TRUE(company(7).ContainsSquare(sq("4A")));
    const QStringList sent = host->lines(1);
    EXPECT_EQ(sent.count(QStringLiteral("CallGame@")), 1);
    EXPECT_EQ(sent.last(), QStringLiteral("TradeDone@"));
    EXPECT_LT(sent.indexOf(QStringLiteral("Ask4Merger@404@7@7@2")), sent.indexOf(QStringLiteral("CallGame@")));
}

// Guards the fault where a client's End Game in the first trade round of a three-company
// tile was made as that round ended, before the tile's second merger that the host and the
// other machines ran first. Another seat's 5B joins Saffron Row (2: 4B, 3B), Quarrymont
// Group (5: 6B-9B) and Lumaworks (9: 5A, 6A).
// The first merger gives Quarrymont Group 5A while Lumaworks still lists it: the client does
// not call the game between the two mergers, however often it looks; the host's call comes
// after the second. (It was made between the two whenever the loop went idle there.)
TEST_F(ClientCall, EndGameInTheFirstTradeRoundOfAThreeCompanyTileScoresItsSecondMerger)
{
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B", "8B", "9B"});
    own(9, {"5A", "6A"});
    Module1::CurrentPlayer = 3;
    host->send(1, "PlaySquare@17@\rStopPlay@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::StopPlay; }));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    host->send(1, "DoMerger@17@5@2@900@400@\rStartPlay@\r");
    ASSERT_TRUE(waitUntil([&] {
        return !Module1::StopPlay && !company(2).isActive && !frmMain::get().TCPSocket1(1).hasLine() &&
               !w->Timer3->isActive();
    }));
    // The look the loop makes whenever it goes idle here.
    w->HeldCallTimer_Action();
    EXPECT_FALSE(Module1::GameOver) << "5B still joins two companies: the second merger is to come";
    EXPECT_TRUE(w->callHeld());

    host->send(1, "StopPlay@\rDoMerger@17@5@9@1000@400@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_FALSE(company(9).isActive);
    EXPECT_TRUE(company(5).ContainsSquare(sq("5A")));
    const QStringList sent = host->lines(1);
    EXPECT_EQ(sent, (QStringList{"CallGame@", "TradeDone@", "TradeDone@"}));
}

// While the client's call waits for another player's trade decision, nothing beats: the
// merger timer stops once its merger has run, and the held call is looked at only when the
// loop goes idle, never on a timer. Guards the faults where the merger timer fired every
// millisecond for as long as the other player took, and where the held call looked again
// each second.
TEST_F(ClientCall, AHeldCallWakesNothingWhileAnotherPlayerDecides)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    lay({"7A"});
    Module1::CurrentPlayer = 3;
    host->send(1, "StopPlay@\rDoMerger@7@7@2@900@400@\r");
    ASSERT_TRUE(hostGot(QStringLiteral("TradeDone@")));

    int ticks = 0;
    for (QTimer *t : w->findChildren<QTimer *>())
        QObject::connect(t, &QTimer::timeout, [&ticks] { ++ticks; });
    int looks = 0;
    QObject::connect(w->HeldCallTimer, &QTimer::timeout, [&looks] { ++looks; });
    QElapsedTimer waited;
    waited.start();
    w->mnuEndGame()->trigger();
    ASSERT_TRUE(w->callHeld());
    // The other player decides for 1.5 s; then the host calls the game.
    QTimer::singleShot(1500, [this] { host->send(1, "CallGame@\r"); });
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 10000));
    const qint64 ms = waited.elapsed();
    EXPECT_FALSE(company(2).isActive);
    // The queued merger's few ticks.
    EXPECT_LE(ticks, 8) << ticks << " timer ticks in " << ms << " ms";
    EXPECT_EQ(looks, 0) << "the call asked of the host is the host's to make";
    std::printf("game window timer ticks while the call was held: %d in %lld ms\n", ticks, ms);
}

namespace {

// The host with seat 1 a raw remote machine (its handshake read) whose tile 7A joins
// Saffron Row (2: 4A-6A) and Thistlecombe (7: 8A-11A); seats 2 and 3 are computers.
class HostCallWaits : public GameBoard {
protected:
    std::unique_ptr<RawPeer> client;

    void SetUp() override
    {
        GameBoard::SetUp();
        ASSERT_TRUE(hostListensFor({{1, "Ann"}}));
        client = std::make_unique<RawPeer>();
        ASSERT_TRUE(client->joinSeat(quint16(frmMain::BasePort + 1)));
        ASSERT_EQ(client->handshake(1).size(), kHandshakeLines);
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        Module1::UsedTiles.append(sq("7A"));
        seat(1).myTiles = {sq("7A")};
        Module1::CurrentPlayer = 1;
        seat(1).StockOwned[2] = 2;
        w->show();
    }
    void TearDown() override
    {
        closeFinalScores(w);
        frmMain::get().ReEnableForm();
        client.reset();
        GameBoard::TearDown();
    }
    static constexpr const char *kTile = "TextOut@Ann played 7A@\rPlaySquare@7@\rSetSquare2Company@7@6@\r"
                                         "SetSquare2Company@7@7@\rAsk4Merger@101@7@7@2\r";
};

} // namespace

// Guards the fault where the host's End Game, made while the playing seat's lines waited
// in its queue, was made at once and those lines dropped: the seat had laid its tile and
// the host had not. The call waits for the lines, the tile's merger and its trade round,
// and the seat's End Turn.
TEST_F(HostCallWaits, EndGameWhileThePlayingSeatsLinesWaitHandlesThemTheirMergerAndTheTurnFirst)
{
    client->answerDoMerger = true;
    client->send(kTile);
    frmMain &f = frmMain::get();
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).pendingLines() == 5; }));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver) << "the seat's lines wait in the queue";

    f.Timer3->start(); // the pump takes the lines
    ASSERT_TRUE(waitUntil([&] { return client->bytes().contains("StartPlay@"); }, 30000));
    EXPECT_FALSE(Module1::GameOver) << "Ann's turn has not ended";
    client->send("NextTurn@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 10000));
    EXPECT_TRUE(w->IsPlayedSquare(sq("7A")));
    EXPECT_FALSE(company(2).isActive);
    EXPECT_TRUE(company(7).ContainsSquare(sq("4A")));
    const QStringList got = client->settled().mid(7);
    EXPECT_EQ(got.mid(got.indexOf(QStringLiteral("StopPlay@"))),
              (QStringList{"StopPlay@",
                           QStringLiteral("DoMerger@7@7@2@%1@%2@").arg(company(7).TotalCost()).arg(company(2).OldCost),
                           "StartPlay@", "CallGame@"}));
}

// On the host, End Game while a client's Stock Trade dialog is open: the call is held, and
// the host's log says so once, however often End Game is chosen; the line is the host's
// own and goes to no other machine (the line that the call waits for Ann's turn goes to
// every machine). Then the client decides, ends her turn, and the game is called.
TEST_F(HostCallWaits, EndGameDuringAClientsTradeRoundSaysOnceThatTheCallWaits)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    bool held = false;
    qsizetype heldLines = -1;
    int stage = 0;
    QTimer steps;
    // From inside the host's wait for the seat's decision.
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (stage == 0 && w->referee.awaitedSeat == 1) {
            stage = 1;
            w->mnuEndGame()->trigger();
            w->mnuEndGame()->trigger();
            held = w->callHeld() && !Module1::GameOver;
        } else if (stage == 1) {
            stage = 2;
            w->mnuEndGame()->trigger();
            heldLines = countStarting(w->GameLog, kHeldLine);
            client->send("TradeDone@\r");
        } else if (stage == 2 && client->bytes().contains("StartPlay@")) {
            stage = 3;
            client->send("NextTurn@\r");
        }
    });
    steps.start(1);
    client->send(kTile);
    // As long as the peers' own reads wait (RawPeer::lines): a starved core.
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 30000));
    steps.stop();

    EXPECT_TRUE(held);
    EXPECT_EQ(heldLines, 1) << "while the call was held";
    EXPECT_EQ(countStarting(w->GameLog, kHeldLine), 1);
    const qsizetype said = firstStarting(w->GameLog, kHeldLine);
    const qsizetype called = firstStarting(w->GameLog, QStringLiteral("The game has been called."));
    EXPECT_GE(said, 0);
    EXPECT_LT(said, called);
    EXPECT_FALSE(company(2).isActive);
    const QStringList got = client->settled();
    for (const QString &line : got)
        EXPECT_FALSE(line.contains(QLatin1String("current merger"))) << line.toStdString();
    EXPECT_EQ(got.count(QStringLiteral("TextOut@The game will be called at the end of Ann's turn.@")), 1);
}

// The host's End Game in Ann's turn waits for her End Turn, and says so on every machine; if
// she asks for the call herself meanwhile (her End Game), nothing more of her turn comes: the
// call is made once her lines up to the request have been handled, without her End Turn.
TEST_F(HostCallWaits, ACallThatWaitsForTheSeatsTurnIsMadeWhenThatSeatAsksForItToo)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    w->mnuEndGame()->trigger();
    ASSERT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver) << "Ann's turn has not ended";
    const QString said = QStringLiteral("The game will be called at the end of Ann's turn.");
    EXPECT_EQ(countStarting(w->GameLog, said), 1);
    EXPECT_TRUE(waitUntil([&] { return client->bytes().contains(("TextOut@" + said + "@\r").toLatin1()); }));

    client->send("TextOut@Ann played 2E@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_EQ(w->GameLog.filter(QStringLiteral("Ann played 2E")).size(), 1) << "her lines before the request count";
    const QStringList got = client->settled().mid(kHandshakeLines);
    EXPECT_EQ(got.count(QStringLiteral("CallGame@")), 1);
    EXPECT_EQ(got.last(), QStringLiteral("CallGame@"));
}

// Once a client has asked its host for the call, it makes no move of its own: a tile
// clicked, Buy Stock and End Turn do nothing, and only the request has gone out.
TEST_F(ClientCall, AClientThatAskedForTheCallMakesNoMove)
{
    own(2, {"4A", "5A", "6A"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 1;
    w->human->Cash = 5000;
    rack({"9C", "10E"});
    w->mnuEndGame()->trigger();
    ASSERT_TRUE(hostGot(QStringLiteral("CallGame@")));
    QTest::mouseClick(w->StaticText7[0], Qt::LeftButton);
    EXPECT_FALSE(w->IsPlayedSquare(sq("9C")));
    w->human->CurrentPhase = 2; // as if its tile were laid
    w->SetBuyStockButton();
    w->SetGetTileButton();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());
    EXPECT_EQ(host->lines(1), QStringList{"CallGame@"});
    host->send(1, "CallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_EQ(host->lines(1), QStringList{"CallGame@"}) << "asked once";
}
