// Whole network games whose clients find their seats as the Join page does, each machine a
// process of its own (net_machine): every joiner begins on the host's first port and cycles
// on, so joiners that come together, one after another, before the host listens, or after a
// break in their handshake or in the lobby must each end on a seat of their own, and every
// game must start, finish and agree on every machine. Also: a program restarted in the lobby
// or in a running game, a return and a new joiner on one port at one moment, a copy of the
// previous version, the host's Cancel with a seat away, and a player's End Game in the lobby.
#include "net/EndToEnd.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::endtoend;

namespace {

// A host and any number of clients, started when the test says; what each prints is kept
// with the moment each line was first seen.
class Table {
public:
    ~Table()
    {
        for (Machine &m : machines)
            if (m.process && m.process->state() != QProcess::NotRunning) {
                m.process->kill();
                m.process->waitForFinished(10000);
            }
    }
    // Starts the host on a free base port; false when none could be had.
    bool startHost(const QStringList &args)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            base = freeBasePort();
            machines.clear();
            if (startHostOnBase(args))
                return true;
        }
        return false;
    }
    // The host on the base already chosen (clients may be trying it already).
    bool startHostOnBase(const QStringList &args)
    {
        host = start(QStringList{QStringLiteral("host"), QString::number(base)} + args);
        waitUntil([&] { return seen(host, "listening\n") || process(host).state() == QProcess::NotRunning; }, 60000);
        return seen(host, "listening\n");
    }
    // A client that joins from the first port, as the Join page does; its index.
    int startClient(const QString &name, const QStringList &args = {}, const char *firstPort = "2001")
    {
        return start(QStringList{QStringLiteral("client"), QString::number(base), QString::number(machines.size()),
                                 QString::fromLatin1(firstPort), name} +
                     args);
    }
    bool seen(int who, const char *marker)
    {
        pull();
        return machines[size_t(who)].out.contains(marker);
    }
    // When the marker's line was first seen, in ms since the table began; -1 if never.
    qint64 seenAt(int who, const char *marker)
    {
        pull();
        const Machine &m = machines[size_t(who)];
        for (const auto &[at, line] : m.lines)
            if (line.contains(marker))
                return at;
        return -1;
    }
    bool waitFor(int who, const char *marker, int ms = kGamesDeadlineMs)
    {
        return waitUntil([&] { return seen(who, marker); }, ms);
    }
    bool waitForEnd(std::initializer_list<int> who, int ms = kGamesDeadlineMs)
    {
        return waitUntil(
            [&] {
                pull();
                for (int k : who)
                    if (machines[size_t(k)].process->state() != QProcess::NotRunning)
                        return false;
                return true;
            },
            ms);
    }
    const QByteArray &out(int who)
    {
        pull();
        return machines[size_t(who)].out;
    }
    QProcess &process(int who) { return *machines[size_t(who)].process; }
    // The seat the client got last ("got seat <k>"), 0 for none.
    int seatOf(int who)
    {
        const QString line = linesStarting(out(who), QStringLiteral("got seat ")).section(u'\n', -1);
        return line.mid(9).toInt();
    }
    // The game finished: the host and the given clients agree on the call, each client sat on
    // a seat of its own, and no machine refused a line.
    void expectFinishedAlike(std::initializer_list<int> clients)
    {
        const QString called = linesStarting(out(host), QStringLiteral("called "));
        EXPECT_TRUE(called.contains(QLatin1String("called seat "))) << out(host).toStdString();
        EXPECT_TRUE(linesStarting(out(host), QStringLiteral("refused: ")).isEmpty()) << out(host).toStdString();
        EXPECT_EQ(process(host).exitCode(), 0);
        QList<int> seats;
        for (int c : clients) {
            SCOPED_TRACE(c);
            EXPECT_EQ(called, linesStarting(out(c), QStringLiteral("called "))) << out(c).toStdString();
            EXPECT_EQ(linesStarting(out(host), QStringLiteral("company")), linesStarting(out(c), QStringLiteral("company")));
            EXPECT_TRUE(linesStarting(out(c), QStringLiteral("refused: ")).isEmpty()) << out(c).toStdString();
            const int seat = seatOf(c);
            EXPECT_TRUE(seat >= 1 && seat <= 3) << out(c).toStdString();
            EXPECT_FALSE(seats.contains(seat)) << "two clients on seat " << seat;
            seats << seat;
        }
    }

    quint16 base = 0;
    int host = -1;

