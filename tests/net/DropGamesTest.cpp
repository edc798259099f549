// Whole network games in which a seat's connection breaks and comes back, each machine a
// process of its own (net_machine): the host's side closed, the client's side broken by its
// own abort, or (where this machine allows a private network namespace) the kernel resetting
// the connection as `ss -K` does. A return must resume exactly: the game finishes, every
// machine agrees at the call, no honest line is refused, every line of each stream is handled
// once and in order (each side's handled count and digest equal the other's sent count and
// digest), each client comes back on its own seat's port, and the host's record of each
// seat's rack is the seat's rack. Also: strangers and a restarted program on the seats'
// ports, and a pair of machines of different network versions.
#include "net/EndToEnd.h"
#include "setup/StartupFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::endtoend;

namespace {

// The words after `prefix` on the machine's line that begins with it.
QStringList wordsAfter(const QByteArray &out, const QString &prefix)
{
    return linesStarting(out, prefix).mid(prefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct Stream {
    bool counted = false;
    QString sent, handled, sentDigest, handledDigest;
};

Stream streamOf(const QByteArray &out, qint64 k)
{
    const QStringList w = wordsAfter(out, QStringLiteral("stream %1 ").arg(k));
    Stream s;
    // sent <n> received <m> handled <h> sentdigest <hex> handleddigest <hex>
    if (w.size() < 10 || w[0] != QLatin1String("sent"))
        return s;
    s.counted = true;
    s.sent = w[1];
    s.handled = w[5];
    s.sentDigest = w[7];
    s.handledDigest = w[9];
    return s;
}

// The exact resume's checks on a finished game whose clients are Ann (seat 1) and Bo (seat 2).
void expectExactResume(const Game &game)
{
    expectAgreement(game);
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
    const QByteArray *clients[] = {&game.first, &game.second};
    for (qint64 seat = 1; seat <= 2; ++seat) {
        SCOPED_TRACE(seat == 1 ? "Ann" : "Bo");
        const QByteArray &client = *clients[seat - 1];
        // Every connection the client made, on its own seat's port.
        const QString connections = linesStarting(client, QStringLiteral("connected port "));
        EXPECT_FALSE(connections.isEmpty()) << client.toStdString();
        for (const QString &line : connections.split(QLatin1Char('\n')))
            EXPECT_EQ(line, QStringLiteral("connected port %1").arg(game.base + seat));
        // The host's record of the seat's rack is the seat's rack.
        const QStringList own = wordsAfter(client, QStringLiteral("rack own "));
        ASSERT_FALSE(own.isEmpty()) << client.toStdString();
        EXPECT_EQ(linesStarting(game.host, QStringLiteral("rack seat %1 ").arg(own[0])),
                  QStringLiteral("rack seat ") + own.join(QLatin1Char(' ')))
            << game.host.toStdString();
        // Each line of each stream handled once, in order, none skipped.
        const Stream toHost = streamOf(client, 1);
        const Stream atHost = streamOf(game.host, seat);
        ASSERT_TRUE(toHost.counted && atHost.counted) << "this build does not count its streams\n"
                                                      << client.toStdString() << game.host.toStdString();
        EXPECT_EQ(atHost.handled, toHost.sent) << "seat to host";
        EXPECT_EQ(atHost.handledDigest, toHost.sentDigest) << "seat to host";
        EXPECT_EQ(toHost.handled, atHost.sent) << "host to seat";
        EXPECT_EQ(toHost.handledDigest, atHost.sentDigest) << "host to seat";
    }
}

struct DropCase {
    const char *name;
    Deal deal;
    QStringList host, ann, bo;
    bool reset;          // needs the private network namespace
    const char *hostMark; // printed by the host when the drop case happened ("" for none)
    const char *annMark;  // printed by Ann
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each moment of a drop, both when the host's side closes and when the client's side breaks
// (its driver's abort, and the kernel's reset).
const DropCase dropCases[] = {
    // Just after the seat's tile, before its End Turn.
    {"TileHostCloses", Deal::Seeded, words("4242 6 --drop-seat 1 --drop-when tile"), words("--end-turn-delay 400"), {}, false,
     "dropped seat 1 how close", ""},
    {"TileClientAborts", Deal::Seeded, words("4242 6"), words("--break-when tile --break-turn 2 --break-how abort"), {}, false,
     "", "broke abort"},
    {"TileClientReset", Deal::Seeded, words("4242 6"), words("--break-when tile --break-turn 2 --break-how reset"), {}, true,
     "", "broke reset"},
    // While a trade decision is awaited from a client that sells and trades.
    {"TradeDecisionHostCloses", Deal::MergerByHost, words("1 6 --drop-seat 1 --drop-when trade-wait"),
     words("--trade --trade-delay 1500"), words("--trade"), false, "dropped seat 1 how close", ""},
    {"TradeDecisionClientAborts", Deal::MergerByHost, words("1 6"), words("--trade --trade-delay 300 --break-when trade"),
     words("--trade"), false, "", "broke abort"},
    {"TradeDecisionClientReset", Deal::MergerByHost, words("1 6"),
     words("--trade --trade-delay 300 --break-when trade --break-how reset"), words("--trade"), true, "", "broke reset"},
    // Two seats within 0.3 s of each other.
    {"TwoSeatsHostCloses", Deal::Seeded, words("4242 6 --drop-seat 1 --drop-also 2 --drop-when computer-turn"), {}, {},
     false, "dropped seat 2 how close", ""},
    {"TwoSeatsClientsAbort", Deal::Seeded, words("4242 6"), words("--break-when computer-turn"),
     words("--break-when computer-turn"), false, "", "broke abort"},
    {"TwoSeatsClientsReset", Deal::Seeded, words("4242 6"), words("--break-when computer-turn --break-how reset"),
     words("--break-when computer-turn --break-how reset"), true, "", "broke reset"},
    // Inside a line, in the middle of a burst of the host's lines (the computer's turn).
    {"InsideALineHostCuts", Deal::Seeded, words("4242 6 --drop-seat 1 --drop-when computer-turn --drop-how cut"), {}, {},
     false, "dropped seat 1 how cut", ""},
    {"InsideALineClientCuts", Deal::Seeded, words("4242 6"), words("--break-when computer-turn --break-how cut"), {}, false,
     "", "broke cut"},
    {"InsideALineClientReset", Deal::Seeded, words("4242 6"), words("--break-when computer-turn --break-how reset"), {},
     true, "", "broke reset"},
    // While the host holds lines of the seat received and not handled (a burst of hers just
    // in, or come while its own Stock Trade dialog is open after her merging tile); the
    // client's side: the kernel resets her socket at that moment.
    {"HeldLinesHostCloses", Deal::MergerByAnn, words("1 6 --trade-delay 2500 --drop-seat 1 --drop-when own-trade"), {}, {},
     false, "dropped seat 1 how close", ""},
    {"HeldLinesHostAborts", Deal::MergerByAnn,
     words("1 6 --trade-delay 2500 --drop-seat 1 --drop-when own-trade --drop-how abort"), {}, {}, false,
     "dropped seat 1 how abort", ""},
    {"HeldLinesClientReset", Deal::MergerByAnn, words("1 6 --trade-delay 2500 --drop-seat 1 --drop-when own-trade --drop-how reset-client"),
     {}, {}, true, "dropped seat 1 how reset-client", ""},
    // A second drop 50 ms after a return.
    {"SecondDropHostCloses", Deal::Seeded, words("4242 6 --drop-seat 1 --drop-when computer-turn --drop-again 50"), {}, {},
     false, "dropped seat 1 how close\nseat 1 connected\nseat 1 back\ndropped seat 1 how close", ""},
    {"SecondDropClientAborts", Deal::Seeded, words("4242 6"), words("--break-when computer-turn --break-again 50"), {},
     false, "", "\nback\nbroke abort"},
    {"SecondDropClientReset", Deal::Seeded, words("4242 6"),
     words("--break-when computer-turn --break-how reset --break-again 50"), {}, true, "", "\nback\nbroke reset"},
    // A return after a long absence, while the client's pump is held by its open Stock
    // Trade dialog.
    {"LongAbsenceHostCloses", Deal::MergerByHost, words("1 6 --drop-seat 1 --drop-when trade-wait"),
     words("--trade --trade-delay 12000"), {}, false, "dropped seat 1 how close", ""},
    {"LongAbsenceClientAborts", Deal::MergerByHost, words("1 6"),
     words("--trade --trade-delay 12000 --break-when trade-open --away-ms 7000"), {}, false, "", "broke abort"},
    {"LongAbsenceClientReset", Deal::MergerByHost, words("1 6"),
     words("--trade --trade-delay 12000 --break-when trade-open --break-how reset --away-ms 7000"), {}, true, "",
     "broke reset"},
    // A seat away when another player (the host) calls the game: it returns and shows the
    // same final score.
    {"CallWhileAwayHostCloses", Deal::Seeded, words("4242 4 --drop-seat 1 --drop-when call"), {}, {}, false,
     "calling with seat away 1", ""},
    {"CallWhileAwayClientAborts", Deal::Seeded, words("4242 40 --call-when-away 1"),
     words("--break-when turn-end --break-turn 3 --away-ms 6000"), {}, false, "calling with seat away 1", "broke abort"},
    // Ann holds her return a moment: the host's door reads a return as soon as it is taken,
    // so one made at once could be served before the host has seen the reset.
    {"CallWhileAwayClientReset", Deal::Seeded, words("4242 4 --drop-seat 1 --drop-when call --drop-how reset-client"),
     words("--away-ms 3000"), {}, true, "calling with seat away 1", ""},
};

class DropGames : public ::testing::TestWithParam<DropCase> {};

} // namespace

TEST_P(DropGames, TheSeatResumesExactlyAndEveryMachineAgrees)
{
    const DropCase &c = GetParam();
    if (c.reset && !privateNetwork())
        GTEST_SKIP() << "this machine allows no private network namespace (unshare refused, or no ip/ss): "
                        "the kernel reset of a connection is not tried here";
    QTemporaryDir dir;
    QStringList host = c.host;
    if (c.deal != Deal::Seeded)
        host << QStringLiteral("--startup") << dealtStartup(dir, c.deal);
    Game game;
    ASSERT_TRUE(play(game, host, c.ann, c.bo, Ports::Fixed)) << "no free base port";
    EXPECT_FALSE(game.host.contains("lines unhandled 0")) << "the drop fell with no line of the seat held";
    if (*c.hostMark) {
        EXPECT_TRUE(game.host.contains(c.hostMark)) << game.host.toStdString();
    }
    if (*c.annMark) {
        EXPECT_TRUE(game.first.contains(c.annMark)) << game.first.toStdString();
    }
    // The seats that broke came back, after every break.
    for (const QByteArray *client : {&game.first, &game.second}) {
        EXPECT_EQ(client->count("\nback\n"), client->count("\nbroke ")) << client->toStdString();
    }
    for (const char *seat : {"1", "2"})
        if (game.host.contains(QByteArray("dropped seat ") + seat)) {
            EXPECT_TRUE(game.host.contains(QByteArray("seat ") + seat + " back")) << game.host.toStdString();
        }
    expectExactResume(game);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, DropGames, ::testing::ValuesIn(dropCases),
                         [](const ::testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

namespace {

// The host's lost-connection window's End Game while a merger runs or is queued: Ann (seat 1)
// is dropped and stays away (unless said), the host chooses End Game as the window shows.
struct DropWindowCase {
    const char *name;
    Deal deal;
    QStringList host, ann, bo;
    const char *annMark; // printed by Ann ("" for none)
    bool annStays;       // Ann never ends by herself: she is ended once Bo has exited
    bool unmerged;       // the tile Ann laid stays laid, its companies unmerged, on every machine
};

void PrintTo(const DropWindowCase &c, std::ostream *os)
{
    *os << c.name;
}

const DropWindowCase dropWindowCases[] = {
    // Ann's machine is lost as the phase waits for her decision; she stays away, and ends
    // her own game from her lost-host window after a while.
    {"TheSeatAwayDecidingIsGivenUp", Deal::Seeded, words("4242 10 --drop-seat 1 --drop-when trade-wait"),
     words("--trade-delay 1500 --away-ms 600000 --end-game-when-host-gone 8000"), {}, "", false, false},
    // Ann comes back 3 s on, while the call waits for Bo's slow decisions in both of the
    // three-company tile's phases: she is told the host ended the game.
    {"TheSeatAwayReturnsWhileTheCallWaits", Deal::MergerByHost, words("1 6 --drop-seat 1 --drop-when trade-wait"),
     words("--trade --trade-delay 1500 --away-ms 3000 --end-game-when-host-gone 20000"),
     words("--trade --trade-delay 6000"), "box: The game cannot resume: the host ended the game.", false, false},
    // The phase waits for Bo, still there, when Ann's machine is lost: the call waits for him.
    {"ThePhaseWaitsForASeatStillThere", Deal::MergerByHost, words("1 6 --drop-seat 1 --drop-when trade-wait-other"),
     words("--trade --away-ms 600000 --end-game-when-host-gone 8000"), words("--trade --trade-delay 3000"), "", false,
     false},
    // Ann's machine is lost in the dialog choosing her tie's survivor: her tile is laid, the
    // merger never asked for. The call does not wait for it.
    {"AMergerNeverAskedForIsNotWaitedFor", Deal::TieByAnn, words("1 40"),
     words("--break-when tie-open --away-ms 600000"), {}, "", true, true},
};

class DropWindowEndGame : public ::testing::TestWithParam<DropWindowCase> {};

} // namespace

// Guards the faults where that End Game called the game at once: the host scored the
// dissolved company as active with its squares also in the survivor, each client the board
// where its own merger had got to, and the decisions of a seat still there were refused by
// the host and applied by its machine. Now the seat away is given up (it keeps its shares),
// the seats still there decide, and the call is made once the mergers are done: the host and
// Bo agree on the called game and its final score, with no line refused, and no machine,
// Ann's own included, lists a square in two active companies.
TEST_P(DropWindowEndGame, TheSeatAwayIsGivenUpAndTheMachinesStillThereAgree)
{
    const DropWindowCase &c = GetParam();
    QTemporaryDir dir;
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.ports = Ports::Fixed;
    m.hostArgs = c.host + words("--end-game-on-drop");
    if (c.deal != Deal::Seeded)
        m.hostArgs << QStringLiteral("--startup") << dealtStartup(dir, c.deal);
    m.annArgs = c.ann;
    m.boArgs = c.bo;
    bool played = false;
    for (int attempt = 0; attempt < 3 && !played; ++attempt) {
        m.start();
        if (c.annStays) {
            ASSERT_TRUE(waitUntil([&] { return m.second->state() == QProcess::NotRunning; }, kGamesDeadlineMs))
                << m.output().host.toStdString();
            m.first->kill();
            m.first->waitForFinished();
        }
        ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs)) << m.output().host.toStdString();
        played = m.host->exitCode() != 3; // else a seat's port was taken meanwhile
    }
    ASSERT_TRUE(played) << "no free base port";
    const Game game = m.output();
    EXPECT_TRUE(game.host.contains("dropped seat 1") || game.first.contains("broke ")) << game.host.toStdString();
    EXPECT_TRUE(game.host.contains("end game chosen\n")) << game.host.toStdString();
    const QString called = linesStarting(game.host, QStringLiteral("called "));
    EXPECT_TRUE(called.contains(QLatin1String("called seat "))) << game.host.toStdString();
    EXPECT_EQ(called, linesStarting(game.second, QStringLiteral("called "))) << "Bo";
    EXPECT_EQ(linesStarting(game.host, QStringLiteral("company")), linesStarting(game.second, QStringLiteral("company")))
        << "Bo's final score";
    for (const QByteArray *out : {&game.host, &game.second})
        EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(listedTwice(*out).isEmpty()) << listedTwice(*out).join(u',').toStdString() << "\n"
                                                 << out->toStdString();
    if (!c.annStays) {
        EXPECT_TRUE(game.first.contains("\ncalled seat ")) << "Ann scored her own game\n" << game.first.toStdString();
    }
    if (*c.annMark) {
        EXPECT_TRUE(game.first.contains(c.annMark)) << game.first.toStdString();
    }
    if (c.unmerged) {
        // Ann's company (5D, 6D) and Bo's (4B, 4C) both still on the board, as they were.
        for (const QString &squares : {QStringLiteral("%1,%2").arg(square("5D")).arg(square("6D")),
                                      QStringLiteral("%1,%2").arg(square("4B")).arg(square("4C"))}) {
            bool found = false;
            for (const QString &line : called.split(u'\n'))
                found = found || (line.section(u' ', 4, 4) == QLatin1String("1") &&
                                  line.endsWith(QStringLiteral(" squares ") + squares));
            EXPECT_TRUE(found) << squares.toStdString() << "\n" << called.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, DropWindowEndGame, ::testing::ValuesIn(dropWindowCases),
                         [](const ::testing::TestParamInfo<DropWindowCase> &info) { return std::string(info.param.name); });

namespace {

// A raw connection to a seat's port that says `first` and reads what it is answered: until
// the host closes it, or (a host that waits for the other side to close) until a whole line
// has come, when it closes itself. closed: the host answered or closed in time.
QByteArray knockOn(quint16 port, const QByteArray &first, bool *closed)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(30000)) {
        *closed = true;
        return {};
    }
    s.write(first);
    s.flush();
    QByteArray answer;
    *closed = waitUntil(
        [&] {
            answer += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState || answer.contains('\r');
        },
        60000);
    answer += s.readAll();
    return answer;
}

} // namespace

// A wrong secret on an away seat's port, and a stranger on a live seat's port: both are
// answered without a line of the game (the secret refused, the stranger told this version);
// the seat that is away returns and the other plays on.
TEST(EndToEnd, StrangersAndAWrongSecretOnTheSeatsPortsAreTurnedAway)
{
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.ports = Ports::Fixed;
    m.hostArgs = words("4242 6 --drop-seat 1 --drop-when computer-turn");
    m.annArgs = words("--away-ms 12000");
    m.start();
    ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.host, "dropped seat 1 how close"); }, 120000))
        << m.output().host.toStdString();
    bool closed = false;
    const QByteArray wrong = knockOn(quint16(m.base + 1), "Resume@0123456789abcdef0123456789abcdef@0@\r", &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(wrong, QByteArray("ResumeRefused@the host is not playing this game any more@\r"));
    const QByteArray stranger = knockOn(quint16(m.base + 2), "Name@Mallory@\r", &closed);
    EXPECT_TRUE(closed);
    EXPECT_EQ(stranger, QByteArray("Version@9@\r"));
    ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs));
    EXPECT_EQ(m.host->exitCode(), 0);
    const Game game = m.output();
    EXPECT_TRUE(game.host.contains("seat 1 back")) << game.host.toStdString();
    expectExactResume(game);
}

