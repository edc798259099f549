// The host as the referee of stock: a remote seat's purchase, sale, trade and naming lines
// that no copy of the program playing by the rules sends are refused (not applied, not
// relayed, logged), sent over loopback as a lying client sends them; the honest line after
// them goes through. A client keeps the bank within its 25 shares whatever the host sends,
// and hears the handshake's lines only at the handshake.
#include "net/NetFixture.h"
#include "net/Referee.h"

#include <QLoggingCategory>
#include <functional>
#include <ostream>

using namespace testsupport;

namespace {

// How long the receiving pump may take over `lines`: it handles one line a tick, 10 ms apart
// on an idle machine, and a busy machine stretches each tick several times over (a flood of
// 200 lines took over 5 s at a load average of 45).
int pumpDeadline(const QByteArray &lines)
{
    return 10000 + 250 * int(lines.count('\r'));
}

// The network receivers' refusals, as they are logged, each one (no rate holds any back: the
// tests read each refusal's reason).
class Refusals {
public:
    Refusals()
    {
        instance = this;
        net::LogRate::secondMs = 0;
        QLoggingCategory::setFilterRules(QStringLiteral("tallorn.net.messages.info=true"));
        previous = qInstallMessageHandler(&Refusals::record);
    }
    ~Refusals()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        net::LogRate::secondMs = 1000;
        instance = nullptr;
    }
    QStringList lines;

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (text.startsWith(QLatin1String("Skipped from member")))
            instance->lines << text;
        else
            instance->previous(type, context, text);
    }
    static inline Refusals *instance = nullptr;
    QtMessageHandler previous = nullptr;
};

// The host, seat 1 a remote player whose turn it is with $6,000; company 5 has two squares
// on the board (1A, 2A), company 9 is active without squares (above the zoning limit).
class HostStockReferee : public HostNet {
protected:
    void SetUp() override
    {
        HostNet::SetUp();
        own(5, {"1A", "2A"});
        company(9).isActive = true;
        seat(1).Cash = 6000;
        Module1::CurrentPlayer = 1;
        frmMain::get().startPump();
    }
    // Seat 1's machine sends the lines, then an honest log line that marks their end.
    void fromSeat1(const QByteArray &lines)
    {
        const QString mark = QStringLiteral("Ann waits %1").arg(++marks);
        seats->send(1, lines + "TextOut@" + mark.toLatin1() + "@\r");
        ASSERT_TRUE(waitUntil([&] { return w->GameLog.contains(mark); }, pumpDeadline(lines)));
    }
    qint64 price5() const { return company(5).TotalCost(); }
    int marks = 0;
};

struct Attack {
    const char *name;
    std::function<void()> given;
    // The line; "%p" stands for company 5's share price.
    const char *line;
    const char *why;
};

const Attack kPurchases[] = {
    {"SharesOfACompanyWithNoSquaresForNothing", [] {}, "StockBought@101@3@9@0@", "not on the board"},
    {"SharesOfACompanyNotFounded", [] {}, "StockBought@101@3@4@0@", "not on the board"},
    {"TwentyTwoSharesAtOnce", [] {}, "StockBought@101@22@5@%p@", "three shares"},
    {"AtAPriceOfItsOwn", [] {}, "StockBought@101@1@5@1@", "price"},
    {"BeyondTheCash", [] { seat(1).Cash = 100; }, "StockBought@101@1@5@%p@", "cash"},
};

void PrintTo(const Attack &a, std::ostream *os)
{
    *os << a.name;
}

class HostPurchases : public HostStockReferee, public ::testing::WithParamInterface<Attack> {};

} // namespace

