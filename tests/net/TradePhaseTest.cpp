// The trade phase of a network game over loopback: the host executes a client's merger
// (paying as for its own tile), stops play, asks each remote seat in turn with "DoMerger"
// and waits for its "TradeDone" (also while it is away, until its return, the end of the
// game or the drop window's End Game), then starts play.
// A client answers through the real Stock Trade dialog.
#include "flow/BonusRules.h"
#include "net/NetFixture.h"
#include "net/frmDropped.h"
#include "stockdialogs/frmStockTrade.h"

#include <QApplication>
#include <QPushButton>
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
        ASSERT_TRUE(hostListensFor({{1, "Ann"}}));
        client = std::make_unique<RawPeer>();
        ASSERT_TRUE(client->joinSeat(quint16(frmMain::BasePort + 1)));
        ASSERT_EQ(client->handshake(1).size(), kHandshakeLines);
        f.Timer3->start();
        // The client's tile 7A joins company 2 (4A-6A, three squares) and company 7
        // (8A-11A, four): company 2 is dissolved.
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        Module1::UsedTiles.append(sq("7A"));
        seat(1).myTiles = {sq("7A")};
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
        w->Timer3->blockSignals(false);
        for (int i = 0; i < 50 && (!w->Mergers.isEmpty() || Module1::NetThreadIsUp != 0); ++i)
            w->Timer3_Action();
    }
    // The queued record waits for runMergers: the timer it starts does not run it.
    void clientPlaysTheMerger()
    {
        w->Timer3->blockSignals(true);
        client->send("TextOut@Ann played 7A@\rPlaySquare@7@\rSetSquare2Company@7@6@\rSetSquare2Company@7@7@\r"
                     "Ask4Merger@101@7@7@2\r");
        // As long as the peers' own reads wait (RawPeer::lines): on a starved core the lines
        // take seconds to reach the host's queue.
        ASSERT_TRUE(waitUntil([&] { return !w->Mergers.isEmpty(); }, 30000));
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
    const QStringList got = client->settled(5);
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

// The client's 7A also touches 7B, laid and listed by no company: the client gives it to the
// survivor, and so must the host, or the survivor's size and price part between machines.
TEST_F(HostTrade, AClientsMergerGivesTheSurvivorTheUnlistedLaidSquareBesideTheTile)
{
    lay({"7B"});
    client->answerDoMerger = true;
    // The queued record waits for runMergers: the timer it starts does not run it.
    w->Timer3->blockSignals(true);
    client->send("TextOut@Ann played 7A@\rPlaySquare@7@\rAsk4Merger@101@7@7@2\r");
    ASSERT_TRUE(waitUntil([&] { return !w->Mergers.isEmpty(); }));
    runMergers();
    EXPECT_FALSE(company(2).isActive);
    EXPECT_EQ(company(7).mySquares.size(), 3 + 4 + 2);
    EXPECT_TRUE(company(7).ContainsSquare(sq("7B")));
}

// The awaited seat's machine is lost as its "DoMerger" arrives. Guards the fault where the
// phase went on without it, so that machine never applied the merger: the phase waits for
// the seat as for one that is there. On its return it is asked again and decides; the drop
// window's End Game instead gives the seat up: the wait ends, the seat keeps its shares, the
// merger is carried out as on every other machine, and then the game is called. Guards the
// fault where that End Game ended the wait with the game called at once, the dissolved
// company still active and its squares listed by the survivor too.
class HostTradeAway : public HostTrade, public ::testing::WithParamInterface<bool> {
protected:
    bool returns() const { return GetParam(); }
};

TEST_P(HostTradeAway, TheWaitGoesOnForALostSeatUntilItsReturnOrEndGame)
{
    clientPlaysTheMerger();
    client->answerDoMerger = false;
    std::unique_ptr<RawPeer> back;
    QObject::connect(client->sock.get(), &QTcpSocket::readyRead, client->sock.get(), [this, &back] {
        if (Window1::current()->referee.awaitedSeat != 1 || !client->sock->isOpen())
            return;
        const qint64 heard = client->bytes().count('\r');
        client->sock->abort();
        // Later, from inside the phase's wait: the seat comes back, with the decision it made
        // while away, or the host gives up.
        QTimer::singleShot(300, [this, &back, heard] {
            if (returns()) {
                back = std::make_unique<RawPeer>();
                back->connectTo(quint16(frmMain::BasePort + 1));
                back->send(QStringLiteral("Resume@%1@%2@1@\rTradeDone@\r").arg(client->secret).arg(heard).toLatin1());
            } else if (frmClientDropped *d = frmClientDropped::current()) {
                d->PushButton1->click();
            }
        });
    });
    runMergers();
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_TRUE(Module1::netFlag);
    EXPECT_EQ(Window1::current()->referee.awaitedSeat, 0);
    if (returns()) {
        ASSERT_TRUE(back);
        EXPECT_EQ(seat(1).StockOwned[2], 2);
        EXPECT_FALSE(company(2).isActive);
        // The return gets what it had not received: the phase's end, nothing named again.
        const QStringList got = back->settled(2);
        EXPECT_TRUE(got.value(0).startsWith(QLatin1String("Resumed@"))) << got.join(u' ').toStdString();
        EXPECT_EQ(got.mid(1), QStringList{"StartPlay@"});
        EXPECT_FALSE(Module1::GameOver);
    } else {
        EXPECT_EQ(back, nullptr);
        ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
        EXPECT_TRUE(w->seatGivenUp(1));
        EXPECT_EQ(seat(1).StockOwned[2], 2);
        EXPECT_FALSE(company(2).isActive);
        EXPECT_TRUE(company(7).ContainsSquare(sq("4A")));
        closeFinalScores(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Away, HostTradeAway, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "SeatReturns" : "EndGame"; });

namespace {

// A call of the game made while the host's trade phase waits for seat 1, with a second
// merger queued: End Game, or a "CallGame" received from seat 3, another remote machine
// (raw, it answers every "DoMerger"). The client's tile 7A joins Saffron Row (2: 4A-6A),
// Thistlecombe (7: 8A-11A) and Peridot Works (3: 7B, 7C): 2 and then 3 merge into 7.
// Seat 2, a computer, and the host's own player also hold shares of 2.
class HostCallSeats : public HostTrade {
protected:
    std::unique_ptr<RawPeer> other;

    void SetUp() override
    {
        HostTrade::SetUp();
        seat(3).Type = 2;
        seat(3).Name = QStringLiteral("Cy");
        ASSERT_TRUE(frmMain::get().ListenForSeat(3));
        other = std::make_unique<RawPeer>();
        ASSERT_TRUE(other->joinSeat(quint16(frmMain::BasePort + 3)));
        ASSERT_EQ(other->handshake(3).size(), kHandshakeLines);
        other->answerDoMerger = true;
        own(3, {"7B", "7C"});
        seat(2).StockOwned[2] = 4;
        w->human->StockOwned[2] = 2;
    }
    void TearDown() override
    {
        other.reset();
        HostTrade::TearDown();
    }
};

class HostCall : public HostCallSeats, public ::testing::WithParamInterface<bool> {
protected:
    bool received() const { return GetParam(); }
};

} // namespace

// Guards the faults where such a call ended the wait and scored the dissolved company as
// still active (a second bonus and a sale at the old price for the host's player), and the
// queued merger then ran after the final score, with "StopPlay"/"StartPlay" after
// "CallGame". Now the call is held: every seat decides, the queued merger runs with its own
// phase, Ann, whose turn it is, plays it out, and only at her End Turn is the game called and
// "CallGame" sent to every seat (to the one that asked for it too); nothing follows it.
TEST_P(HostCall, ACallDuringTheWaitIsMadeOnceBothMergersHaveRunAndThePlayingSeatsTurnHasEnded)
{
    std::array<qint64, 5> holdings{0, 2, 4, 0, 2};
    qint64 bonus = 0;
    for (const BonusRules::Payment &p :
         BonusRules::bonusPayments(holdings, company(2).TotalMajor(), company(2).TotalMinor()))
        if (p.seat == 4)
            bonus += p.amount;
    ASSERT_GT(bonus, 0);
    const QString dead = company(2).Name;

    // The host's player keeps his shares in his Stock Trade dialog.
    answerNextModal([](QWidget *modal) { qobject_cast<frmStockTrade *>(modal)->BevelButton3->click(); });
    int stage = 0;
    bool heldWhileWaiting = false;
    bool heldAfterPhases = false;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (stage == 0 && Window1::current()->referee.awaitedSeat == 1) {
            stage = 1;
            if (received())
                other->send("CallGame@\r");
            else
                w->mnuEndGame()->trigger();
        } else if (stage == 1 && w->callHeld()) {
            stage = 2;
            heldWhileWaiting = Window1::current()->referee.awaitedSeat == 1 && !Module1::GameOver;
            client->answerDoMerger = true;
            client->send("TradeDone@\r");
        } else if (stage == 2 && client->bytes().count("StartPlay@") == 2) {
            // Play is hers again after both phases: she ends her turn.
            stage = 3;
            heldAfterPhases = !Module1::GameOver;
            client->send("NextTurn@\r");
        }
    });
    steps.start(1);
    client->send("TextOut@Ann played 7A@\rPlaySquare@7@\rAsk4Merger@101@7@7@2\rAsk4Merger@101@7@7@3\r");
    // The first record starts Timer3; the second is queued while its phase waits.
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 10000));
    steps.stop();

    EXPECT_TRUE(heldWhileWaiting);
    EXPECT_TRUE(heldAfterPhases) << "the call waits for Ann's End Turn";
    EXPECT_FALSE(company(2).isActive);
    EXPECT_FALSE(company(3).isActive);
    // The merger's bonus once; the kept shares of the dissolved company count nothing.
    EXPECT_EQ(w->human->Cash, bonus);
    EXPECT_EQ(w->human->StockOwned[2], 2);
    const qsizetype called = w->GameLog.indexOf(QStringLiteral("The game has been called."));
    ASSERT_GE(called, 0);
    qsizetype seat2Decided = -1;
    for (qsizetype i = 0; i < w->GameLog.size(); ++i) {
        const QString &line = w->GameLog[i];
        EXPECT_FALSE(line.contains(QLatin1String("for the sale of ") + dead)) << line.toStdString();
        EXPECT_FALSE(i > called && line.contains(QLatin1String(" is being merged into "))) << line.toStdString();
        if (line.startsWith(QLatin1String("Computer #2 ")) && line.contains(dead))
            seat2Decided = i;
    }
    EXPECT_GE(seat2Decided, 0) << "the seat after the awaited one still decides";
    EXPECT_LT(seat2Decided, called);
    // The host's window stays for its final score, and its network until that closes, however
    // the call came.
    EXPECT_EQ(Window1::current(), w);

    // Both phases, each seat told that the call waits for Ann's turn, then the call, the last
    // line on the wire, on both seats, whoever asked for it.
    for (RawPeer *peer : {client.get(), other.get()}) {
        const QStringList got = peer->settled().mid(kHandshakeLines);
        EXPECT_EQ(got.count(QStringLiteral("CallGame@")), 1) << got.join(u' ').toStdString();
        EXPECT_EQ(got.count(QStringLiteral("StopPlay@")), 2);
        EXPECT_EQ(got.count(QStringLiteral("StartPlay@")), 2);
        EXPECT_EQ(got.count(QStringLiteral("TextOut@The game will be called at the end of Ann's turn.@")), 1)
            << got.join(u' ').toStdString();
        EXPECT_EQ(got.last(), QStringLiteral("CallGame@")) << got.join(u' ').toStdString();
    }
    closeFinalScores(w);
}

