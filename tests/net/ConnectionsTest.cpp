// Connections over loopback with raw peers, byte for byte: the host's handshake on each
// member that a machine joins, the start gate's names, deal and first player, a client set
// up by a real handshake, and lost connections on both sides in a running game (the drop
// windows, a seat's exact return, strangers answered, End Game).
#include "net/ConnectionFixtures.h"

#include <QPointer>

using namespace testsupport;
using namespace testsupport::connections;

TEST_F(HostConnections, EachNetworkSeatGetsItsOwnHandshakeInItsOrder)
{
    // Only seat 2 plays over the network: its identities start with its own seat.
    auto second = join(2);
    EXPECT_EQ(masked(second->handshake(2)), handshake(2, {1002, 1003, 1004, 1001}));

    // A further network seat connecting later gets its handshake too (not taken for a
    // returning seat), and nothing goes to the one already there.
    auto third = join(3);
    EXPECT_EQ(masked(third->handshake(3)), handshake(3, {1003, 1004, 1001, 1002}));
    EXPECT_EQ(masked(second->settled()), handshake(2, {1002, 1003, 1004, 1001}));
    EXPECT_TRUE(frmMain::get().NetworkGameHadConnection);
    // Each seat has a secret of its own: 128 bits, as 32 lowercase hex digits.
    for (const QString &secret : {second->secret, third->secret})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(secret).hasMatch()) << secret.toStdString();
    EXPECT_NE(second->secret, third->secret);
    // Each member's connection notices a vanished machine within about 30 s.
    EXPECT_EQ(keepAliveOf(frmMain::get().TCPSocket1(2).socket()), (std::array<int, 3>{10, 5, 4}));
}

TEST_F(HostConnections, TheGateWaitsForEverySeatThenNamesThemDealsAndNamesTheFirstPlayer)
{
    seat(2).Type = 1;
    seat(2).Name = QStringLiteral("Robo");
    seat(1).Type = 2;
    seat(3).Type = 2;
    auto first = join(1);
    ASSERT_EQ(first->handshake(1).size(), kHandshakeLines);
    frmMain &f = frmMain::get();
    f.Timer1_Action();
    EXPECT_EQ(Window1::current(), nullptr); // seat 3 is not there yet
    auto third = join(3);
    ASSERT_EQ(third->lines(kHandshakeLines).size(), kHandshakeLines);
    f.Timer1_Action();
    EXPECT_EQ(Window1::current(), nullptr); // seat 3 has not answered its secret yet
    third->handshake(3);
    first->send("Name@Ann@\r");
    third->send("Name@Cy@\r");
    f.Timer3->start();
    ASSERT_TRUE(waitUntil([] { return seat(1).Name == QLatin1String("Ann") && seat(3).Name == QLatin1String("Cy"); }));

    CoinFlipClicker clicker;
    f.Timer1_Action();
    ASSERT_NE(Window1::current(), nullptr);
    EXPECT_FALSE(f.Timer1->isActive());
    // Each heard the other's name as it came; then the names of the other seats, six
    // tiles, and the first player's identity.
    constexpr int h = kHandshakeLines;
    const QStringList toFirst = first->lines(h + 1 + 3 + 6 + 1);
    EXPECT_EQ(toFirst.mid(h, 4), (QStringList{"Name@1003@Cy@", "Name@1002@Robo@", "Name@1003@Cy@", "Name@1004@Hostess@"}));
    const QStringList toThird = third->lines(h + 1 + 3 + 6 + 1);
    EXPECT_EQ(toThird.mid(h, 4), (QStringList{"Name@1001@Ann@", "Name@1001@Ann@", "Name@1002@Robo@", "Name@1004@Hostess@"}));
    for (const QStringList &got : {toFirst.mid(h + 4, 6), toThird.mid(h + 4, 6)}) {
        ASSERT_EQ(got.size(), 6);
        for (const QString &line : got)
            EXPECT_TRUE(line.startsWith(QLatin1String("DrawTile@")));
    }
    const QString starting = QStringLiteral("StartingPlayer@%1@").arg(seat(Module1::CurrentPlayer).UID);
    EXPECT_EQ(toFirst.value(h + 10), starting);
    EXPECT_EQ(toThird.value(h + 10), starting);
}

// The seat's lines are held in the host's queue (its pump stopped), the last one cut by the
// break. The seat's return gets exactly the host's lines it lacks, and the host's answer
// counts the queued lines, which are handled once; the cut line comes again whole.
TEST_F(HostConnections, AReturnGetsExactlyWhatEachSideMissedAndTheGameComesBack)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    RawPeer *first = game.first.get();
    Window1 *w = game.w;
    w->show();
    frmMain &f = frmMain::get();
    f.Timer3->stop();
    f.pumpOn = false;
    first->send("TextOut@one@\rTextOut@two@\rTextOut@cut in ha");
    ASSERT_TRUE(waitUntil([&] { return f.linesReceived(1) == 3; })); // SecretAck, one, two
    const qint64 heard = first->lines(kHandshakeLines).size();
    first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(f.listenerOf(1)->isListening());
    // The host's game goes on meanwhile: what it writes waits in the seat's log.
    w->Add2List(QStringLiteral("while away"), -1);
    EXPECT_EQ(f.linesSent(1), heard + 1);

    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(first->secret, heard));
    EXPECT_EQ(back.lines(2), (QStringList{"Resumed@3@", "TextOut@while away@"}));
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    back.send("TextOut@cut in half@\r");
    f.startPump();
    ASSERT_TRUE(waitUntil([&] { return f.linesHandled(1) == 4; }));
    for (const char *text : {"one", "two", "cut in half"})
        EXPECT_EQ(w->GameLog.filter(QString::fromLatin1(text)).size(), 1) << text;
    w->Add2List(QStringLiteral("after the return"), -1);
    EXPECT_EQ(back.lines(3).value(2), QStringLiteral("TextOut@after the return@"));
    EXPECT_EQ(f.linesSent(1), heard + 2);
}

