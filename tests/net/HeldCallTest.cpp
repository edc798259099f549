// A call of the game made while a tile is still in flight, over loopback with the real
// buttons. A client asks its host at once and scores the board the host's lines bring up to
// the host's "CallGame": its own tile's mergers asked of the host, the further merger of a
// three-company tile after the first trade round. The host holds the call until every line
// and merger of the tile has been handled and the playing seat has ended its turn, then
// makes it once, so every machine scores the same board. The host says once in its log that
// the call waits for a merger, and every machine's log says that it waits for a seat's turn;
// a held call wakes nothing while another player decides.
#include "net/NetFixture.h"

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

// On the host, End Game while a client's Stock Trade dialog is open: the call is held, and
// every machine's log says once whose decision it waits for (the host's own line about its
// mergers goes to no other machine). A later End Game asks whether to end the game without
// Ann's decision; Keep Waiting changes nothing. Then she decides, every machine is told that
// the call waits for the rest of her turn, she ends it, and the game is called.
TEST_F(HostCallWaits, EndGameDuringAClientsDecisionSaysWhoseItIsAndALaterOneAsksWhetherToEndWithoutIt)
{
    frmMain &f = frmMain::get();
    f.Timer3->start();
    const QString decisionLine =
        QStringLiteral("The game will be called when Ann has decided about the shares of %1.").arg(company(2).Name);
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
    EXPECT_EQ(asked, QStringLiteral("Ann has not decided about the shares of %1. End the game now, without Ann's "
                                    "decision? Ann keeps those shares, and Ann's machine will not share the final score.")
                         .arg(company(2).Name));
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
    if (c.inWindow)
        ASSERT_NE(loseSeat(*cy), nullptr);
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

// The host goes on handling lines while its question is open. An answer about a wait that has
// changed meanwhile gives nobody up (Ann decided: the call now waits for the rest of her
// turn), and a call made meanwhile (her End Turn) closes the question: a later End Game Now
// gives nobody up, and Ann's machine gets the call like every other.
TEST_F(HostGivesUp, AnAnswerToAWaitThatHasChangedOrEndedGivesNobodyUp)
{
    bool decided = false;
    bool staleGaveUp = true;
    bool closedByTheCall = false;
    Script script;
    script.then([&] { return w->referee.awaitedSeat == 1; }, [&] { w->mnuEndGame()->trigger(); });
    // The question about her decision; she decides before the host's player answers.
    script.then([] { return true; },
                [&] {
                    answerNextModal([&](QWidget *modal) {
                        ann->send("TradeDone@\r");
                        // Her answer is handled under the question (the phase itself goes on once
                        // the question is answered).
                        decided = waitUntil([&] { return w->heldCallReason() != CallReason::decision(1, 2); }, 30000);
                        for (QAbstractButton *b : qobject_cast<QMessageBox *>(modal)->buttons())
                            if (b->text() == QLatin1String("End Game Now"))
                                b->click();
                    });
                    w->mnuEndGame()->trigger();
                    staleGaveUp = w->seatGivenUp(1) || Module1::GameOver;
                });
    // The question about her turn; she ends it before the host's player answers.
    script.then([&] { return ann->bytes().contains("StartPlay@"); },
                [&] {
                    answerNextModal([&](QWidget *modal) {
                        QPointer<QWidget> box = modal;
                        ann->send("NextTurn@\r");
                        waitUntil([] { return Module1::GameOver; }, 30000);
                        closedByTheCall = !box || !box->isVisible();
                        if (box && box->isVisible())
                            for (QAbstractButton *b : qobject_cast<QMessageBox *>(box.data())->buttons())
                                if (b->text() == QLatin1String("End Game Now"))
                                    b->click();
                    });
                    w->mnuEndGame()->trigger();
                });
    script.start();
    ann->send(kTile);
    ASSERT_TRUE(waitUntil([&] { return Module1::GameOver && script.done(); }, 30000));

    EXPECT_TRUE(decided);
    EXPECT_FALSE(staleGaveUp) << "a stale End Game Now";
    EXPECT_TRUE(closedByTheCall);
    EXPECT_FALSE(w->seatGivenUp(1));
    EXPECT_EQ(w->GameLog.filter(QStringLiteral("The game is called without")).size(), 0);
    EXPECT_FALSE(company(2).isActive);
    EXPECT_EQ(ann->settled().last(), QStringLiteral("CallGame@"));
}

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