TEST_P(HostPurchases, AreRefusedLoggedAndNotRelayedAndTheSeatPlaysOn)
{
    const Attack &a = GetParam();
    a.given();
    const qint64 cash = seat(1).Cash;
    const qint64 bank = company(5).RemainingStock;
    const qint64 held = seat(1).StockOwned[5];
    Refusals refusals;
    fromSeat1(QByteArray(a.line).replace("%p", QByteArray::number(price5())) + "\r");
    EXPECT_EQ(seat(1).Cash, cash);
    EXPECT_EQ(seat(1).StockOwned[5], held);
    EXPECT_EQ(seat(1).StockOwned[9] + seat(1).StockOwned[4], 0);
    EXPECT_EQ(company(5).RemainingStock, bank);
    ASSERT_EQ(refusals.lines.size(), 1);
    EXPECT_TRUE(refusals.lines[0].contains(QLatin1String(a.why))) << refusals.lines[0].toStdString();
    EXPECT_EQ(seats->lines(3), QStringList{"TextOut@Ann waits 1@"});

    // An honest purchase at the host's price still goes through.
    seat(1).Cash = 6000;
    company(5).RemainingStock = 25;
    const QByteArray honest = "StockBought@101@1@5@" + QByteArray::number(price5()) + "@";
    fromSeat1(honest + "\r");
    EXPECT_EQ(seat(1).StockOwned[5], held + 1);
    EXPECT_EQ(seat(1).Cash, 6000 - price5());
    EXPECT_TRUE(seats->lines(3).contains(QString::fromLatin1(honest)));
}

INSTANTIATE_TEST_SUITE_P(Lines, HostPurchases, ::testing::ValuesIn(kPurchases),
                         [](const ::testing::TestParamInfo<Attack> &info) { return std::string(info.param.name); });

TEST_F(HostStockReferee, ASeatBuysAtMostThreeSharesInATurnAndAgainInItsNextTurn)
{
    const QByteArray p = QByteArray::number(price5());
    Refusals refusals;
    fromSeat1("StockBought@101@2@5@" + p + "@\rStockBought@101@1@5@" + p + "@\rStockBought@101@1@5@" + p + "@\r");
    EXPECT_EQ(seat(1).StockOwned[5], 3);
    ASSERT_EQ(refusals.lines.size(), 1);
    EXPECT_TRUE(refusals.lines[0].contains(QLatin1String("three shares")));
    ++w->turnSerial; // the seat's next turn
    fromSeat1("StockBought@101@3@5@" + p + "@\r");
    EXPECT_EQ(seat(1).StockOwned[5], 6);
}

