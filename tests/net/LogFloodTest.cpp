// What a machine that holds a seat can make the host write to its network log, over real
// connections on 127.0.0.1 with raw machines: its returns, served or refused, the seat's
// changes of state as it breaks and returns, and the lines it sends that are skipped. Each kind goes at a rate of its own, so a flood of one kind leaves
// a line or two, and every other kind's first line is still written at once.
#include "net/ConnectionFixtures.h"

using namespace testsupport;
using namespace testsupport::connections;

namespace {

// The lines of one kind: their number, the events they account for, and the first line.
struct Kind {
    const char *what;
    QString words;   // in each of its lines
    qint64 events;   // what the machines did of this kind
};

void expectFirstLinesOnly(const NetLog &log, const std::vector<Kind> &kinds)
{
    for (const Kind &k : kinds) {
        const QStringList lines = log.with(k.words);
        EXPECT_EQ(lines.size(), 1) << k.what << "\n" << lines.join(u'\n').toStdString();
        EXPECT_FALSE(lines.value(0).contains(QLatin1String("more since"))) << k.what;
    }
}

// Once the rates have written what they held back: at most two lines of each kind (its first,
// and its last with the count of the rest), accounting for every event.
void expectEveryEventAccountedFor(const NetLog &log, const std::vector<Kind> &kinds)
{
    for (const Kind &k : kinds) {
        const QStringList lines = log.with(k.words);
        EXPECT_LE(lines.size(), 2) << k.what << "\n" << lines.join(u'\n').toStdString();
        EXPECT_EQ(accountedFor(lines), k.events) << k.what << "\n" << lines.join(u'\n').toStdString();
    }
}

} // namespace

// Guards the fault where every return made with a seat's secret wrote a line of its own:
// refused returns of a seat the host had given up wrote 6.8 MB in 30 s, served ones 5.3 MB in
// 20 s. Seat 3's machine returns again and again while it is seated, each return served on a
// new connection (the host takes it, aborting the one before); then the host's lost-connection
// window gives seat 1 up, and seat 1's machine returns again and again, each refused. In the
// middle of that, a return of seat 3's that lies too far behind is refused with its own
// reason, and written at once though seat 3's served returns are still held back. When the
// network stops, each rate writes its last line with the count of the others.
TEST_F(HostConnections, FloodsOfReturnsWriteAFewLinesAndEveryKindOfAnswerIsStillNamed)
{
    // No second passes in this test: what a rate holds back stays held until it is flushed.
    net::LogRate::secondMs = kOutOfReachMs;
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    Module1::CurrentPlayer = 4;
    const quint16 port1 = quint16(frmMain::BasePort + 1), port3 = quint16(frmMain::BasePort + 3);
    const QString secret1 = game.first->secret, secret3 = game.third->secret;
    NetLog log;
    constexpr int kReturns = 100;

    std::unique_ptr<RawPeer> third = std::move(game.third);
    for (int i = 0; i < kReturns; ++i) {
        auto back = std::make_unique<RawPeer>();
        ASSERT_TRUE(back->connectTo(port3)) << i;
        back->send(resumeLine(secret3, kHandshakeLines));
        ASSERT_TRUE(back->lines(1).value(0).startsWith(QLatin1String("Resumed@"))) << i;
        third = std::move(back);
    }
    ASSERT_TRUE(f.netSeat(3).state() == net::SeatState::Seated);

    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    frmClientDropped::current()->PushButton1->click();
    ASSERT_TRUE(game.w->seatGivenUp(1));
    const auto answerTo = [](quint16 port, const QByteArray &line) {
        RawPeer back;
        if (!back.connectTo(port))
            return QString();
        back.send(line);
        return back.lines(1).value(0);
    };
    for (int i = 0; i < kReturns; ++i) {
        ASSERT_EQ(answerTo(port1, resumeLine(secret1, kHandshakeLines)),
                  QStringLiteral("ResumeRefused@the host ended the game@"))
            << i;
        if (i == kReturns / 2) {
            ASSERT_EQ(answerTo(port3, resumeLine(secret3, kHandshakeLines, 1000)),
                      QStringLiteral("ResumeRefused@the player's machine no longer holds the lines the host missed@"));
        }
    }

    const std::vector<Kind> kinds = {
        {"served", QStringLiteral("Seat 3 is back: "), kReturns},
        {"given up", QStringLiteral("Seat 1 could not return: the host ended the game"), kReturns},
        {"too far behind", QStringLiteral("Seat 3 could not return: the player's machine no longer holds the lines"), 1},
    };
    expectFirstLinesOnly(log, kinds);
    f.ReEnableForm();
    expectEveryEventAccountedFor(log, kinds);
    EXPECT_TRUE(log.with(QStringLiteral("Seat 1 could not return")).last().endsWith(
        QStringLiteral("the host ended the game (and %1 more since)").arg(kReturns - 2)));
}

