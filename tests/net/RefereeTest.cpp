// The host referees a remote seat's tile over loopback: a hostile client (seat 1, a raw
// socket speaking the protocol) lies about its tile and what it does, while a second remote
// seat (3, honest) and a computer (2) play on. Each lie is logged and neither relayed nor
// applied, the host settles the tile itself at the turn's end, and the game stays whole.
#include "net/NetFixture.h"

#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <ostream>

using namespace testsupport;

namespace {

QStringList gSkipped;

void recordSkips(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "tallorn.net.messages" &&
        text.startsWith(QLatin1String("Skipped from member")))
        gSkipped << text;
}

// The receivers' log of skipped lines, while it lives, each one (no rate holds any back: the
// tests look for each lie's line).
class SkipLog {
public:
    SkipLog()
    {
        gSkipped.clear();
        net::LogRate::secondMs = 0;
        previous = qInstallMessageHandler(recordSkips);
    }
    ~SkipLog()
    {
        qInstallMessageHandler(previous);
        net::LogRate::secondMs = 1000;
    }
    static bool has(const QString &line)
    {
        for (const QString &s : gSkipped)
            if (s.startsWith(QStringLiteral("Skipped from member 1 : ") + line + QStringLiteral(" - ")))
                return true;
        return false;
    }

private:
    QtMessageHandler previous = nullptr;
};

