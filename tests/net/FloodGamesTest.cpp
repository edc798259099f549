// Whole network games while a stranger floods a seat's port, each machine a process of its own
// (net_machine): the stranger (tests/net/stranger.c) keeps 256 connections on the port from
// another loopback address, 127.0.0.2, each with one byte of a line, and makes each again the
// moment the host cuts it. A seat's return and the lobby's joiners, from 127.0.0.1, must get
// through within one of the client's retry periods (5 s), and the game must play on to its
// end while the flood goes on. Where the machine allows it the test runs in a network
// namespace of its own, so the flood touches no other program's connections.
#include "net/EndToEnd.h"
#include "net/Stranger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::endtoend;

namespace {

// The stranger on one port: 256 connections from 127.0.0.2, or the flood given.
class Flood : public Stranger {
public:
    explicit Flood(quint16 port, const QString &from = QStringLiteral("127.0.0.2"), int connections = kConnections)
        : Stranger(port, from, connections)
    {
    }
    static constexpr int kConnections = 256;
};

// Seat 1's machine (Ann) returns through the flood: back within 5 s of her first attempt,
// and the game plays on to its end and agrees.
void returnThroughFlood(const QString &from, int connections)
{
    privateNetwork();
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("break"));
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.ports = Ports::Fixed;
    m.hostArgs = words("4242 8");
    m.annArgs = QStringList{QStringLiteral("--break-on-file"), go};
    m.start();
    ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.first, "game started"); }, 120000)) << m.output().first.toStdString();
    Flood flood(quint16(m.base + 1), from, connections);
    ASSERT_TRUE(flood.begun());
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.first, "returned in ") || m.finished(); }, 120000))
        << m.output().first.toStdString();
    const QRegularExpressionMatch back =
        QRegularExpression(QStringLiteral("returned in (\\d+) ms")).match(QString::fromLatin1(m.output().first));
    ASSERT_TRUE(back.hasMatch()) << m.output().first.toStdString();
    EXPECT_LE(back.captured(1).toLongLong(), 5000) << "back within one of the client's retry periods";
    std::printf("back %s ms after the first attempt to return\n", qPrintable(back.captured(1)));

    ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs)) << m.output().host.toStdString();
    EXPECT_TRUE(flood.running()) << "the flood went on until the game's end";
    const qint64 cut = flood.end();
    EXPECT_GE(cut, connections) << "the host took and cut the stranger's connections";
    std::printf("the host cut %lld of the stranger's connections\n", cut);
    EXPECT_EQ(m.host->exitCode(), 0);
    const Game game = m.output();
    expectAgreement(game);
    EXPECT_GE(game.host.count("seat 1 connected\n"), 2) << game.host.toStdString();
    EXPECT_TRUE(game.first.contains("\nback\n")) << game.first.toStdString();
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
}

} // namespace

// Guards the fault where a stranger that held connections on a seat's port (and made each
// again at once) kept the seat's return out for a minute or more: the host turned away the
// oldest new connection unread, and its listener's queue overflowed, so the return's
// connection was cut or its request dropped. Ann's connection breaks once the flood is on;
// she is back within 5 s of her first attempt, and the game plays on to its end and agrees.
TEST(EndToEnd, ASeatReturnsThroughAFloodOnItsPortAndTheGamePlaysOn)
{
    returnThroughFlood(QStringLiteral("127.0.0.2"), Flood::kConnections);
}

// Guards the fault where a small flood from many addresses, each holding one or two
// connections, cut a return the host had taken before its line came: every address held as
// many, and the oldest connection, the return's, gave way. Room is now taken between such
// addresses from the one with more connections turned away of late.
TEST(EndToEnd, ASeatReturnsThroughASmallFloodFromSixteenAddresses)
{
    returnThroughFlood(QStringLiteral("127.0.0.2-17"), 32);
}

