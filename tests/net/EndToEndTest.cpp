// Whole network games over loopback: a host (a computer on seat 3) and two clients, each a
// process of its own (net_machine), play to the final score; the three machines must agree
// on the board, on every seat's cash and holdings (by identity) and on the bank. One game
// is seeded and played to its end; one is dealt from a saved start-up file so that its first
// merger joins three companies, and the host chooses End Game while its trade phase waits.
// Two more lose a client's connection and bring it back: while the computer plays (the turn
// reaches the client while it is away), and while the host waits for its trade decision; in
// one more the host ends the game from its lost-connection window. In one a client ends a turn
// with no playable tile and its refill brings one.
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


// Guards the fault where a seat whose turn came while its connection was down never heard of
// it, and host and seat waited for each other for ever: Ann's connection is lost as the
// computer plays, and the host's own turn passes before she is back.
TEST(EndToEnd, AClientLostWhileTheComputerPlaysIsCaughtUpAndTheGameFinishesAlike)
{
    Game game;
    ASSERT_TRUE(play(game,
                     {QStringLiteral("4242"), QStringLiteral("10"), QStringLiteral("--drop-seat"), QStringLiteral("1"),
                      QStringLiteral("--drop-when"), QStringLiteral("computer-turn")}, {}, {}, Ports::Fixed))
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
                     {QStringLiteral("--trade-delay"), QStringLiteral("1500")}, {}, Ports::Fixed))
        << "no free base port";
    EXPECT_TRUE(game.host.contains("dropped seat 1 how close\n")) << game.host.toStdString();
    EXPECT_TRUE(game.host.contains("seat 1 back\n")) << game.host.toStdString();
    expectAgreement(game);
}

namespace {

// Both dissolved companies of the three-company tile on 4D are off the board as the game is
// called: the survivor holds their squares and 4D.
void expectTheThreeCompanyTileSettled(const Game &game)
{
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

} // namespace

// The host's End Game while its phase waits for Ann, whose Stock Trade dialog stays open a
// while, with the second dissolved company's merger still queued: the call waits for both
// mergers, and every machine scores the same board and bank.
TEST(EndToEnd, AHostsEndGameDuringATradePhaseWithAMergerQueuedIsScoredAlikeEverywhere)
{
    QTemporaryDir dir;
    const QString file = dealtStartup(dir, Deal::MergerByHost);
    Game game;
    ASSERT_TRUE(play(game,
                     {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("--startup"), file,
                      QStringLiteral("--end-game-at-first-wait")},
                     {QStringLiteral("--trade-delay"), QStringLiteral("1500")}, {}, Ports::Fixed))
        << "no free base port";
    EXPECT_TRUE(game.host.contains("end game chosen while seat 1 decides, 1 merger(s) queued, call held 1"))
        << game.host.toStdString();
    expectAgreement(game);
    expectTheThreeCompanyTileSettled(game);
}

// Calls made while Ann's three-company tile is still in flight, each on another machine:
// Ann's own End Game right after her tile asked for its mergers, Bo's in the tile's first
// trade round (its second merger still to come), and the host's as the lines of Ann's tile
// wait in its queue. Guards the faults where that machine scored the board before the
// mergers that every other machine ran first. Each call is held (a client's, asked of the
// host), and every machine scores the same settled board.
struct CallInFlight {
    const char *name;
    QStringList host, ann, bo;
    const char *chosen; // printed by the machine that calls
    int caller;         // 0 the host, 1 Ann, 2 Bo
};

class EndToEndCall : public ::testing::TestWithParam<CallInFlight> {};

TEST_P(EndToEndCall, ACallWhileTheTileIsInFlightIsHeldAndScoredAlikeEverywhere)
{
    QTemporaryDir dir;
    const QString file = dealtStartup(dir, Deal::MergerByAnn);
    const CallInFlight &c = GetParam();
    Game game;
    ASSERT_TRUE(play(game, QStringList{QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("--startup"), file} + c.host,
                     c.ann, c.bo, Ports::Fixed))
        << "no free base port";
    const QByteArray &caller = c.caller == 0 ? game.host : c.caller == 1 ? game.first : game.second;
    EXPECT_TRUE(caller.contains(c.chosen)) << caller.toStdString();
    expectAgreement(game);
    expectTheThreeCompanyTileSettled(game);
    // No honest line refused; a line that crossed the call on the wire finds the game over.
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        for (const QString &line : linesStarting(*out, QStringLiteral("refused: ")).split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.endsWith(QLatin1String(" - the game is over"))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EndToEndCall,
    ::testing::Values(
        CallInFlight{"ClientsOwnTile", {}, {QStringLiteral("--end-game-at-own-merger")}, {},
                     "end game chosen after the own tile asked for a merger, call held 1", 1},
        // Guards the fault where Ann's End Turn beat her call: the host played a round while
        // her machine stalled, and her call, made before she read that round, was scored by
        // the host a round later than by her. Once she has asked for the call, End Turn stays
        // off (the driver would press it the moment it lit).
        CallInFlight{"ClientsOwnTileWithEndTurnPressedAsItSettles",
                     {},
                     {QStringLiteral("--end-game-at-own-merger"), QStringLiteral("--end-turn-while-held")},
                     {},
                     "end game chosen after the own tile asked for a merger, call held 1",
                     1},
        CallInFlight{"FirstTradeRound", {}, {}, {QStringLiteral("--end-game-in-trade-round")},
                     "end game chosen in a trade round, call held 1", 2},
        // Chosen as Ann's 4D arrives, by its line: which remote turn is which in a count of
        // them depends on when the count began.
        CallInFlight{"HostWithSeatLinesWaiting",
                     {QStringLiteral("--end-game-at-seat-tile"), QStringLiteral("4D")}, {}, {},
                     "line(s) of seat 1 waiting, call held 1", 0}),
    [](const ::testing::TestParamInfo<CallInFlight> &info) { return std::string(info.param.name); });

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
    for (Machines &m : games)
        m.ports = Ports::Fixed;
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
    int mostFromHost = 0;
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
        for (const QByteArray *client : {&game.first, &game.second})
            mostFromHost =
                std::max(mostFromHost, numberAfter(*client, QStringLiteral("most log lines from the host in a turn ")));
    }
    for (const char *kind : {"mergers", "ties", "multi", "bought", "sold", "traded", "discards"})
        EXPECT_GT(total.value(QString::fromLatin1(kind)), 0) << kind;
    EXPECT_GT(poolEmptied, 0);
    std::printf("most game-log lines one seat sent in one turn: %d; a host sent a client: %d; pool emptied in %d\n",
                mostLogLines, mostFromHost, poolEmptied);
}