// Seat 1 is the hostile machine, seat 2 a computer, seat 3 an honest remote machine that
// ends each of its turns at once; the host's own player sits on seat 4. The board (12
// columns): Saffron Row (2) on 4A-6A, Thistlecombe (7) on 8A-11A, company 1 on 1G and 2G;
// 7A joins 2 and 7. Seat 1's rack is 7A, 12H, 10H, 8H.
class HostReferee : public GameBoard {
public:
    using GameBoard::lay;
    using GameBoard::own;
    void giveRack(qint64 s, std::initializer_list<const char *> labels)
    {
        seat(s).myTiles = list(labels);
        Module1::UsedTiles.append(list(labels));
    }
    // Companies 5 (1C-10C) and 6 (1E-10E), both safe: 1D, between them, can never be laid.
    void safeCompaniesEitherSideOf1D()
    {
        own(5, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
        own(6, {"1E", "2E", "3E", "4E", "5E", "6E", "7E", "8E", "9E", "10E"});
    }
    // Every other square has been drawn (12H was on seat 1's first rack).
    static void poolHoldsOnly(const char *label)
    {
        Module1::UsedTiles.clear();
        for (qint64 s = 1; s <= 8 * Module1::BoardColumnCount; ++s)
            if (s != sq(label))
                Module1::UsedTiles.append(s);
    }

protected:
    std::unique_ptr<RawPeer> hostile;
    std::unique_ptr<RawPeer> honest;
    std::unique_ptr<SkipLog> log;
    int honestTurnsEnded = 0;

    void SetUp() override
    {
        GameBoard::SetUp();
        log = std::make_unique<SkipLog>();
        ASSERT_TRUE(hostListensFor({{1, "Ann"}, {3, "Cy"}}));
        hostile = std::make_unique<RawPeer>();
        honest = std::make_unique<RawPeer>();
        ASSERT_TRUE(hostile->joinSeat(quint16(frmMain::BasePort + 1)));
        ASSERT_TRUE(honest->joinSeat(quint16(frmMain::BasePort + 3)));
        ASSERT_EQ(hostile->handshake(1).size(), kHandshakeLines);
        ASSERT_EQ(honest->handshake(3).size(), kHandshakeLines);
        hostile->answerDoMerger = true;
        honest->answerDoMerger = true;
        QObject::connect(honest->sock.get(), &QTcpSocket::readyRead, honest->sock.get(), [this] {
            const int turns = int(honest->bytes().count("NextTurn@303\r"));
            for (; honestTurnsEnded < turns; ++honestTurnsEnded)
                honest->send(honestTurn());
        });

        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        own(1, {"1G", "2G"});
        giveRack(1, {"7A", "12H", "10H", "8H"});
        giveRack(2, {"6G"});
        rack({"12E"});
        outOfThePool();
        Module1::CurrentPlayer = 1;
        frmMain::get().Timer3->start();
        w->Timer3->start();
    }
    void TearDown() override
    {
        log.reset();
        frmMain::get().ReEnableForm();
        hostile.reset();
        honest.reset();
        GameBoard::TearDown();
    }
    // Seat 3's turn: the first tile of its rack that the board lets it play, if any, then
    // its End Turn.
    QByteArray honestTurn() const
    {
        for (qint64 t : seat(3).myTiles) {
            const qint64 code = w->CheckValidPlay(t);
            if (code >= 1 && code <= 19)
                return "PlaySquare@" + QByteArray::number(t) + "@\rNextTurn@\r";
        }
        return "NextTurn@\r";
    }
    // The laid squares were drawn once: the pool never deals them.
    void outOfThePool()
    {
        for (qint64 s : w->BuiltSquares)
            if (!Module1::UsedTiles.contains(s))
                Module1::UsedTiles.append(s);
    }
    // The turn has gone round to the host's own player, every merger run.
    bool backAtTheHost() const
    {
        return Module1::CurrentPlayer == 4 && w->Mergers.isEmpty() && Module1::NetThreadIsUp == 0 && Module1::netFlag;
    }
    static bool skipped(const QString &line) { return SkipLog::has(line); }
    // What must hold whatever a seat sent.
    void expectWholeGame() const
    {
        const qint64 squares = 8 * Module1::BoardColumnCount;
        for (qint64 s = 1; s <= squares; ++s) {
            int owners = 0;
            for (qint64 k = 1; k <= 10; ++k)
                owners += company(k).ContainsSquare(s) ? 1 : 0;
            EXPECT_LE(owners, 1) << "square " << s;
            if (owners > 0) {
                EXPECT_TRUE(w->IsPlayedSquare(s)) << "square " << s;
            }
        }
        for (qint64 k = 1; k <= Module1::gZoningLimit; ++k) {
            qint64 total = company(k).RemainingStock + w->human->StockOwned[k];
            for (qint64 s = 1; s <= 3; ++s) {
                EXPECT_GE(seat(s).StockOwned[k], 0);
                total += seat(s).StockOwned[k];
            }
            EXPECT_EQ(total, 25) << "company " << k;
        }
        for (qint64 s = 1; s <= 3; ++s) {
            EXPECT_LE(seat(s).myTiles.size(), 6) << "seat " << s;
            for (qint64 t : seat(s).myTiles)
                EXPECT_FALSE(w->IsPlayedSquare(t)) << "seat " << s << " holds laid " << t;
            EXPECT_GE(seat(s).Cash, 0);
        }
        EXPECT_LE(w->human->Tiles.size(), 6);
    }
};

struct Attack {
    const char *name;
    std::function<void(HostReferee *)> given;
    QStringList lines;   // sent by seat 1 in its turn, before its "NextTurn"
    QStringList refused; // the ones the host must refuse
    std::function<void()> then;
};

void PrintTo(const Attack &a, std::ostream *os)
{
    *os << a.name;
}

QList<qint64> labels(std::initializer_list<const char *> l)
{
    QList<qint64> out;
    for (const char *s : l)
        out << Module1::ANtoSquare(QString::fromLatin1(s));
    return out;
}

// 2 was dissolved into 7, which took the tile.
void twoMergedIntoSeven()
{
    EXPECT_FALSE(company(2).isActive);
    EXPECT_TRUE(company(7).isActive);
    for (qint64 s : labels({"4A", "5A", "6A", "7A", "8A", "11A"}))
        EXPECT_TRUE(company(7).ContainsSquare(s)) << s;
}

const Attack kAttacks[] = {
    {"Ask4MergerFromAcrossTheBoard", nullptr,
     {"PlaySquare@96@", "Ask4Merger@101@73@1@7"},
     {"Ask4Merger@101@73@1@7"},
     [] {
         EXPECT_TRUE(company(7).isActive);
         EXPECT_EQ(company(7).SquareCount(), 4);
         EXPECT_EQ(company(1).mySquares, labels({"1G", "2G"}));
         EXPECT_EQ(seat(1).Cash, 0);
     }},
    {"SetSquareLinesForTheSmallerSurvivor", nullptr,
     {"PlaySquare@7@", "SetSquare2Company@2@8@", "SetSquare2Company@2@7@", "Ask4Merger@101@7@2@7"},
     {"SetSquare2Company@2@8@", "SetSquare2Company@2@7@", "Ask4Merger@101@7@2@7"},
     twoMergedIntoSeven},
    {"FoundingOnATileBetweenTwoCompanies", nullptr,
     {"PlaySquare@7@", "FoundCompany@3@7@"},
     {"FoundCompany@3@7@"},
     [] {
         EXPECT_FALSE(company(3).isActive);
         twoMergedIntoSeven();
     }},
    {"AMergerNeverAskedFor", nullptr, {"PlaySquare@7@", "SetSquare2Company@7@6@"}, {}, twoMergedIntoSeven},
    {"AThirdCompanyDissolvedTwiceOrIntoTheSmallest",
     [](HostReferee *t) { t->own(3, {"7B", "7C"}); },
     {"PlaySquare@7@", "Ask4Merger@101@7@7@2", "Ask4Merger@101@7@7@2", "Ask4Merger@101@7@3@7"},
     {"Ask4Merger@101@7@7@2", "Ask4Merger@101@7@3@7"},
     [] {
         twoMergedIntoSeven();
         EXPECT_FALSE(company(3).isActive);
         EXPECT_TRUE(company(7).ContainsSquare(Module1::ANtoSquare(QStringLiteral("7C"))));
     }},
    {"AFoundingOfACompanyOnTheBoard",
     [](HostReferee *t) {
         t->lay({"12D"});
         t->giveRack(1, {"12C"});
     },
     {"PlaySquare@36@", "FoundCompany@7@36@"}, {"FoundCompany@7@36@"},
     [] {
         // The host founded one by the computer's rule, and the seat has its founder's share.
         qint64 founded = 0;
         for (qint64 k = 1; k <= 10; ++k)
             if (company(k).ContainsSquare(36))
                 founded = k;
         ASSERT_NE(founded, 0);
         EXPECT_NE(founded, 7);
         EXPECT_TRUE(company(founded).ContainsSquare(48));
         EXPECT_EQ(seat(1).StockOwned[founded], 1);
     }},
    {"ATileFromAnotherSeatsRack", [](HostReferee *t) { t->giveRack(3, {"3F"}); }, {"PlaySquare@63@", "PlaySquare@96@"},
     {"PlaySquare@63@"},
     [] {
         EXPECT_EQ(seat(1).myTiles, labels({"7A", "10H", "8H"}));
         // Seat 3 laid it in its own turn.
         EXPECT_TRUE(seat(3).myTiles.isEmpty());
         EXPECT_TRUE(Window1::current()->IsPlayedSquare(63));
     }},
    {"AnEndTurnBeforeTheTile", nullptr, {"NextTurn@", "PlaySquare@96@"}, {"NextTurn@"},
     [] { EXPECT_EQ(seat(1).myTiles, labels({"7A", "10H", "8H"})); }},
    {"AnHonestGrowthThatTakesAnUnownedSquare",
     [](HostReferee *t) {
         t->lay({"4G"});
         t->giveRack(1, {"3G"});
     },
     {"PlaySquare@75@", "SetSquare2Company@1@74@", "SetSquare2Company@1@76@", "SetSquare2Company@1@75@"}, {},
     [] {
         EXPECT_EQ(company(1).SquareCount(), 4);
         for (qint64 s : labels({"3G", "4G"}))
             EXPECT_TRUE(company(1).ContainsSquare(s)) << s;
     }},
    // Seat 1's rack holds only 1D, which would join two safe companies: it ends its turn
    // without a tile.
    {"NoTileEndTurnWithoutAPlayableOne",
     [](HostReferee *t) {
         t->safeCompaniesEitherSideOf1D();
         t->giveRack(1, {"1D"});
     },
     {}, {}, [] { EXPECT_EQ(seat(1).myTiles, labels({"1D"})); }},
    // Seat 1 has nothing playable and the pool holds only 12H: its refill brings 12H, which
    // is for its next turn.
    {"ATileOfThisTurnsRefill",
     [](HostReferee *t) {
         t->safeCompaniesEitherSideOf1D();
         t->giveRack(1, {"1D"});
         t->poolHoldsOnly("12H");
     },
     {"DrawTile@6@", "PlaySquare@96@"}, {"PlaySquare@96@"},
     [] {
         EXPECT_EQ(seat(1).myTiles, labels({"12H"}));
         EXPECT_FALSE(Window1::current()->IsPlayedSquare(96));
     }},
    {"ThreeTilesInOneTurn", nullptr, {"PlaySquare@96@", "PlaySquare@94@", "PlaySquare@92@"},
     {"PlaySquare@94@", "PlaySquare@92@"},
     [] { EXPECT_EQ(seat(1).myTiles, labels({"7A", "10H", "8H"})); }},
};

} // namespace