INSTANTIATE_TEST_SUITE_P(Calls, HostCall, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("ReceivedCallGame") : std::string("EndGame");
                         });

// The host's lost-connection window's End Game while Cy's machine is away and the phase of
// Ann's three-company tile waits for Ann, still there: Cy is given up (his shares kept, no
// more phases asked of him, his return refused), the window says what the call waits for
// (Ann's decision, then her turn) with its End Game on (a later press would ask whether to end
// the game without her), and the call is made once both mergers are done and Ann, whose turn
// it is, has ended it; then the window goes. Guards the fault where that End Game called the
// game at once and Ann's decisions after it were refused by the host and applied by her, and
// the one where a return of Cy's that also lay too far behind to be pieced together was
// refused with that reason, and the window's label rewritten with it, instead of the host's
// own choice.
TEST_F(HostCallSeats, TheLostConnectionWindowsEndGameWaitsForTheSeatStillThereAndGivesUpTheOneAway)
{
    frmMain &f = frmMain::get();
    const QString cySecret = other->secret;
    seat(3).StockOwned[2] = 3;
    other->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    answerNextModal([](QWidget *modal) { qobject_cast<frmStockTrade *>(modal)->BevelButton3->click(); });
    int stage = 0;
    QString reasonWhileDeciding, reasonAtTheTurn;
    bool endGameOn = false;
    // Cy's returns: beyond what the host sent him, from a log that begins after lines the host
    // never had (both too far behind), and in step.
    struct Return {
        qint64 received, oldest;
    };
    const Return returns[] = {{1000, 1}, {kHandshakeLines, 1000}, {kHandshakeLines, 1}};
    QStringList cyTold, labelAfterCy;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        frmClientDropped *d = frmClientDropped::current();
        if (stage == 0 && w->referee.awaitedSeat == 1 && d) {
            stage = 1;
            d->PushButton1->click();
            endGameOn = d->PushButton1->isEnabled();
            reasonWhileDeciding = d->reason() ? d->reason()->text() : QString();
            saveScreenshot(d, "frmClientDropped_end_game_held.png");
            // Cy's machine comes back: the host has ended the game for him.
            for (const Return &r : returns) {
                RawPeer back;
                back.connectTo(quint16(frmMain::BasePort + 3));
                back.send(QStringLiteral("Resume@%1@%2@%3@\r").arg(cySecret).arg(r.received).arg(r.oldest).toLatin1());
                cyTold << back.lines(1).value(0);
                labelAfterCy << d->StaticText1->text();
            }
            client->answerDoMerger = true;
            client->send("TradeDone@\r");
        } else if (stage == 1 && client->bytes().count("StartPlay@") == 2) {
            // Both mergers done, play is Ann's again; once the window says it waits for her
            // turn, she ends it.
            stage = 2;
        } else if (stage == 2 && d && d->reason() && d->reason()->text().contains(QLatin1String("Ann's turn"))) {
            stage = 3;
            reasonAtTheTurn = d->reason()->text();
            client->send("NextTurn@\r");
        }
    });
    steps.start(1);
    client->send("TextOut@Ann played 7A@\rPlaySquare@7@\rAsk4Merger@101@7@7@2\rAsk4Merger@101@7@7@3\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 30000));
    steps.stop();

    EXPECT_TRUE(endGameOn) << "Ann, connected, holds the call";
    EXPECT_EQ(reasonWhileDeciding,
              QStringLiteral("The game will be called when Ann has decided about the shares of %1.").arg(company(2).Name));
    EXPECT_EQ(reasonAtTheTurn, QStringLiteral("The game will be called at the end of Ann's turn."));
    const qsizetype cyReturns = qsizetype(std::size(returns));
    EXPECT_EQ(cyTold.join(u'\n').toStdString(),
              QStringList(cyReturns, QStringLiteral("ResumeRefused@the host ended the game@")).join(u'\n').toStdString());
    EXPECT_EQ(labelAfterCy.join(u'\n').toStdString(),
              QStringList(cyReturns, QStringLiteral("Lost connection to client. Attempting to reconnect...."))
                  .join(u'\n')
                  .toStdString())
        << "the host chose it";
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    EXPECT_TRUE(w->seatGivenUp(3));
    EXPECT_FALSE(w->seatGivenUp(1));
    EXPECT_FALSE(company(2).isActive);
    EXPECT_FALSE(company(3).isActive);
    EXPECT_EQ(seat(3).StockOwned[2], 3) << "kept";
    EXPECT_TRUE(f.netSeat(3).away());
    const QStringList got = client->settled().mid(kHandshakeLines);
    EXPECT_EQ(got.count(QStringLiteral("StopPlay@")), 2);
    EXPECT_EQ(got.last(), QStringLiteral("CallGame@"));
    closeFinalScores(w);
}