namespace {

// A game without the computer (Ann, Bo, then the host) whose every tile is dealt: Bo builds a
// company on 1C-10C and the host one on 1E-10E, one square a turn, while Ann lays tiles that
// touch nothing (rows A and G) and is dealt 1D-6D. After ten rounds both companies are safe,
// so each of Ann's six tiles would join them: she can play none, her End Turn discards them
// all and her refill brings six tiles, the first two of which touch nothing either. She lays
// those in the next two rounds; the host calls the game on its thirteenth turn. `annAtCall`
// is Ann's rack then, in square order.
QString refillAfterNoPlayableTileOrder(QString &annAtCall)
{
    // Refills no one reaches before the call.
    const char *unreached[] = {"1B", "2B", "3B", "4B", "5B", "6B", "7B", "8B", "9B",
                               "10B", "11B", "12B", "1F", "2F", "3F", "4F", "5F", "6F"};
    int next = 0;
    QList<qint64> draws;
    QList<qint64> annLeft;
    auto draw = [&](std::initializer_list<const char *> labels) {
        for (const char *l : labels)
            draws << square(l);
    };
    auto spare = [&](QList<qint64> *keep = nullptr) {
        draws << square(unreached[next++]);
        if (keep)
            *keep << draws.last();
    };
    draw({"1E", "2E", "3E", "4E", "5E", "6E"});  // the host, dealt first
    draw({"1A", "3A", "5A", "7A", "9A", "11A"}); // Ann
    draw({"1C", "2C", "3C", "4C", "5C", "6C"});  // Bo
    // Each round's refills, in turn order: Ann's, Bo's, the host's.
    draw({"2G", "7C", "7E", "4G", "8C", "8E", "6G", "9C", "9E", "8G", "10C", "10E"});
    draw({"1D", "1H", "7H", "2D", "3H", "9H", "3D", "5H"});
    spare();
    for (const char *d : {"4D", "5D", "6D"}) {
        draw({d});
        spare();
        spare();
    }
    // Round 11: Ann discards her six tiles and is dealt six.
    draw({"10G", "12G"});
    for (int i = 0; i < 4; ++i)
        spare(&annLeft);
    spare();
    spare();
    // Rounds 12 and 13 (the host calls in the latter, before its refill).
    spare(&annLeft);
    spare();
    spare();
    spare(&annLeft);
    spare();
    std::sort(annLeft.begin(), annLeft.end());
    QStringList rack;
    for (qint64 s : annLeft)
        rack << QString::number(s);
    annAtCall = rack.join(u',');
    return drawingOrder(draws);
}

} // namespace