private:
    struct Machine {
        std::unique_ptr<QProcess> process;
        QByteArray out;
        std::vector<std::pair<qint64, QByteArray>> lines;
    };
    int start(const QStringList &args)
    {
        if (!clock.isValid())
            clock.start();
        Machine m;
        m.process = machine(args);
        machines.push_back(std::move(m));
        return int(machines.size()) - 1;
    }
    // Takes what the machines have printed since; the host, staying, is let go once every
    // client started has exited.
    void pull()
    {
        for (Machine &m : machines) {
            const QByteArray more = m.process->readAllStandardOutput();
            if (more.isEmpty())
                continue;
            const qsizetype from = m.out.lastIndexOf('\n') + 1;
            m.out += more;
            // Each whole line new since the last look, stamped now.
            qsizetype at = from;
            for (qsizetype nl = m.out.indexOf('\n', at); nl >= 0; nl = m.out.indexOf('\n', at)) {
                m.lines.emplace_back(clock.elapsed(), m.out.mid(at, nl - at));
                at = nl + 1;
            }
        }
        if (host >= 0 && !hostLetGo) {
            std::vector<const QProcess *> clients;
            for (size_t k = 0; k < machines.size(); ++k)
                if (int(k) != host)
                    clients.push_back(machines[k].process.get());
            Machine &h = machines[size_t(host)];
            hostLetGo = letHostGo(*h.process, h.out, clients);
        }
    }
    std::vector<Machine> machines;
    QElapsedTimer clock;
    bool hostLetGo = false;
};

// Waits the given time: a moment the case itself sets (a second machine started later), not
// a wait for anything to happen.
void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return t.elapsed() >= ms; }, ms + 60000);
}

struct Joiner {
    const char *name;
    QStringList args;
    const char *firstPort = "2001";
    int startAfterMs = 0; // after the machine before it
    const char *afterHostMark = ""; // started once the host has printed it
};

struct JoinCase {
    const char *name;
    QStringList host;
    std::vector<Joiner> joiners;
    bool hostLate = false;   // the clients are started before the host listens
    const char *hostMark;    // printed by the host ("" for none)
    const char *firstMark;   // printed by the first client ("" for none)
    int seatWithinMs = 0;    // the first client has a seat this long after its mark
};

void PrintTo(const JoinCase &c, std::ostream *os)
{
    *os << c.name;
}

const JoinCase joinCases[] = {
    {"TwoJoinersAtOnce", words("4242 6"), {{"Ann", {}}, {"Bo", {}}}, false, "", "", 0},
    {"TwoJoinersFourSecondsApart", words("4242 6"), {{"Ann", {}}, {"Bo", {}, "2001", 4000}}, false, "", "", 0},
    {"AJoinerBeforeTheHostListens", words("4242 6"), {{"Ann", {}}, {"Bo", {}}}, true, "", "attempt 1 refused", 0},
    {"ThreeJoinersAtOnce", words("4242 6 --three-remote"), {{"Ann", {}}, {"Bo", {}}, {"Cy", {}}}, false, "", "", 0},
    // The client breaks its first connection as the handshake begins, before "Secret".
    {"ADropInsideTheHandshake", words("4242 6"), {{"Ann", words("--break-when handshake")}, {"Bo", {}}}, false, "",
     "broke handshake abort", 20000},
    // The seat's "SecretAck" is lost with its connection: the client holds the secret, the
    // host not yet; the client's return is served, also once the host's 10 s have run out.
    {"ADropBetweenSecretAndSecretAck", words("4242 6 --drop-seat 1 --drop-when secret-ack"),
     {{"Ann", {}}, {"Bo", {}, "2002"}}, false, "seat 1 back", "got seat 1", 0},
    {"ADropBetweenSecretAndSecretAckReturnedAfterTheHostsTime",
     words("4242 6 --drop-seat 1 --drop-when secret-ack --drop-how abort"), {{"Ann", words("--away-ms 12000")}, {"Bo", {}, "2002"}},
     false, "seat 1 back", "got seat 1", 0},
    {"TheHandshakeGoneHalfOpen", words("4242 6 --drop-seat 1 --drop-when secret-ack --drop-how half-open"),
     {{"Ann", {}}, {"Bo", {}, "2002"}}, false, "seat 1 back", "got seat 1", 0},
    // Ann's connection is lost as Bo's name comes, so the host tells her of it on her return.
    // Bo starts once Ann's player is named on the host: the drop needs her seated and named.
    {"ADropInTheLobbyAcrossTheOtherSeatsName", words("4242 6 --drop-seat 1 --drop-when other-name"),
     {{"Ann", {}}, {"Bo", {}, "2002", 0, "seat 1 named"}}, false, "seat 1 back", "got seat 1", 0},
};