namespace {

// A client whose game ends here and now, on its own: its host lost (the End Game of its
// lost-host window), or its return refused.
class ClientEndsAlone : public ClientNet, public ::testing::WithParamInterface<bool> {
protected:
    bool refused() const { return GetParam(); }
    // The host's 7A joins Saffron Row (2) with Thistlecombe (7), which takes the tile's
    // neighbours; this player holds three shares of 2 and $1,000, the bonus is paid, and play
    // stops for the trade phase.
    void theHostsMergerIsPaidAndPlayStops()
    {
        Module1::GameOver = false;
        w->firstPlayerKnown = true; // the game has begun
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        w->human->StockOwned[2] = 3;
        w->human->Cash = 1000;
        Module1::CurrentPlayer = 1;
        for (const char *line : {"PlaySquare@7@", "SetSquare2Company@7@6@", "SetSquare2Company@7@7@", "PayOut@404@3000@",
                                 "StopPlay@"})
            extract(line);
    }
    void endHere()
    {
        if (refused())
            frmMain::get().endGameRefused(QStringLiteral("the host ended the game"));
        else
            frmHostDropped::get()->PushButton1->click();
    }
};

} // namespace

// Guards the fault where such a client, while the host's trade phase ran and before it was
// asked, scored the dissolved company twice: its merger bonus was paid ("PayOut" comes before
// "StopPlay"), and the company, still active on its board, was paid its end bonuses and its
// shares sold. The merger is carried out first (this seat, undecided, keeps its shares), and
// the final score pays that company nothing more.
TEST_P(ClientEndsAlone, DuringAPhaseNotYetAskedOfItTheMergerIsCarriedOutAndPaidOnce)
{
    // Another seat decides first.
    theHostsMergerIsPaidAndPlayStops();
    ASSERT_TRUE(company(2).isActive);
    MessageBoxRecorder boxes;
    endHere();
    ASSERT_TRUE(Module1::GameOver);
    EXPECT_FALSE(company(2).isActive);
    for (const char *label : {"4A", "5A", "6A", "7A"})
        EXPECT_TRUE(company(7).ContainsSquare(sq(label))) << label;
    EXPECT_EQ(w->human->StockOwned[2], 3) << "kept";
    const QString dead = company(2).Name;
    for (const QString &line : w->GameLog)
        EXPECT_FALSE(line.contains(QLatin1String("for the sale of ") + dead)) << line.toStdString();
    EXPECT_EQ(boxes.texts().size(), refused() ? 1 : 0);
    closeFinalScores(w);
}