// Guards the fault where each change of a seat's state wrote a line of its own: a machine that
// broke its connection before each return made the host write two lines a cycle, 24 MB an
// hour at 63 cycles a second. Seat 1's machine breaks (the host sees the seat away) and
// returns, again and again; in the midst, seat 3's machine does so once, and its changes, the
// same kinds on another seat, are written at once. When the network stops, each kind writes
// its last line with the count of the others, in the order they came: the last of seat 1's
// held-back changes is its last return.
TEST_F(HostConnections, ABreakAndReturnLoopWritesAFewStateChangesAndEveryKindIsStillNamed)
{
    net::LogRate::secondMs = kOutOfReachMs;
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    Module1::CurrentPlayer = 4;
    const QString secret1 = game.first->secret, secret3 = game.third->secret;
    NetLog log;
    constexpr int kCycles = 100;
    const auto breakAndReturn = [&](std::unique_ptr<RawPeer> &peer, qint64 k, const QString &secret) {
        peer->sock->abort();
        if (!waitUntil([&] { return f.netSeat(k).away(); }))
            return false;
        peer = std::make_unique<RawPeer>();
        if (!peer->connectTo(quint16(frmMain::BasePort + k)))
            return false;
        peer->send(resumeLine(secret, kHandshakeLines));
        return peer->lines(1).value(0).startsWith(QLatin1String("Resumed@")) &&
               f.netSeat(k).state() == net::SeatState::Seated;
    };
    for (int i = 0; i < kCycles; ++i) {
        ASSERT_TRUE(breakAndReturn(game.first, 1, secret1)) << i;
        if (i == kCycles / 2) {
            ASSERT_TRUE(breakAndReturn(game.third, 3, secret3));
        }
    }

    const std::vector<Kind> kinds = {
        {"seat 1 away", QStringLiteral("seat 1: seated -> away (lost)"), kCycles},
        {"seat 1 back", QStringLiteral("seat 1: away -> seated (Resume)"), kCycles},
        {"seat 3 away", QStringLiteral("seat 3: seated -> away (lost)"), 1},
        {"seat 3 back", QStringLiteral("seat 3: away -> seated (Resume)"), 1},
    };
    expectFirstLinesOnly(log, kinds);
    f.ReEnableForm();
    expectEveryEventAccountedFor(log, kinds);
    const auto lastWith = [&](const QString &words) {
        for (qsizetype i = log.lines.size() - 1; i >= 0; --i)
            if (log.lines[i].contains(words))
                return i;
        return qsizetype(-1);
    };
    EXPECT_GT(lastWith(kinds[1].words), lastWith(kinds[0].words))
        << log.with(QStringLiteral("seat 1: ")).join(u'\n').toStdString();
}

// Guards the fault where every line a seated machine sent that was skipped wrote a line of
// its own: 2,400 "CallGame@" after the call wrote 2,400 lines, and so did lines sent in the
// lobby, where no game window is open. Each member's skips of one reason go at a rate of
// their own: a flood of one reason from seat 1 holds back neither seat 1's line skipped for
// another reason, sent in its midst, nor seat 3's skipped for the same reason.
TEST_F(HostConnections, FloodsOfSkippedLinesWriteAFewLinesAndEveryReasonIsStillNamed)
{
    net::LogRate::secondMs = kOutOfReachMs;
    frmMain &f = frmMain::get();
    auto first = join(1), third = join(3);
    ASSERT_EQ(first->handshake(1).size(), kHandshakeLines);
    ASSERT_EQ(third->handshake(3).size(), kHandshakeLines);
    f.startPump();
    NetLog log;
    constexpr int kLines = 150;
    // Every line a member sent has been handled by the pump.
    const auto handledAll = [&](qint64 k, RawPeer &peer, const QByteArray &lines) {
        const qint64 goal = f.linesHandled(k) + lines.count('\r');
        peer.send(lines);
        return waitUntil([&] { return f.linesHandled(k) >= goal; }, 60000);
    };

    // The lobby: no game window is open.
    const QByteArray logLine = "TextOut@Ann bought 3 shares of Saffron Row for $1,800.@\r";
    const QByteArray lobbyFlood = logLine.repeated(kLines / 2) + "StartingPlayer@101@\r" + logLine.repeated(kLines / 2);
    ASSERT_TRUE(handledAll(1, *first, lobbyFlood));
    ASSERT_TRUE(handledAll(3, *third, logLine.repeated(kLines)));

    // The game, called by the host's lost-connection window's End Game with seat 3 away.
    Module1::GameOver = false;
    Window1 *w = Window1::create();
    w->Timer2->stop();
    Module1::CurrentPlayer = 4;
    third->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    frmClientDropped::current()->PushButton1->click();
    ASSERT_TRUE(Module1::GameOver);
    const QByteArray call = "CallGame@\r";
    ASSERT_TRUE(handledAll(1, *first, call.repeated(kLines / 2) + "StockBought@101@3@5@600@\r" + call.repeated(kLines / 2)));

    const std::vector<Kind> kinds = {
        {"no window, seat 1", QStringLiteral("Skipped from member 1 : TextOut@Ann bought 3 shares of Saffron Row for "
                                             "$1,800.@ - no game window"),
         kLines},
        {"the other side's line", QStringLiteral("Skipped from member 1 : StartingPlayer@101@ - meant for the other side"), 1},
        {"no window, seat 3", QStringLiteral("Skipped from member 3 : TextOut@Ann bought 3 shares of Saffron Row for "
                                             "$1,800.@ - no game window"),
         kLines},
        {"calls after the call", QStringLiteral("A call from member 1 after the game was called: it has been made"), kLines},
        {"a purchase after the call", QStringLiteral("Skipped from member 1 : StockBought@101@3@5@600@ - the game is over"), 1},
    };
    expectFirstLinesOnly(log, kinds);
    f.ReEnableForm();
    expectEveryEventAccountedFor(log, kinds);
    closeFinalScores(w);
}
