// Whole network games, each machine a process of its own (net_machine), in which Ann keeps her
// turn or a decision open and the host's player ends the game anyway: the host's End Game
// holds the call for her, and a later End Game 5 s on asks whether to end the game without
// her. End Game Now calls the game for the host and Bo, who agree on it; Ann's machine reads
// that the game is called without her, loses its host, is refused at its return and scores
// its own board soundly; after that line nothing of hers is handled, not even the move she
// made as the question showed, which reaches the host after the answer (MoveAtTheAnswer).
// Keep Waiting leaves the call held until her End Turn.
#include "net/EndToEnd.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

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

// The lines of Ann's own moves in the machine's log after the line giving her up
// (net_machine's "after given up: " lines, up to the call): her machine's lines, relayed by
// the host, and the host's founding for her tile; a played tile may carry its turn's number.
QStringList annsMovesAfterGivenUp(const QByteArray &out)
{
    static const QRegularExpression move(QStringLiteral(
        "^after given up: (?:\\d+\\) )?Ann (?:played |discards the unusable property: |founded |bought |sold |traded |"
        "is deciding how to sell/trade/hold their shares\\.|is done deciding\\.|is AFK\\.|just enabled cheat mode!)"));
    QStringList found;
    for (const QString &line : linesStarting(out, QStringLiteral("after given up: ")).split(u'\n', Qt::SkipEmptyParts))
        if (move.match(line).hasMatch())
            found << line;
    return found;
}

// What Ann holds as the host's player ends the game.
enum class Held {
    Tile,    // her tile, not yet laid
    EndTurn, // her End Turn, her tile laid and its merger run
    Buy,     // her Buy Stock dialog, her tile laid
    Tie,     // the dialog naming her tie's survivor, her tile laid
    Trade,   // her Stock Trade decision in the host's turn
};

struct GiveUpGame {
    const char *name;
    Deal deal;
    Held held;
    // Arguments; "FILE" stands for a file of the test's, made as Ann begins to hold.
    const char *host, *ann, *bo;
    const char *given; // the host's log line when Ann is given up; "" when nobody is
    // Ann's hold ends as the host's question shows, and the host answers once her move's
    // lines have reached it, before it has handled them: her move crosses the answer.
    bool crossing = false;
};

void PrintTo(const GiveUpGame &c, std::ostream *os)
{
    *os << c.name;
}

constexpr const char *kTurn = "The game is called without the rest of Ann's turn.";
constexpr const char *kDecision = "The game is called without Ann's decision.";

const GiveUpGame giveUpGames[] = {
    // The menu's End Game into Ann's turn, her tile not yet laid.
    {"TileNotLaid", Deal::Seeded, Held::Tile, "4242 40 --end-game-in-turn-of 1 --end-game-when-file FILE --end-game-again 5000",
     "--tile-hold 600000 --tile-hold-turn 2 --holding-file FILE", "", kTurn},
    // Her tile laid, her survivor named in the tie dialog, the merger asked for and run; she
    // keeps her End Turn.
    {"MergerAskedSurvivorNamed", Deal::TieByAnn, Held::EndTurn,
     "1 40 --end-game-in-turn-of 1 --end-game-turn 4 --end-game-when-file FILE --end-game-again 5000",
     "--end-turn-hold 600000 --end-turn-hold-turn 4 --holding-file FILE", "", kTurn},
    // Her Buy Stock dialog open.
    {"BuyStockOpen", Deal::Seeded, Held::Buy, "4242 10 --end-game-in-turn-of 1 --end-game-into-turn 300 --end-game-again 5000",
     "--trade --buy-hold 600000", "", kTurn},
    // Her tie dialog open, the survivor not yet named.
    {"TieDialogOpen", Deal::TieByAnn, Held::Tie,
     "1 40 --end-game-in-turn-of 1 --end-game-turn 4 --end-game-when-file FILE --end-game-again 5000",
     "--tie-hold 600000 --holding-file FILE", "", kTurn},
    // The call held for her Stock Trade decision, her dialog open.
    {"StockTradeDecision", Deal::MergerByHost, Held::Trade, "1 40 --end-game-at-first-wait --end-game-again 5000",
     "--trade --trade-delay 600000", "--trade", kDecision},
    // The lost-connection window's End Game with Bo away, then again for Ann, connected, whose
    // tile waits; Bo, back 3 s on, is refused.
    {"WindowBoAwayAnnOnTheTurn", Deal::Seeded, Held::Tile, "4242 40 --end-game-on-drop --end-game-again 5000",
     "--tile-hold 600000 --tile-hold-turn 2 --holding-file FILE", "--break-on-file FILE --away-ms 3000", kTurn},
    // Keep Waiting: the call stays held and falls at her End Turn, nobody given up.
    {"KeepWaiting", Deal::Seeded, Held::Buy,
     "4242 10 --end-game-in-turn-of 1 --end-game-into-turn 300 --end-game-again 5000 --answer wait",
     "--trade --buy-hold 9000", "", ""},
};

