// Whole network games, each machine a process of its own (net_machine), in which Ann keeps her
// turn or a decision open and the host's player ends the game anyway: the host's End Game
// holds the call for her, and a later End Game 5 s on asks whether to end the game without
// her. End Game Now calls the game for the host and Bo, who agree on it; Ann's machine reads
// that the game is called without her, loses its host, is refused at its return and scores
// its own board soundly. Keep Waiting leaves the call held until her End Turn.
#include "net/EndToEnd.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::endtoend;

namespace {

// The companies the machine paid merger bonuses for that are still active at its call: its
// final score pays them again.
QStringList paidTwice(const QByteArray &out)
{
    QStringList twice;
    for (const QString &line : linesStarting(out, QStringLiteral("merger bonus company ")).split(u'\n', Qt::SkipEmptyParts)) {
        const QString k = line.section(u' ', 3, 3);
        if (linesStarting(out, QStringLiteral("called company %1 active 1 ").arg(k)).size() > 0)
            twice << k;
    }
    return twice;
}

struct GiveUpGame {
    const char *name;
    Deal deal;
    // Arguments; "FILE" stands for a file of the test's, made as Ann begins to hold.
    const char *host, *ann, *bo;
    const char *given; // the host's log line when Ann is given up; "" when nobody is
};

void PrintTo(const GiveUpGame &c, std::ostream *os)
{
    *os << c.name;
}

constexpr const char *kTurn = "The game is called without the rest of Ann's turn.";
constexpr const char *kDecision = "The game is called without Ann's decision.";

const GiveUpGame giveUpGames[] = {
    // The menu's End Game into Ann's turn, her tile not yet laid.
    {"TileNotLaid", Deal::Seeded, "4242 40 --end-game-in-turn-of 1 --end-game-when-file FILE --end-game-again 5000",
     "--tile-hold 600000 --tile-hold-turn 2 --holding-file FILE", "", kTurn},
    // Her tile laid, her survivor named in the tie dialog, the merger asked for and run; she
    // keeps her End Turn.
    {"MergerAskedSurvivorNamed", Deal::TieByAnn,
     "1 40 --end-game-in-turn-of 1 --end-game-turn 4 --end-game-when-file FILE --end-game-again 5000",
     "--end-turn-hold 600000 --end-turn-hold-turn 4 --holding-file FILE", "", kTurn},
    // Her Buy Stock dialog open.
    {"BuyStockOpen", Deal::Seeded, "4242 10 --end-game-in-turn-of 1 --end-game-into-turn 300 --end-game-again 5000",
     "--trade --buy-hold 600000", "", kTurn},
    // Her tie dialog open, the survivor not yet named.
    {"TieDialogOpen", Deal::TieByAnn,
     "1 40 --end-game-in-turn-of 1 --end-game-turn 4 --end-game-when-file FILE --end-game-again 5000",
     "--tie-hold 600000 --holding-file FILE", "", kTurn},
    // The call held for her Stock Trade decision, her dialog open.
    {"StockTradeDecision", Deal::MergerByHost, "1 40 --end-game-at-first-wait --end-game-again 5000",
     "--trade --trade-delay 600000", "--trade", kDecision},
    // The lost-connection window's End Game with Bo away, then again for Ann, connected, whose
    // tile waits; Bo, back 3 s on, is refused.
    {"WindowBoAwayAnnOnTheTurn", Deal::Seeded, "4242 40 --end-game-on-drop --end-game-again 5000",
     "--tile-hold 600000 --tile-hold-turn 2 --holding-file FILE", "--break-on-file FILE --away-ms 3000", kTurn},
    // Keep Waiting: the call stays held and falls at her End Turn, nobody given up.
    {"KeepWaiting", Deal::Seeded,
     "4242 10 --end-game-in-turn-of 1 --end-game-into-turn 300 --end-game-again 5000 --answer wait",
     "--trade --buy-hold 9000", "", ""},
};

QStringList arguments(const char *text, const QString &file)
{
    return wordsWithFile(QString::fromLatin1(text), file);
}

class GiveUpGames : public ::testing::TestWithParam<GiveUpGame> {};

} // namespace