class JoinGames : public ::testing::TestWithParam<JoinCase> {};

} // namespace

TEST_P(JoinGames, EveryJoinerFindsASeatAndTheGameFinishesAlike)
{
    const JoinCase &c = GetParam();
    Table t;
    std::vector<int> clients;
    if (c.hostLate) {
        // The host's port is known before it listens: the clients try it first.
        t.base = freeBasePort();
        for (const Joiner &j : c.joiners)
            clients.push_back(t.startClient(QString::fromLatin1(j.name), j.args, j.firstPort));
        ASSERT_TRUE(t.waitFor(clients[0], c.firstMark, 60000)) << t.out(clients[0]).toStdString();
        ASSERT_TRUE(t.startHostOnBase(c.host)) << "the base port was taken meanwhile";
    } else {
        ASSERT_TRUE(t.startHost(c.host)) << "no free base port";
        for (const Joiner &j : c.joiners) {
            if (j.startAfterMs > 0)
                pause(j.startAfterMs);
            if (*j.afterHostMark) {
                ASSERT_TRUE(t.waitFor(t.host, j.afterHostMark, 60000)) << t.out(t.host).toStdString();
            }
            clients.push_back(t.startClient(QString::fromLatin1(j.name), j.args, j.firstPort));
        }
    }
    ASSERT_TRUE(t.waitForEnd({t.host})) << t.out(t.host).toStdString();
    for (int k : clients)
        ASSERT_TRUE(t.waitForEnd({k}, 60000)) << t.out(k).toStdString();
    if (*c.hostMark) {
        EXPECT_TRUE(t.seen(t.host, c.hostMark)) << t.out(t.host).toStdString();
    }
    if (*c.firstMark) {
        EXPECT_TRUE(t.seen(clients[0], c.firstMark)) << t.out(clients[0]).toStdString();
    }
    if (c.seatWithinMs > 0) {
        const qint64 mark = t.seenAt(clients[0], c.firstMark);
        const qint64 seated = t.seenAt(clients[0], "got seat ");
        EXPECT_TRUE(mark >= 0 && seated >= mark && seated - mark <= c.seatWithinMs)
            << mark << " " << seated << "\n"
            << t.out(clients[0]).toStdString();
    }
    for (int k : clients)
        EXPECT_TRUE(t.seen(k, "game started")) << t.out(k).toStdString();
    if (clients.size() == 2)
        t.expectFinishedAlike({clients[0], clients[1]});
    else
        t.expectFinishedAlike({clients[0], clients[1], clients[2]});
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, JoinGames, ::testing::ValuesIn(joinCases),
                         [](const ::testing::TestParamInfo<JoinCase> &info) { return std::string(info.param.name); });

