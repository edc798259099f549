// A call of the game made while a tile is still in flight, over loopback with the real
// buttons. A client asks its host at once and scores the board the host's lines bring up to
// the host's "CallGame": its own tile's mergers asked of the host, the further merger of a
// three-company tile after the first trade round. The host holds the call until every line
// and merger of the tile has been handled and the playing seat has ended its turn, then
// makes it once, so every machine scores the same board. The host says once in its log that
// the call waits for a merger, and every machine's log says that it waits for a seat's turn;
// a held call wakes nothing while another player decides.
#include "net/ConnectionFixtures.h"
#include "net/NetFixture.h"

#include "framework/PlainText.h"
#include "net/frmDropped.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace testsupport;

namespace {

const QString kHeldLine = QStringLiteral("The game will be called when the current merger is settled.");

qsizetype firstStarting(const QStringList &lines, const QString &start)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    return -1;
}

qsizetype countStarting(const QStringList &lines, const QString &start)
{
    qsizetype n = 0;
    for (const QString &line : lines)
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

// The client with its message pump running; the host is the raw far end of member 1.
class ClientCall : public ClientInGame {
protected:
    // Waits for the host to have been sent that line.
    bool hostGot(const QString &line)
    {
        return waitUntil([&] { return host->lines(1).contains(line); });
    }
};

} // namespace

// Guards the fault where the client's End Game right after its merging tile was made at
// once: the client scored the dissolved company as live while the host ran the merger
// first. The client asks the host, after its tile's lines, and scores the merger the host
// runs before its call.
TEST_F(ClientCall, EndGameRightAfterTheOwnMergingTileAsksTheHostAndScoresTheMergerItAskedFor)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 1;
    rack({"7A"});
    QTest::mouseClick(w->StaticText7[0], Qt::LeftButton);
    ASSERT_TRUE(w->IsPlayedSquare(sq("7A")));
    ASSERT_TRUE(hostGot(QStringLiteral("Ask4Merger@404@7@7@2")));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver) << "the call is the host's";
    ASSERT_TRUE(hostGot(QStringLiteral("CallGame@")));
    // Nothing more of this turn goes out: no purchase, no End Turn.
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());

    // The host runs the merger and its trade round, then calls (no turn is handed back).
    host->send(1, "StopPlay@\rDoMerger@7@7@2@900@400@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_FALSE(company(2).isActive);
    EXPECT_TRUE(company(7).ContainsSquare(sq("4A")));
    const QStringList sent = host->lines(1);
    EXPECT_EQ(sent.count(QStringLiteral("CallGame@")), 1);
    EXPECT_EQ(sent.last(), QStringLiteral("TradeDone@"));
    EXPECT_LT(sent.indexOf(QStringLiteral("Ask4Merger@404@7@7@2")), sent.indexOf(QStringLiteral("CallGame@")));
}

// Guards the fault where a client's End Game in the first trade round of a three-company
// tile was made as that round ended, before the tile's second merger that the host and the
// other machines ran first. Another seat's 5B joins Saffron Row (2: 4B, 3B), Quarrymont
// Group (5: 6B-9B) and Lumaworks (9: 5A, 6A).
// The first merger gives Quarrymont Group 5A while Lumaworks still lists it: the client does
// not call the game between the two mergers, however often it looks; the host's call comes
// after the second. (It was made between the two whenever the loop went idle there.)
TEST_F(ClientCall, EndGameInTheFirstTradeRoundOfAThreeCompanyTileScoresItsSecondMerger)
{
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B", "8B", "9B"});
    own(9, {"5A", "6A"});
    Module1::CurrentPlayer = 3;
    host->send(1, "PlaySquare@17@\rStopPlay@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::StopPlay; }));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    host->send(1, "DoMerger@17@5@2@900@400@\rStartPlay@\r");
    ASSERT_TRUE(waitUntil([&] {
        return !Module1::StopPlay && !company(2).isActive && !frmMain::get().TCPSocket1(1).hasLine() &&
               !w->Timer3->isActive();
    }));
    // The look the loop makes whenever it goes idle here.
    w->HeldCallTimer_Action();
    EXPECT_FALSE(Module1::GameOver) << "5B still joins two companies: the second merger is to come";
    EXPECT_TRUE(w->callHeld());

    host->send(1, "StopPlay@\rDoMerger@17@5@9@1000@400@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_FALSE(company(9).isActive);
    EXPECT_TRUE(company(5).ContainsSquare(sq("5A")));
    const QStringList sent = host->lines(1);
    EXPECT_EQ(sent, (QStringList{"CallGame@", "TradeDone@", "TradeDone@"}));
}

// While the client's call waits for another player's trade decision, nothing beats: the
// merger timer stops once its merger has run, and the held call is looked at only when the
// loop goes idle, never on a timer. Guards the faults where the merger timer fired every
// millisecond for as long as the other player took, and where the held call looked again
// each second.
TEST_F(ClientCall, AHeldCallWakesNothingWhileAnotherPlayerDecides)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A", "10A", "11A"});
    lay({"7A"});
    Module1::CurrentPlayer = 3;
    host->send(1, "StopPlay@\rDoMerger@7@7@2@900@400@\r");
    ASSERT_TRUE(hostGot(QStringLiteral("TradeDone@")));

    int ticks = 0;
    for (QTimer *t : w->findChildren<QTimer *>())
        QObject::connect(t, &QTimer::timeout, [&ticks] { ++ticks; });
    int looks = 0;
    QObject::connect(w->HeldCallTimer, &QTimer::timeout, [&looks] { ++looks; });
    QElapsedTimer waited;
    waited.start();
    w->mnuEndGame()->trigger();
    ASSERT_TRUE(w->callHeld());
    // The other player decides for 1.5 s; then the host calls the game.
    QTimer::singleShot(1500, [this] { host->send(1, "CallGame@\r"); });
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 10000));
    const qint64 ms = waited.elapsed();
    EXPECT_FALSE(company(2).isActive);
    // The queued merger's few ticks.
    EXPECT_LE(ticks, 8) << ticks << " timer ticks in " << ms << " ms";
    EXPECT_EQ(looks, 0) << "the call asked of the host is the host's to make";
    std::printf("game window timer ticks while the call was held: %d in %lld ms\n", ticks, ms);
}