// The same flood on the first port (2001, the Join page's), begun before two joiners come:
// each joiner's every attempt is answered (none cut, silent or refused), so the first is
// seated on its first attempt and the second on the next port; the game starts, plays on to
// its end and agrees.
TEST(EndToEnd, TwoJoinersGetThroughAFloodOnTheFirstPortAndTheGamePlaysOn)
{
    privateNetwork();
    Machines m;
    m.hostArgs = words("4242 6");
    ASSERT_TRUE(m.startHost()) << "no free base port";
    Flood flood(quint16(m.base + 1));
    ASSERT_TRUE(flood.begun());
    m.startClients();
    ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs)) << m.output().host.toStdString();
    EXPECT_TRUE(flood.running()) << "the flood went on until the game's end";
    EXPECT_GE(flood.end(), Flood::kConnections);
    EXPECT_EQ(m.host->exitCode(), 0);
    const Game game = m.output();
    EXPECT_TRUE(game.host.contains("game started")) << game.host.toStdString();
    expectAgreement(game);
    const QRegularExpression unanswered(QStringLiteral("attempt \\d+ (closed|silent|refused)"));
    for (const QByteArray *joiner : {&game.first, &game.second}) {
        EXPECT_TRUE(joiner->contains("attempt 1 answered ")) << joiner->toStdString();
        EXPECT_FALSE(QString::fromLatin1(*joiner).contains(unanswered)) << joiner->toStdString();
        EXPECT_TRUE(joiner->contains("got seat ")) << joiner->toStdString();
    }
}

// Guards the fault where a small flood from many addresses on the first two ports (2001 and
// 2002) held two joiners out for half a minute: their connections, taken before their "Join"
// had come, were the oldest of addresses that all held one, and gave way; and where both were
// taken before either line, their one address (127.0.0.1) held the most, so the first gave
// way to the second and the second to the next stranger. The game starts with the flood on
// as soon as without it, give or take one of the joiners' 5 s attempts. It is timed from the
// moment both joiners' programs have begun to join (each starts on its own machine, not on
// the core that the stranger and the host share here) to the moment the host has both seats
// named, which opens its start gate: the host's "game started" waits for the coin flip's 5 s
// whenever the flip opens before the driver's next tick.
TEST(EndToEnd, TwoJoinersGetThroughASmallFloodFromManyAddressesOnTwoPorts)
{
    privateNetwork();
    // ms from the joiners' first attempts to both seats named, or -1 when the game did not
    // start; `attempts` gets how each joiner's attempts ended, to show why a start came late.
    auto startTime = [](bool flooded, QString &attempts) -> qint64 {
        Machines m;
        m.hostArgs = words("4242 6");
        if (!m.startHost())
            return -1;
        std::unique_ptr<Stranger> floods[2];
        if (flooded)
            for (int p = 0; p < 2; ++p) {
                floods[p] = std::make_unique<Stranger>(quint16(m.base + 1 + p), QStringLiteral("127.0.0.2-200"), 32);
                if (!floods[p]->begun())
                    return -1;
            }
        m.startClients();
        QElapsedTimer since;
        const bool joining = waitUntil(
            [&] {
                if (!since.isValid() && m.printed(m.seen.first, "joining\n") && m.printed(m.seen.second, "joining\n"))
                    since.start();
                return since.isValid();
            },
            60000);
        auto bothNamed = [&] {
            return m.printed(m.seen.host, "seat 1 named\n") && m.printed(m.seen.host, "seat 2 named\n");
        };
        const bool named = joining && waitUntil(bothNamed, 120000);
        const qint64 ms = named ? since.elapsed() : 0;
        const bool started = named && waitUntil([&] { return m.printed(m.seen.host, "game started"); }, 60000);
        const Game seen = m.output();
        attempts = QStringLiteral("Ann:\n%1\nBo:\n%2")
                       .arg(linesStarting(seen.first, QStringLiteral("attempt ")),
                            linesStarting(seen.second, QStringLiteral("attempt ")));
        return started ? ms : -1;
    };
    QString calm, stormy;
    const qint64 control = startTime(false, calm);
    ASSERT_GE(control, 0) << "the game started without a flood";
    const qint64 flooded = startTime(true, stormy);
    ASSERT_GE(flooded, 0) << "the game started under the flood";
    std::printf("both seats were named %lld ms after the joiners began (%lld ms without the flood)\n", flooded,
                control);
    EXPECT_LE(flooded, control + 5000) << "without the flood\n"
                                       << calm.toStdString() << "\nwith it\n"
                                       << stormy.toStdString();
}
