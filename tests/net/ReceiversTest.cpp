// The receivers as one table: each row puts the game in a state, hands one line to the
// parser from one member, and checks the state after it and the exact lines each remote
// seat was sent. Rows cover the checked input: a line out of range, out of turn, for
// another seat or for the other side changes nothing and is relayed nowhere.
#include "framework/DebugLog.h"
#include "framework/Failure.h"
#include "net/NetFixture.h"
#include "net/Referee.h"
#include "score/frmFinalScore.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <ostream>

using namespace testsupport;

namespace {


struct HostCase {
    const char *name;
    std::function<void(Window1 *)> given;
    const char *line;
    qint64 from;
    std::function<void(Window1 *)> then;
    QStringList toSeat1;
    QStringList toSeat3;
};

void PrintTo(const HostCase &c, std::ostream *os)
{
    *os << c.name;
}

void inTurn(qint64 s)
{
    Module1::CurrentPlayer = s;
}
// The trade phase waits for this seat's decision about company 2 merged into company 7.
void awaiting(qint64 s)
{
    Module1::netFlag = false;
    Referee::awaitDecision(*Window1::current(), s, 2, 7);
}
// Seat 1 lays 7A from its rack as its turn's tile (relayed to seat 3): the host knows from
// then on what the tile may do.
void seat1Lays7A(Window1 *w)
{
    inTurn(1);
    w->BuiltSquares.removeAll(7);
    seat(1).myTiles = {7};
    Module1::UsedTiles.append(7);
    frmMain::get().ExtractIt(QStringLiteral("PlaySquare@7@"), 1);
}
void unchangedCash(Window1 *)
{
    EXPECT_EQ(seat(1).Cash, 0);
    EXPECT_EQ(seat(3).Cash, 0);
    EXPECT_EQ(company(5).RemainingStock, 25);
}

const HostCase kHostCases[] = {
    {"PurchaseInTurn",
     [](Window1 *) {
         inTurn(1);
         seat(1).Cash = 1200;
     },
     "StockBought@101@3@7@400@", 1,
     [](Window1 *) {
         EXPECT_EQ(seat(1).StockOwned[7], 3);
         EXPECT_EQ(company(7).RemainingStock, 22);
         EXPECT_EQ(seat(1).Cash, 0);
     },
     {}, {"StockBought@101@3@7@400@"}},
    {"PurchaseOutOfTurn", [](Window1 *) { inTurn(2); }, "StockBought@101@3@5@400@", 1, unchangedCash, {}, {}},
    {"PurchaseForAnotherSeat", [](Window1 *) { inTurn(1); }, "StockBought@303@3@5@400@", 1, unchangedCash, {}, {}},
    {"PurchaseUnknownUID", [](Window1 *) { inTurn(1); }, "StockBought@999@3@5@400@", 1,
     [](Window1 *w) {
         unchangedCash(w);
         for (qint64 s = 1; s <= 4; ++s)
             EXPECT_NE(seat(s).UID, 999);
     },
     {}, {}},
    {"PurchaseTooMany", [](Window1 *) { inTurn(1); }, "StockBought@101@26@5@400@", 1, unchangedCash, {}, {}},
    {"PurchaseBadCompany", [](Window1 *) { inTurn(1); }, "StockBought@101@1@11@400@", 1, unchangedCash, {}, {}},
    {"PurchaseHugePrice", [](Window1 *) { inTurn(1); }, "StockBought@101@1@5@1000001@", 1, unchangedCash, {}, {}},
    {"SaleInThePhase",
     [](Window1 *) {
         awaiting(1);
         seat(1).StockOwned[2] = 5;
         company(2).OldCost = 400;
     },
     "StockBought@101@-3@2@400@", 1,
     [](Window1 *) {
         EXPECT_EQ(seat(1).StockOwned[2], 2);
         EXPECT_EQ(company(2).RemainingStock, 28);
         EXPECT_EQ(seat(1).Cash, 1200);
     },
     {}, {"StockBought@101@-3@2@400@"}},
    {"SaleFromASeatNotAwaited",
     [](Window1 *) {
         awaiting(3);
         seat(1).StockOwned[5] = 5;
     },
     "StockBought@101@-3@5@400@", 1, [](Window1 *) { EXPECT_EQ(seat(1).StockOwned[5], 5); }, {}, {}},
    {"TradeInThePhase",
     [](Window1 *) {
         awaiting(3);
         seat(3).StockOwned[2] = 4;
     },
     "StockTraded@303@2@4@7@", 3,
     [](Window1 *) {
         EXPECT_EQ(seat(3).StockOwned[2], 0);
         EXPECT_EQ(seat(3).StockOwned[7], 2);
         EXPECT_EQ(company(2).RemainingStock, 29);
         EXPECT_EQ(company(7).RemainingStock, 23);
     },
     {"StockTraded@303@2@4@7@"}, {}},
    {"TradeOfAnOddCount",
     [](Window1 *) {
         awaiting(3);
         seat(3).StockOwned[2] = 4;
     },
     "StockTraded@303@2@3@7@", 3, [](Window1 *) { EXPECT_EQ(seat(3).StockOwned[2], 4); }, {}, {}},
    {"PayOutIsForClients", [](Window1 *) {}, "PayOut@101@3000@", 1, [](Window1 *) { EXPECT_EQ(seat(1).Cash, 0); }, {},
     {}},
    {"TextOutIsLoggedAndPassedOn", [](Window1 *) {}, "TextOut@Cy played 5B@", 3,
     [](Window1 *w) { EXPECT_EQ(w->GameLog, QStringList{"Cy played 5B"}); }, {"TextOut@Cy played 5B@"}, {}},
    {"TextOutIsCutAtItsSeparator", [](Window1 *) {}, "TextOut@part@rest@", 1,
     [](Window1 *w) { EXPECT_EQ(w->GameLog, QStringList{"part"}); }, {}, {"TextOut@part@"}},
    {"SetSquareTakesFromATwoSquareCompany", seat1Lays7A, "SetSquare2Company@7@6@", 1,
     [](Window1 *) {
         EXPECT_EQ(company(2).mySquares, QList<qint64>{5});
         EXPECT_EQ(company(2).OldSize, 2);
         EXPECT_EQ(company(2).SquareCount(), 2);
         EXPECT_TRUE(company(7).ContainsSquare(6));
     },
     {}, {"PlaySquare@7@", "SetSquare2Company@7@6@"}},
    {"SetSquareTakesFromAFiveSquareCompany",
     [](Window1 *w) {
         // 7, the survivor, is the larger.
         for (qint64 s : {17, 18, 29})
             company(2).AddSquare(s);
         for (qint64 s : {10, 11, 12, 22})
             company(7).AddSquare(s);
         seat1Lays7A(w);
     },
     "SetSquare2Company@7@6@", 1,
     [](Window1 *) {
         EXPECT_EQ(company(2).OldSize, 5);
         EXPECT_EQ(company(2).SquareCount(), 4);
     },
     {}, {"PlaySquare@7@", "SetSquare2Company@7@6@"}},
    {"SetSquareKeepsTheLargerEarlierSize",
     [](Window1 *w) {
         seat1Lays7A(w);
         company(2).OldSize = 6;
     },
     "SetSquare2Company@7@6@", 1, [](Window1 *) { EXPECT_EQ(company(2).OldSize, 6); }, {},
     {"PlaySquare@7@", "SetSquare2Company@7@6@"}},
    {"SetSquareFarFromTheCompany", [](Window1 *) { inTurn(1); }, "SetSquare2Company@7@40@", 1,
     [](Window1 *) { EXPECT_FALSE(company(7).ContainsSquare(40)); }, {}, {}},
    {"Ask4MergerQueuesWithTheSeat", seat1Lays7A, "Ask4Merger@101@7@7@2", 1,
     [](Window1 *w) { EXPECT_EQ(w->Mergers, QStringList{"7@7@2@1@1@"}); }, {}, {"PlaySquare@7@"}},
    {"Ask4MergerOutOfTurn", [](Window1 *) { inTurn(3); }, "Ask4Merger@101@7@7@2", 1,
     [](Window1 *w) { EXPECT_TRUE(w->Mergers.isEmpty()); }, {}, {}},
    {"Ask4MergerAboutAnUnlaidSquare", [](Window1 *) { inTurn(1); }, "Ask4Merger@101@30@7@2", 1,
     [](Window1 *w) { EXPECT_TRUE(w->Mergers.isEmpty()); }, {}, {}},
    {"TradeDoneFromTheAwaitedSeat", [](Window1 *) { awaiting(3); }, "TradeDone@", 3,
     [](Window1 *) { EXPECT_TRUE(Module1::netFlag); }, {}, {}},
    {"TradeDoneFromAnotherSeat", [](Window1 *) { awaiting(3); }, "TradeDone@", 1,
     [](Window1 *) { EXPECT_FALSE(Module1::netFlag); }, {}, {}},
    {"PlaySquareInTurn",
     [](Window1 *) {
         inTurn(3);
         Module1::UsedTiles.append(40);
         seat(3).myTiles = {40};
     },
     "PlaySquare@40@", 3, [](Window1 *w) { EXPECT_TRUE(w->IsPlayedSquare(40)); }, {"PlaySquare@40@"}, {}},
    {"PlaySquareOfALaidSquare", [](Window1 *) { inTurn(3); }, "PlaySquare@7@", 3,
     [](Window1 *w) { EXPECT_EQ(w->BuiltSquares.count(7), 1); }, {}, {}},
    {"PlaySquareOffTheBoard", [](Window1 *) { inTurn(3); }, "PlaySquare@97@", 3,
     [](Window1 *w) { EXPECT_FALSE(w->IsPlayedSquare(97)); }, {}, {}},
    {"NumberOfPlayersIsForClients", [](Window1 *) {}, "NumberOfPlayers@3@303@", 1,
     [](Window1 *) { EXPECT_EQ(seat(3).Type, 2); }, {}, {}},
};

class HostReceivers : public HostNet, public ::testing::WithParamInterface<HostCase> {
protected:
    void SetUp() override
    {
        HostNet::SetUp();
        // 2 lists 5A and 6A, 7 lists 8A and 9A; the tile 7A between them is laid.
        own(2, {"5A", "6A"});
        own(7, {"8A", "9A"});
        lay({"7A"});
    }
};

} // namespace

