// Whole network games called while a move is on the wire, each machine a process of its own
// (net_machine). Each row forces the crossing: the moving machine writes its move while the
// other side's call waits unread on it, or the calling client chooses End Game while the
// move's lines wait unread on it. Whoever calls and whatever is in flight (a client's tile,
// with or without a merger, its purchase or its End Turn, the host's tile or purchase, the
// computer's whole turn), every machine scores the same game: the called state and the final
// score agree, and no machine refuses a line.
#include "net/EndToEnd.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;
using namespace testsupport::endtoend;

namespace {

struct CrossingCase {
    const char *name;
    Deal deal;
    // Arguments; "FILE" stands for a file of the test's, which the moving client makes as it
    // holds its move and the host waits for before it chooses End Game.
    const char *host, *ann, *bo;
    int marker;         // the machine that prints `mark`: 0 the host, 1 Ann, 2 Bo
    const char *mark;   // the crossing, forced
};

void PrintTo(const CrossingCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr const char *kHostIntoAnnsTurn = "--end-game-in-turn-of 1 --end-game-when-file FILE --end-game-turn ";

const CrossingCase crossingCases[] = {
    // The host calls while Ann's move is on its way.
    {"HostCallsAsAnnsTileCrosses", Deal::Seeded, "4242 40 HOSTINTO 2", "--move-after-call tile --move-turn 2 --holding-file FILE",
     "", 1, "laid a tile with the call unread 1"},
    {"HostCallsAsAnnsMergingTileCrosses", Deal::MergerByAnn, "1 40 HOSTINTO 4",
     "--move-after-call tile --move-turn 4 --holding-file FILE", "", 1, "laid a tile with the call unread 1"},
    {"HostCallsAsAnnsPurchaseCrosses", Deal::MergerByHost, "1 40 HOSTINTO 2",
     "--trade --move-after-call buy --move-turn 2 --holding-file FILE", "", 1, "bought with the call unread 1"},
    {"HostCallsAsAnnsEndTurnCrosses", Deal::Seeded, "4242 40 HOSTINTO 2",
     "--move-after-call end-turn --move-turn 2 --holding-file FILE", "", 1, "ended the turn with the call unread 1"},
    // A client (Bo) calls while another player's move is on its way to it.
    {"BoCallsAsAnnsTileComes", Deal::Seeded, "4242 40", "", "--end-game-at-move Ann:tile --end-game-turn 2", 2,
     "end game chosen at Ann's tile unread 1"},
    {"BoCallsAsAnnsMergingTileComes", Deal::MergerByAnn, "1 40", "", "--end-game-at-move Ann:tile --end-game-turn 4", 2,
     "end game chosen at Ann's tile unread 1"},
    {"BoCallsAsAnnsPurchaseComes", Deal::MergerByHost, "1 40", "--trade", "--end-game-at-move Ann:buy --end-game-turn 2",
     2, "end game chosen at Ann's buy unread 1"},
    {"BoCallsAsAnnsEndTurnComes", Deal::Seeded, "4242 40", "--end-turn-delay 400",
     "--end-game-at-move Ann:end-turn --end-game-turn 2", 2, "end game chosen at Ann's end-turn unread 1"},
    {"BoCallsAsTheHostsTileComes", Deal::Seeded, "4242 40", "", "--end-game-at-move Hostess:tile --end-game-turn 2", 2,
     "end game chosen at Hostess's tile unread 1"},
    {"BoCallsAsTheHostsMergingTileComes", Deal::MergerByHost, "1 40", "",
     "--end-game-at-move Hostess:tile --end-game-turn 4", 2, "end game chosen at Hostess's tile unread 1"},
    {"BoCallsAsTheHostsPurchaseComes", Deal::MergerByHost, "1 40 --trade", "",
     "--end-game-at-move Hostess:buy --end-game-turn 2", 2, "end game chosen at Hostess's buy unread 1"},
    {"BoCallsAsTheComputersTurnComes", Deal::Seeded, "4242 40", "", "--end-game-at-move Computer:tile --end-game-turn 2",
     2, "end game chosen at Computer's tile unread 1"},
};

QStringList arguments(const char *text, const QString &file)
{
    return wordsWithFile(QString::fromLatin1(text).replace(QLatin1String("HOSTINTO "), QLatin1String(kHostIntoAnnsTurn)),
                         file);
}

class CallCrossing : public ::testing::TestWithParam<CrossingCase> {};

} // namespace

// Guards the faults where the machine that did not call scored a move the caller's machine
// refused, or the other way round: the host's call reached the seat after it had laid its
// tile, bought or ended its turn, which the host then refused; a client's End Game ended its
// game before the move reached it, which the host and the other client scored.
TEST_P(CallCrossing, EveryMachineScoresTheSameGameAndNoLineIsRefused)
{
    const CrossingCase &c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("holding"));
    QStringList host = arguments(c.host, file);
    if (c.deal != Deal::Seeded)
        host << QStringLiteral("--startup") << dealtStartup(dir, c.deal);
    Game game;
    ASSERT_TRUE(play(game, host, arguments(c.ann, file), arguments(c.bo, file), Ports::Fixed)) << "no free base port";
    const QByteArray &marker = c.marker == 0 ? game.host : c.marker == 1 ? game.first : game.second;
    EXPECT_TRUE(marker.contains(c.mark)) << "the crossing was not forced\n" << marker.toStdString();
    const QByteArray &caller = c.marker == 2 ? game.second : game.host;
    EXPECT_TRUE(caller.contains("call wait ")) << caller.toStdString();
    expectAgreement(game);
    for (const QByteArray *out : {&game.host, &game.first, &game.second})
        EXPECT_TRUE(linesStarting(*out, QStringLiteral("refused: ")).isEmpty()) << out->toStdString();
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, CallCrossing, ::testing::ValuesIn(crossingCases),
                         [](const ::testing::TestParamInfo<CrossingCase> &info) { return std::string(info.param.name); });