namespace {

// The host with seat 1 a raw remote machine (its handshake read) whose tile 7A joins
// Saffron Row (2: 4A-6A) and Thistlecombe (7: 8A-11A); seats 2 and 3 are computers.
class HostCallWaits : public GameBoard {
protected:
    std::unique_ptr<RawPeer> client;

    void SetUp() override
    {
        GameBoard::SetUp();
        ASSERT_TRUE(hostListensFor({{1, "Ann"}}));
        client = std::make_unique<RawPeer>();
        ASSERT_TRUE(client->joinSeat(quint16(frmMain::BasePort + 1)));
        ASSERT_EQ(client->handshake(1).size(), kHandshakeLines);
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        Module1::UsedTiles.append(sq("7A"));
        seat(1).myTiles = {sq("7A")};
        Module1::CurrentPlayer = 1;
        seat(1).StockOwned[2] = 2;
        w->show();
    }
    void TearDown() override
    {
        closeFinalScores(w);
        frmMain::get().ReEnableForm();
        client.reset();
        GameBoard::TearDown();
    }
    static constexpr const char *kTile = "TextOut@Ann played 7A@\rPlaySquare@7@\rSetSquare2Company@7@6@\r"
                                         "SetSquare2Company@7@7@\rAsk4Merger@101@7@7@2\r";
};

} // namespace

// Guards the fault where the host's End Game, made while the playing seat's lines waited
// in its queue, was made at once and those lines dropped: the seat had laid its tile and
// the host had not. The call waits for the lines, the tile's merger and its trade round,
// and the seat's End Turn.
TEST_F(HostCallWaits, EndGameWhileThePlayingSeatsLinesWaitHandlesThemTheirMergerAndTheTurnFirst)
{
    client->answerDoMerger = true;
    client->send(kTile);
    frmMain &f = frmMain::get();
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).pendingLines() == 5; }));

    w->mnuEndGame()->trigger();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver) << "the seat's lines wait in the queue";

    f.Timer3->start(); // the pump takes the lines
    ASSERT_TRUE(waitUntil([&] { return client->bytes().contains("StartPlay@"); }, 30000));
    EXPECT_FALSE(Module1::GameOver) << "Ann's turn has not ended";
    client->send("NextTurn@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 10000));
    EXPECT_TRUE(w->IsPlayedSquare(sq("7A")));
    EXPECT_FALSE(company(2).isActive);
    EXPECT_TRUE(company(7).ContainsSquare(sq("4A")));
    const QStringList got = client->settled().mid(7);
    // While the phase waits for her, every machine is told so.
    EXPECT_EQ(got.mid(got.indexOf(QStringLiteral("StopPlay@"))),
              (QStringList{"StopPlay@",
                           QStringLiteral("DoMerger@7@7@2@%1@%2@").arg(company(7).TotalCost()).arg(company(2).OldCost),
                           QStringLiteral("TextOut@The game will be called when Ann has decided about the shares of %1.@")
                               .arg(company(2).Name),
                           "StartPlay@", "CallGame@"}));
}

namespace {

// The dissolved company's name, as players may rename it, and the sentences that end with it.
struct NameCase {
    const char *row;
    const char *company;
    const char *decisionLine;
    const char *question;
};
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.row;
}

class HostCallWaitsNamed : public HostCallWaits, public ::testing::WithParamInterface<NameCase> {};

} // namespace

// On the host, End Game while a client's Stock Trade dialog is open: the call is held, and
// every machine's log says once whose decision it waits for (the host's own line about its
// mergers goes to no other machine). A later End Game asks whether to end the game without
// Ann's decision; Keep Waiting changes nothing. Then she decides, every machine is told that
// the call waits for the rest of her turn, she ends it, and the game is called. A name that
// ends in a full stop ends the sentence too: guards the fault where "Brindle Co." was followed
// by a second one ("Brindle Co.. End the game now").
TEST_P(HostCallWaitsNamed, EndGameDuringAClientsDecisionSaysWhoseItIsAndALaterOneAsksWhetherToEndWithoutIt)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    company(2).Name = QString::fromLatin1(GetParam().company);
    const QString decisionLine = QString::fromLatin1(GetParam().decisionLine);
    const QString turnLine = QStringLiteral("The game will be called at the end of Ann's turn.");
    bool held = false;
    bool stillHeld = false;
    QString asked;
    QStringList buttons;
    int stage = 0;
    QTimer steps;
    // From inside the host's wait for the seat's decision.
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (stage == 0 && w->referee.awaitedSeat == 1) {
            stage = 1;
            w->mnuEndGame()->trigger();
            held = w->callHeld() && !Module1::GameOver;
        } else if (stage == 1) {
            stage = 2;
            answerNextModal([&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr);
                asked = box->text();
                for (QAbstractButton *b : box->buttons())
                    buttons << b->text();
                EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Keep Waiting")) << "Return cuts nothing";
                box->defaultButton()->click();
            });
            w->mnuEndGame()->trigger();
            stillHeld = w->callHeld() && !Module1::GameOver && !w->seatGivenUp(1);
            client->send("TradeDone@\r");
        } else if (stage == 2 && client->bytes().contains("StartPlay@")) {
            stage = 3;
            client->send("NextTurn@\r");
        }
    });
    steps.start(1);
    client->send(kTile);
    // As long as the peers' own reads wait (RawPeer::lines): a starved core.
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 30000));
    steps.stop();

    EXPECT_TRUE(held);
    EXPECT_EQ(asked, QString::fromLatin1(GetParam().question));
    EXPECT_EQ(buttons, (QStringList{"End Game Now", "Keep Waiting"}));
    EXPECT_TRUE(stillHeld) << "Keep Waiting";
    EXPECT_EQ(countStarting(w->GameLog, decisionLine), 1);
    EXPECT_EQ(countStarting(w->GameLog, turnLine), 1);
    EXPECT_EQ(countStarting(w->GameLog, kHeldLine), 0) << "the call never waited for the host's own work alone";
    EXPECT_LT(firstStarting(w->GameLog, decisionLine), firstStarting(w->GameLog, turnLine));
    EXPECT_LT(firstStarting(w->GameLog, turnLine), firstStarting(w->GameLog, QStringLiteral("The game has been called.")));
    EXPECT_FALSE(company(2).isActive);
    EXPECT_FALSE(w->seatGivenUp(1));
    const QStringList got = client->settled();
    EXPECT_EQ(got.count(QStringLiteral("TextOut@") + decisionLine + QStringLiteral("@")), 1);
    EXPECT_EQ(got.count(QStringLiteral("TextOut@") + turnLine + QStringLiteral("@")), 1);
    EXPECT_EQ(got.last(), QStringLiteral("CallGame@"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostCallWaitsNamed,
    ::testing::Values(
        NameCase{"PlainName", "Saffron Row", "The game will be called when Ann has decided about the shares of Saffron Row.",
                 "Ann has not decided about the shares of Saffron Row. End the game now, without Ann's decision? Ann "
                 "keeps those shares, and Ann's machine will not share the final score."},
        NameCase{"NameEndingInAFullStop", "Brindle Co.",
                 "The game will be called when Ann has decided about the shares of Brindle Co.",
                 "Ann has not decided about the shares of Brindle Co. End the game now, without Ann's decision? Ann "
                 "keeps those shares, and Ann's machine will not share the final score."}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.row); });