// Guards the fault where the host counted the tiles it had just dealt a seat's End Turn as
// ones the seat still owed, refused its "NextTurn" and the game stalled on that seat: Ann ends
// a turn with no playable tile and her refill brings some. The game goes on to its call with
// no line refused, and every machine agrees.
TEST(EndToEnd, AClientWithNoPlayableTileEndsItsTurnAndPlaysItsRefillNextTurn)
{
    QTemporaryDir dir;
    startupfile::Settings settings;
    settings.computerPlayers = 1;
    settings.firstPlayer = 1;
    QString annAtCall;
    settings.preDraw = refillAfterNoPlayableTileOrder(annAtCall);
    ASSERT_TRUE(startupfile::isValid(settings));
    const QString file = dir.filePath(QStringLiteral("refill.tallss"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(startupfile::encode(settings));
    out.close();

    Game game;
    ASSERT_TRUE(play(game, {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("--startup"), file,
                            QStringLiteral("--no-computer")}, {}, {}, Ports::Fixed))
        << "no free base port";
    EXPECT_TRUE(game.first.contains("box: All of your tiles are currently invalid to play.\n")) << game.first.toStdString();
    EXPECT_TRUE(linesStarting(game.first, QStringLiteral("rack own ")).endsWith(QLatin1Char(' ') + annAtCall))
        << game.first.toStdString();
    expectAgreement(game);
    for (const QByteArray *machineOut : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(linesStarting(*machineOut, QStringLiteral("refused: ")).isEmpty()) << machineOut->toStdString();
}

// Fault mended: after the host ended the game from its lost-connection window, the client
// still there showed its final score and also "Lost connection to host. Attempting to
// reconnect...": the host's close, which follows its call, was taken for a lost host. Ann's
// machine breaks its connection as the computer plays and the host chooses End Game in the
// window that shows; Bo scores the called game, with no lost-host window and no attempt to connect again.
// Ann, away, keeps looking for her host (her own window's End Game would end her game) and
// is ended by the test once Bo has exited; the host, which stays for its clients, then ends.
TEST(EndToEnd, AClientWhoseHostEndsTheGameFromItsDropWindowShowsItsFinalScoreAndNoLoss)
{
    Machines m;
    m.ports = Ports::Fixed;
    m.hostArgs = QStringList{QStringLiteral("4242"), QStringLiteral("10"), QStringLiteral("--end-game-on-drop")};
    // Ann's machine breaks its connection and stays away, so the host's drop window is up
    // until its End Game.
    m.annArgs = QStringList{QStringLiteral("--break-when"), QStringLiteral("computer-turn"), QStringLiteral("--away-ms"),
                            QStringLiteral("600000")};
    bool played = false;
    for (int attempt = 0; attempt < 3 && !played; ++attempt) {
        m.start();
        ASSERT_TRUE(waitUntil([&] { return m.second->state() == QProcess::NotRunning; }, kGamesDeadlineMs));
        m.first->kill();
        m.first->waitForFinished();
        ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs));
        played = m.host->exitCode() != 3; // else a seat's port was taken meanwhile
    }
    ASSERT_TRUE(played) << "no free base port";
    const Game game = m.output();
    EXPECT_TRUE(game.first.contains("broke abort\n")) << game.first.toStdString();
    EXPECT_TRUE(game.host.contains("end game chosen\n")) << game.host.toStdString();
    for (const char *fact : {"final score 1\n", "host lost window 0\n", "reconnection attempts 0\n", "reconnection due 0\n"})
        EXPECT_TRUE(game.second.contains(fact)) << fact << "\n" << game.second.toStdString();
    const QString called = linesStarting(game.host, QStringLiteral("called "));
    EXPECT_TRUE(called.contains(QLatin1String("called seat "))) << game.host.toStdString();
    EXPECT_EQ(called, linesStarting(game.second, QStringLiteral("called "))) << game.second.toStdString();
}
