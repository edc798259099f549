#include "GameWindowFixture.h"
#include "app/iniClass.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

TEST_F(GameWindowTest, Timer1WaitsForTheMergerPipelineAndThenPassesTheTurnOnce)
{
    noComputers();
    struct Case {
        const char *why;
        bool queued;
        qint64 pipeline;
        bool netFlag;
    };
    const Case waits[] = {
        {"a merger is queued", true, 0, true},
        {"a merger is running", false, 1, true},
        {"a trade phase is running", false, 2, true},
        {"a finished trade phase not yet cleared by Timer3", false, 3, true},
        {"a remote player's trade answer is awaited", false, 0, false},
    };
    for (const Case &c : waits) {
        SCOPED_TRACE(c.why);
        w->Mergers.clear();
        if (c.queued)
            w->Mergers.append(QStringLiteral("4@1@2@4@0@"));
        Module1::NetThreadIsUp = c.pipeline;
        Module1::netFlag = c.netFlag;
        Module1::CurrentPlayer = 4;
        w->Timer1->stop();
        w->Timer1_Action();
        EXPECT_EQ(Module1::CurrentPlayer, 4);
        EXPECT_TRUE(w->turnPassWaiting) << "the idle look arms Timer1 again once it has settled";
        EXPECT_FALSE(w->Timer1->isActive());
    }
    w->Mergers.clear();
    Module1::NetThreadIsUp = 0;
    Module1::netFlag = true;
    w->Timer1->stop();
    w->Timer1_Action();
    EXPECT_EQ(Module1::CurrentPlayer, 1);
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(GameWindowTest, FinishedTradePhaseIsClearedByTimer3BeforeTimer1PassesTheTurn)
{
    noComputers();
    Module1::CurrentPlayer = 2;
    Module1::NetThreadIsUp = 3;
    w->Timer1_Action();
    EXPECT_EQ(Module1::CurrentPlayer, 2);
    w->Timer3_Action();
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    w->Timer1_Action();
    EXPECT_EQ(Module1::CurrentPlayer, 3);
}

TEST_F(GameWindowTest, Timer3RunsOneQueuedMergerPerTickAndOnlyWhenThePipelineIsFree)
{
    // 1A-3A (company 1) and 5A-6A (company 2) are joined by 4A; 4B (company 3) touches it too.
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    own(3, {"4B", "4C"});
    w->BuiltSquares.append(sq("4A"));
    Module1::CurrentPlayer = 1;
    w->QueueMerger(sq("4A"), 1, 2, 4, false);
    w->QueueMerger(sq("4A"), 1, 3, 4, false);
    ASSERT_EQ(w->Mergers.size(), 2);

    // Nothing is taken while a merger or trade phase runs or a remote answer is awaited.
    for (qint64 busy : {1, 2}) {
        Module1::NetThreadIsUp = busy;
        w->Timer3_Action();
        EXPECT_EQ(w->Mergers.size(), 2);
    }
    Module1::NetThreadIsUp = 0;
    Module1::netFlag = false;
    w->Timer3_Action();
    EXPECT_EQ(w->Mergers.size(), 2);
    Module1::netFlag = true;

    w->Timer3_Action();
    EXPECT_EQ(w->Mergers.size(), 1);
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_TRUE(Module1::gCompanies[3]->isActive);
    EXPECT_EQ(Module1::NetThreadIsUp, 3);

    w->Timer3_Action();
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_FALSE(Module1::gCompanies[3]->isActive);
    EXPECT_TRUE(Module1::gCompanies[1]->ContainsSquare(sq("4C")));

    w->Timer3_Action();
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
}

TEST_F(GameWindowTest, FailedMergerIsReportedAndTheTurnStillPasses)
{
    // Guards the fault where a merger that failed mid-way left the pipeline busy, so that
    // Timer1 waited for ever and the game froze behind the error report.
    noComputers();
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    w->BuiltSquares.append(sq("4A"));
    w->QueueMerger(sq("4A"), 1, 2, 4, false);
    ASSERT_EQ(w->Mergers.size(), 1);
    const framework::Ref<Company> dissolved = Module1::gCompanies[2];
    Module1::gCompanies[2] = nullptr; // the merger fails on the dissolved company
    w->Canvas1->hide();               // no board paint while the company is missing
    Module1::CurrentPlayer = 2;

    testsupport::MessageBoxRecorder report;
    w->Timer3_Action();
    EXPECT_FALSE(report.texts().isEmpty()) << "the failure reaches the error report";
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_FALSE(Module1::StopPlay);
    Module1::gCompanies[2] = dissolved;
    w->Timer3_Action();
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    w->Timer1_Action();
    EXPECT_EQ(Module1::CurrentPlayer, 3);
}

TEST_F(GameWindowTest, TheButtonUpkeepTurnsCallGameOnButNeverOff)
{
    Module1::CurrentPlayer = 4;
    rack({"1H", "3H"}); // an empty rack would let the game be called at once
    ASSERT_FALSE(w->PushButton3->isEnabled());
    w->UpdateTurnButtons();
    EXPECT_FALSE(w->PushButton3->isEnabled());
    // One company larger than three times the column count: the game may be called.
    Company &big = *Module1::gCompanies[1];
    big.isActive = true;
    for (qint64 s = 1; s <= 37; ++s)
        big.AddSquare(s);
    w->UpdateTurnButtons();
    EXPECT_TRUE(w->PushButton3->isEnabled());
    big.RemoveAllSquares();
    w->UpdateTurnButtons();
    EXPECT_TRUE(w->PushButton3->isEnabled());
}

TEST_F(GameWindowTest, TheButtonUpkeepKeepsBuyStockCurrentOnTheLocalTurnOnly)
{
    own(1, {"1A", "2A"});
    w->human->Cash = 6000;
    w->human->CurrentPhase = 2;
    Module1::CurrentPlayer = 4;
    w->btnBuyStcok->setEnabled(false);
    w->UpdateTurnButtons();
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
    w->StockBoughtThisTurn = 3;
    w->UpdateTurnButtons();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    w->StockBoughtThisTurn = 0;
    Module1::CurrentPlayer = 2;
    w->UpdateTurnButtons();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled()) << "left alone on another seat's turn";
}

