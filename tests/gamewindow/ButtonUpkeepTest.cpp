// Call Game and Buy Stock follow the game state each time the event loop goes idle, with
// no timer beating: every kind of change is made in turn in one game, the loop is let go
// idle once (every timer of the window stopped), and the buttons must then show what the
// end test and the Buy Stock rule give.
#include "GameWindowFixture.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ButtonUpkeepTest : public GameWindowTest {
protected:
    struct Buttons {
        bool buy;
        bool call;
        bool operator==(const Buttons &) const = default;
    };
    Buttons shown() const { return {w->btnBuyStcok->isEnabled(), w->PushButton3->isEnabled()}; }
    // What the rules give now, the buttons left as they are. On another seat's turn the
    // buttons are left to the turn flow. Call Game is never turned off by the upkeep.
    Buttons rules()
    {
        const Buttons before = shown();
        if (Module1::CurrentPlayer != 4)
            return before;
        w->SetBuyStockButton();
        const Buttons want{w->btnBuyStcok->isEnabled(),
                           before.call || ((Module1::isHost || w->firstPlayerKnown) && w->Check4GameEnd())};
        w->btnBuyStcok->setEnabled(before.buy);
        return want;
    }
    // Lets the event loop handle what is pending and go idle once.
    void goIdle()
    {
        for (QTimer *t : w->findChildren<QTimer *>())
            t->stop();
        QEventLoop loop;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         [&loop] { loop.quit(); });
        loop.exec();
        for (QTimer *t : w->findChildren<QTimer *>())
            EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    }
    qint64 price() const { return Module1::gCompanies[1]->TotalCost(); }
};

} // namespace

TEST_F(ButtonUpkeepTest, TheButtonsFollowEachChangeOnceTheLoopGoesIdle)
{
    noComputers();
    own(1, {"1A", "2A"});
    own(2, {"5A", "6A", "7A", "8A", "9A", "10A", "11A"});
    rack({"3A", "1H", "3H", "5H", "7H", "9H"});
    w->human->Cash = 6000;
    w->human->CurrentPhase = 1;
    Module1::CurrentPlayer = 4;
    w->firstPlayerKnown = true;
    goIdle();

    struct Row {
        const char *change;
        std::function<void()> make;
        // Nothing but the upkeep sets the buttons after this change: stale until idle.
        bool onlyTheUpkeep;
        // The change moves a button (B and a turn advance leave them as they were).
        bool moves = true;
    };
    const Row rows[] = {
        {"a play", [this] { w->HandleHumanPlay(sq("3A")); }, false},
        {"a purchase leaving too little cash",
         [this] {
             w->StockBoughtThisTurn = 1;
             w->human->StockOwned[1] += 1;
             Module1::gCompanies[1]->RemainingStock -= 1;
             w->human->Cash = price() - 1;
         },
         true},
        {"a sale", [this] { w->human->Cash += 20 * price(); }, true},
        {"a trade phase starts", [] { Module1::StopPlay = true; }, true},
        {"a trade phase ends", [] { Module1::StopPlay = false; }, true},
        {"a merger starts and awaits a remote decision", [] { Module1::netFlag = false; }, true},
        {"the merger makes the last company safe",
         [this] {
             Module1::netFlag = true;
             w->BuiltSquares.append(sq("4A"));
             w->QueueMerger(sq("4A"), 1, 2, 4, false);
             for (int tick = 0; tick < 3; ++tick)
                 w->Timer3_Action(); // fired here: no timer runs in this test
         },
         true},
        {"a dialog closed after a change made under it",
         [this] {
             testsupport::answerNextModal([this](QWidget *box) {
                 w->StockBoughtThisTurn = 3;
                 box->close();
             });
             Module1::ShowMessageBox(QStringLiteral("A message."), 0);
         },
         false},
        {"a received line (the host's trade phase over, on a client)",
         [this] {
             w->StockBoughtThisTurn = 1;
             Module1::isHost = false;
             Module1::StopPlay = true;
             frmMain::get().ExtractIt(QStringLiteral("StartPlay@"), 1);
         },
         false},
        {"B: the Buy Stock dialog opened and closed",
         [this] {
             Module1::isHost = true;
             QTest::keyClick(w, Qt::Key_B);
             frmBuyStock *dialog = frmBuyStock::current();
             ASSERT_TRUE(dialog) << "B opens the Buy Stock dialog";
             QTest::mouseClick(dialog->PushButton1, Qt::LeftButton); // closed without buying
         },
         true, false},
        {"End Turn", [this] { w->PushButton2_Action(); }, false},
        {"a turn advance back to the local player",
         [this] {
             for (int seat = 0; seat < 4; ++seat)
                 w->NextPlayer(false);
         },
         false, false},
    };
    Buttons before = shown();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.change);
        row.make();
        ASSERT_FALSE(QApplication::activeModalWidget());
        const Buttons want = rules();
        EXPECT_EQ(want == before, !row.moves) << "what the change does to the rules";
        if (row.onlyTheUpkeep) {
            EXPECT_FALSE(shown() == want) << "stale until the loop goes idle";
        }
        goIdle();
        EXPECT_EQ(shown().buy, want.buy);
        EXPECT_EQ(shown().call, want.call);
        before = shown();
    }
    EXPECT_EQ(Module1::CurrentPlayer, 4);
    EXPECT_TRUE(w->PushButton3->isEnabled()) << "never turned off";
}

TEST_F(ButtonUpkeepTest, NothingIsTouchedInAFinishedGameOrOnAnotherSeatsTurn)
{
    own(1, {"1A", "2A"});
    w->human->Cash = 6000;
    w->human->CurrentPhase = 2;
    Module1::CurrentPlayer = 2;
    w->btnBuyStcok->setEnabled(false);
    goIdle();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    Module1::CurrentPlayer = 4;
    Module1::GameOver = true;
    goIdle();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    Module1::GameOver = false;
    goIdle();
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
}

// The host's turn advance while a trade phase waits for a person (the Stock Trade dialog of
// a computer's merger, or a remote seat's decision): it must not beat every millisecond,
// which woke the machine a thousand times a second, nor look again on a timer of its own,
// and it must follow at once when the pipeline has settled and the loop goes idle.
TEST_F(ButtonUpkeepTest, ATurnAdvanceWaitsForThePipelineWithoutABeatAndFollowsWhenItSettles)
{
    auto idleOnce = [] {
        QEventLoop loop;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         [&loop] { loop.quit(); });
        loop.exec();
    };
    Module1::CurrentPlayer = 2;
    Module1::NetThreadIsUp = 2;
    w->Timer1_Action();
    EXPECT_TRUE(w->turnPassWaiting);
    EXPECT_FALSE(w->Timer1->isActive()) << "nothing wakes while the phase waits";
    // From here the advance is counted, not made (the computer's turn is not this test's).
    int advances = 0;
    QObject::disconnect(w->Timer1, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(w->Timer1, &QTimer::timeout, w, [&advances] { ++advances; });
    idleOnce();
    EXPECT_FALSE(w->Timer1->isActive()) << "nothing settled, nothing armed";
    EXPECT_EQ(advances, 0);
    Module1::NetThreadIsUp = 0;
    idleOnce();
    EXPECT_FALSE(w->turnPassWaiting);
    QCoreApplication::processEvents();
    EXPECT_EQ(advances, 1);
    EXPECT_FALSE(w->Timer1->isActive());
}