// Ann asks for the call with her merging tile's lines: the call follows the merger, so the
// end of its trade phase hands the turn back to nobody, and "CallGame" comes right after the
// phase. Guards the fault where the phase's end sent "StartPlay" before the call that
// follows it: Ann's machine would buy, draw and pass before it read the call.
TEST_F(HostCallWaits, ACallThatFollowsTheMergersSendsNoStartPlayAfterTheirPhase)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    client->answerDoMerger = true;
    client->send(QByteArray(kTile) + "CallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 30000));
    EXPECT_FALSE(company(2).isActive);
    const QStringList got = client->settled().mid(kHandshakeLines);
    ASSERT_TRUE(got.contains(QStringLiteral("StopPlay@"))) << got.join(u' ').toStdString();
    const QStringList phase = got.mid(got.indexOf(QStringLiteral("StopPlay@")));
    EXPECT_FALSE(phase.contains(QStringLiteral("StartPlay@"))) << phase.join(u' ').toStdString();
    EXPECT_EQ(phase.last(), QStringLiteral("CallGame@"));
    EXPECT_EQ(phase.count(QStringLiteral("CallGame@")), 1);
}

// The host's End Game in Ann's turn waits for her End Turn, and says so on every machine; if
// she asks for the call herself meanwhile (her End Game), nothing more of her turn comes: the
// call is made once her lines up to the request have been handled, without her End Turn.
TEST_F(HostCallWaits, ACallThatWaitsForTheSeatsTurnIsMadeWhenThatSeatAsksForItToo)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    w->mnuEndGame()->trigger();
    ASSERT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver) << "Ann's turn has not ended";
    const QString said = QStringLiteral("The game will be called at the end of Ann's turn.");
    EXPECT_EQ(countStarting(w->GameLog, said), 1);
    EXPECT_TRUE(waitUntil([&] { return client->bytes().contains(("TextOut@" + said + "@\r").toLatin1()); }));

    client->send("TextOut@Ann played 2E@\rCallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_EQ(w->GameLog.filter(QStringLiteral("Ann played 2E")).size(), 1) << "her lines before the request count";
    const QStringList got = client->settled().mid(kHandshakeLines);
    EXPECT_EQ(got.count(QStringLiteral("CallGame@")), 1);
    EXPECT_EQ(got.last(), QStringLiteral("CallGame@"));
}