// A program started again while its game runs is not taken for its seat: joining as the
// Join page does, every seat's port answers it taken (or nothing listens there), and within
// one cycle of the ports it is told that the host did not start a game with it; the real
// seat still returns.
TEST(EndToEnd, ARestartedProgramIsToldWithinOneCycleAndTheRealSeatReturns)
{
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.ports = Ports::Fixed;
    m.hostArgs = words("4242 6 --drop-seat 1 --drop-when computer-turn");
    m.annArgs = words("--away-ms 15000");
    m.start();
    ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.host, "dropped seat 1 how close"); }, 120000))
        << m.output().host.toStdString();
    auto restarted = machine(QStringList{QStringLiteral("client"), QString::number(m.base), QStringLiteral("1"),
                                         QStringLiteral("2001"), QStringLiteral("Ann"), QStringLiteral("--exit-on-box")});
    QByteArray said;
    ASSERT_TRUE(waitUntil(
        [&] {
            said += restarted->readAllStandardOutput();
            return said.contains("attempt 1 ");
        },
        60000))
        << said.toStdString();
    // One cycle: two more attempts, 5 s apart, well within 20 s.
    QElapsedTimer since;
    since.start();
    EXPECT_TRUE(waitUntil(
        [&] {
            said += restarted->readAllStandardOutput();
            return said.contains("box: The host did not start a game with you: ");
        },
        20000))
        << said.toStdString();
    EXPECT_TRUE(said.contains("attempt 1 answered SeatTaken@\n")) << said.toStdString();
    EXPECT_FALSE(said.contains("got seat")) << said.toStdString();
    EXPECT_FALSE(said.contains("game started")) << said.toStdString();
    std::printf("the restarted program was told after %lld ms\n", since.elapsed());
    restarted->kill();
    restarted->waitForFinished(10000);
    ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs));
    EXPECT_EQ(m.host->exitCode(), 0);
    const Game game = m.output();
    EXPECT_TRUE(game.host.contains("seat 1 back")) << game.host.toStdString();
    expectExactResume(game);
}

