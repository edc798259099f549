// The trade phase of a network game over loopback: the host executes a client's merger
// (paying as for its own tile), stops play, asks each remote seat in turn with "DoMerger"
// and waits for its "TradeDone" (or its loss, or the end of the game), then starts play.
// A client answers through the real Stock Trade dialog.
#include "flow/BonusRules.h"
#include "net/NetFixture.h"
#include "stockdialogs/frmStockTrade.h"

#include <QApplication>
#include <QTimer>
#include <QTcpSocket>

using namespace testsupport;

namespace {


// The host with seat 1 a raw remote machine (its handshake read) and seats 2 and 3
// computers; its message pump runs.
class HostTrade : public GameBoard {
protected:
    std::unique_ptr<RawPeer> client;

    void SetUp() override
    {
        GameBoard::SetUp();
        frmMain &f = frmMain::get();
        Module1::isHost = true;
        Module1::GameType = 2;
        Module1::GameOver = false;
        Module1::netFlag = true;
        for (qint64 s = 1; s <= 4; ++s)
            seat(s).UID = 101 * s;
        seat(1).Type = 2;
        seat(1).Name = QStringLiteral("Ann");
        f.isJoin = false;
        networkStarted();
        f.resetNetworkForStart();
        frmMain::BasePort = freeBasePort();
        ASSERT_TRUE(f.ListenForSeat(1));
        client = std::make_unique<RawPeer>();
        ASSERT_TRUE(client->connectTo(quint16(frmMain::BasePort + 1)));
        ASSERT_EQ(client->lines(7).size(), 7);
        f.Timer3->start();
        // The client's tile 7A joins company 2 (4A-6A, three squares) and company 7
        // (8A-11A, four): company 2 is dissolved.
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        Module1::UsedTiles.append(sq("7A"));
        Module1::CurrentPlayer = 1;
        seat(1).StockOwned[2] = 2;
    }
    void TearDown() override
    {
        frmMain::get().ReEnableForm();
        client.reset();
        GameBoard::TearDown();
    }
    // Runs the merger timer until the queue is empty and the pipeline idle again.
    void runMergers()
    {
        for (int i = 0; i < 50 && (!w->Mergers.isEmpty() || Module1::NetThreadIsUp != 0); ++i)
            w->Timer3_Action();
    }
    void clientPlaysTheMerger()
    {
        client->send("TextOut@Ann played 7A@\rPlaySquare@7@\rSetSquare2Company@7@6@\rSetSquare2Company@7@7@\r"
                     "Ask4Merger@101@7@7@2\r");
        ASSERT_TRUE(waitUntil([&] { return !w->Mergers.isEmpty(); }));
    }
};

} // namespace

TEST_F(HostTrade, AClientsUnequalMergerIsPaidAsTheHostsOwnAndEachSeatDecidesInTurn)
{
    // What the host would pay for a merger of its own: the dissolved company at 3 squares.
    const qint64 priceBefore = company(2).TotalCost();
    qint64 bonus = 0;
    for (const BonusRules::Payment &p :
         BonusRules::bonusPayments({0, 2, 0, 0, 0}, company(2).TotalMajor(), company(2).TotalMinor()))
        bonus += p.amount;
    ASSERT_GT(bonus, 0);

    client->answerDoMerger = true;
    clientPlaysTheMerger();
    // The square taken away leaves two listed squares; the size before the tile is kept.
    EXPECT_EQ(company(2).mySquares.size(), 2);
    EXPECT_EQ(company(2).OldSize, 3);
    runMergers();

    EXPECT_EQ(company(2).OldCost, priceBefore);
    EXPECT_EQ(seat(1).Cash, bonus);
    EXPECT_FALSE(company(2).isActive);
    const QStringList got = client->settled();
    ASSERT_GE(got.size(), 5);
    const QString payOut = QStringLiteral("PayOut@101@%1@").arg(bonus);
    const QString doMerger =
        QStringLiteral("DoMerger@7@7@2@%1@%2@").arg(company(7).TotalCost()).arg(priceBefore);
    // Bonus lines, then the phase: stopped, this seat asked once, started again.
    const qsizetype stop = got.indexOf(QStringLiteral("StopPlay@"));
    ASSERT_GE(stop, 0);
    EXPECT_TRUE(got.mid(0, stop).contains(payOut));
    EXPECT_EQ(got.mid(stop), (QStringList{"StopPlay@", doMerger, "StartPlay@"}));
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_TRUE(Module1::netFlag);
}

TEST_F(HostTrade, TheWaitEndsWhenTheAwaitedSeatIsLostAndItKeepsItsShares)
{
    clientPlaysTheMerger();
    QObject::connect(client->sock.get(), &QTcpSocket::readyRead, client->sock.get(), [this] {
        if (frmMain::get().awaitedSeat == 1)
            client->sock->abort();
    });
    runMergers();
    EXPECT_EQ(seat(1).StockOwned[2], 2);
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_TRUE(Module1::netFlag);
    EXPECT_EQ(frmMain::get().awaitedSeat, 0);
    EXPECT_FALSE(company(2).isActive);
}

