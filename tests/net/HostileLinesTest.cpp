// Random hostile lines from the remote seats against a real host game: whatever they say,
// the host's game keeps its invariants (one owner per laid square, 25 shares of each
// company, no negative cash, racks of at most six unlaid tiles).
#include "net/NetFixture.h"
#include "support/GameInvariants.h"

#include <QTimer>
#include <random>

using namespace testsupport;

namespace {

// Lines of every command a client may send, with fields that are right, out of range,
// someone else's or nonsense, in the proportions that keep most of them near the rules.
class HostileLines {
public:
    explicit HostileLines(quint32 seed) : gen(seed) {}

    QString next(const Window1 &w)
    {
        const QString c = pick({"PlaySquare", "PlaySquare", "DrawTile", "NextTurn", "FoundCompany", "StockBought",
                                "StockBought", "StockTraded", "Ask4Merger", "Ask4Merger", "SetSquare2Company",
                                "TradeDone", "TextOut", "SetName", "Name"});
        QStringList f{c};
        if (c == QLatin1String("PlaySquare"))
            f << num(square(w));
        else if (c == QLatin1String("DrawTile"))
            f << num(count(6));
        else if (c == QLatin1String("NextTurn"))
            f << num(uid());
        else if (c == QLatin1String("FoundCompany"))
            f << num(companyNumber()) << num(square(w));
        else if (c == QLatin1String("StockBought"))
            f << num(uid()) << num(count(3)) << num(companyNumber()) << num(price());
        else if (c == QLatin1String("StockTraded"))
            f << num(uid()) << num(count(4)) << num(companyNumber()) << num(companyNumber());
        else if (c == QLatin1String("Ask4Merger"))
            f << num(uid()) << num(square(w)) << num(companyNumber()) << num(companyNumber());
        else if (c == QLatin1String("SetSquare2Company"))
            f << num(square(w)) << num(companyNumber());
        else if (c == QLatin1String("TextOut"))
            f << QStringLiteral("says hello");
        else if (c == QLatin1String("SetName"))
            f << num(in(1, 4)) << QStringLiteral("Mallory");
        else if (c == QLatin1String("Name"))
            f << QStringLiteral("Mallory");
        return f.join(u'@') + u'@';
    }

private:
    std::mt19937 gen;
    qint64 in(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(gen); }
    bool often() { return in(0, 9) < 8; }
    QString pick(std::initializer_list<const char *> names)
    {
        return QString::fromLatin1(names.begin()[in(0, qint64(names.size()) - 1)]);
    }
    static QString num(qint64 v) { return QString::number(v); }
    qint64 uid() { return often() ? 101 * in(1, 4) : in(-5, 2000000); }
    qint64 companyNumber() { return often() ? in(1, 10) : in(-2, 12); }
    qint64 count(qint64 honest) { return often() ? in(1, honest) : in(-30, 30); }
    qint64 price() { return often() ? 100 * in(0, 12) : in(-1000000, 1000000); }
    // Mostly a square next to the board's companies or a dealt tile, else anywhere.
    qint64 square(const Window1 &w)
    {
        const qint64 last = 8 * Module1::BoardColumnCount;
        if (often() && !Module1::UsedTiles.isEmpty())
            return Module1::UsedTiles[in(0, Module1::UsedTiles.size() - 1)] + in(-1, 1);
        return in(-2, last + 2);
    }
};

class HostileHost : public HostNet {
protected:
    void SetUp() override
    {
        HostNet::SetUp();
        seats->answerTradePhases();
        // A game in its middle: Moravelle's 4A-6A and Brindle's 8A-11A either side of the
        // free 7A, Quarrymont's 1C-2C; every seat with racks, cash and shares.
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        own(5, {"1C", "2C"});
        for (qint64 s : w->BuiltSquares)
            Module1::UsedTiles.append(s);
        rack({"7A", "4B", "6C", "9D", "12E", "3F"});
        const QList<QList<const char *>> racks{
            {"7B", "8C", "1D", "5E", "10F", "2G"}, {"3B", "12C", "4D", "8E", "11F", "6G"}, {"7H", "1H", "9B", "3D", "11E", "2F"}};
        for (qint64 s = 1; s <= 3; ++s)
            for (const char *l : racks[s - 1]) {
                seat(s).AddTile(sq(l));
                Module1::UsedTiles.append(sq(l));
            }
        for (qint64 s = 1; s <= 4; ++s)
            seat(s).Cash = 6000;
        w->human->Cash = 6000;
        w->human->StockOwned[2] = 3;
        seat(1).StockOwned[2] = 4;
        seat(3).StockOwned[7] = 5;
        w->human->StockOwned[7] = 2;
        company(2).RemainingStock = 25 - 7;
        company(7).RemainingStock = 25 - 7;
        Module1::CurrentPlayer = 1;
        w->firstPlayerKnown = true;
    }
};

} // namespace

// Each seed is a different stream of lies; the rules hold after every line of each.
class HostileHostSeeds : public HostileHost, public ::testing::WithParamInterface<quint32> {};

TEST_P(HostileHostSeeds, RandomHostileLinesFromTheRemoteSeatsKeepTheHostsInvariants)
{
    ASSERT_TRUE(brokenInvariants(*w, InvariantSide::Host).isEmpty())
        << brokenInvariants(*w, InvariantSide::Host).join(u'\n').toStdString();
    // Whatever window a line opens (a trade of the local player's dissolved shares) is answered.
    std::mt19937 choices(11);
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout,
                     [&choices] { answerGameModal([&choices](int n) { return int(choices() % unsigned(n)); }); });
    answerer.start(5);

    HostileLines lines(GetParam());
    std::mt19937 senders(3);
    QStringList sent;
    for (int i = 0; i < 3000 && !Module1::GameOver; ++i) {
        // Mostly the seat whose turn it is, so that lines get past the turn check.
        const qint64 current = Module1::CurrentPlayer;
        const qint64 member = (current == 1 || current == 3) && senders() % 5 != 0 ? current : 1 + 2 * (senders() % 2);
        const QString line = lines.next(*w);
        sent << QStringLiteral("%1: %2").arg(member).arg(line);
        frmMain::get().ExtractIt(line, member);
        // The merger queue runs as the window's timer would run it, until it is empty.
        for (int tick = 0; tick < 50 && !w->pipelineSettled() && !Module1::GameOver; ++tick)
            w->Timer3_Action();
        if (Module1::GameOver || !w->pipelineSettled())
            continue;
        const QStringList broken = brokenInvariants(*w, InvariantSide::Host);
        ASSERT_TRUE(broken.isEmpty()) << "after " << i + 1 << " lines, the last ones:\n"
                                      << sent.mid(qMax(0, int(sent.size()) - 8)).join(u'\n').toStdString()
                                      << "\nbroken:\n" << broken.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, HostileHostSeeds, ::testing::Values(20261212u, 7u, 42u, 1999u, 31337u));