// Between the two mergers of a three-company tile, asked about the first: the second never
// came here, and the square beside the tile that its company still lists stays that
// company's alone (the survivor took it with the tile's neighbours).
TEST_P(ClientEndsAlone, BetweenTheMergersOfAThreeCompanyTileNoSquareCountsForTwoCompanies)
{
    Module1::GameOver = false;
    w->firstPlayerKnown = true;
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B", "8B", "9B"});
    own(9, {"5A", "6A"});
    Module1::CurrentPlayer = 3;
    for (const char *line : {"PlaySquare@17@", "StopPlay@", "DoMerger@17@5@2@900@400@"})
        extract(line);
    w->Timer3_Action(); // the first merger
    ASSERT_FALSE(company(2).isActive);
    ASSERT_TRUE(company(5).ContainsSquare(sq("5A")) && company(9).ContainsSquare(sq("5A")));
    MessageBoxRecorder boxes;
    endHere();
    ASSERT_TRUE(Module1::GameOver);
    EXPECT_TRUE(company(9).isActive) << "its merger never came here";
    EXPECT_TRUE(company(9).ContainsSquare(sq("5A")));
    EXPECT_FALSE(company(5).ContainsSquare(sq("5A")));
    EXPECT_TRUE(company(5).ContainsSquare(sq("5B")));
    closeFinalScores(w);
}

