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
        EXPECT_TRUE(w->Timer1->isActive()) << "Timer1 re-arms itself while it waits";
        EXPECT_TRUE(w->Timer1->isSingleShot());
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

TEST_F(GameWindowTest, Timer3TurnsCallGameOnButNeverOff)
{
    Module1::CurrentPlayer = 4;
    rack({"1H", "3H"}); // an empty rack would let the game be called at once
    ASSERT_FALSE(w->PushButton3->isEnabled());
    w->Timer3_Action();
    EXPECT_FALSE(w->PushButton3->isEnabled());
    // One company larger than three times the column count: the game may be called.
    Company &big = *Module1::gCompanies[1];
    big.isActive = true;
    for (qint64 s = 1; s <= 37; ++s)
        big.AddSquare(s);
    w->Timer3_Action();
    EXPECT_TRUE(w->PushButton3->isEnabled());
    big.RemoveAllSquares();
    w->Timer3_Action();
    EXPECT_TRUE(w->PushButton3->isEnabled());
}

TEST_F(GameWindowTest, Timer3KeepsBuyStockCurrentOnTheLocalTurnOnly)
{
    own(1, {"1A", "2A"});
    w->human->Cash = 6000;
    w->human->CurrentPhase = 2;
    Module1::CurrentPlayer = 4;
    w->btnBuyStcok->setEnabled(false);
    w->Timer3_Action();
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
    w->StockBoughtThisTurn = 3;
    w->Timer3_Action();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    w->StockBoughtThisTurn = 0;
    Module1::CurrentPlayer = 2;
    w->Timer3_Action();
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
    EXPECT_TRUE(w->Timer3->isActive());
    EXPECT_FALSE(w->Timer2->isActive());
    delete w;
}

TEST_F(GameWindowTest, Timer3BeatsEveryMillisecondOnlyWhileAMergerIsQueuedOrRunning)
{
    Module1::CurrentPlayer = 1;
    w->Timer3_Action();
    EXPECT_EQ(w->Timer3->interval(), 100) << "idle: a slow beat";
    own(1, {"1A", "2A", "3A"});
    own(2, {"5A", "6A"});
    w->BuiltSquares.append(sq("4A"));
    w->QueueMerger(sq("4A"), 1, 2, 4, false);
    Module1::NetThreadIsUp = 1;
    w->Timer3_Action();
    EXPECT_EQ(w->Timer3->interval(), 1) << "a merger waits its turn";
    Module1::NetThreadIsUp = 0;
    w->Mergers.clear();
    w->Timer3_Action();
    EXPECT_EQ(w->Timer3->interval(), 100);
}