// The host's Cancel while one joined client is away (lost as the other's name came) and the
// other is seated: the seated one is told at once, the away one on its return; each is back
// at its set-up window with one box and no final score, and the host's port listens on until
// the away one has been told.
TEST(EndToEnd, TheHostsCancelReachesAClientOnTheLineAndOneAway)
{
    Table t;
    ASSERT_TRUE(t.startHost(words("4242 6 --drop-seat 1 --drop-when other-name --cancel-when-away"))) << "no free base port";
    const int ann = t.startClient(QStringLiteral("Ann"), words("--exit-on-box --box-settle 1500 --away-ms 8000"));
    ASSERT_TRUE(t.waitFor(ann, "got seat 1", 60000)) << t.out(ann).toStdString();
    // Bo comes once Ann's player is named on the host: the drop needs her seated and named.
    ASSERT_TRUE(t.waitFor(t.host, "seat 1 named", 60000)) << t.out(t.host).toStdString();
    const int bo = t.startClient(QStringLiteral("Bo"), words("--exit-on-box --box-settle 1500"), "2002");
    ASSERT_TRUE(t.waitForEnd({t.host, ann, bo})) << t.out(t.host).toStdString();
    EXPECT_TRUE(t.seen(t.host, "cancelled with seat 1 away")) << t.out(t.host).toStdString();
    EXPECT_TRUE(t.seen(t.host, "cancel settled")) << t.out(t.host).toStdString();
    for (int c : {ann, bo}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(linesStarting(t.out(c), QStringLiteral("box: ")), QStringLiteral("box: The host cancelled the game."))
            << t.out(c).toStdString();
        for (const char *fact : {"boxes 1\n", "setup window 1\n", "final score 0\n"})
            EXPECT_TRUE(t.seen(c, fact)) << fact << t.out(c).toStdString();
        EXPECT_FALSE(t.seen(c, "called ")) << t.out(c).toStdString();
    }
}

// A program that quits in the lobby holds its seat only while another is free: started again,
// it finds the other seat; and a new machine takes the quit seat once no other is free. Both
// games start, finish and agree.
TEST(EndToEnd, AProgramThatQuitsInTheLobbyIsRestartedOrReplaced)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by a new machine" : "restarted");
        Table t;
        ASSERT_TRUE(t.startHost(words("4242 6"))) << "no free base port";
        const int quitter = t.startClient(QStringLiteral("Ann"), words("--quit-in-lobby"));
        ASSERT_TRUE(t.waitForEnd({quitter}, 60000)) << t.out(quitter).toStdString();
        ASSERT_TRUE(t.seen(quitter, "quit in the lobby")) << t.out(quitter).toStdString();
        int first = 0;
        int second = 0;
        if (replaced) {
            // Bo takes the free seat; then Cy, a new machine, the quit one.
            first = t.startClient(QStringLiteral("Bo"));
            ASSERT_TRUE(t.waitFor(first, "got seat 2", 60000)) << t.out(first).toStdString();
            second = t.startClient(QStringLiteral("Cy"));
        } else {
            first = t.startClient(QStringLiteral("Ann"));
            second = t.startClient(QStringLiteral("Bo"));
        }
        ASSERT_TRUE(t.waitForEnd({t.host, first, second})) << t.out(t.host).toStdString();
        if (replaced) {
            EXPECT_EQ(t.seatOf(second), 1) << t.out(second).toStdString();
        }
        t.expectFinishedAlike({first, second});
    }
}

// In a running game a seat's return and a new joiner reach the seat's port at one moment: the
// return is served and the joiner is answered taken, and told within a cycle of the ports.
TEST(EndToEnd, AReturnAndANewJoinerOnOnePortAtOneMoment)
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    Table t;
    ASSERT_TRUE(t.startHost(words("4242 6 --drop-seat 1 --drop-when computer-turn"))) << "no free base port";
    const int ann = t.startClient(QStringLiteral("Ann"), QStringList{QStringLiteral("--hold-return-until"), go});
    const int bo = t.startClient(QStringLiteral("Bo"), {}, "2002");
    ASSERT_TRUE(t.waitFor(t.host, "dropped seat 1 how close", 120000)) << t.out(t.host).toStdString();
    const int joiner = t.startClient(QStringLiteral("Dee"), QStringList{QStringLiteral("--hold-until"), go,
                                                                        QStringLiteral("--exit-on-box")});
    // Let both go once the joiner's program is up (its event loop turning).
    pause(1500);
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(t.waitFor(joiner, "box: ", 30000)) << t.out(joiner).toStdString();
    EXPECT_TRUE(t.seen(joiner, "attempt 1 answered SeatTaken@")) << t.out(joiner).toStdString();
    EXPECT_TRUE(t.seen(joiner, "box: The host did not start a game with you")) << t.out(joiner).toStdString();
    ASSERT_TRUE(t.waitForEnd({t.host, ann, bo})) << t.out(t.host).toStdString();
    EXPECT_TRUE(t.seen(t.host, "seat 1 back")) << t.out(t.host).toStdString();
    t.expectFinishedAlike({ann, bo});
}