// A return whose connection breaks again as it is served starts again from the counts as
// they stand: the second return gets only what the first did not deliver.
TEST_F(HostConnections, ADropDuringTheReturnStartsItAgainFromTheCounts)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    const QString secret = game.first->secret;
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmMain::get().netSeat(1).away(); }));
    for (const char *text : {"a", "b", "c"})
        game.w->Add2List(QString::fromLatin1(text), -1);

    RawPeer once;
    ASSERT_TRUE(once.connectTo(quint16(frmMain::BasePort + 1)));
    once.send(resumeLine(secret, kHandshakeLines));
    ASSERT_EQ(once.lines(2).mid(0, 2), (QStringList{"Resumed@1@", "TextOut@a@"}));
    ASSERT_TRUE(waitUntil([] { return !frmMain::get().netSeat(1).away(); }));
    once.sock->abort(); // "b" and "c" are taken as lost with the connection
    ASSERT_TRUE(waitUntil([] { return frmMain::get().netSeat(1).away(); }));

    RawPeer again;
    ASSERT_TRUE(again.connectTo(quint16(frmMain::BasePort + 1)));
    again.send(resumeLine(secret, kHandshakeLines + 1));
    EXPECT_EQ(again.settled(3), (QStringList{"Resumed@1@", "TextOut@b@", "TextOut@c@"}));
    EXPECT_FALSE(frmMain::get().netSeat(1).away());
}

// Only the seat's own secret on the seat's own port makes a connection the seat's. A secret
// the seat does not hold is refused with the reason, a line that is neither a join nor a
// return, and silence, are answered with this version (a copy of an earlier one speaks so),
// an over-long line is cut off; the seat, live all along, plays on.
TEST_F(HostConnections, OnlyTheSeatsOwnSecretOnItsPortTakesTheSeat)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    f.Timer3->start();
    const QString notPlaying = QStringLiteral("ResumeRefused@the host is not playing this game any more@");
    const QString version = QStringLiteral("Version@%1@").arg(f.NetworkVersion);
    const std::pair<QByteArray, QString> knocks[] = {
        {resumeLine(QString(32, u'0'), kHandshakeLines), notPlaying},
        {resumeLine(game.third->secret, 0), notPlaying},
        {"Name@Bob@\r", version},
        {QByteArray(300, 'x'), QString()},
        {QByteArray(), version},
    };
    MessageBoxRecorder boxes;
    for (const auto &[knock, answer] : knocks) {
        frmMain::candidateDeadlineMs = knock.isEmpty() ? kSilenceMs : kOutOfReachMs;
        RawPeer stranger;
        ASSERT_TRUE(stranger.connectTo(quint16(frmMain::BasePort + 1)));
        if (!knock.isEmpty())
            stranger.send(knock);
        if (answer.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return stranger.sock->state() == QAbstractSocket::UnconnectedState; }, 10000));
            EXPECT_TRUE(stranger.bytes().isEmpty());
        } else {
            EXPECT_EQ(stranger.lines(1), QStringList{answer}) << knock.left(40).toStdString();
        }
        EXPECT_TRUE(f.TCPSocket1(1).IsConnected());
        EXPECT_FALSE(f.netSeat(1).away());
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    game.first->send("TextOut@still here@\r");
    EXPECT_TRUE(waitUntil([&] { return game.w->GameLog.filter(QStringLiteral("still here")).size() == 1; }));
    EXPECT_TRUE(f.listenerOf(1)->isListening());
}