// Guards the fault where the host's End Game waited for as long as Ann kept her turn or her
// decision (a player away from the computer, or a copy that never ends its turn, denied every
// player the final score), a later End Game did nothing, and the lost-connection window's End
// Game stayed off. Each game must be called within 35 s of the first End Game (5 s to the
// later one, 30 s for the rest).
TEST_P(GiveUpGames, TheHostsPlayerEndsTheGameAndTheMachinesStillThereAgree)
{
    const GiveUpGame &c = GetParam();
    const bool window = QByteArray(c.name).startsWith("Window");
    const bool givenUp = *c.given != 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("holding"));
    std::vector<Machines> games(1);
    Machines &m = games[0];
    m.ports = Ports::Fixed;
    m.hostArgs = arguments(c.host, file);
    if (c.deal != Deal::Seeded)
        m.hostArgs << QStringLiteral("--startup") << dealtStartup(dir, c.deal);
    m.annArgs = arguments(c.ann, file);
    m.boArgs = arguments(c.bo, file);
    bool played = false;
    for (int attempt = 0; attempt < 3 && !played; ++attempt) {
        m.start();
        // The first End Game, then the call within its time.
        ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.host, "end game chosen") || m.finished(); }, kGamesDeadlineMs))
            << m.output().host.toStdString();
        if (m.portTaken())
            continue;
        ASSERT_TRUE(waitUntil([&] { return m.printed(m.seen.host, "\ncall wait ") || m.finished(); }, 35000))
            << "no call within 35 s of the first End Game\n"
            << m.output().host.toStdString();
        ASSERT_TRUE(waitUntil([&] { return m.finished(); }, kGamesDeadlineMs)) << m.output().host.toStdString();
        played = !m.portTaken();
    }
    ASSERT_TRUE(played) << "no free base port";
    const Game game = m.output();

    // The host and Bo agree on the called game and its final score; nobody refused a line.
    const QString called = linesStarting(game.host, QStringLiteral("called "));
    EXPECT_TRUE(called.contains(QLatin1String("called seat "))) << game.host.toStdString();
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
    if (!window) {
        EXPECT_EQ(called, linesStarting(game.second, QStringLiteral("called "))) << "Bo";
        EXPECT_EQ(linesStarting(game.host, QStringLiteral("company")), linesStarting(game.second, QStringLiteral("company")))
            << "Bo's final score";
        EXPECT_TRUE(game.host.contains("\nlost-connection windows shown 0\n")) << game.host.toStdString();
    }
    for (const QByteArray *out : {&game.host, &game.first, &game.second}) {
        EXPECT_TRUE(listedTwice(*out).isEmpty()) << listedTwice(*out).join(u',').toStdString() << "\n" << out->toStdString();
        EXPECT_TRUE(paidTwice(*out).isEmpty()) << paidTwice(*out).join(u',').toStdString() << "\n" << out->toStdString();
    }
    if (!givenUp) {
        EXPECT_TRUE(game.host.contains("answered wait")) << game.host.toStdString();
        EXPECT_FALSE(game.host.contains("The game is called without")) << game.host.toStdString();
        expectAgreement(game);
        return;
    }
    EXPECT_TRUE(game.host.contains("answered now")) << game.host.toStdString();
    // The line on every machine still there, and on Ann's, who reads it before her connection
    // closes (unless her Stock Trade dialog holds her message pump: then it waits unread as
    // her game ends); then her return is refused and she scores her own board.
    const QByteArray logLine = QByteArray("log: ") + c.given;
    EXPECT_TRUE(game.host.contains(logLine)) << game.host.toStdString();
    if (!window) {
        EXPECT_TRUE(game.second.contains(logLine)) << game.second.toStdString();
    }
    if (c.given != kDecision) {
        EXPECT_TRUE(game.first.contains(logLine)) << game.first.toStdString();
    }
    EXPECT_TRUE(game.first.contains("box: The game cannot resume: the host ended the game.")) << game.first.toStdString();
    EXPECT_TRUE(game.first.contains("\ncalled seat ")) << "Ann scored her own game\n" << game.first.toStdString();
    if (window) {
        EXPECT_TRUE(game.second.contains("box: The game cannot resume: the host ended the game."))
            << game.second.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, GiveUpGames, ::testing::ValuesIn(giveUpGames),
                         [](const ::testing::TestParamInfo<GiveUpGame> &info) { return std::string(info.param.name); });