// A copy of another network version cannot keep one game with this one, and says so. A
// joiner of another version number is answered with the host's version on its first port and
// shows the version message; a copy of the previous version, which writes nothing until it
// hears the version, is answered with it once the host's time for a first line runs out. The
// host shows no box for either, and starts no game without its seats.
TEST(EndToEnd, AMixedVersionPairIsRefusedWithAMessageOnBothMachines)
{
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.ports = Ports::Fixed;
    m.hostArgs = words("4242 6");
    m.boArgs = words("--network-version 5");
    m.start();
    EXPECT_TRUE(waitUntil([&] { return m.printed(m.seen.second, "box: "); }, 60000)) << m.output().second.toStdString();
    EXPECT_TRUE(linesStarting(m.output().second, QStringLiteral("box: ")).contains(QLatin1String("version"), Qt::CaseInsensitive))
        << m.output().second.toStdString();
    EXPECT_TRUE(m.output().second.contains("attempt 2 answered Version@9@")) << m.output().second.toStdString();

    // The previous version's copy: silent until the version comes.
    QTcpSocket old;
    old.connectToHost(QHostAddress::LocalHost, quint16(m.base + 2));
    ASSERT_TRUE(old.waitForConnected(30000));
    QElapsedTimer since;
    since.start();
    QByteArray answer;
    EXPECT_TRUE(waitUntil(
        [&] {
            answer += old.readAll();
            return answer.contains('\r') || old.state() == QAbstractSocket::UnconnectedState;
        },
        60000));
    EXPECT_EQ(answer, QByteArray("Version@9@\r"));
    EXPECT_GE(since.elapsed(), 1000) << "answered before the host's time for a first line";
    old.abort();
    const Game game = m.output();
    EXPECT_TRUE(linesStarting(game.host, QStringLiteral("box: ")).isEmpty()) << game.host.toStdString();
    EXPECT_FALSE(game.host.contains("game started"));
}