// A program closed during the game and started again joins on its old seat's port: it is
// told the seat is taken (and, once every port has said so, tells its player), and the
// seat's own machine can still return.
TEST_F(HostConnections, ARestartedProgramIsToldTheSeatIsTakenAndTheSeatCanStillReturn)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));

    RawPeer restarted;
    ASSERT_TRUE(restarted.joinSeat(quint16(frmMain::BasePort + 1)));
    EXPECT_TRUE(waitUntil([&] { return restarted.sock->state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(restarted.lines(1), QStringList{"SeatTaken@"}) << "no handshake, no kept lines";
    EXPECT_TRUE(frmMain::get().netSeat(1).away());
    EXPECT_NE(frmClientDropped::current(), nullptr);

    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(game.first->secret, kHandshakeLines));
    EXPECT_EQ(back.lines(1), QStringList{"Resumed@1@"});
    EXPECT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
}

namespace {

// The host's lost-connection note after a new program's "Join" while the players named were
// away.
QString knockNote(const QString &away)
{
    return QStringLiteral("A new program asked to join while %1 away. A program that was closed and started again "
                          "cannot take its seat back; if a player who is away is not coming back, End Game ends the "
                          "game.")
        .arg(away);
}

// A program started again knocks on seat k's port: it is told the seat is taken.
void knock(qint64 k)
{
    RawPeer restarted;
    ASSERT_TRUE(restarted.joinSeat(quint16(frmMain::BasePort + k)));
    EXPECT_TRUE(waitUntil([&] { return restarted.sock->state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(restarted.lines(1), QStringList{"SeatTaken@"});
}

// The seat's machine comes back on its port with its secret; the host takes it back.
std::unique_ptr<RawPeer> returnTo(qint64 k, const QString &secret)
{
    auto back = std::make_unique<RawPeer>();
    EXPECT_TRUE(back->connectTo(quint16(frmMain::BasePort + k)));
    back->send(resumeLine(secret, kHandshakeLines));
    EXPECT_TRUE(back->lines(1).value(0).startsWith(QLatin1String("Resumed@")));
    EXPECT_TRUE(waitUntil([k] { return !frmMain::get().netSeat(k).away(); }));
    return back;
}


} // namespace

// A restarted program cannot take its seat back, and the host waiting behind its drop window
// would otherwise wait for nothing without knowing it: a "Join" on the away seat's port puts
// a note under the label and a line in the host's own log. Knocks that find the same players
// away change neither. Nothing goes on the wire.
TEST_F(HostConnections, NewProgramsOnAnAwaySeatsPortAreNotedOnceOnTheHostOnly)
{
    seat(1).Name = QStringLiteral("Bart");
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    Window1 *w = game.w;
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    frmClientDropped *d = frmClientDropped::current();
    const QSize before = d->size();
    const qint64 sent1 = f.linesSent(1), sent3 = f.linesSent(3);

    for (int i = 0; i < 3; ++i)
        knock(1);
    const QString note = knockNote(QStringLiteral("Bart was"));
    ASSERT_TRUE(d->note());
    EXPECT_EQ(d->note()->text(), note);
    EXPECT_EQ(w->GameLog.filter(note).size(), 1);
    EXPECT_EQ(d->StaticText1->text(), QStringLiteral("Lost connection to client. Attempting to reconnect...."));
    EXPECT_EQ(d->PushButton1->text(), QStringLiteral("End Game"));
    EXPECT_EQ(d->PushButton2->text(), QStringLiteral("Convert Player To Computer Controlled"));
    EXPECT_EQ(d->width(), before.width());
    EXPECT_EQ(d->height() - before.height(), d->PushButton1->y() - 53) << "grown by the note only";
    EXPECT_GT(d->PushButton1->y(), d->note()->geometry().bottom());
    saveScreenshot(d, "frmClientDropped_note.png");
    EXPECT_EQ(f.linesSent(1), sent1);
    EXPECT_EQ(f.linesSent(3), sent3);

    // The seat comes back; the next line either seat gets is the game's own.
    std::unique_ptr<RawPeer> back = returnTo(1, game.first->secret);
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
    const qint64 heard3 = game.third->settled().size();
    w->Add2List(QStringLiteral("after the return"), -1);
    EXPECT_EQ(back->lines(2).value(1), QStringLiteral("TextOut@after the return@"));
    EXPECT_EQ(game.third->lines(int(heard3) + 1).value(int(heard3)), QStringLiteral("TextOut@after the return@"));
}

// Guards the fault where the note named the player whose port was knocked on: a "Join"
// carries no name, and a program started again tries the ports in turn, so with two players
// away the host was told for seconds that the wrong one was knocking. Whichever away seat's
// port it knocks on (a row each), the note names both.
class KnockWhileTwoAway : public HostConnections, public ::testing::WithParamInterface<qint64> {};

TEST_P(KnockWhileTwoAway, NamesBothPlayersWhicheverPortItCameOn)
{
    seat(1).Name = QStringLiteral("<h1>Ann</h1>");
    seat(3).Name = QStringLiteral("Cleo");
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    game.first->sock->abort();
    game.third->sock->abort();
    frmMain &f = frmMain::get();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away() && f.netSeat(3).away(); }));
    knock(GetParam());
    frmClientDropped *d = frmClientDropped::current();
    ASSERT_TRUE(d && d->note());
    EXPECT_EQ(d->note()->text(), knockNote(QStringLiteral("<h1>Ann</h1> and Cleo were")));
    EXPECT_EQ(game.w->GameLog.filter(QStringLiteral("A new program asked")).size(), 1);
    saveScreenshot(d, "frmClientDropped_two_away.png");
}

INSTANTIATE_TEST_SUITE_P(, KnockWhileTwoAway, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<qint64> &p) { return "OnSeat" + std::to_string(p.param); });

// Guards the fault where each away spell added a paragraph to the note (four spells of one
// seat while another stayed away: 144 px to 312 px). The window holds one note, rewritten
// at a knock and never added to; the host's log gets a line only when the note's text
// changes. A return does not rewrite it: the note reports the knock. A new window starts
// without one.
TEST_F(HostConnections, TheNoteIsRewrittenAtEachKnockWithThePlayersAwayThenAndNeverPilesUp)
{
    seat(1).Name = QStringLiteral("Ann");
    seat(3).Name = QStringLiteral("Cleo");
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    const QString both = knockNote(QStringLiteral("Ann and Cleo were"));
    const auto notesLogged = [&] { return game.w->GameLog.filter(QStringLiteral("A new program asked")).size(); };
    game.third->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(3).away(); }));
    frmClientDropped *d = frmClientDropped::current();
    ASSERT_TRUE(d);
    std::unique_ptr<RawPeer> ann = std::move(game.first);
    int height = -1;
    for (int spell = 1; spell <= 4; ++spell) {
        SCOPED_TRACE(spell);
        ann->sock->abort();
        ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
        knock(1);
        ASSERT_EQ(frmClientDropped::current(), d) << "Cleo stays away: the same window";
        ASSERT_TRUE(d->note());
        EXPECT_EQ(d->note()->text(), both);
        if (height < 0)
            height = d->height();
        EXPECT_EQ(d->height(), height);
        if (spell < 4)
            ann = returnTo(1, f.netSeat(1).secret());
        EXPECT_EQ(d->note()->text(), both) << "a return leaves the note as it is";
    }
    EXPECT_EQ(notesLogged(), 1);

    // Cleo comes back while Ann is away; the next knock names Ann alone.
    std::unique_ptr<RawPeer> cleo = returnTo(3, f.netSeat(3).secret());
    ASSERT_EQ(frmClientDropped::current(), d);
    EXPECT_EQ(d->note()->text(), both);
    knock(1);
    EXPECT_EQ(d->note()->text(), knockNote(QStringLiteral("Ann was")));
    EXPECT_EQ(notesLogged(), 2);
    EXPECT_LE(d->height(), height);

    // Ann comes back, and the window goes; her next drop opens a new one, with no note until
    // a knock, whose note and log line come even though their text is the last window's.
    ann = returnTo(1, f.netSeat(1).secret());
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() == nullptr; }));
    ann->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    EXPECT_EQ(frmClientDropped::current()->note(), nullptr);
    knock(1);
    ASSERT_TRUE(frmClientDropped::current()->note());
    EXPECT_EQ(frmClientDropped::current()->note()->text(), knockNote(QStringLiteral("Ann was")));
    EXPECT_EQ(notesLogged(), 3);
}