TEST(GameWindowStart, GameStartsShortlyAfterTheWindowOpens)
{
    frmMain::get();
    testsupport::resetModule1(12);
    for (int seat = 1; seat <= 3; ++seat)
        Module1::gOtherPlayers[seat]->Type = 2; // no computer turns, so the local turn stays
    QTemporaryDir settings;
    Module1::myINI = framework::makeRef<iniClass>(settings.filePath(QStringLiteral("game.ini")));
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    testsupport::MessageBoxRecorder boxes;
    // The first player's announcement closes at a click.
    testsupport::answerNextModal([](QWidget *coinFlip) { coinFlip->close(); });
    Window1 *w = Window1::create();
    EXPECT_TRUE(w->human->Tiles.isEmpty()) << "opening deals nothing";
    ASSERT_TRUE(testsupport::waitUntil([] { return Module1::GameIsUp; }));
    ASSERT_TRUE(testsupport::waitUntil([w] { return w->human->Tiles.size() == 6; }));
    EXPECT_EQ(w->ListBox1->count(), 6);
    EXPECT_EQ(w->StaticText7[5]->text(), w->ListBox1->item(5)->text());
    EXPECT_EQ(w->human->Cash, 6000);
    EXPECT_FALSE(w->Timer3->isActive()) << "no merger: Timer3 rests";
    EXPECT_FALSE(w->Timer2->isActive());
    delete w;
}

// Mended: Timer3 beat every 100 ms for the whole game, also while the game waited for a
// person, and only a received "DoMerger" hurried it, so a local merger waited up to 100 ms.
TEST_F(GameWindowTest, Timer3RunsFromAQueuedMergerUntilThePipelineIsBackAtRest)
{
    noComputers();
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    own(3, {"4B", "4C"});
    w->BuiltSquares.append(sq("4A"));
    Module1::CurrentPlayer = 1;
    ASSERT_FALSE(w->Timer3->isActive());
    w->QueueMerger(sq("4A"), 1, 2, 4, false);
    w->QueueMerger(sq("4A"), 1, 3, 4, false);
    EXPECT_TRUE(w->Timer3->isActive()) << "queuing a record starts it";
    EXPECT_EQ(w->Timer3->interval(), 1);
    EXPECT_FALSE(w->Timer3->isSingleShot());

    w->Timer3_Action(); // the first merger: its trade phase is over, state 3
    w->Timer3_Action(); // the second
    ASSERT_TRUE(w->Mergers.isEmpty());
    ASSERT_EQ(Module1::NetThreadIsUp, 3);
    EXPECT_TRUE(w->Timer3->isActive()) << "stopped at state 3, Timer1 would wait for ever";
    w->Timer3_Action();
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
    EXPECT_FALSE(w->Timer3->isActive()) << "the queue is empty and the pipeline at rest";
    w->Timer1_Action();
    EXPECT_EQ(Module1::CurrentPlayer, 2);

    // A held call does not start it: the call is looked at again when the loop goes idle.
    Module1::NetThreadIsUp = 1; // a merger still running
    w->callGameWhenSettled();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(w->Timer3->isActive()) << "a held call runs no merger beat";
    EXPECT_FALSE(Module1::GameOver);
}

// The real event loop, no tick fired by the test: a merger a local play queues is run by
// Timer3 and the timer rests again afterwards.
TEST_F(GameWindowTest, ALocalMergerRunsOnTheEventLoopAndTimer3RestsAfterIt)
{
    noComputers();
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    w->BuiltSquares.append(sq("4A"));
    Module1::CurrentPlayer = 1;
    w->QueueMerger(sq("4A"), 1, 2, 4, false);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !w->Timer3->isActive(); }));
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
}
