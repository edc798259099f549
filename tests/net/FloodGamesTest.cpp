// Whole network games while a stranger floods a seat's port, each machine a process of its own
// (net_machine): the stranger (tests/net/stranger.c) keeps 256 connections on the port from
// another loopback address, 127.0.0.2, each with one byte of a line, and makes each again the
// moment the host cuts it. A seat's return and the lobby's joiners, from 127.0.0.1, must get
// through within one of the client's retry periods (5 s), and the game must play on to its
// end while the flood goes on. Where the machine allows it the test runs in a network
// namespace of its own, so the flood touches no other program's connections.
#include "net/EndToEnd.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::endtoend;

namespace {

// The stranger on one port, from the test's start until its end.
class Flood {
public:
    explicit Flood(quint16 port)
    {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // Built beside the test executable, in the build's bin/.
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/stranger"),
                      {QStringLiteral("--port"), QString::number(port), QStringLiteral("--bind"), QStringLiteral("127.0.0.2"),
                       QStringLiteral("--connections"), QString::number(kConnections), QStringLiteral("--quiet")});
    }
    ~Flood()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    static constexpr int kConnections = 256;
    // As many connections have been made as it keeps.
    bool begun()
    {
        return waitUntil(
            [&] {
                out += process.readAllStandardOutput();
                return out.contains("flooding\n") || process.state() == QProcess::NotRunning;
            },
            30000) &&
               out.contains("flooding\n");
    }
    bool running() const { return process.state() == QProcess::Running; }
    // Ends it; the connections the host cut in all, -1 if it did not say.
    qint64 end()
    {
        process.terminate();
        process.waitForFinished(10000);
        out += process.readAllStandardOutput();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ended open \\d+ made \\d+ cut (\\d+)"))
                                              .match(QString::fromLatin1(out));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

private:
    QProcess process;
    QByteArray out;
};

} // namespace

// Guards the fault where a stranger that held connections on a seat's port (and made each
// again at once) kept the seat's return out for a minute or more: the host turned away the
// oldest new connection unread, and its listener's queue overflowed, so the return's
// connection was cut or its request dropped. Ann's connection breaks once the flood is on;
// she is back within 5 s of her first attempt, and the game plays on to its end and agrees.
TEST(EndToEnd, ASeatReturnsThroughAFloodOnItsPortAndTheGamePlaysOn)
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
    Flood flood(quint16(m.base + 1));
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
    EXPECT_GE(cut, Flood::kConnections) << "the host took and cut the stranger's connections";
    std::printf("the host cut %lld of the stranger's connections\n", cut);
    EXPECT_EQ(m.host->exitCode(), 0);
    const Game game = m.output();
    expectAgreement(game);
    EXPECT_GE(game.host.count("seat 1 connected\n"), 2) << game.host.toStdString();
    EXPECT_TRUE(game.first.contains("\nback\n")) << game.first.toStdString();
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
}

// The same flood on the first port (2001, the Join page's), begun before two joiners come:
// each joiner's every attempt is answered (none cut, silent or refused), so the first is
// seated on its first attempt and the second on the next port; the game starts, plays on to
// its end and agrees.
TEST(EndToEnd, TwoJoinersGetThroughAFloodOnTheFirstPortAndTheGamePlaysOn)
{
    privateNetwork();
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.base = freeBasePort();
    m.seen = Game{};
    m.seen.base = m.base;
    const QString base = QString::number(m.base);
    m.host = machine(QStringList{QStringLiteral("host"), base} + words("4242 6"));
    ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.host, "listening\n"); }, 60000)) << "no free base port";
    Flood flood(quint16(m.base + 1));
    ASSERT_TRUE(flood.begun());
    m.first = machine(QStringList{QStringLiteral("client"), base, QStringLiteral("1"), QStringLiteral("2001"), QStringLiteral("Ann")});
    m.second = machine(QStringList{QStringLiteral("client"), base, QStringLiteral("2"), QStringLiteral("2001"), QStringLiteral("Bo")});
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