namespace {

struct KnockedName {
    const char *row;
    QString name;
    // As the note shows it.
    QString shown;
};

void PrintTo(const KnockedName &n, std::ostream *os)
{
    *os << n.row;
}

// As many line feeds as fit the note's width once shown as spaces, so the name is not elided.
const QString kLineFeeds = QStringLiteral("Ann") + QString(30, u'\n') + QStringLiteral("Bo");

} // namespace

// Guards the fault where the note was drawn as markup: a player named "<img height=3000>"
// who dropped took the host's window to 6,120 px high when his port was knocked on, End Game
// off any screen. Each name (a row) shows as typed, but for line breaks, shown as spaces (300
// line feeds in a name grew the window to 4,344 px), and the window is as high, within a
// line, as with a plain name of the same length.
class KnockedPlayersName : public HostConnections, public ::testing::WithParamInterface<KnockedName> {};

TEST_P(KnockedPlayersName, ShowsAsTypedAndEndGameStaysInReach)
{
    const QString name = GetParam().name;
    seat(1).Name = name;
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    knock(1);
    frmClientDropped *d = frmClientDropped::current();
    ASSERT_TRUE(d->note());
    EXPECT_EQ(d->note()->text(), knockNote(GetParam().shown + QStringLiteral(" was")));
    const int marked = d->height();
    if (name.startsWith(QLatin1String("<img")))
        saveScreenshot(d, "frmClientDropped_markup.png");
    d->noteKnock({QString(name.size(), u'n')});
    EXPECT_LE(std::abs(marked - d->height()), d->note()->fontMetrics().lineSpacing())
        << marked << " px against " << d->height() << " px for a plain name";
}

INSTANTIATE_TEST_SUITE_P(
    , KnockedPlayersName,
    ::testing::Values(KnockedName{"Image", "<img width=1 height=3000>", "<img width=1 height=3000>"},
                      KnockedName{"Heading", "<h1>Ann</h1>", "<h1>Ann</h1>"},
                      KnockedName{"Breaks", "Ann<br><br><br><br>", "Ann<br><br><br><br>"},
                      KnockedName{"LineFeeds", kLineFeeds, QString(kLineFeeds).replace(u'\n', u' ')},
                      KnockedName{"Plain", "Ann", "Ann"}),
    [](const ::testing::TestParamInfo<KnockedName> &p) { return std::string(p.param.row); });

// However long the away players' names, each takes at most the note's width: three names of
// a thousand characters leave End Game on a small screen.
TEST_F(HostConnections, LongAwayNamesAreElidedToTheNotesWidth)
{
    seat(1).Name = QString(1000, u'W');
    seat(3).Name = QString(500, u'x') + QStringLiteral(" ") + QString(500, u'y');
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    game.first->sock->abort();
    game.third->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away() && f.netSeat(3).away(); }));
    knock(3);
    frmClientDropped *d = frmClientDropped::current();
    ASSERT_TRUE(d && d->note());
    const QString text = d->note()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("A new program asked to join while WWW"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << "elided";
    EXPECT_LT(text.size(), 400);
    EXPECT_LT(d->height(), 300);
    EXPECT_LT(d->PushButton1->geometry().bottom(), d->height());
}

// A return the logs cannot serve is answered with the reason, which the host's
// lost-connection window shows; the seat stays away. (BoundsTest has the host's own log
// overrun: a seat that stopped reading.)
TEST_F(HostConnections, AReturnTheSeatsLogCannotServeIsRefusedWithItsReason)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    // The host has heard the seat's first line only; the seat's log begins at its fifth.
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(game.first->secret, kHandshakeLines, 5));
    const QString refusal = QStringLiteral("the player's machine no longer holds the lines the host missed");
    EXPECT_EQ(back.lines(1), QStringList{"ResumeRefused@" + refusal + "@"});
    EXPECT_TRUE(waitUntil([&] { return back.sock->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_NE(frmClientDropped::current(), nullptr);
    EXPECT_EQ(frmClientDropped::current()->StaticText1->text(), "The game cannot resume: " + refusal + ".");
    EXPECT_TRUE(frmMain::get().netSeat(1).away());
}

// A machine that answers the handshake with something else than this version's "SecretAck"
// is told why and closed, the host says who was refused, and the seat's port takes the next
// machine. The box says the machine runs another version only when its answer says so: any
// other answer did not come from a copy of this version, nor from one of another version
// (that one is told the version at the door). The rows come a minute apart: the host shows at
// most one such box a minute.
TEST_F(HostConnections, AMachineThatAnswersTheHandshakeWronglyIsRefusedAndTheBoxSaysWhatItAnswered)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    qint64 minutes = 0;
    frmMain::refusalClock = [&] { return minutes * 60 * 1000; };
    const QString anotherVersion = QStringLiteral("it runs another version of Tallorn. Every machine in a game needs "
                                                  "the same version.");
    const QString notThisVersion = QStringLiteral("it did not answer the way this version of Tallorn joins.");
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("SecretAck@%1@").arg(f.NetworkVersion - 1), anotherVersion},
        {QStringLiteral("SecretAck@%1@").arg(f.NetworkVersion + 1), anotherVersion},
        {QStringLiteral("Join@%1@").arg(f.NetworkVersion), notThisVersion},
        {QStringLiteral("Name@Old@"), notThisVersion},
        {QStringLiteral("SecretAck@@"), notThisVersion},
    };
    for (const auto &[first, why] : rows) {
        SCOPED_TRACE(first.toStdString());
        ++minutes;
        MessageBoxRecorder boxes;
        auto old = join(2);
        ASSERT_EQ(old->lines(kHandshakeLines).size(), kHandshakeLines);
        old->send((first + QChar(13)).toLatin1());
        EXPECT_EQ(old->lines(kHandshakeLines + 1).value(kHandshakeLines),
                  QStringLiteral("Refused@this host runs Tallorn network version %1; every machine in a game needs the "
                                 "same version@")
                      .arg(f.NetworkVersion));
        EXPECT_TRUE(waitUntil([&] { return old->sock->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(waitUntil([&] { return !boxes.texts().isEmpty(); }));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The machine that joined on port %1 was refused: %2")
                                                 .arg(frmMain::BasePort + 2)
                                                 .arg(why)});
        EXPECT_FALSE(f.netSeat(2).holdsSecret());
    }
    RawPeer next;
    ASSERT_TRUE(next.joinSeat(quint16(frmMain::BasePort + 2)));
    EXPECT_EQ(next.handshake(2).size(), kHandshakeLines);
    EXPECT_TRUE(f.netSeat(2).holdsSecret());
}