QStringList arguments(const char *text, const QString &file)
{
    return wordsWithFile(QString::fromLatin1(text), file);
}

// The games answered End Game Now, each with Ann's move crossing the answer.
std::vector<GiveUpGame> crossingGames()
{
    std::vector<GiveUpGame> out;
    for (GiveUpGame c : giveUpGames)
        if (*c.given) {
            c.crossing = true;
            out.push_back(c);
        }
    return out;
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
    if (c.crossing) {
        const QString asked = dir.filePath(QStringLiteral("question"));
        m.hostArgs << QStringLiteral("--question-file") << asked << QStringLiteral("--answer-with-lines-of")
                   << QStringLiteral("1");
        m.annArgs << QStringLiteral("--end-hold-on-file") << asked;
    }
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
    if (c.crossing) {
        // Her move was on the host, unhandled, as the answer fell.
        EXPECT_TRUE(game.host.contains("\nlines of seat 1 waiting at the answer ")) << game.host.toStdString();
        EXPECT_FALSE(game.host.contains("\nlines of seat 1 waiting at the answer 0\n")) << game.host.toStdString();
    }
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
    // Guards the fault where lines Ann sent just before the answer reached the host after it
    // and were still handled and relayed: her trade and "is done deciding." (or her tile) came
    // after the line that says the game is called without her.
    for (const QByteArray *out : {&game.host, &game.second}) {
        EXPECT_TRUE(annsMovesAfterGivenUp(*out).isEmpty())
            << annsMovesAfterGivenUp(*out).join(u'\n').toStdString() << "\n" << out->toStdString();
        // Her survivor never named, her merger stays undone: a merger after the line is the
        // one her choice asked for (a choice that writes no line of her own).
        if (c.held == Held::Tie) {
            EXPECT_FALSE(linesStarting(*out, QStringLiteral("after given up: ")).contains(QLatin1String(" is being merged into ")))
                << out->toStdString();
        }
    }
    // Her tile laid and taken off her rack before the answer (or not her turn), nothing after
    // it changes her rack: the host's record of it is her own rack, with no tile dealt for an
    // End Turn of hers (a move that writes no line) handled after the answer. (A tie dialog
    // holds her tile's play, so her own rack keeps that tile.)
    if (c.held == Held::EndTurn || c.held == Held::Buy || c.held == Held::Trade) {
        const QString own = linesStarting(game.first, QStringLiteral("rack own "));
        const QString uid = own.section(u' ', 2, 2);
        EXPECT_FALSE(uid.isEmpty()) << "Ann printed no rack\n" << game.first.toStdString();
        EXPECT_EQ(linesStarting(game.host, QStringLiteral("rack seat %1 ").arg(uid)).section(u' ', 3), own.section(u' ', 3))
            << "the host's record of Ann's rack\n" << game.host.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, GiveUpGames, ::testing::ValuesIn(giveUpGames),
                         [](const ::testing::TestParamInfo<GiveUpGame> &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(MoveAtTheAnswer, GiveUpGames, ::testing::ValuesIn(crossingGames()),
                         [](const ::testing::TestParamInfo<GiveUpGame> &info) { return std::string(info.param.name); });