TEST_P(HostReceivers, AppliesOnlyCheckedLinesAndRelaysThemFirst)
{
    const HostCase &c = GetParam();
    c.given(w);
    MessageBoxRecorder boxes;
    extract(c.line, c.from);
    c.then(w);
    EXPECT_EQ(seats->lines(1), c.toSeat1);
    EXPECT_EQ(seats->lines(3), c.toSeat3);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, HostReceivers, ::testing::ValuesIn(kHostCases),
                         [](const ::testing::TestParamInfo<HostCase> &info) { return std::string(info.param.name); });

TEST_F(HostNet, SalesAndTradesBeyondTheSeatsHoldingsAreSkipped)
{
    Window1::current()->referee.awaitedSeat = 1;
    Module1::netFlag = false;
    seat(1).StockOwned[5] = 5;
    extract("StockBought@101@-6@5@400@", 1);
    extract("StockTraded@101@5@6@7@", 1);
    EXPECT_EQ(seat(1).StockOwned[5], 5);
    EXPECT_EQ(seat(1).StockOwned[7], 0);
    EXPECT_TRUE(seats->lines(3).isEmpty());
}

TEST_F(ClientNet, ASaleBelowNothingIsKeptAndShownAsNegativeStock)
{
    seat(1).Name = QStringLiteral("Ann");
    company(5).RemainingStock = 10;
    seat(1).StockOwned[5] = 5;
    MessageBoxRecorder boxes;
    extract("StockBought@101@-6@5@400@");
    EXPECT_EQ(seat(1).StockOwned[5], -1);
    EXPECT_EQ(boxes.texts(), QStringList{"Ann has negative stock"});
}