// A purchase before the tile is priced on a board the tile is still to change (a seat could
// buy into a company, then lay the tile that dissolves it for its bonus). A seat whose rack
// holds no playable tile buys without one, as its Buy Stock button lets it.
TEST_F(HostStockReferee, ASeatBuysOnlyOnceItsTileIsLaidOrItHasNoPlayableTile)
{
    const QByteArray p = QByteArray::number(price5());
    // Companies 3 (1C-10C) and 4 (1E-10E) are safe: 1D, joining them, can never be played.
    own(3, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
    own(4, {"1E", "2E", "3E", "4E", "5E", "6E", "7E", "8E", "9E", "10E"});
    seat(1).myTiles = list({"1D", "12H"});
    Module1::UsedTiles.append(seat(1).myTiles);
    ASSERT_EQ(w->CheckValidPlay(sq("1D")), 20);
    Refusals refusals;
    fromSeat1("StockBought@101@1@5@" + p + "@\r");
    EXPECT_EQ(seat(1).StockOwned[5], 0);
    ASSERT_EQ(refusals.lines.size(), 1);
    EXPECT_TRUE(refusals.lines[0].contains(QLatin1String("has not laid its tile"))) << refusals.lines[0].toStdString();
    EXPECT_EQ(seats->lines(3), QStringList{"TextOut@Ann waits 1@"});

    fromSeat1("PlaySquare@" + QByteArray::number(sq("12H")) + "@\rStockBought@101@1@5@" + p + "@\r");
    EXPECT_EQ(seat(1).StockOwned[5], 1);

    // The seat's next turn, its rack holding only 1D.
    ++w->turnSerial;
    fromSeat1("StockBought@101@2@5@" + p + "@\r");
    EXPECT_EQ(seat(1).StockOwned[5], 3);
    EXPECT_EQ(refusals.lines.size(), 1) << refusals.lines.join(u'\n').toStdString();
}

// The seat's End Turn asks for its refill, then ends the turn: a purchase after either would
// be made knowing the tiles of its next turn, which no honest seat sends.
TEST_F(HostStockReferee, ASeatBuysNothingOnceItsEndTurnHasBegun)
{
    const QByteArray p = QByteArray::number(price5());
    seat(1).myTiles = list({"12H"});
    Module1::UsedTiles.append(seat(1).myTiles);
    Refusals refusals;
    fromSeat1("PlaySquare@" + QByteArray::number(sq("12H")) + "@\rDrawTile@1@\rStockBought@101@1@5@" + p + "@\r");
    EXPECT_EQ(seat(1).StockOwned[5], 0);
    ASSERT_EQ(refusals.lines.size(), 1);
    EXPECT_TRUE(refusals.lines[0].contains(QLatin1String("ended its turn"))) << refusals.lines[0].toStdString();
}

TEST_F(HostStockReferee, SalesAndTradesAreOfTheMergerBeingDecidedAtItsPriceOnly)
{
    // The trade phase of company 2 (last price $300) merged into company 7 waits for seat 1,
    // which holds shares of 2 and of 5.
    own(2, {"5A", "6A"});
    own(7, {"8A", "9A", "10A"});
    company(2).OldCost = 300;
    seat(1).StockOwned[2] = 4;
    seat(1).StockOwned[5] = 5;
    Module1::netFlag = false;
    Referee::awaitDecision(*w, 1, 2, 7);
    Refusals refusals;
    fromSeat1("StockBought@101@-5@5@1000000@\r"   // a company not in the merger
              "StockBought@101@-2@2@1000000@\r"   // the dissolved company above its price
              "StockTraded@101@2@2@5@\r"          // into a company that did not survive
              "StockTraded@101@5@2@7@\r");        // of a company not in the merger
    EXPECT_EQ(refusals.lines.size(), 4) << refusals.lines.join(u'\n').toStdString();
    EXPECT_EQ(seat(1).Cash, 6000);
    EXPECT_EQ(seat(1).StockOwned[2], 4);
    EXPECT_EQ(seat(1).StockOwned[5], 5);
    EXPECT_EQ(seats->lines(3), QStringList{"TextOut@Ann waits 1@"});
    // The honest decision: two sold at the last price, two traded for one of the survivor.
    fromSeat1("StockBought@101@-2@2@300@\rStockTraded@101@2@2@7@\r");
    EXPECT_EQ(seat(1).Cash, 6600);
    EXPECT_EQ(seat(1).StockOwned[2], 0);
    EXPECT_EQ(seat(1).StockOwned[7], 1);
    EXPECT_EQ(refusals.lines.size(), 4);
}

// Guards the fault where a seat's "SetName", which no machine sends, renamed its seat on the
// host, even to the host player's name: a seat names its player once, by "Name".
TEST_F(HostStockReferee, ASeatNamesItsPlayerOnceAndNeverBySetName)
{
    seat(4).Name = QStringLiteral("Hostess");
    Refusals refusals;
    fromSeat1("SetName@4@Mallory@\rName@Ann@\rName@Eve@\rSetName@3@Mallory@\rSetName@1@Hostess@\r");
    EXPECT_EQ(seat(4).Name, QStringLiteral("Hostess"));
    EXPECT_EQ(seat(3).Name, QStringLiteral("Cy"));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Ann"));
    ASSERT_EQ(refusals.lines.size(), 4) << refusals.lines.join(u'\n').toStdString();
    for (int i : {0, 2, 3})
        EXPECT_TRUE(refusals.lines[i].contains(QLatin1String("SetName@"))) << refusals.lines[i].toStdString();
    EXPECT_EQ(seats->lines(3), (QStringList{"Name@101@Ann@", "TextOut@Ann waits 1@"}));
}

namespace {

// A client whose game runs: the host sends its lines over loopback.
class ClientReferee : public ClientNet {
protected:
    void SetUp() override
    {
        ClientNet::SetUp();
        seat(1).Name = QStringLiteral("Hal");
        frmMain::get().startPump();
    }
    // The host sends the lines, then a log line that marks their end.
    void fromHost(const QByteArray &lines)
    {
        const QString mark = QStringLiteral("Hal waits %1").arg(++marks);
        host->send(1, lines + "TextOut@" + mark.toLatin1() + "@\r");
        ASSERT_TRUE(waitUntil([&] { return w->GameLog.contains(mark); }, pumpDeadline(lines)));
    }
    int marks = 0;
};

} // namespace

TEST_F(ClientReferee, StockLinesThatWouldTakeABankBeyondItsSharesAreRefused)
{
    company(5).RemainingStock = 20;
    seat(1).StockOwned[5] = 5;
    company(2).RemainingStock = 23;
    seat(1).StockOwned[2] = 2;
    seat(1).Cash = 1000;
    MessageBoxRecorder boxes;
    Refusals refusals;
    QByteArray flood;
    for (int i = 0; i < 100; ++i)
        flood += "StockBought@101@-3@5@100@\r";
    flood += "StockTraded@101@2@4@7@\r";
    for (int i = 0; i < 100; ++i)
        flood += "StockBought@101@3@6@100@\r";
    fromHost(flood);
    EXPECT_EQ(company(5).RemainingStock, 23); // one sale fits
    EXPECT_EQ(seat(1).StockOwned[5], 2);
    EXPECT_EQ(company(2).RemainingStock, 23);
    EXPECT_EQ(company(6).RemainingStock, 1); // eight purchases fit
    EXPECT_EQ(seat(1).StockOwned[6], 24);
    EXPECT_EQ(seat(1).Cash, 1000 + 300 - 24 * 100);
    EXPECT_EQ(refusals.lines.size(), 99 + 1 + 92);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ClientReferee, ASetNameFromTheHostIsSkippedToo)
{
    seat(3).Name = QStringLiteral("Cy");
    Refusals refusals;
    fromHost("SetName@3@Mallory@\rSetName@4@Mallory@\r");
    EXPECT_EQ(seat(3).Name, QStringLiteral("Cy"));
    EXPECT_NE(seat(4).Name, QStringLiteral("Mallory"));
    EXPECT_EQ(refusals.lines.size(), 2) << refusals.lines.join(u'\n').toStdString();
}

TEST_F(ClientReferee, TheHandshakesLinesAreHeardOnlyAtTheHandshake)
{
    w->firstPlayerKnown = true;
    Module1::CurrentPlayer = 3;
    MessageBoxRecorder boxes;
    Refusals refusals;
    fromHost("Version@99@\rStartingPlayer@101@\r");
    EXPECT_EQ(Module1::CurrentPlayer, 3);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(refusals.lines.size(), 2) << refusals.lines.join(u'\n').toStdString();
}

TEST_F(ClientReferee, BuyStockAndEndTurnWaitForTheMergersTheTileAskedFor)
{
    // The local player's 7A joins company 2 (4A-6A) into company 7 (8A-11A).
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    Module1::CurrentPlayer = 4;
    Module1::netFlag = true;
    w->firstPlayerKnown = true;
    w->human->Cash = 6000;
    w->human->CurrentPhase = 1;
    rack({"7A", "1H"});
    w->HandleHumanPlay(sq("7A"));
    ASSERT_TRUE(host->lines(1).contains(QStringLiteral("Ask4Merger@404@7@7@2")));
    // Priced now, a purchase would carry company 7's price before the merger.
    w->Timer3_Action();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());
    fromHost("StopPlay@\rDoMerger@7@7@2@600@400@\rStartPlay@\r");
    w->Timer3_Action(); // runs the host's merger
    ASSERT_FALSE(company(2).isActive);
    w->Timer3_Action();
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
    EXPECT_TRUE(w->PushButton2->isEnabled());
}