// The host's lost-connection window's End Game with nothing left to wait for: the game is
// called at once for the seat still there, and the seat that is away is given up: its
// return, once the game is called, is told why it cannot come back. The ports listen on
// until the final score closes, as after any call.
TEST_F(HostConnections, EndGameWhileASeatIsAwayCallsTheGameForTheOthersAndRefusesTheAwaySeatsReturn)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    RawPeer *first = game.first.get(), *third = game.third.get();
    Window1 *w = game.w;
    Module1::CurrentPlayer = 4;
    frmMain &f = frmMain::get();
    const QString secret = f.netSeat(1).secret();
    first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmClientDropped::current() != nullptr; }));
    frmClientDropped::current()->PushButton1->click();
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_TRUE(w->seatGivenUp(1));
    EXPECT_FALSE(w->seatGivenUp(3));
    EXPECT_FALSE(w->Timer3->isActive());
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    EXPECT_EQ(third->lines(kHandshakeLines + 1).value(kHandshakeLines), QStringLiteral("CallGame@"));
    EXPECT_EQ(seat(1).Type, 2); // End Game keeps the seat types
    EXPECT_TRUE(w->isHidden());
    ASSERT_TRUE(f.listenerOf(1)->isListening());

    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(resumeLine(secret, kHandshakeLines));
    EXPECT_EQ(back.lines(1), QStringList{"ResumeRefused@the host ended the game@"});
    EXPECT_TRUE(f.netSeat(1).away());
    closeFinalScores(game.w);
}

TEST_F(HostConnections, ASeatLostBeforeTheGameListensAgainAndItsNextMachineGetsTheHandshake)
{
    auto first = join(1);
    ASSERT_EQ(first->lines(kHandshakeLines).size(), kHandshakeLines);
    frmMain::get().seatsAwaited = true;
    first->sock->abort();
    ASSERT_TRUE(waitUntil([] { return !frmMain::get().TCPSocket1(1).IsConnected(); }));
    EXPECT_TRUE(frmMain::get().listenerOf(1)->isListening());
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    RawPeer again;
    ASSERT_TRUE(again.joinSeat(quint16(frmMain::BasePort + 1)));
    EXPECT_EQ(again.handshake(1).size(), kHandshakeLines);
    EXPECT_NE(again.secret, first->secret) << "a new handshake, a new secret";
}

// Fault mended (with the client's case below): a call received from another machine brought
// the set-up window up over the final score. It comes back with the final score's Close.
TEST_F(HostConnections, AClientsCallLeavesTheRankingInViewUntilTheFinalScoreCloses)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    f.hide(); // as the start gate leaves it
    f.startPump();
    game.first->send("CallGame@\r");
    frmFinalScore *score = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (score = finalScoreShown()) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return game.third->bytes().contains("CallGame@\r"); }));
    EXPECT_FALSE(f.isVisible()) << "the ranking stays in view";
    QTest::mouseClick(score->BevelButton4, Qt::LeftButton);
    EXPECT_EQ(finalScoreShown(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.PushButton1->isEnabled());
}

TEST_F(HostConnections, AFailedListenNamesThePort)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, quint16(frmMain::BasePort + 2)));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(frmMain::get().ListenForSeat(2));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().contains(QString::number(frmMain::BasePort + 2)));
}

TEST_F(ClientConnections, AClientIsSetUpByTheHandshakeAndPlaysFromTheDeal)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 2)));
    frmMain &f = frmMain::get();
    f.PortTry = frmMain::BasePort + 2;
    f.Timer2->start();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    // No more attempts; nothing is sent before the host's secret.
    EXPECT_FALSE(f.Timer2->isActive());
    EXPECT_EQ(keepAliveOf(f.TCPSocket1(1).socket()), (std::array<int, 3>{10, 5, 4}));

    // The client is host seat 2 of three players (host seat 3 does not play).
    host->send(QStringLiteral("Version@9@\rSecret@%1@\rSliderValues@8@14@7000@\rSetUID@502@\rSetUID@503@\r"
                              "SetUID@504@\rSetUID@501@\rNumberOfPlayers@3@503@\r")
                   .arg(QLatin1String(kSecret))
                   .toLatin1());
    // The secret is answered with this copy's version, then its name goes, its "@" sent as a
    // copyright sign.
    EXPECT_EQ(host->lines(2), (QStringList{"SecretAck@9@", QString::fromLatin1("Name@Zed\xA9Home@")}));
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    Window1 *w = Window1::current();
    // Its own identity first (seat 4), then the host's seats in turn from 3 down to 1.
    EXPECT_EQ((QList<qint64>{seat(1).UID, seat(2).UID, seat(3).UID, seat(4).UID}), (QList<qint64>{501, 504, 503, 502}));
    EXPECT_EQ(seat(3).Type, 3);
    EXPECT_EQ(seat(3).Name, QStringLiteral("Not Playing"));
    EXPECT_EQ(Module1::BoardColumnCount, 14);
    EXPECT_EQ(Module1::gZoningLimit, 8);
    EXPECT_EQ(f.Slider6->value(), 7000);
    EXPECT_TRUE(f.isHidden());

    CoinFlipClicker clicker;
    host->send("Name@501@Ann@\rName@504@Hostess@\rName@503@Not Playing@\r");
    for (int t = 1; t <= 6; ++t)
        host->send(QStringLiteral("DrawTile@%1@\r").arg(t * 3).toLatin1());
    host->send("StartingPlayer@502@\r");
    ASSERT_TRUE(waitUntil([&] { return w->firstPlayerKnown; }));
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    EXPECT_EQ(w->human->Tiles, (QList<qint64>{3, 6, 9, 12, 15, 18}));
    EXPECT_EQ(seat(1).Name, QStringLiteral("Ann"));
    EXPECT_EQ(seat(2).Name, QStringLiteral("Hostess"));
    // Nothing but the answer and the name was sent.
    EXPECT_EQ(host->settled(2).size(), 2);
}