// Once a client has asked its host for the call, it makes no move of its own: a tile
// clicked, Buy Stock and End Turn do nothing, and only the request has gone out.
TEST_F(ClientCall, AClientThatAskedForTheCallMakesNoMove)
{
    own(2, {"4A", "5A", "6A"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 1;
    w->human->Cash = 5000;
    rack({"9C", "10E"});
    w->mnuEndGame()->trigger();
    ASSERT_TRUE(hostGot(QStringLiteral("CallGame@")));
    QTest::mouseClick(w->StaticText7[0], Qt::LeftButton);
    EXPECT_FALSE(w->IsPlayedSquare(sq("9C")));
    w->human->CurrentPhase = 2; // as if its tile were laid
    w->SetBuyStockButton();
    w->SetGetTileButton();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());
    EXPECT_EQ(host->lines(1), QStringList{"CallGame@"});
    host->send(1, "CallGame@\r");
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    EXPECT_EQ(host->lines(1), QStringList{"CallGame@"}) << "asked once";
}

// Call Game stays off on a client that asked for the call: the idle pass that lights it when
// the game may be called leaves it off. Guards the fault where it lit again at the next idle
// pass, and a click did nothing.
TEST_F(ClientCall, CallGameStaysOffOnAClientThatAskedForTheCall)
{
    own(2, {"4A", "5A", "6A"});
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 2;
    rack({}); // both racks empty: the game may be called
    ASSERT_TRUE(w->Check4GameEnd());
    w->UpdateTurnButtons();
    ASSERT_TRUE(w->PushButton3->isEnabled());
    w->PushButton3->click();
    ASSERT_TRUE(hostGot(QStringLiteral("CallGame@")));
    EXPECT_FALSE(w->PushButton3->isEnabled());
    w->UpdateTurnButtons(); // the idle pass
    EXPECT_FALSE(w->PushButton3->isEnabled());
    host->send(1, "StopPlay@\rStartPlay@\r");
    ASSERT_TRUE(waitUntil([] { return !Module1::StopPlay && !frmMain::get().TCPSocket1(1).hasLine(); }));
    w->UpdateTurnButtons();
    EXPECT_FALSE(w->PushButton3->isEnabled()) << "a phase's end lights nothing either";
}

namespace {

// The host with two raw remote machines, Ann on seat 1 (her turn, her tile 7A joining Saffron
// Row, 2: 4A-6A, with Thistlecombe, 7: 8A-11A) and Cy on seat 3, who answers every
// "DoMerger"; seat 2 is a computer. Ann holds two shares of Saffron Row.
class HostGivesUp : public GameBoard {
protected:
    std::unique_ptr<RawPeer> ann;
    std::unique_ptr<RawPeer> cy;

    void SetUp() override
    {
        GameBoard::SetUp();
        ASSERT_TRUE(hostListensFor({{1, "Ann"}, {3, "Cy"}}));
        ann = seatedPeer(1);
        cy = seatedPeer(3);
        ASSERT_TRUE(ann && cy);
        cy->answerDoMerger = true;
        own(2, {"4A", "5A", "6A"});
        own(7, {"8A", "9A", "10A", "11A"});
        Module1::UsedTiles.append(sq("7A"));
        seat(1).myTiles = {sq("7A")};
        seat(1).StockOwned[2] = 2;
        Module1::CurrentPlayer = 1;
        frmMain::get().Timer3->start();
        w->show();
    }
    void TearDown() override
    {
        closeFinalScores(w);
        frmMain::get().ReEnableForm();
        ann.reset();
        cy.reset();
        GameBoard::TearDown();
    }
    static constexpr const char *kTile = "TextOut@Ann played 7A@\rPlaySquare@7@\rSetSquare2Company@7@6@\r"
                                         "SetSquare2Company@7@7@\rAsk4Merger@101@7@7@2\r";
    // End Game, in the game menu or in the lost-connection window.
    void endGame(bool inWindow)
    {
        if (inWindow)
            frmClientDropped::current()->PushButton1->click();
        else
            w->mnuEndGame()->trigger();
    }
    // Steps run in order from a 1 ms timer, each once its condition holds: the host's waits
    // (its trade phase's) are nested loops that a test's own wait cannot return through, so
    // what a test does while one runs is done from inside it.
    struct Script {
        QTimer timer;
        QList<std::pair<std::function<bool()>, std::function<void()>>> steps;
        void then(std::function<bool()> when, std::function<void()> act) { steps.append({std::move(when), std::move(act)}); }
        void start()
        {
            QObject::connect(&timer, &QTimer::timeout, [this] {
                if (steps.isEmpty() || !steps.first().first())
                    return;
                const auto act = steps.takeFirst().second;
                act();
            });
            timer.start(1);
        }
        bool done() const { return steps.isEmpty(); }
    };
    // The question goes by itself (within 30 s: a loaded machine); when it does not, it is
    // answered Keep Waiting, so the test fails and goes on.
    static bool closesByItself(QWidget *modal)
    {
        QPointer<QWidget> box = modal;
        if (waitUntil([&] { return !box || !box->isVisible(); }, 30000))
            return true;
        for (QAbstractButton *b : qobject_cast<QMessageBox *>(box.data())->buttons())
            if (b->text() == QLatin1String("Keep Waiting"))
                b->click();
        return false;
    }
    // The next question is answered with the button of that caption; its text is kept.
    void answerQuestion(const QString &button, QString *text)
    {
        answerNextModal([=](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr) << modal->objectName().toStdString();
            *text = box->text();
            saveScreenshot(box, "questionMessageBox_end_game_now.png");
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
    }
};

struct GiveUpCase {
    const char *name;
    bool inWindow; // the lost-connection window's End Game, Cy away; else the game menu's
    bool decision; // the call waits for Ann's trade decision; else for the rest of her turn
};
void PrintTo(const GiveUpCase &c, std::ostream *os)
{
    *os << c.name;
}

class HostGivesUpASeat : public HostGivesUp, public ::testing::WithParamInterface<GiveUpCase> {};

} // namespace

// A connected player who keeps the turn or a trade decision no longer keeps every player from
// a final score. The first End Game holds the call and every machine's log says whose turn or
// decision it waits for (the lost-connection window's too, which shows it with End Game on);
// a later End Game asks whether to end the game without Ann. End Game Now says so on every
// machine, Ann's included, closes her connection without a lost-connection window for her,
// and the call falls: the seats still there get it, Ann keeps her shares. Guards the faults
// where the host's End Game waited as long as Ann did, a second End Game did nothing, and the
// window's End Game said nothing of Ann's turn to anyone.
TEST_P(HostGivesUpASeat, ALaterEndGameAsksAndEndGameNowCallsTheGameWithoutIt)
{
    const GiveUpCase &c = GetParam();
    frmMain &f = frmMain::get();
    if (c.inWindow) {
        ASSERT_NE(loseSeat(*cy), nullptr);
    }
    if (!c.decision)
        seat(1).myTiles.clear(); // no playable tile: her End Turn would be taken
    const QString waitLine = c.decision ? QStringLiteral("The game will be called when Ann has decided about the shares "
                                                         "of %1.")
                                              .arg(company(2).Name)
                                        : QStringLiteral("The game will be called at the end of Ann's turn.");
    const QString nowLine = c.decision ? QStringLiteral("The game is called without Ann's decision.")
                                       : QStringLiteral("The game is called without the rest of Ann's turn.");
    const QString question =
        c.decision ? QStringLiteral("Ann has not decided about the shares of %1. End the game now, without Ann's decision? "
                                    "Ann keeps those shares, and Ann's machine will not share the final score.")
                         .arg(company(2).Name)
                   : QStringLiteral("Ann has not finished the turn. End the game now, without the rest of Ann's turn? "
                                    "Ann's machine will not share the final score.");
    bool windowEver = frmClientDropped::current() != nullptr;
    bool heldAtFirst = false;
    qsizetype saidAtFirst = 0;
    bool windowSaid = false, windowOn = false;
    QString asked;

    Script script;
    // The first End Game: while the phase waits for Ann's decision, or at once in her turn.
    script.then([&] { return !c.decision || w->referee.awaitedSeat == 1; },
                [&] {
                    endGame(c.inWindow);
                    heldAtFirst = w->callHeld() && !Module1::GameOver;
                    saidAtFirst = w->GameLog.count(waitLine);
                });
    script.then([&] { return ann->bytes().contains(("TextOut@" + waitLine + "@\r").toLatin1()); },
                [&] {
                    if (frmClientDropped *d = frmClientDropped::current()) {
                        windowSaid = d->reason() && d->reason()->text() == waitLine;
                        windowOn = d->PushButton1->isEnabled();
                    }
                    // The later End Game asks.
                    answerQuestion(QStringLiteral("End Game Now"), &asked);
                    endGame(c.inWindow);
                });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { windowEver = windowEver || frmClientDropped::current(); });
    watch.start(1);
    script.start();
    if (c.decision)
        ann->send(kTile);
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }, 30000));
    watch.stop();

    EXPECT_TRUE(heldAtFirst);
    EXPECT_EQ(saidAtFirst, 1);
    if (c.inWindow) {
        EXPECT_TRUE(w->seatGivenUp(3));
        EXPECT_TRUE(windowSaid);
        EXPECT_TRUE(windowOn) << "Ann, connected, holds the call";
    }
    EXPECT_EQ(asked, question);
    EXPECT_TRUE(w->seatGivenUp(1));
    EXPECT_TRUE(f.netSeat(1).away());
    EXPECT_EQ(w->GameLog.count(nowLine), 1);
    EXPECT_EQ(w->GameLog.count(waitLine), 1) << "said once";
    // Ann read it before her connection closed; the call never reached her.
    EXPECT_TRUE(waitUntil([&] { return ann->sock->state() == QAbstractSocket::UnconnectedState; }));
    const QStringList annGot = ann->settled();
    EXPECT_EQ(annGot.last(), QStringLiteral("TextOut@") + nowLine + QStringLiteral("@"));
    EXPECT_FALSE(annGot.contains(QStringLiteral("CallGame@")));
    EXPECT_EQ(frmClientDropped::current(), nullptr);
    if (!c.inWindow) {
        EXPECT_FALSE(windowEver) << "no lost-connection window for a seat given up by choice";
        const QStringList cyGot = cy->settled().mid(kHandshakeLines);
        EXPECT_EQ(cyGot.count(QStringLiteral("TextOut@") + waitLine + QStringLiteral("@")), 1);
        EXPECT_EQ(cyGot.count(QStringLiteral("TextOut@") + nowLine + QStringLiteral("@")), 1);
        EXPECT_EQ(cyGot.last(), QStringLiteral("CallGame@"));
    }
    if (c.decision) {
        EXPECT_FALSE(company(2).isActive) << "the merger is carried out";
        EXPECT_EQ(seat(1).StockOwned[2], 2) << "Ann keeps her shares";
    }
}