namespace {

// What a player who chose End Game in the lobby saw: one box, no final score, the set-up
// window back and no game window.
void expectEndedInTheLobby(Table &t, int who)
{
    EXPECT_TRUE(t.seen(who, "end game chosen in the lobby")) << t.out(who).toStdString();
    EXPECT_EQ(linesStarting(t.out(who), QStringLiteral("box: ")),
              QStringLiteral("box: You ended the game before it began."))
        << t.out(who).toStdString();
    for (const char *fact : {"boxes 1\n", "setup window 1\n", "final score 0\n", "game window 0\n"})
        EXPECT_TRUE(t.seen(who, fact)) << fact << t.out(who).toStdString();
}

} // namespace

// End Game chosen in the lobby ends the game on that machine alone, and the host holds the
// seat for a return that does not come. With one network seat, the player who left joins
// again (the host's start gate held until then) and gets that seat back; the game starts,
// finishes and agrees.
TEST(EndToEnd, AnEndGameInTheLobbyAndTheLeaverJoinsAgainOnItsOwnSeat)
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    Table t;
    ASSERT_TRUE(t.startHost(words("4242 6 --one-remote") + QStringList{QStringLiteral("--start-after"), go}))
        << "no free base port";
    const int ann = t.startClient(QStringLiteral("Ann"), words("--end-game-in-lobby --join-again --box-settle 1500"));
    ASSERT_TRUE(t.waitFor(ann, "joined again", 60000)) << t.out(ann).toStdString();
    expectEndedInTheLobby(t, ann);
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(t.waitForEnd({t.host, ann})) << t.out(t.host).toStdString();
    EXPECT_EQ(t.out(ann).count("got seat 1\n"), 2) << t.out(ann).toStdString();
    t.expectFinishedAlike({ann});
}

// With three network seats the player who chose End Game in the lobby does not come back:
// the seat is held while another is free, and a later joiner takes it once none is; the game
// starts, finishes and agrees.
TEST(EndToEnd, AnEndGameInTheLobbyLeavesTheSeatToALaterJoinerOnceNoOtherIsFree)
{
    Table t;
    ASSERT_TRUE(t.startHost(words("4242 6 --three-remote"))) << "no free base port";
    const int ann = t.startClient(QStringLiteral("Ann"), words("--end-game-in-lobby --box-settle 1500"));
    ASSERT_TRUE(t.waitForEnd({ann}, 60000)) << t.out(ann).toStdString();
    EXPECT_EQ(t.process(ann).exitCode(), 5);
    expectEndedInTheLobby(t, ann);
    ASSERT_EQ(t.seatOf(ann), 1) << t.out(ann).toStdString();
    const int bo = t.startClient(QStringLiteral("Bo"));
    const int cy = t.startClient(QStringLiteral("Cy"));
    ASSERT_TRUE(t.waitFor(bo, "got seat ", 60000)) << t.out(bo).toStdString();
    ASSERT_TRUE(t.waitFor(cy, "got seat ", 60000)) << t.out(cy).toStdString();
    EXPECT_NE(t.seatOf(bo), 1);
    EXPECT_NE(t.seatOf(cy), 1);
    const int dee = t.startClient(QStringLiteral("Dee"));
    ASSERT_TRUE(t.waitForEnd({t.host, bo, cy, dee})) << t.out(t.host).toStdString();
    EXPECT_EQ(t.seatOf(dee), 1) << t.out(dee).toStdString();
    t.expectFinishedAlike({bo, cy, dee});
}
