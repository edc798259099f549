// Whole network games over loopback: a host (a computer on seat 3) and two clients, each a
// process of its own (net_machine), play to the final score; the three machines must agree
// on the board, on every seat's cash and holdings (by identity) and on the bank. One game
// is seeded and played to its end; one is dealt from a saved start-up file so that its first
// merger joins three companies, and the host chooses End Game while its trade phase waits.
// Two more lose a client's connection and bring it back: while the computer plays (the turn
// reaches the client while it is away), and while the host waits for its trade decision.
#include "net/EndToEnd.h"
#include "setup/StartupFile.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace testsupport;
using namespace testsupport::endtoend;


TEST(EndToEnd, AHostAndTwoClientsPlayAWholeGameAndAgree)
{
    Game game;
    ASSERT_TRUE(play(game, {QStringLiteral("4242"), QStringLiteral("10")})) << "no free base port";
    expectAgreement(game);
}

namespace {

// A start-up file dealing the game whose first merger joins three companies on 4D.
QString writeThreeCompanyStartup(QTemporaryDir &dir)
{
    startupfile::Settings settings;
    settings.computerPlayers = 1;
    settings.firstPlayer = 1;
    settings.preDraw = threeCompanyMergerOrder();
    EXPECT_TRUE(startupfile::isValid(settings));
    const QString file = dir.filePath(QStringLiteral("merger.tallss"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(startupfile::encode(settings));
    return file;
}

} // namespace

// Guards the fault where a seat whose turn came while its connection was down never heard of
// it, and host and seat waited for each other for ever: Ann's connection is lost as the
// computer plays, and the host's own turn passes before she is back.
TEST(EndToEnd, AClientLostWhileTheComputerPlaysIsCaughtUpAndTheGameFinishesAlike)
{
    Game game;
    ASSERT_TRUE(play(game,
                     {QStringLiteral("4242"), QStringLiteral("10"), QStringLiteral("--drop-seat"), QStringLiteral("1"),
                      QStringLiteral("--drop-when"), QStringLiteral("computer-turn")}))
        << "no free base port";
    EXPECT_TRUE(game.host.contains("dropped seat 1 how close\n")) << game.host.toStdString();
    EXPECT_TRUE(game.host.contains("seat 1 back\n")) << game.host.toStdString();
    expectAgreement(game);
}

// Guards the fault where the trade phase went on without a seat that was lost while it
// decided, so that machine never applied the merger: Ann's connection is lost while the host
// waits for her decision; her "TradeDone" may go nowhere, and on her return the host asks
// again, which she answers without applying the merger twice.
TEST(EndToEnd, AClientLostWhileItsTradeDecisionIsAwaitedIsAskedAgainAndTheGameFinishesAlike)
{
    Game game;
    ASSERT_TRUE(play(game,
                     {QStringLiteral("4242"), QStringLiteral("10"), QStringLiteral("--drop-seat"), QStringLiteral("1"),
                      QStringLiteral("--drop-when"), QStringLiteral("trade-wait")},
                     {QStringLiteral("--trade-delay"), QStringLiteral("1500")}))
        << "no free base port";
    EXPECT_TRUE(game.host.contains("dropped seat 1 how close\n")) << game.host.toStdString();
    EXPECT_TRUE(game.host.contains("seat 1 back\n")) << game.host.toStdString();
    expectAgreement(game);
}

// The host's End Game while its phase waits for Ann, whose Stock Trade dialog stays open a
// while, with the second dissolved company's merger still queued: the call waits for both
// mergers, and every machine scores the same board and bank.
TEST(EndToEnd, AHostsEndGameDuringATradePhaseWithAMergerQueuedIsScoredAlikeEverywhere)
{
    QTemporaryDir dir;
    const QString file = writeThreeCompanyStartup(dir);
    Game game;
    ASSERT_TRUE(play(game,
                     {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("--startup"), file,
                      QStringLiteral("--end-game-at-first-wait")},
                     {QStringLiteral("--trade-delay"), QStringLiteral("1500")}))
        << "no free base port";
    EXPECT_TRUE(game.host.contains("end game chosen while seat 1 decides, 1 merger(s) queued, call held 1"))
        << game.host.toStdString();
    expectAgreement(game);
    // Both dissolved companies are off the board as the game is called; the survivor holds
    // their squares and 4D.
    const QString called = linesStarting(game.host, QStringLiteral("called company"));
    EXPECT_EQ(called.count(QLatin1String(" active 1 ")), 1 + 3) << called.toStdString(); // the zoning limit keeps 8-10 active
    EXPECT_TRUE(called.contains(QStringLiteral("squares %1,%2,%3,%4,%5,%6,%7,%8")
                                    .arg(square("4B"))
                                    .arg(square("4C"))
                                    .arg(square("1D"))
                                    .arg(square("2D"))
                                    .arg(square("3D"))
                                    .arg(square("4D"))
                                    .arg(square("5D"))
                                    .arg(square("6D"))))
        << called.toStdString();
}

namespace {

// The numbers a trading client printed on its "played" line, by name.
QMap<QString, int> playedCounts(const QByteArray &out)
{
    QMap<QString, int> counts;
    const QString line = linesStarting(out, QStringLiteral("played "));
    const QStringList words = line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < words.size(); i += 2)
        counts[words[i]] = words[i + 1].toInt();
    return counts;
}

int numberAfter(const QByteArray &out, const QString &prefix)
{
    return linesStarting(out, prefix).mid(prefix.size()).toInt();
}

} // namespace

// Games whose clients buy up to three shares every turn and sell and trade by the computer's
// rule, side by side: three seeded games (one without the computer, which lasts until the
// tile pool has run dry) and one dealt so that Ann's tile joins three companies. No machine
// refuses a line, and the machines agree at the call. Over the games the clients' own tiles
// merge companies (of unequal sizes, tied, and three at once) and discard tiles that can
// never be played.
TEST(EndToEnd, HonestClientsThatBuySellAndTradeHaveNoLineRefused)
{
    QTemporaryDir dir;
    auto dealt = [&](const QString &name, const QString &order) {
        startupfile::Settings settings;
        settings.computerPlayers = 1;
        settings.firstPlayer = 1;
        settings.preDraw = order;
        EXPECT_TRUE(startupfile::isValid(settings));
        const QString file = dir.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(startupfile::encode(settings));
        return file;
    };
    const QString merger = dealt(QStringLiteral("merger.tallss"), threeCompanyMergerOrder(true));
    const QStringList trading{QStringLiteral("--trade")};
    const QString turns = QStringLiteral("30");
    std::vector<Machines> games(4);
    games[0].hostArgs = QStringList{QStringLiteral("21"), turns};
    games[1].hostArgs = QStringList{QStringLiteral("24"), turns};
    // Without the computer nobody calls the game before the host: the pool runs dry.
    games[2].hostArgs = QStringList{QStringLiteral("33"), turns, QStringLiteral("--no-computer")};
    games[3].hostArgs = QStringList{QStringLiteral("1"), turns, QStringLiteral("--startup"), merger};
    for (Machines &m : games)
        m.annArgs = m.boArgs = trading;
    std::vector<Game> played;
    ASSERT_TRUE(playAll(games, played)) << "no free base port";

    QMap<QString, int> total;
    int poolEmptied = 0;
    int mostLogLines = 0;
    for (size_t g = 0; g < played.size(); ++g) {
        SCOPED_TRACE(games[g].hostArgs.join(u' ').toStdString());
        const Game &game = played[g];
        expectAgreement(game);
        for (const QByteArray *out : {&game.host, &game.first, &game.second})
            EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
        for (const QByteArray *client : {&game.first, &game.second}) {
            const QMap<QString, int> counts = playedCounts(*client);
            EXPECT_FALSE(counts.isEmpty()) << client->toStdString();
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                total[it.key()] += it.value();
        }
        poolEmptied += numberAfter(game.host, QStringLiteral("pool empty "));
        std::printf("%s: %s\n", qPrintable(games[g].hostArgs.join(u' ')),
                    qPrintable(linesStarting(game.host, QStringLiteral("tiles drawn "))));
        mostLogLines =
            std::max(mostLogLines, numberAfter(game.host, QStringLiteral("most log lines of a seat in a turn ")));
    }
    for (const char *kind : {"mergers", "ties", "multi", "bought", "sold", "traded", "discards"})
        EXPECT_GT(total.value(QString::fromLatin1(kind)), 0) << kind;
    EXPECT_GT(poolEmptied, 0);
    std::printf("most game-log lines one seat sent in one turn: %d; pool emptied in %d\n", mostLogLines, poolEmptied);
}