INSTANTIATE_TEST_SUITE_P(EndGames, HostGivesUpASeat,
                         ::testing::Values(GiveUpCase{"MenuTurn", false, false}, GiveUpCase{"MenuDecision", false, true},
                                           GiveUpCase{"WindowTurn", true, false},
                                           GiveUpCase{"WindowDecision", true, true}),
                         [](const ::testing::TestParamInfo<GiveUpCase> &info) { return std::string(info.param.name); });

// The host goes on handling lines while its question is open, and the question lives only as
// long as its wait: Ann decides before the host's player answers, and the question closes by
// itself (the call now waits for the rest of her turn); a later End Game asks about her turn,
// she ends it before the answer, and the call made meanwhile closes that question too. Nobody
// is given up, and Ann's machine gets the call like every other. Guards the fault where the
// changed question stayed open and its End Game Now did nothing and said nothing.
TEST_F(HostGivesUp, AQuestionWhoseWaitHasChangedOrEndedClosesBeforeAnyAnswer)
{
    bool closedWhenDecided = false;
    bool closedByTheCall = false;
    QString secondQuestion;
    Script script;
    script.then([&] { return w->referee.awaitedSeat == 1; }, [&] { w->mnuEndGame()->trigger(); });
    // The question about her decision; she decides before the host's player answers.
    script.then([] { return true; },
                [&] {
                    answerNextModal([&](QWidget *modal) {
                        ann->send("TradeDone@\r");
                        // Nothing is clicked: the question must go by itself.
                        closedWhenDecided = closesByItself(modal);
                    });
                    w->mnuEndGame()->trigger();
                });
    // The question about her turn; she ends it before the host's player answers.
    script.then([&] { return ann->bytes().contains("StartPlay@"); },
                [&] {
                    answerNextModal([&](QWidget *modal) {
                        secondQuestion = qobject_cast<QMessageBox *>(modal)->text();
                        ann->send("NextTurn@\r");
                        closedByTheCall = closesByItself(modal);
                    });
                    w->mnuEndGame()->trigger();
                });
    script.start();
    ann->send(kTile);
    const bool over = waitUntil([&] { return Module1::GameOver && script.done(); }, 60000);
    EXPECT_TRUE(closedWhenDecided);
    ASSERT_TRUE(over);
    EXPECT_TRUE(secondQuestion.startsWith(QLatin1String("Ann has not finished the turn."))) << secondQuestion.toStdString();
    EXPECT_TRUE(closedByTheCall);
    EXPECT_FALSE(w->seatGivenUp(1));
    EXPECT_EQ(w->GameLog.filter(QStringLiteral("The game is called without")).size(), 0);
    EXPECT_FALSE(company(2).isActive);
    EXPECT_EQ(ann->settled().last(), QStringLiteral("CallGame@"));
}