// A seat's "CallGame" asks the host to call the game: with nothing to wait for it is made at
// once and told to every remote seat, the one that asked too, whose game ends on that line.
TEST_F(HostNet, ASeatsCallIsMadeOnceAndToldToEverySeatTheAskerToo)
{
    Window1 *game = w;
    Module1::CurrentPlayer = 4;
    extract("CallGame@", 1);
    EXPECT_TRUE(Module1::GameOver);
    // The window stays for the final score, as for the host's own call.
    EXPECT_EQ(Window1::current(), game);
    EXPECT_TRUE(game->isHidden());
    EXPECT_EQ(seats->lines(3), QStringList{"CallGame@"});
    EXPECT_EQ(seats->lines(1), QStringList{"CallGame@"});
    // Another seat's call that crossed it on the wire adds nothing.
    extract("CallGame@", 3);
    EXPECT_EQ(game->GameLog.count(QStringLiteral("The game has been called.")), 1);
    EXPECT_EQ(seats->lines(3), QStringList{"CallGame@"});
    closeFinalScores(w);
}

// A client's receivers.
TEST_F(ClientNet, PayOutCreditsTheLocalPlayerOrTheSeatAndNothingDuringFinalScoring)
{
    w->human->Cash = 1000;
    extract("PayOut@404@3000@");
    EXPECT_EQ(w->human->Cash, 4000);
    EXPECT_EQ(seat(4).Cash, 0);
    extract("PayOut@303@1500@");
    EXPECT_EQ(seat(3).Cash, 1500);
    extract("PayOut@999@1500@");
    extract("PayOut@303@-5@");
    EXPECT_EQ(seat(3).Cash, 1500);
    Module1::ShowFinalScoreFlag = true;
    extract("PayOut@303@1500@");
    EXPECT_EQ(seat(3).Cash, 1500);
    EXPECT_TRUE(host->lines(1).isEmpty());
}