INSTANTIATE_TEST_SUITE_P(Ends, ClientEndsAlone, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "ReturnRefused" : "HostLost"; });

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
    ASSERT_TRUE(hostile.joinSeat(quint16(frmMain::BasePort + 3)));
    ASSERT_EQ(hostile.handshake(3).size(), kHandshakeLines);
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
    for (const QString &line : client->settled().mid(kHandshakeLines))
        EXPECT_FALSE(line.contains(QLatin1String("303@")) || line.contains(QLatin1String("garbage"))) << line.toStdString();
}

// A game this client ended on its own (without its host) while the host's next merger was on
// the wire: the host's phase waits for this seat's answer. The finished game answers and
// changes nothing, and no later line (a log line, a phase's start) touches it either.
TEST_F(ClientNet, ADoMergerReachingAFinishedGameIsAnsweredAndChangesNothing)
{
    Module1::GameOver = false;
    w->firstPlayerKnown = true; // the game has begun
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    w->human->StockOwned[2] = 3; // a game still running would open the Stock Trade dialog
    // Its game ends here and now (its host lost, its return refused).
    w->CallGame(false);
    ASSERT_TRUE(Module1::GameOver);
    const QStringList log = w->GameLog;
    const QList<qint64> squares7 = company(7).mySquares;
    const qint64 oldCost2 = company(2).OldCost;
    ModalWatcher modals;

    extract("DoMerger@7@7@2@800@300@");
    extract("TextOut@Ann is done deciding.@");
    extract("StopPlay@");

    EXPECT_EQ(host->lines(1), (QStringList{"CallGame@", "TradeDone@"}));
    EXPECT_FALSE(modals.sawModal());
    EXPECT_TRUE(company(2).isActive);
    EXPECT_EQ(company(2).OldCost, oldCost2);
    EXPECT_EQ(company(7).mySquares, squares7);
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_EQ(w->GameLog, log);
    EXPECT_FALSE(Module1::StopPlay);
    closeFinalScores(w);
}