namespace {

// How the wait a question asks about passes before its answer.
enum class Passes {
    ToCysDecision,    // Ann decides; the phase then waits for Cy's decision
    ToAnnsNextCompany, // Ann decides about the first company of her three-company tile; then the
                       // second's phase waits for her
    ToHostsMerger,    // in Ann's turn her merging tile comes: the host's own merger runs, then
                      // her turn goes on
    SeatGoesHeld,     // Ann's connection breaks under the menu's held call
    SeatGoesForced,   // Ann's connection breaks under the lost-connection window's forced call
};

struct PassCase {
    const char *name;
    Passes passes;
};
void PrintTo(const PassCase &c, std::ostream *os)
{
    *os << c.name;
}

class QuestionOutlived : public HostGivesUp, public ::testing::WithParamInterface<PassCase> {};

} // namespace

// However the wait the question asks about passes (another seat's decision, Ann's next company,
// the host's own merger in Ann's turn, Ann's connection lost), the question closes by itself,
// unanswered, and nobody is given up by it; a later End Game asks about the wait there is then.
// Guards the faults where the question outlived its wait and its End Game Now did nothing, and
// where a seat lost under it left the game waiting for the lost-connection window alone.
TEST_P(QuestionOutlived, TheQuestionClosesByItselfAndALaterEndGameAsksAboutTheNewWait)
{
    const PassCase &c = GetParam();
    const bool decision = c.passes == Passes::ToCysDecision || c.passes == Passes::ToAnnsNextCompany;
    const bool forced = c.passes == Passes::SeatGoesForced;
    frmMain &f = frmMain::get();
    if (forced) {
        ASSERT_NE(loseSeat(*cy), nullptr);
    }
    if (c.passes == Passes::ToCysDecision) {
        cy->answerDoMerger = false;
        seat(3).StockOwned[2] = 1;
    }
    if (c.passes == Passes::ToAnnsNextCompany) {
        // 7A also joins Brindle (3: 7B, 7C), merged second; Ann holds two of its shares.
        own(3, {"7B", "7C"});
        seat(1).StockOwned[3] = 2;
    }
    if (c.passes == Passes::SeatGoesHeld || forced)
        seat(1).myTiles.clear(); // no playable tile: her End Turn would be taken
    const CallReason asked = decision ? CallReason::decision(1, 2) : CallReason::turn(1);
    auto endGame = [&] {
        if (forced)
            frmClientDropped::current()->PushButton1->click();
        else
            w->mnuEndGame()->trigger();
    };

    bool closedByItself = false;
    bool givenUpByIt = true;
    CallReason afterwards;
    QString later;
    Script script;
    // The first End Game: while the phase waits for Ann's decision, or at once in her turn.
    script.then([&] { return !decision || w->referee.awaitedSeat == 1; }, [&] { endGame(); });
    // The later one asks; its wait passes before any answer.
    script.then([&] { return w->heldCallReason() == asked; },
                [&] {
                    answerNextModal([&](QWidget *modal) {
                        switch (c.passes) {
                        case Passes::ToCysDecision:
                        case Passes::ToAnnsNextCompany:
                            ann->send("TradeDone@\r");
                            break;
                        case Passes::ToHostsMerger:
                            ann->answerDoMerger = true;
                            ann->send(kTile);
                            break;
                        case Passes::SeatGoesHeld:
                        case Passes::SeatGoesForced:
                            ann->sock->abort();
                            break;
                        }
                        closedByItself = closesByItself(modal);
                        givenUpByIt = w->GameLog.filter(QStringLiteral("The game is called without")).size() > 0;
                    });
                    endGame();
                });
    // What the call waits for next; a later End Game asks about it.
    switch (c.passes) {
    case Passes::ToCysDecision:
        afterwards = CallReason::decision(3, 2);
        break;
    case Passes::ToAnnsNextCompany:
        afterwards = CallReason::decision(1, 3);
        // Her tile's second merger, once the first phase has ended.
        script.then([&] { return ann->bytes().count("StartPlay@") >= 1 && !w->callDue(); },
                    [&] { ann->send("Ask4Merger@101@7@7@3\r"); });
        break;
    case Passes::ToHostsMerger:
        afterwards = CallReason::turn(1);
        break;
    case Passes::SeatGoesHeld:
    case Passes::SeatGoesForced:
        break;
    }
    if (afterwards.namesSeat()) {
        script.then([&] { return w->heldCallReason() == afterwards; },
                    [&] {
                        answerQuestion(QStringLiteral("End Game Now"), &later);
                        endGame();
                    });
        // Cy given up, the call still waits for the end of Ann's turn.
        if (c.passes == Passes::ToCysDecision)
            script.then([&] { return w->heldCallReason() == CallReason::turn(1); },
                        [&] { ann->send("NextTurn@\r"); });
    } else if (c.passes == Passes::SeatGoesHeld) {
        // Ann is away and awaited: the lost-connection window's End Game gives her up.
        script.then([] { return frmClientDropped::current() != nullptr; },
                    [] { frmClientDropped::current()->PushButton1->click(); });
    }
    script.start();
    if (decision)
        ann->send(c.passes == Passes::ToAnnsNextCompany ? QByteArray("TextOut@Ann played 7A@\rPlaySquare@7@\r"
                                                                     "Ask4Merger@101@7@7@2\r")
                                                        : QByteArray(kTile));
    const bool over = waitUntil([&] { return Module1::GameOver && script.done(); }, 60000);
    EXPECT_TRUE(closedByItself);
    ASSERT_TRUE(over);
    EXPECT_FALSE(givenUpByIt) << "nobody is given up by a question nobody answered";
    switch (c.passes) {
    case Passes::ToCysDecision:
        EXPECT_TRUE(later.startsWith(QLatin1String("Cy has not decided about the shares of"))) << later.toStdString();
        EXPECT_TRUE(w->seatGivenUp(3));
        EXPECT_FALSE(w->seatGivenUp(1));
        break;
    case Passes::ToAnnsNextCompany:
        EXPECT_EQ(later, QStringLiteral("Ann has not decided about the shares of %1 End the game now, without Ann's "
                                        "decision? Ann keeps those shares, and Ann's machine will not share the final "
                                        "score.")
                             .arg(framework::sentence(company(3).Name)));
        EXPECT_EQ(seat(1).StockOwned[3], 2) << "kept";
        break;
    case Passes::ToHostsMerger:
        EXPECT_TRUE(later.startsWith(QLatin1String("Ann has not finished the turn."))) << later.toStdString();
        EXPECT_FALSE(company(2).isActive) << "the merger her tile asked for ran";
        break;
    case Passes::SeatGoesHeld:
    case Passes::SeatGoesForced:
        // Given up as a seat away is, by the window's End Game: no line says the host's player
        // ended the game without her.
        EXPECT_TRUE(w->seatGivenUp(1));
        EXPECT_TRUE(f.netSeat(1).away());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, QuestionOutlived,
                         ::testing::Values(PassCase{"ToCysDecision", Passes::ToCysDecision},
                                           PassCase{"ToAnnsNextCompany", Passes::ToAnnsNextCompany},
                                           PassCase{"ToHostsMerger", Passes::ToHostsMerger},
                                           PassCase{"SeatGoesHeld", Passes::SeatGoesHeld},
                                           PassCase{"SeatGoesForced", Passes::SeatGoesForced}),
                         [](const ::testing::TestParamInfo<PassCase> &info) { return std::string(info.param.name); });

namespace {

// A given-up seat's lines that cross End Game Now: queued, not yet handled, at the answer, or
// arriving after it.
struct CrossCase {
    const char *name;
    bool decision; // the question asks about Ann's decision; else about the rest of her turn
    bool queued;   // her lines wait unhandled at the answer; else they come after it
    bool tileFirst; // (her turn) her tile was laid and its merger run before the question
};
void PrintTo(const CrossCase &c, std::ostream *os)
{
    *os << c.name;
}

class GivenUpSeatsLines : public HostGivesUp, public ::testing::WithParamInterface<CrossCase> {};

// The lines of the game log from the first that begins so to the call, that one left out.
QStringList linesAfter(const QStringList &log, const QString &start)
{
    qsizetype from = -1;
    for (qsizetype i = 0; i < log.size() && from < 0; ++i)
        if (log[i].startsWith(start))
            from = i + 1;
    QStringList after;
    for (qsizetype i = from; from > 0 && i < log.size() && !log[i].startsWith(QLatin1String("The game has been called.")); ++i)
        after << log[i];
    return after;
}

} // namespace

// From End Game Now on, the host handles nothing more of the seat it gave up: its decision or
// its End Turn, queued at the answer or arriving after it, is read and dropped, never handled or
// relayed, and counted in one log line; what the host had handled of it before stands (its tile
// among them) on every machine still in the game. Guards the fault where Ann's trade and "Ann is
// done deciding." (or her tile and End Turn) reaching the host just after the answer were handled
// and relayed after "The game is called without Ann's decision.", and the host's final score
// had her trade.
TEST_P(GivenUpSeatsLines, NoLineOfItsIsHandledAfterTheLineThatSaysTheGameIsCalledWithoutIt)
{
    const CrossCase &c = GetParam();
    frmMain &f = frmMain::get();
    connections::NetLog log;
    if (c.tileFirst)
        ann->answerDoMerger = true;
    const QString nowLine = c.decision ? QStringLiteral("The game is called without Ann's decision.")
                                       : QStringLiteral("The game is called without the rest of Ann's turn.");
    // What Ann's machine sends as the host's player answers.
    const QByteArray crossing =
        c.decision ? QStringLiteral("TextOut@Ann traded 2 shares of %1 for 1 shares of %2@\rStockTraded@101@2@2@7@\r"
                                    "TextOut@Ann is done deciding.@\rTradeDone@\r")
                         .arg(company(2).Name, company(7).Name)
                         .toLatin1()
        : c.tileFirst ? QByteArray("NextTurn@\r")
                      : QByteArray(kTile) + "NextTurn@\r";
    const qint64 crossingLines = crossing.count('\r');

    Script script;
    // The first End Game: while the phase waits for Ann's decision, or in her turn (once her
    // tile's merger has run, when it comes first).
    script.then(
        [&] {
            return c.decision ? w->referee.awaitedSeat == 1
                              : !c.tileFirst || (ann->bytes().contains("StartPlay@") && !company(2).isActive);
        },
        [&] { w->mnuEndGame()->trigger(); });
    script.then([] { return true; },
                [&] {
                    answerNextModal([&](QWidget *modal) {
                        QAbstractButton *now = nullptr;
                        for (QAbstractButton *b : qobject_cast<QMessageBox *>(modal)->buttons())
                            if (b->text() == QLatin1String("End Game Now"))
                                now = b;
                        if (c.queued) {
                            // The pump held, so her lines wait unhandled when the answer comes.
                            f.Timer3->stop();
                            f.pumpOn = false;
                            ann->send(crossing);
                            EXPECT_TRUE(waitUntil([&] { return f.TCPSocket1(1).pendingLines() == crossingLines; }));
                            now->click();
                        } else {
                            now->click();
                            ann->send(crossing);
                        }
                    });
                    w->mnuEndGame()->trigger();
                });
    script.then([&] { return w->seatGivenUp(1); }, [&] { f.startPump(); });
    script.start();
    if (c.decision || c.tileFirst)
        ann->send(kTile);
    ASSERT_TRUE(waitUntil([&] { return Module1::GameOver && script.done(); }, 30000));
    // Nothing of hers after the line that says the game is called without her, on the host
    // and on Cy's machine.
    EXPECT_EQ(w->GameLog.count(nowLine), 1);
    for (const QString &line : linesAfter(w->GameLog, nowLine))
        EXPECT_FALSE(line.startsWith(QLatin1String("Ann "))) << line.toStdString();
    const QStringList cyGot = cy->settled();
    const qsizetype told = cyGot.indexOf(QStringLiteral("TextOut@") + nowLine + QStringLiteral("@"));
    ASSERT_GE(told, 0);
    for (const QString &line : cyGot.mid(told + 1))
        for (const char *hers : {"TextOut@Ann ", "StockTraded@101@", "StockBought@101@", "PlaySquare@", "NextTurn@101"})
            EXPECT_FALSE(line.startsWith(QLatin1String(hers))) << line.toStdString();
    EXPECT_EQ(cyGot.last(), QStringLiteral("CallGame@"));
    // The final score matches the lines: her decision never came, her turn ended where it stood.
    if (c.decision) {
        EXPECT_EQ(seat(1).StockOwned[2], 2) << "Ann keeps those shares";
        EXPECT_EQ(seat(1).StockOwned[7], 0);
    } else if (c.tileFirst) {
        // What she did before the answer stands on every machine still in the game.
        EXPECT_TRUE(w->IsPlayedSquare(sq("7A")));
        EXPECT_FALSE(company(2).isActive);
        EXPECT_TRUE(cyGot.mid(0, told).contains(QStringLiteral("PlaySquare@7@")));
        EXPECT_EQ(seat(1).StockOwned[2], 2) << "she kept them at her merger";
    } else {
        EXPECT_FALSE(w->IsPlayedSquare(sq("7A"))) << "her tile came after the answer";
        EXPECT_TRUE(company(2).isActive);
    }
    // Said once her connection has gone.
    EXPECT_TRUE(waitUntil([&] { return !log.with(QStringLiteral("Seat 1 was given up:")).isEmpty(); }));
    EXPECT_EQ(log.with(QStringLiteral("Seat 1 was given up:")).join(u'\n').toStdString(),
              QStringLiteral("Seat 1 was given up: %1 %2 it sent went unhandled")
                  .arg(crossingLines)
                  .arg(crossingLines == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                  .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Crossings, GivenUpSeatsLines,
                         ::testing::Values(CrossCase{"DecisionQueuedAtTheAnswer", true, true, false},
                                           CrossCase{"DecisionAfterTheAnswer", true, false, false},
                                           CrossCase{"TileAndEndTurnQueuedAtTheAnswer", false, true, false},
                                           CrossCase{"EndTurnAfterTheAnswerTileStands", false, false, true}),
                         [](const ::testing::TestParamInfo<CrossCase> &info) { return std::string(info.param.name); });

// A name sent with line feeds in it shows on one line in the lost-connection window's reason,
// so the window stays as high as for the same name with spaces. Guards the fault where "Ann",
// 300 line feeds and "Bo" made the window 4,316 pixels high.
TEST_F(HostGivesUp, TheWindowsReasonShowsALineFeedNameOnOneLine)
{
    seat(1).myTiles.clear();
    const QString spaced = QStringLiteral("Ann") + QString(300, u' ') + QStringLiteral("Bo");
    seat(1).Name = QStringLiteral("Ann") + QString(300, u'\n') + QStringLiteral("Bo");
    frmClientDropped *d = loseSeat(*cy);
    ASSERT_NE(d, nullptr);
    d->PushButton1->click();
    ASSERT_TRUE(waitUntil([&] { return d->reason() && d->reason()->text().contains(QLatin1String("'s turn.")); }));
    EXPECT_FALSE(d->reason()->text().contains(u'\n'));
    const int lineFeedHeight = d->height();
    // The same reason shown again with the spaced name.
    seat(1).Name = spaced;
    d->holdEndGame(CallReason{}, true);
    ASSERT_TRUE(waitUntil([&] { return d->shows(CallReason::turn(1), true); }));
    EXPECT_EQ(lineFeedHeight, d->height());
    EXPECT_LT(d->height(), 200);
    saveScreenshot(d, "frmClientDropped_end_game_asks.png");
}

// A refused return waits for the host's last lines its machine had received: the player reads
// that the host ended the game without it before the game ends here. Guards the fault where
// the refusal, answered within milliseconds on the seat's port, ended the game before the pump
// had taken that line, which then went unread.
TEST_F(ClientNet, ARefusedReturnFirstHandlesTheLinesTheHostSentBeforeItClosed)
{
    Module1::GameOver = false;
    w->firstPlayerKnown = true;
    frmMain &f = frmMain::get();
    const QString last = QStringLiteral("The game is called without the rest of Bob's turn.");
    host->send(1, ("TextOut@" + last + "@\r").toLatin1());
    ASSERT_TRUE(waitUntil([&] { return f.TCPSocket1(1).hasLine(); }));
    f.pumpOn = true; // the pump was free, and the line not yet taken
    MessageBoxRecorder boxes;
    f.endGameRefused(QStringLiteral("the host ended the game"));
    ASSERT_TRUE(waitUntil([] { return Module1::GameOver; }));
    const qsizetype read = w->GameLog.indexOf(last);
    const qsizetype refused = w->GameLog.indexOf(QStringLiteral("The game cannot resume: the host ended the game."));
    EXPECT_GE(read, 0);
    EXPECT_LT(read, refused);
    EXPECT_TRUE(waitUntil([&] { return boxes.texts().size() == 1; }));
    closeFinalScores(w);
}