TEST_F(ClientConnections, TheHostsCallLeavesTheRankingInViewUntilTheFinalScoreCloses)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    f.show();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    host->send(QStringLiteral("Version@9@\rSecret@%1@\rSliderValues@7@12@6000@\rSetUID@502@\rSetUID@503@\r"
                              "SetUID@504@\rSetUID@501@\rNumberOfPlayers@4@503@\r")
                   .arg(QLatin1String(kSecret))
                   .toLatin1());
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    EXPECT_FALSE(f.isVisible());
    // The host names the first player, then calls the game.
    {
        CoinFlipClicker clicker;
        host->send("StartingPlayer@501@\r");
        ASSERT_TRUE(waitUntil([] { return Window1::current()->firstPlayerKnown; }));
    }
    host->send("CallGame@\r");
    frmFinalScore *score = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (score = finalScoreShown()) != nullptr; }));
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(f.isVisible()) << "the ranking stays in view";
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    QTest::mouseClick(score->BevelButton4, Qt::LeftButton);
    EXPECT_EQ(finalScoreShown(), nullptr);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.PushButton1->isEnabled());
    EXPECT_FALSE(f.Timer2->isActive());
}

// Both directions of a return, seen from the client: it tries its own seat's port only, its
// first line names its secret, the host lines it has (not the one cut by the break) and its
// log's oldest line; what it wrote while away waits for the host's answer, and it then
// sends again exactly the lines the host lacks.
TEST_F(ClientConnections, ALostHostIsReturnedToOnTheSeatsOwnPortExactly)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 2)));
    frmMain &f = frmMain::get();
    f.PortTry = frmMain::BasePort + 2;
    Window1 *w = nullptr;
    auto host = clientInGame(server, w);
    ASSERT_TRUE(host);
    GameMessages::sendToHost(QStringLiteral("TextOut@mine@\r"));
    ASSERT_EQ(host->lines(3).value(2), QStringLiteral("TextOut@mine@"));
    host->send("TextOut@a@\rTextOut@cut in ha");
    ASSERT_TRUE(waitUntil([&] { return f.linesReceived(1) == kHandshakeLines + 1; }));
    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(f.PortTry, frmMain::BasePort + 2) << "no port cycling in a game";
    GameMessages::sendToHost(QStringLiteral("TextOut@while away@\r"));

    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer back(server.nextPendingConnection());
    EXPECT_EQ(back.lines(1), QStringList{QStringLiteral("Resume@%1@%2@1@").arg(QLatin1String(kSecret)).arg(kHandshakeLines + 1)});
    EXPECT_EQ(back.settled().size(), 1) << "nothing before the answer";
    // The host had the answer and the name; the line it was sending is sent again whole.
    back.send("Resumed@2@\rTextOut@cut in half@\r");
    EXPECT_EQ(back.lines(3).mid(1), (QStringList{"TextOut@mine@", "TextOut@while away@"}));
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() == nullptr; }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(waitUntil([&] { return w->GameLog.filter(QStringLiteral("cut in half")).size() == 1; }));
    EXPECT_EQ(f.linesReceived(1), kHandshakeLines + 2);
    EXPECT_EQ(f.linesSent(1), 4);
}

// A return the host cannot serve ends the client's game with the host's reason.
TEST_F(ClientConnections, AReturnTheHostRefusesEndsTheGameWithItsReason)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    Window1 *w = nullptr;
    auto host = clientInGame(server, w);
    ASSERT_TRUE(host);
    host->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer back(server.nextPendingConnection());
    ASSERT_EQ(back.lines(1).size(), 1);
    MessageBoxRecorder boxes;
    back.send("ResumeRefused@the host no longer holds the lines this player missed@\r");
    const QString text = QStringLiteral("The game cannot resume: the host no longer holds the lines this player missed.");
    ASSERT_TRUE(waitUntil([&] { return boxes.texts() == QStringList{text}; }));
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    EXPECT_TRUE(frmMain::get().PushButton1->isEnabled());
    EXPECT_FALSE(frmMain::get().Timer2->isActive());
}