TEST_F(ClientNet, DrawTileTakesAWholeFreeSquareWhileTheRackHasRoom)
{
    extract("DrawTile@17@");
    extract("DrawTile@17@");   // already in the rack
    extract("DrawTile@17.5@"); // not a whole square
    extract("DrawTile@97@");   // off a 12-column board
    extract("DrawTile@-1@");
    EXPECT_EQ(w->human->Tiles, QList<qint64>{17});
    EXPECT_EQ(w->ListBox1->count(), 1);
    for (const char *t : {"DrawTile@1@", "DrawTile@2@", "DrawTile@3@", "DrawTile@4@", "DrawTile@5@", "DrawTile@6@"})
        extract(t);
    EXPECT_EQ(w->human->Tiles.size(), 6);
    EXPECT_FALSE(w->human->Tiles.contains(6));
}

TEST_F(ClientNet, LinesForTheHostAndOutOfRangeValuesChangeNothing)
{
    own(2, {"5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    extract("Ask4Merger@404@7@7@2");
    extract("TradeDone@");
    EXPECT_TRUE(w->Mergers.isEmpty());
    // A DoMerger about an unlaid square, or naming a company twice, is skipped whole.
    extract("DoMerger@30@7@2@800@200@");
    extract("DoMerger@7@7@7@800@200@");
    extract("DoMerger@7@7@2@800@2000000@");
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_TRUE(host->lines(1).isEmpty());
    extract("NumberOfPlayers@5@0@");
    extract("SetName@5@X@");
    EXPECT_EQ(Window1::current(), w);
}

TEST_F(ClientNet, SliderValuesAreClampedToTheSlidersRanges)
{
    Module1::GameOver = true;
    frmMain &f = frmMain::get();
    // The handshake's settings are taken once the host's secret is held.
    f.netJoin().placeForTest(net::JoinState::Seated, QStringLiteral("0123456789abcdef0123456789abcdef"),
                             frmMain::BasePort + 1);
    extract("SliderValues@99@3@100000@");
    EXPECT_EQ(f.Slider4->value(), 10);
    EXPECT_EQ(Module1::gZoningLimit, 10);
    EXPECT_EQ(f.Slider5->value(), 12);
    EXPECT_EQ(Module1::BoardColumnCount, 12);
    EXPECT_EQ(f.Slider6->value(), 9000);
    extract("SliderValues@-4@30@1@");
    EXPECT_EQ(f.Slider4->value(), 4);
    EXPECT_EQ(Module1::BoardColumnCount, 24);
    EXPECT_EQ(f.Slider6->value(), 4000);
}

TEST_F(ClientNet, StopAndStartPlayLockAndFreeTheTurnButtons)
{
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 2;
    w->PushButton2->setEnabled(true);
    extract("StopPlay@");
    EXPECT_TRUE(Module1::StopPlay);
    EXPECT_FALSE(w->PushButton2->isEnabled());
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    extract("StartPlay@");
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_TRUE(w->PushButton2->isEnabled());
    Module1::CurrentPlayer = 1;
    extract("StopPlay@");
    extract("StartPlay@");
    EXPECT_FALSE(w->PushButton2->isEnabled());
}

TEST(Dispatcher, CommandsAreWholeAndCaseBlindAndTheLogGetsEveryLine)
{
    frmMain &f = frmMain::get();
    resetModule1();
    Module1::isHost = false;
    QFile::remove(framework::debugLogPath());
    Module1::WriteLogFlag = true;
    seat(2).UID = 202;
    f.ExtractIt(QStringLiteral("nAmE@202@Bo@"), 1);
    EXPECT_EQ(seat(2).Name, QStringLiteral("Bo"));
    f.ExtractIt(QStringLiteral("Names@202@Al@"), 1);
    f.ExtractIt(QStringLiteral(" Name@202@Al@"), 1);
    f.ExtractIt(QStringLiteral("Name"), 1);
    f.ExtractIt(QString(), 1);
    EXPECT_EQ(seat(2).Name, QStringLiteral("Bo"));
    QFile log(framework::debugLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("nAmE@202@Bo@\rNames@202@Al@\r Name@202@Al@\rName\r\r"));
}

namespace {

// The network receivers' refusals, as they are logged, each one (no rate holds any back: the
// tests read each refusal's reason).
QStringList gRefusals;
QtMessageHandler gPreviousHandler = nullptr;
void recordRefusal(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("Skipped from member")))
        gRefusals << text;
    else
        gPreviousHandler(type, context, text);
}
class Refusals {
public:
    Refusals()
    {
        gRefusals.clear();
        net::LogRate::secondMs = 0;
        QLoggingCategory::setFilterRules(QStringLiteral("tallorn.net.messages.info=true"));
        gPreviousHandler = qInstallMessageHandler(recordRefusal);
    }
    ~Refusals()
    {
        qInstallMessageHandler(gPreviousHandler);
        QLoggingCategory::setFilterRules(QString());
        net::LogRate::secondMs = 1000;
    }
    const QStringList &lines() const { return gRefusals; }
};

} // namespace