class HostRefereeTable : public HostReferee, public ::testing::WithParamInterface<Attack> {};

TEST_P(HostRefereeTable, EachLieIsRefusedAndLoggedAndTheGameGoesOnWhole)
{
    const Attack &a = GetParam();
    if (a.given)
        a.given(this);
    outOfThePool();
    QByteArray sent;
    for (const QString &line : a.lines)
        sent += line.toLatin1() + '\r';
    hostile->send(sent + "NextTurn@\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000)) << "the honest seats play on";

    for (const QString &line : a.refused)
        EXPECT_TRUE(skipped(line)) << line.toStdString();
    for (const QString &line : a.lines)
        if (!a.refused.contains(line)) {
            EXPECT_FALSE(skipped(line)) << line.toStdString();
        }
    // Nothing refused reached the other machine.
    for (const QString &line : honest->settled().mid(kHandshakeLines))
        EXPECT_FALSE(a.refused.contains(line)) << line.toStdString();
    a.then();
    // The computer laid its tile after seat 1's turn.
    EXPECT_TRUE(w->IsPlayedSquare(Module1::ANtoSquare(QStringLiteral("6G"))));
    expectWholeGame();
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostRefereeTable, ::testing::ValuesIn(kAttacks),
                         [](const ::testing::TestParamInfo<Attack> &info) { return std::string(info.param.name); });

// Seat 1 plays one tile a turn and asks for six each time. Its rack also holds 1D, which
// joins two safe companies: its End Turn throws it away, and the host drops it from its
// record as well, so an honest request (two after 12H and 1D left) gets two tiles, and the
// greedy one the single tile that makes six.
TEST_F(HostReferee, TheRackIsRefilledToSixAtMostAndLosesTheTilesThatCanNeverBePlayed)
{
    own(5, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
    own(6, {"1E", "2E", "3E", "4E", "5E", "6E", "7E", "8E", "9E", "10E"});
    giveRack(1, {"1D", "12H", "10H", "8H", "6H", "4H"});
    outOfThePool();
    ASSERT_EQ(w->CheckValidPlay(Module1::ANtoSquare(QStringLiteral("1D"))), 20);
    auto dealt = [&] { return int(hostile->bytes().count("\rDrawTile@")); };
    // The tiles are dealt before the turn passes on, on the same connection: once seat 1 has
    // heard that the host's player is next, it has every tile it was dealt.
    auto hostsTurns = [&] { return int(hostile->bytes().count("\rNextTurn@404\r")); };
    const int hostsTurnsBefore = hostsTurns();
    auto heardTheHostsTurn = [&](int times) {
        return waitUntil([&] { return hostsTurns() >= hostsTurnsBefore + times; }, 10000);
    };

    hostile->send("PlaySquare@96@\rDrawTile@2@\rNextTurn@\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000));
    ASSERT_TRUE(heardTheHostsTurn(1));
    EXPECT_EQ(dealt(), 2);
    EXPECT_EQ(seat(1).myTiles.size(), 6);
    EXPECT_FALSE(seat(1).myTiles.contains(Module1::ANtoSquare(QStringLiteral("1D"))));

    // The host's player ends his turn; seat 1 is next.
    w->PushButton2_Action();
    ASSERT_TRUE(waitUntil([] { return Module1::CurrentPlayer == 1; }, 10000));
    hostile->send("PlaySquare@94@\rDrawTile@6@\rNextTurn@\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000));
    ASSERT_TRUE(heardTheHostsTurn(2));
    EXPECT_EQ(dealt(), 3);
    EXPECT_EQ(seat(1).myTiles.size(), 6);
    expectWholeGame();
}

// An honest host never sends a founding or growth for a tile that merges; a lying host's
// line would leave the tile's neighbour in two companies with no merger to come.
TEST_F(ClientNet, AFoundingLineForATileThatMergesOnThisBoardIsSkippedAndLogged)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    lay({"7A"});
    Module1::CurrentPlayer = 1;
    SkipLog log;
    extract("FoundCompany@3@7@");
    EXPECT_TRUE(SkipLog::has(QStringLiteral("FoundCompany@3@7@")));
    EXPECT_FALSE(company(3).isActive);
    EXPECT_EQ(company(2).mySquares, list({"4A", "5A", "6A"}));
    EXPECT_EQ(company(7).mySquares, list({"8A", "9A", "10A", "11A"}));
    EXPECT_TRUE(w->Mergers.isEmpty());
}

// Only this player holds the tiles of its rack: a host that says another seat laid one lies,
// and the rack would be left holding a laid square.
TEST_F(ClientNet, APlayOfATileOfThisPlayersRackIsSkippedAndLogged)
{
    rack({"7A", "12E"});
    Module1::CurrentPlayer = 1;
    SkipLog log;
    extract("PlaySquare@7@");
    EXPECT_TRUE(SkipLog::has(QStringLiteral("PlaySquare@7@")));
    EXPECT_FALSE(w->IsPlayedSquare(sq("7A")));
    extract("PlaySquare@12@");
    EXPECT_TRUE(w->IsPlayedSquare(sq("12A")));
}

// The seat threw away, at its End Turn, the tiles its board rated 20 once its merger had run:
// a request that arrives while the host's merger still runs waits for the settled board,
// and is answered before the turn passes on.
TEST_F(HostNet, ATileRequestMadeWhileAMergerRunsIsAnsweredAsTheTurnPasses)
{
    rack({"12E"});
    Module1::CurrentPlayer = 3;
    Module1::NetThreadIsUp = 2;
    extract("DrawTile@1@", 3);
    extract("NextTurn@", 3);
    EXPECT_TRUE(seats->lines(3).isEmpty());
    EXPECT_TRUE(seat(3).myTiles.isEmpty());

    Module1::NetThreadIsUp = 0;
    w->Timer1_Action();
    const QStringList got = seats->lines(3);
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith(QLatin1String("DrawTile@")));
    EXPECT_EQ(got[1], QStringLiteral("NextTurn@404"));
    EXPECT_EQ(seat(3).myTiles.size(), 1);
}

// A growth that also takes laid squares no company lists is told square by square, so every
// machine learns each square: a "FoundCompany" for it would have the host take them and tell
// nobody. The host leaves the tile to the turn's end, makes the growth and tells every seat.
TEST_F(HostReferee, AGrowthThatTakesUnownedSquaresIsMadeAtTheTurnsEndAndToldToEverySeat)
{
    lay({"4G"});
    giveRack(1, {"3G"});
    outOfThePool();
    hostile->send("PlaySquare@75@\rFoundCompany@1@75@\rNextTurn@\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000));
    EXPECT_TRUE(skipped(QStringLiteral("FoundCompany@1@75@")));
    EXPECT_TRUE(company(1).ContainsSquare(75));
    EXPECT_TRUE(company(1).ContainsSquare(76));
    for (RawPeer *peer : {honest.get(), hostile.get()}) {
        const QStringList got = peer->settled();
        EXPECT_TRUE(got.contains(QStringLiteral("SetSquare2Company@1@76@"))) << got.join(u'|').toStdString();
        EXPECT_TRUE(got.contains(QStringLiteral("SetSquare2Company@1@75@"))) << got.join(u'|').toStdString();
        EXPECT_FALSE(got.contains(QStringLiteral("FoundCompany@1@75@")));
    }
    expectWholeGame();
}

// The holders of the dissolved company decide before anyone buys into the survivor: the seat
// whose tile made the merger buys nothing while the merger's trade phase runs, and buys as
// usual once it has ended.
TEST_F(HostReferee, ASeatBuysNothingWhileItsMergersTradePhaseRuns)
{
    seat(1).Cash = 6000;
    hostile->answerDoMerger = false;
    // The host waits for the seat's answer inside the phase, below this test's own wait: the
    // seat answers as its "DoMerger" arrives, a purchase at the survivor's price first.
    QByteArray during;
    QObject::connect(hostile->sock.get(), &QTcpSocket::readyRead, hostile->sock.get(), [&] {
        if (during.isEmpty() && hostile->bytes().contains("\rDoMerger@7@7@2@")) {
            during = "StockBought@101@1@7@" + QByteArray::number(company(7).TotalCost()) + "@";
            hostile->send(during + "\rTradeDone@\r");
        }
    });
    hostile->send("PlaySquare@7@\rAsk4Merger@101@7@7@2\r");
    // The phase has ended (the seats hear play go on) and so the purchase before the seat's
    // answer has been judged.
    auto phaseOver = [&] {
        const qsizetype asked = hostile->bytes().indexOf("\rDoMerger@7@7@2@");
        return asked >= 0 && hostile->bytes().indexOf("\rStartPlay@\r", asked) >= 0;
    };
    ASSERT_TRUE(waitUntil(phaseOver, 10000));
    EXPECT_TRUE(skipped(QString::fromLatin1(during)));
    EXPECT_EQ(seat(1).StockOwned[7], 0);

    const QByteArray after = "StockBought@101@1@7@" + QByteArray::number(company(7).TotalCost()) + "@";
    hostile->send(after + "\rNextTurn@\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000));
    EXPECT_EQ(seat(1).StockOwned[7], 1);
    EXPECT_TRUE(honest->settled().contains(QString::fromLatin1(after)));
    expectWholeGame();
}

namespace {

// A purchase a seat sends before its tile of the turn is applied on the host's board, where
// it would be priced on the board before the tile, or earn the bonus of a company the tile
// dissolves. "%2", "%3" and "%7" stand for those companies' share prices as it is sent.
struct EarlyPurchase {
    const char *name;
    std::function<void(HostReferee *)> given;
    QByteArray before;  // lines sent first
    QByteArray purchase;
    QByteArray after;   // lines sent after it, before "NextTurn"
    bool atFirstRound;  // the purchase waits for the tile's first trade round to end
    qint64 company;
    std::function<void()> then;
};

void PrintTo(const EarlyPurchase &e, std::ostream *os)
{
    *os << e.name;
}

QByteArray priced(QByteArray line)
{
    for (qint64 k : {2, 3, 7})
        line.replace("%" + QByteArray::number(k), QByteArray::number(company(k).TotalCost()));
    return line;
}

const EarlyPurchase kEarlyPurchases[] = {
    {"TheCompanyItsTileDissolvesBeforeTheMergerIsAsked", nullptr, "PlaySquare@7@\r", "StockBought@101@3@2@%2@",
     "Ask4Merger@101@7@7@2\r", false, 2, twoMergedIntoSeven},
    {"TheCompanyItsTileDissolvesWithTheMergerLeftToTheTurnsEnd", nullptr, "PlaySquare@7@\r",
     "StockBought@101@3@2@%2@", "", false, 2, twoMergedIntoSeven},
    {"TheSecondCompanyAThreeCompanyTileDissolvesBetweenItsMergers",
     [](HostReferee *t) { t->own(3, {"7B", "7C"}); }, "PlaySquare@7@\rAsk4Merger@101@7@7@2\r",
     "StockBought@101@3@3@%3@", "Ask4Merger@101@7@7@3\r", true, 3,
     [] {
         twoMergedIntoSeven();
         EXPECT_FALSE(company(3).isActive);
     }},
    {"TheGrowingCompanyAtItsPriceBeforeTheGrowth", [](HostReferee *t) { t->giveRack(1, {"12A"}); },
     "PlaySquare@12@\r", "StockBought@101@3@7@%7@", "FoundCompany@7@12@\r", false, 7,
     [] { EXPECT_EQ(company(7).SquareCount(), 5); }},
};

} // namespace

class HostRefereeEarlyPurchases : public HostReferee, public ::testing::WithParamInterface<EarlyPurchase> {};

// Guards the fault where a seat bought between its tile and the tile's merger (or growth) and
// was paid the dissolved company's bonus, or bought a growing company at its old price.
TEST_P(HostRefereeEarlyPurchases, APurchaseBeforeTheSeatsTileIsAppliedIsRefusedAndPaysNothing)
{
    const EarlyPurchase &e = GetParam();
    if (e.given)
        e.given(this);
    outOfThePool();
    seat(1).Cash = 6000;
    QByteArray purchase;
    auto buy = [&] {
        purchase = priced(e.purchase);
        hostile->send(purchase + "\r" + e.after + "NextTurn@\r");
    };
    const qsizetype from = hostile->bytes().size() - 1;
    if (e.atFirstRound)
        QObject::connect(hostile->sock.get(), &QTcpSocket::readyRead, hostile->sock.get(), [&] {
            if (purchase.isEmpty() && hostile->bytes().indexOf("\rStartPlay@\r", from) >= 0)
                buy();
        });
    hostile->send(e.before);
    if (!e.atFirstRound)
        buy();
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000));

    EXPECT_TRUE(skipped(QString::fromLatin1(purchase))) << purchase.toStdString();
    EXPECT_EQ(seat(1).StockOwned[e.company], 0);
    EXPECT_EQ(seat(1).Cash, 6000);
    EXPECT_FALSE(honest->settled().contains(QString::fromLatin1(purchase)));
    e.then();
    expectWholeGame();
}

INSTANTIATE_TEST_SUITE_P(Purchases, HostRefereeEarlyPurchases, ::testing::ValuesIn(kEarlyPurchases),
                         [](const ::testing::TestParamInfo<EarlyPurchase> &info) { return std::string(info.param.name); });

// The honest client buys once the last merger its three-company tile asked for has run and
// the host has said play goes on: the host's board is then the one it priced.
TEST_F(HostReferee, ThePurchaseAfterAThreeCompanyTilesLastTradeRoundIsAccepted)
{
    own(3, {"7B", "7C"});
    outOfThePool();
    seat(1).Cash = 6000;
    QByteArray purchase;
    qint64 price = 0;
    const qsizetype from = hostile->bytes().size() - 1;
    QObject::connect(hostile->sock.get(), &QTcpSocket::readyRead, hostile->sock.get(), [&] {
        if (!purchase.isEmpty() || hostile->bytes().mid(from).count("\rStartPlay@\r") < 2)
            return;
        price = company(7).TotalCost();
        purchase = "StockBought@101@2@7@" + QByteArray::number(price) + "@";
        hostile->send(purchase + "\rNextTurn@\r");
    });
    hostile->send("PlaySquare@7@\rAsk4Merger@101@7@7@2\rAsk4Merger@101@7@7@3\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000));
    EXPECT_TRUE(gSkipped.isEmpty()) << gSkipped.join(u'\n').toStdString();
    EXPECT_FALSE(company(2).isActive);
    EXPECT_FALSE(company(3).isActive);
    EXPECT_EQ(seat(1).StockOwned[7], 2);
    EXPECT_EQ(seat(1).Cash, 6000 - 2 * price);
    EXPECT_TRUE(honest->settled().contains(QString::fromLatin1(purchase)));
    expectWholeGame();
}

namespace {

// A client's own game window (its player "Ann" on seat 4, the host on member 1) on the board
// of the fault: companies 5 (1C-10C) and 6 (1E-10E) safe, its rack only 1D, which would join
// them. The host hands it the turn; it finds nothing to play, and its player presses End
// Turn. What that sends is read off the wire, byte for byte.
class ClientMachine : public ClientNet {
public:
    QByteArray endTurnWithNothingPlayable()
    {
        SetUp();
        own(5, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
        own(6, {"1E", "2E", "3E", "4E", "5E", "6E", "7E", "8E", "9E", "10E"});
        rack({"1D"});
        seat(4).Name = QStringLiteral("Ann");
        w->firstPlayerKnown = true;
        QByteArray sent;
        {
            MessageBoxRecorder boxes;
            extract("NextTurn@404@");
            EXPECT_TRUE(waitUntil([&] { return w->PushButton2->isEnabled(); }));
            EXPECT_EQ(boxes.texts(), QStringList{"All of your tiles are currently invalid to play."});
            w->PushButton2->click();
            EXPECT_TRUE(waitUntil([&] { return host->received(1).endsWith("NextTurn@\r"); }));
            sent = host->received(1);
        }
        TearDown();
        return sent;
    }

private:
    void TestBody() override {}
};

class HostHearsAClientsEndTurn : public HostReferee {
protected:
    void SetUp() override
    {
        endTurn = ClientMachine().endTurnWithNothingPlayable();
        HostReferee::SetUp();
    }
    QByteArray endTurn;
};

} // namespace

// Guards the fault where the host counted the tile that a seat's End Turn had just been
// dealt as one the seat still owed: it refused the "NextTurn", and the game stalled on that
// seat for good. Seat 1 holds only 1D and the pool only 12H; it lays 12H in its next turn.
TEST_F(HostHearsAClientsEndTurn, ASeatWithNoPlayableTileEndsItsTurnThoughItsRefillBringsOne)
{
    ASSERT_EQ(endTurn, QByteArray("TextOut@Ann discards the unusable property: 1D@\rDrawTile@6@\rNextTurn@\r"));
    safeCompaniesEitherSideOf1D();
    giveRack(1, {"1D"});
    poolHoldsOnly("12H");
    hostile->send(endTurn);
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000)) << gSkipped.join(u'\n').toStdString();
    EXPECT_TRUE(hostile->bytes().contains("\rDrawTile@96@\r"));
    EXPECT_EQ(seat(1).myTiles, list({"12H"}));

    w->PushButton2_Action();
    ASSERT_TRUE(waitUntil([] { return Module1::CurrentPlayer == 1; }, 10000));
    hostile->send("PlaySquare@96@\rNextTurn@\r");
    ASSERT_TRUE(waitUntil([&] { return backAtTheHost(); }, 10000)) << gSkipped.join(u'\n').toStdString();
    EXPECT_TRUE(w->IsPlayedSquare(96));
    EXPECT_TRUE(gSkipped.isEmpty()) << gSkipped.join(u'\n').toStdString();
    expectWholeGame();
}

// A seat that drops and returns is the same player: it cannot take another name, the host's
// player's for one, that the other seats would be told.
TEST_F(HostReferee, ASeatNamesItsPlayerOnceAGameThoughItReturns)
{
    hostile->send("Name@Annie@\r");
    ASSERT_TRUE(waitUntil([] { return seat(1).Name == QStringLiteral("Annie"); }));
    hostile->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmMain::get().netSeat(1).away(); }, 10000));
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    // The seat's own return: its secret and the host's lines it has heard; it sent one line
    // (its name) after the handshake's answer and name.
    back.send(QStringLiteral("Resume@%1@%2@1@\r").arg(hostile->secret).arg(hostile->bytes().count('\r')).toLatin1());
    ASSERT_TRUE(waitUntil([] { return !frmMain::get().netSeat(1).away(); }, 10000));
    back.send("Name@Hostess@\r");
    ASSERT_TRUE(waitUntil([] { return skipped(QStringLiteral("Name@Hostess@")); }, 10000));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Annie"));
    EXPECT_FALSE(honest->settled().contains(QStringLiteral("Name@101@Hostess@")));
}