// A host of another version (an older one says "Version@6@" and goes on with its
// handshake), or one that refuses this copy in its handshake, ends the join with a message;
// no game starts.
TEST_F(ClientConnections, AHostOfAnotherVersionEndsTheJoinWithAMessage)
{
    const std::pair<QByteArray, QString> cases[] = {
        {handshakeFromHost(6), QStringLiteral("The host runs an older version of Tallorn (network version 6; this copy "
                                              "speaks %1). Every machine in a game needs the same version.")
                                   .arg(frmMain::get().NetworkVersion)},
        {"Version@9@\rRefused@this host runs Tallorn network version 9; every machine in a game needs the same version@\r",
         QStringLiteral("The host refused this machine: this host runs Tallorn network version 9; every machine in a "
                        "game needs the same version.")},
    };
    for (const auto &[lines, message] : cases) {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
        frmMain &f = frmMain::get();
        f.resetNetworkForStart();
        f.PortTry = frmMain::BasePort + 1;
        f.Timer3->start();
        f.PushButton1->setEnabled(false);
        auto host = hostAccepts(server);
        ASSERT_TRUE(host);
        MessageBoxRecorder boxes;
        host->send(lines);
        ASSERT_TRUE(waitUntil([&] { return !boxes.texts().isEmpty(); }));
        EXPECT_EQ(boxes.texts().value(0), message);
        EXPECT_EQ(Window1::current(), nullptr);
        EXPECT_TRUE(f.PushButton1->isEnabled());
        EXPECT_TRUE(waitUntil([&] { return host->sock->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(host->settled().isEmpty()) << "no answer to another version";
    }
}

// A host that does start the handshake ends the wait with its first line; and a running
// game's reconnection after a lost host never waits for one, so the time-out ends nothing.
TEST_F(ClientConnections, TheVersionEndsTheWaitAndAReconnectionNeverWaits)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    ASSERT_NE(handshakeTimer(), nullptr);
    ASSERT_TRUE(handshakeTimer()->isActive());
    host->send(handshakeFromHost());
    ASSERT_TRUE(waitUntil([] { return Window1::current() != nullptr; }));
    EXPECT_FALSE(handshakeTimer()->isActive());
    Window1 *w = Window1::current();
    w->Timer2->stop();
    Module1::GameOver = false;
    w->show();

    ASSERT_EQ(host->lines(2).size(), 2);
    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    auto back = std::make_unique<RawPeer>(server.nextPendingConnection());
    ASSERT_EQ(back->lines(1).size(), 1);
    back->send("Resumed@2@\r");
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() == nullptr; }));
    EXPECT_FALSE(handshakeTimer()->isActive());

    ModalWatcher watcher;
    fireHandshakeTimeOut();
    EXPECT_FALSE(watcher.sawModal());
    EXPECT_EQ(Window1::current(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(f.TCPSocket1(1).IsConnected());
    EXPECT_TRUE(f.pumpOn);
    EXPECT_EQ(back->settled().size(), 1) << "its return line only";
}

// Guards the fault where a return the host accepted and never answered (or a connection that
// went half-open right after the connect) left the player in the lost-connection window for
// ever. The host's answer has 10 s (HandshakeTimer, as a join's has); at the time-out the return
// has failed as any failed return: its connection aborts and its own seat's port is tried again
// 5 s later, with the secret and the streams kept, and that return is served exactly. An answer
// in time stops the clock, and a time-out after it changes nothing.
TEST_F(ClientConnections, AReturnTheHostNeverAnswersIsTriedAgainOnItsOwnPortAndThenServedExactly)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 2)));
    frmMain &f = frmMain::get();
    f.PortTry = frmMain::BasePort + 2;
    Window1 *w = nullptr;
    auto host = clientInGame(server, w);
    ASSERT_TRUE(host);
    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    GameMessages::sendToHost(QStringLiteral("TextOut@while away@\r"));

    // The host accepts the return and says nothing.
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer silent(server.nextPendingConnection());
    const QStringList resume{QStringLiteral("Resume@%1@%2@1@").arg(QLatin1String(kSecret)).arg(kHandshakeLines)};
    ASSERT_EQ(silent.lines(1), resume);
    ASSERT_TRUE(handshakeTimer()->isActive()) << "the host's answer has a deadline";
    EXPECT_EQ(handshakeTimer()->interval(), 10000);
    fireHandshakeTimeOut();
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Away);
    EXPECT_TRUE(waitUntil([&] { return silent.sock->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(f.Timer2->isActive());
    EXPECT_EQ(f.Timer2->interval(), 5000);
    EXPECT_EQ(f.PortTry, frmMain::BasePort + 2) << "a return never moves to the join's next port";
    EXPECT_NE(frmHostDropped::current(), nullptr);

    // The next attempt, on the seat's own port, with the same counts; its answer comes in time.
    QMetaObject::invokeMethod(f.Timer2, "timeout");
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    RawPeer back(server.nextPendingConnection());
    ASSERT_EQ(back.lines(1), resume);
    ASSERT_TRUE(handshakeTimer()->isActive());
    back.send("Resumed@2@\rTextOut@from the host@\r");
    EXPECT_EQ(back.lines(2).value(1), QStringLiteral("TextOut@while away@"));
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() == nullptr; }));
    EXPECT_FALSE(handshakeTimer()->isActive()) << "the answer stops the clock";
    fireHandshakeTimeOut();
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Seated);
    EXPECT_TRUE(f.TCPSocket1(1).IsConnected());
    EXPECT_TRUE(waitUntil([&] { return w->GameLog.filter(QStringLiteral("from the host")).size() == 1; }));
    EXPECT_EQ(f.linesReceived(1), kHandshakeLines + 1);
    EXPECT_EQ(f.linesSent(1), 3);
    EXPECT_EQ(back.settled().size(), 2);
}