// A merger is applied only where both its companies touch the square. The dissolved company
// still lists its squares until the merger runs (a three-company tile's later one too), but
// for the square beside the tile that an unequal merger's "SetSquare2Company" gave the
// survivor: it touches that square.
TEST_F(ClientNet, ADoMergerIsAppliedOnlyWhereTheDissolvedCompanyTouchesTheSquare)
{
    // 7A joins 2 (4A-6A), 7 (8A-11A) and 3 (7B-7C); 5 (1E-2E) lies elsewhere.
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    own(3, {"7B", "7C"});
    own(5, {"1E", "2E"});
    lay({"7A"});
    Module1::CurrentPlayer = 1;
    Refusals refusals;
    extract("DoMerger@7@7@5@800@400@");
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_TRUE(company(5).isActive);
    ASSERT_EQ(refusals.lines().size(), 1);
    EXPECT_TRUE(refusals.lines()[0].contains(QLatin1String("no such merger"))) << refusals.lines()[0].toStdString();
    EXPECT_EQ(host->lines(1), QStringList{});

    // The honest lines of seat 1's tile: 6A (2's square beside the tile) and the tile go to
    // 7, then the host's two mergers.
    extract("SetSquare2Company@7@6@");
    extract("SetSquare2Company@7@7@");
    ASSERT_FALSE(company(2).ContainsSquare(sq("6A")));
    extract("DoMerger@7@7@2@800@400@");
    ASSERT_EQ(w->Mergers.size(), 1);
    w->RunNextQueuedMerger();
    EXPECT_FALSE(company(2).isActive);
    extract("DoMerger@7@7@3@900@300@");
    ASSERT_EQ(w->Mergers.size(), 1);
    w->RunNextQueuedMerger();
    EXPECT_FALSE(company(3).isActive);
    EXPECT_EQ(refusals.lines().size(), 1) << refusals.lines().join(u'\n').toStdString();
}