TEST_F(HostTrade, TheWaitEndsWhenTheGameIsEndedAndNoFurtherSeatIsVisited)
{
    // Seat 2 is a computer holding shares: it would decide after seat 1.
    seat(2).StockOwned[2] = 4;
    clientPlaysTheMerger();
    QTimer endGame;
    QObject::connect(&endGame, &QTimer::timeout, [&] {
        if (frmMain::get().awaitedSeat == 1) {
            endGame.stop();
            w->CallGame(false);
        }
    });
    endGame.start(5);
    runMergers();
    EXPECT_TRUE(Module1::GameOver);
    // The computer seat after the awaited one was not visited.
    for (const QString &line : w->GameLog)
        EXPECT_FALSE(line.startsWith(QLatin1String("Computer #2 traded")) || line.startsWith(QLatin1String("Computer #2 sold")))
            << line.toStdString();
    EXPECT_TRUE(Module1::netFlag);
    EXPECT_FALSE(Module1::StopPlay);
    // The phase's last word may still be on its way: wait for it rather than for a quiet spell.
    waitUntil([&] { return client->bytes().endsWith("StartPlay@\r"); }, 5000);
    const QStringList got = client->settled();
    EXPECT_EQ(got.mid(got.size() - 2), (QStringList{"CallGame@", "StartPlay@"})) << got.join(u' ').toStdString();
    closeFinalScores(w);
}

TEST_F(ClientNet, ADoMergerWithoutSharesIsAnsweredAtOnceAndTheReplaySendsNothingElse)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    extract("DoMerger@7@7@2@800@300@");
    EXPECT_EQ(host->lines(1), QStringList{"TradeDone@"});
    EXPECT_EQ(Module1::gCompanies[2]->OldCost, 300);
    EXPECT_EQ(Module1::gCompanies[7]->OldCost, 800);
    EXPECT_EQ(w->Desolve, QStringLiteral("2,7"));
    EXPECT_EQ(w->Mergers, QStringList{"7@7@2@404@1@"});
    EXPECT_EQ(host->lines(1), QStringList{"TradeDone@"});
}

TEST_F(ClientNet, ADoMergerWithSharesOpensTheStockTradeDialogAndSendsEachSale)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    Module1::gOtherPlayers[4]->Name = QStringLiteral("Zed");
    w->human->StockOwned[2] = 3;
    w->human->Cash = 1000;
    answerNextModal([](QWidget *modal) {
        auto *trade = qobject_cast<frmStockTrade *>(modal);
        ASSERT_NE(trade, nullptr);
        trade->BevelButton5->click(); // Sell All
    });
    extract("DoMerger@7@7@2@800@300@");
    EXPECT_EQ(w->human->StockOwned[2], 0);
    EXPECT_EQ(w->human->Cash, 1900);
    const QStringList got = host->lines(1);
    ASSERT_GE(got.size(), 4);
    EXPECT_EQ(got.first(), QStringLiteral("TextOut@Zed is deciding how to sell/trade/hold their shares.@"));
    EXPECT_TRUE(got.contains(QStringLiteral("StockBought@404@-3@2@300@")));
    EXPECT_EQ(got.mid(got.size() - 2), (QStringList{"TextOut@Zed is done deciding.@", "TradeDone@"}));
    EXPECT_EQ(w->Mergers, QStringList{"7@7@2@404@1@"});
}

TEST_F(HostTrade, AHostilePeerChangesNothingAndTheHonestSeatPlaysOn)
{
    // Seat 3 is a second remote machine that sends garbage, lines for clients, numbers out
    // of range, identities nobody holds and moves out of turn.
    Module1::gOtherPlayers[3]->Type = 2;
    ASSERT_TRUE(frmMain::get().ListenForSeat(3));
    RawPeer hostile;
    ASSERT_TRUE(hostile.connectTo(quint16(frmMain::BasePort + 3)));
    ASSERT_EQ(hostile.lines(7).size(), 7);
    hostile.answerDoMerger = true; // it does answer when asked
    const QList<qint64> cash{seat(1).Cash, seat(2).Cash, seat(3).Cash, w->human->Cash};
    const QList<qint64> squares2 = company(2).mySquares;
    MessageBoxRecorder boxes;
    hostile.send(QByteArray("\x00\xff garbage\r@@@@\r\n\r") + QByteArray(70000, 'A') + "\r" +
                 "PayOut@404@9999@\rNumberOfPlayers@3@101@\rDoMerger@7@7@2@1@1@\rStopPlay@\r"
                 "StockBought@303@-25@2@1000000@\rStockBought@101@3@2@1@\rStockBought@999@3@2@1@\r"
                 "PlaySquare@7@\rPlaySquare@0@\rPlaySquare@97@\rSetSquare2Company@11@6@\r"
                 "SetSquare2Company@7@6@\rAsk4Merger@303@7@7@2\rDrawTile@6@\rNextTurn@\r"
                 "StockTraded@303@2@4@7@\rTradeDone@\rSetUID@5@\rSliderValues@4@24@4000@\r"
                 "FoundCompany@3@60@\rFoundCompany@0@7@\rSetName@9@X@\r");
    frmMain::get().Timer3->start();
    // The honest seat's merger goes through meanwhile.
    client->answerDoMerger = true;
    clientPlaysTheMerger();
    runMergers();
    ASSERT_TRUE(waitUntil([&] { return frmMain::get().TCPSocket1(3).pendingLines() == 0; }));
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(company(2).isActive); // the honest merger happened
    EXPECT_EQ(seat(3).Cash, cash[2]);
    EXPECT_EQ(w->human->Cash, cash[3]);
    EXPECT_EQ(seat(3).StockOwned[2], 0);
    EXPECT_EQ(Module1::BoardColumnCount, 12);
    EXPECT_EQ(Module1::NumberOfPlayers, 4);
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_FALSE(company(3).isActive);
    EXPECT_EQ(Module1::CurrentPlayer, 1);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(boxes.texts().isEmpty());
    // Nothing of it reached the honest seat.
    for (const QString &line : client->settled().mid(7))
        EXPECT_FALSE(line.contains(QLatin1String("303@")) || line.contains(QLatin1String("garbage"))) << line.toStdString();
}