// Guards the fault where a host that wrote its "Version" and then hung left the joiner waiting
// for ever: the join's 10 s run until the host's "Secret" is handled, and at their end the
// attempt has failed and the next port is tried.
TEST_F(ClientConnections, AHostThatHangsAfterItsVersionEndsTheAttempt)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    auto host = hostAccepts(server);
    ASSERT_TRUE(host);
    host->send(QStringLiteral("Version@%1@\r").arg(f.NetworkVersion).toLatin1());
    ASSERT_TRUE(waitUntil([&] { return f.linesHandled(1) == 1; }));
    EXPECT_TRUE(handshakeTimer()->isActive()) << "the handshake is not over at its first line";
    fireHandshakeTimeOut();
    EXPECT_EQ(f.netJoin().state(), net::JoinState::Empty);
    EXPECT_EQ(f.PortTry, frmMain::BasePort + 2);
    EXPECT_TRUE(waitUntil([&] { return host->sock->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(Window1::current(), nullptr);
}

// Guards the fault where a lying host's "Cancelled" in a running game, followed by a close, left
// the client on a dead connection with no drop window and no return: a game that has begun is
// ended only by a call, so the close is a loss like any other.
TEST_F(ClientConnections, ACancelledLineInARunningGameLeavesTheCloseALoss)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    frmMain &f = frmMain::get();
    Window1 *w = nullptr;
    auto host = clientInGame(server, w);
    ASSERT_TRUE(host);
    // A window a line opened holds the pump: the line waits in the queue as the close comes.
    f.pumpOn = false;
    f.Timer3->stop();
    host->send("Cancelled@\r");
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).hasLine(); }));
    host->sock->disconnectFromHost();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    EXPECT_TRUE(f.netJoin().away());
    EXPECT_TRUE(waitUntil([&] { return server.hasPendingConnections(); })) << "it returns";
    f.startPump();
    EXPECT_TRUE(waitUntil([&] { return !f.TCPSocket1(1).hasLine(); }));
    EXPECT_EQ(Window1::current(), w) << "the line is skipped";
    EXPECT_FALSE(Module1::GameOver);
}

// Guards the fault where a lying host's "CallGame" before its "StartingPlayer", followed by a
// close, left the client in the lobby on a dead connection: the pump skips that call, so the
// close is a loss. An honest host's call after its "StartingPlayer" still ends the game there,
// even when both lines wait in the queue as the close comes.
TEST_F(ClientConnections, ACallBeforeTheGameBeginsIsNoReasonToIgnoreTheClose)
{
    for (const bool honest : {false, true}) {
        SCOPED_TRACE(honest ? "an honest host's call" : "a lying host's call");
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
        frmMain &f = frmMain::get();
        f.resetNetworkForStart();
        f.PortTry = frmMain::BasePort + 1;
        f.startPump();
        Window1 *w = nullptr;
        auto host = clientInGame(server, w, false);
        ASSERT_TRUE(host);
        // A window a line opened holds the pump: the lines wait in the queue as the close comes.
        f.pumpOn = false;
        f.Timer3->stop();
        host->send(honest ? QStringLiteral("StartingPlayer@%1@\rCallGame@\r").arg(seat(1).UID).toLatin1()
                          : QByteArray("CallGame@\r"));
        ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).pendingLines() == (honest ? 2 : 1); }));
        host->sock->disconnectFromHost();
        if (honest) {
            EXPECT_FALSE(waitUntil([&] { return f.netJoin().away() || server.hasPendingConnections(); }, 300));
        } else {
            EXPECT_TRUE(waitUntil([&] { return f.netJoin().away(); }));
            EXPECT_TRUE(waitUntil([&] { return server.hasPendingConnections(); })) << "it returns";
        }
        QPointer<Window1> game = w;
        CoinFlipClicker clicker;
        f.startPump();
        ASSERT_TRUE(waitUntil([&] { return !f.TCPSocket1(1).hasLine(); }));
        EXPECT_EQ(!game || game->finished(), honest) << "only the honest host's call ends the game";
        if (frmHostDropped *d = frmHostDropped::current())
            d->Close();
        f.ReEnableForm();
        closeFinalScores();
        if (Window1 *open = Window1::current())
            open->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ClientConnections, EndGameWhileTheHostIsAwayStopsTheAttempts)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, quint16(frmMain::BasePort + 1)));
    Window1 *w = nullptr;
    auto host = clientInGame(server, w);
    ASSERT_TRUE(host);
    host->sock->abort();
    ASSERT_TRUE(waitUntil([] { return frmHostDropped::current() != nullptr; }));
    frmHostDropped::current()->PushButton1->click();
    EXPECT_FALSE(frmMain::get().Timer2->isActive());
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(frmHostDropped::current(), nullptr);
    EXPECT_FALSE(frmMain::get().NetworkGameHadConnection);
    EXPECT_EQ(seat(1).Type, 2);
}

TEST(DropWindows, LayoutCaptionsAndNoWayToCloseThemButEndGame)
{
    frmMain::get();
    frmClientDropped *host = frmClientDropped::get();
    frmHostDropped *client = frmHostDropped::get();
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Tallorn Network Issue"));
    EXPECT_EQ(host->size(), QSize(449, 95));
    EXPECT_EQ(client->size(), QSize(457, 88));
    EXPECT_EQ(host->StaticText1->text(), QStringLiteral("Lost connection to client. Attempting to reconnect...."));
    EXPECT_EQ(client->StaticText1->text(), QStringLiteral("Lost connection to host. Attempting to reconnect..."));
    EXPECT_EQ(host->PushButton1->geometry(), QRect(349, 53, 80, 22));
    EXPECT_EQ(host->PushButton2->text(), QStringLiteral("Convert Player To Computer Controlled"));
    EXPECT_FALSE(host->PushButton2->isEnabled());
    EXPECT_EQ(client->PushButton1->geometry(), QRect(357, 46, 80, 22));
    EXPECT_FALSE(host->windowFlags() & Qt::WindowCloseButtonHint);
    // Neither the window manager's close nor Esc takes them away; a second reference finds
    // the same window.
    host->close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(client, &escape);
    EXPECT_TRUE(host->isVisible());
    EXPECT_TRUE(client->isVisible());
    EXPECT_EQ(frmClientDropped::get(), host);
    saveScreenshot(host, "frmClientDropped.png");
    saveScreenshot(client, "frmHostDropped.png");
    host->Close();
    client->Close();
    EXPECT_EQ(frmClientDropped::current(), nullptr);
}