// A client's game begins when the host names the first player, and an honest host calls a
// game only after that: a call that comes before is skipped with a log line, the window
// stays open and nothing is scored. Once the first player is named the call ends the game.
TEST_F(ClientNet, ACallBeforeTheFirstPlayerIsNamedChangesNothing)
{
    ASSERT_FALSE(w->firstPlayerKnown);
    Module1::GameOver = false;
    w->human->Cash = 6000;
    const QStringList log = w->GameLog;
    Refusals refusals;
    extract("CallGame@");
    EXPECT_FALSE(Module1::GameOver);
    EXPECT_FALSE(Module1::ShowFinalScoreFlag);
    EXPECT_EQ(Window1::current(), w);
    EXPECT_EQ(w->GameLog.join(u'\n').toStdString(), log.join(u'\n').toStdString());
    EXPECT_EQ(w->human->Cash, 6000);
    EXPECT_TRUE(host->lines(1).isEmpty());
    ASSERT_EQ(refusals.lines().size(), 1);
    EXPECT_TRUE(refusals.lines()[0].startsWith(QLatin1String("Skipped from member 1 : CallGame@ - ")))
        << refusals.lines()[0].toStdString();

    w->firstPlayerKnown = true;
    extract("CallGame@");
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(w->GameLog.count(QStringLiteral("The game has been called.")), 1);
    closeFinalScores(w);
}

// A host's log lines reach a client's log only up to a bound per turn that an honest host
// never reaches: a lying host cannot fill the client's memory with them.
TEST_F(ClientNet, AHostsLogLinesAreTakenUpToABoundPerTurn)
{
    Module1::CurrentPlayer = 1;
    Refusals refusals;
    const qsizetype before = w->GameLog.size();
    for (int i = 0; i < 1010; ++i)
        frmMain::get().ExtractIt(QStringLiteral("TextOut@line %1@").arg(i), 1);
    EXPECT_EQ(w->GameLog.size() - before, 1000);
    EXPECT_EQ(refusals.lines().size(), 10);
    // The next turn takes lines again.
    extract("NextTurn@303@");
    extract("TextOut@Cy's turn@");
    EXPECT_TRUE(w->GameLog.last().endsWith(QStringLiteral("Cy's turn")));
}

// Every line that is not applied is logged: an unknown command and a line without "@" too.
// A NUL in a received text is no text: it is kept neither in the log nor in the relay.
TEST_F(HostNet, UnknownLinesAreLoggedAndANulInATextIsDropped)
{
    Refusals refusals;
    extract("Bogus@1@", 1);
    extract("NoSeparator", 1);
    ASSERT_EQ(refusals.lines().size(), 2);
    EXPECT_TRUE(refusals.lines()[0].startsWith(QLatin1String("Skipped from member 1 : Bogus@1@ - ")));
    EXPECT_TRUE(refusals.lines()[1].startsWith(QLatin1String("Skipped from member 1 : NoSeparator - ")));

    frmMain::get().ExtractIt(QStringLiteral("TextOut@Ann") + QChar(0) + QStringLiteral("waits@"), 1);
    ASSERT_FALSE(w->GameLog.isEmpty());
    EXPECT_FALSE(w->GameLog.last().contains(QChar(0)));
    EXPECT_TRUE(w->GameLog.last().endsWith(QStringLiteral("Ann waits")));
    const QByteArray relayed = seats->received(3);
    EXPECT_FALSE(relayed.contains('\0'));
    EXPECT_TRUE(relayed.contains("Ann waits@")) << relayed.toStdString();
}