// The local player's End Game on a client asks the host at once and makes no move meanwhile;
// the client goes on handling what the host sends (its phase, this seat's decision, the
// queued merger) and its game ends only when the host's "CallGame" comes back.
TEST_F(ClientNet, TheOwnEndGameAsksTheHostAndEndsWhenTheHostsCallComesBack)
{
    Module1::GameOver = false;
    w->firstPlayerKnown = true; // the game has begun
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    frmMain &f = frmMain::get();
    host->send(1, "StopPlay@\rDoMerger@7@7@2@800@300@\r");
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).pendingLines() == 2; }));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver);
    EXPECT_EQ(host->lines(1), QStringList{"CallGame@"}) << "asked at once";
    f.Timer3_Action(); // StopPlay
    f.Timer3_Action(); // DoMerger: answered, the merger queued
    EXPECT_EQ(w->Mergers.size(), 1);
    w->Timer3_Action(); // the merger
    EXPECT_FALSE(company(2).isActive);
    w->HeldCallTimer_Action();
    w->lookAtHeldCall();
    EXPECT_FALSE(Module1::GameOver) << "the call is the host's to make";

    host->send(1, "StartPlay@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).pendingLines() == 2; }));
    f.Timer3_Action();
    EXPECT_FALSE(Module1::GameOver);
    f.Timer3_Action();
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(host->lines(1), (QStringList{"CallGame@", "TradeDone@"}));
    EXPECT_EQ(w->GameLog.count(QStringLiteral("The game has been called.")), 1);
    EXPECT_TRUE(company(7).ContainsSquare(sq("4A")));
    EXPECT_FALSE(w->Timer3->isActive());
    closeFinalScores(w);
}
