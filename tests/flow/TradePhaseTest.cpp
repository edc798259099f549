// The holders' trade phase after a merger: the turn order from the seat that caused it, the
// local player's dialog answered through the real dialog, what the computers decide after
// him, the pipeline states and the turn buttons, the network branch, and a failing phase.
#include "flow/TradeRules.h"
#include "framework/BevelButton.h"
#include "framework/Failure.h"
#include "stockdialogs/frmStockTrade.h"
#include "support/GameBoard.h"

#include <QPushButton>
#include <QTest>

using testsupport::GameBoard;

TEST(TradeRules, OrderStartsWithTheCurrentSeatAndGoesRound)
{
    EXPECT_EQ(TradeRules::tradeOrder(1), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(TradeRules::tradeOrder(2), (QList<qint64>{2, 3, 4, 1}));
    EXPECT_EQ(TradeRules::tradeOrder(3), (QList<qint64>{3, 4, 1, 2}));
    EXPECT_EQ(TradeRules::tradeOrder(4), (QList<qint64>{4, 1, 2, 3}));
    EXPECT_EQ(TradeRules::tradeOrder(0), (QList<qint64>{1, 2, 3, 4}));
}

class TradePhase : public GameBoard {
protected:
    // Company 3 (2 squares, 300 a share) lies beside company 7 (4 squares); the tile 5A
    // merges them and 7 survives with 7 squares at 800, so two of 3 (600) are worth
    // trading. Every seat holds two shares of 3; the computers play at level 1.
    void setUpMerger()
    {
        for (qint64 k : {3, 7}) {
            Company &c = *Module1::gCompanies[k];
            c.RemoveAllSquares();
            c.isActive = false;
            c.RemainingStock = 20;
        }
        w->BuiltSquares.clear();
        w->GameLog.clear();
        w->Mergers.clear();
        own(7, {"1A", "2A", "3A", "4A"});
        own(3, {"6A", "7A"});
        for (qint64 s = 1; s <= 3; ++s) {
            Module1::gOtherPlayers[s]->StockOwned[3] = 2;
            Module1::gOtherPlayers[s]->StockOwned[7] = 0;
        }
        w->human->StockOwned[3] = 2;
        w->human->Cash = 5000;
        w->human->CurrentPhase = 2;
        Module1::GameLevel = 1;
        Module1::NetThreadIsUp = 0;
        Module1::HumanHoldStock = false;
        w->Check4NewCompany(sq("5A"), 0, 0, false);
        ASSERT_EQ(w->Mergers.size(), 1);
    }
    // The holders' decisions in the log, in order.
    QStringList decisions() const
    {
        QStringList lines;
        for (const QString &line : w->GameLog)
            if (line.contains(QLatin1String(" traded ")) || line.contains(QLatin1String(" holds ")) ||
                line.contains(QLatin1String(" sold ")))
                lines << line;
        return lines;
    }
    static void pressDone(QWidget *dialog)
    {
        QTest::mouseClick(dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton3")), Qt::LeftButton);
    }
};

TEST_F(TradePhase, EachHolderDecidesInTurnOrderAndTheComputersAfterTheLocalPlayerSeeHimKeep)
{
    const QString traded = QStringLiteral("Computer #%1 traded 2 shares of Peridot Works for 1 shares of Thistlecombe");
    const QString holds = QStringLiteral("Computer #%1 holds 2 shares of Peridot Works");
    struct Case {
        qint64 current;
        QStringList order; // "You" marks the local player's dialog
    } cases[] = {
        {1, {traded.arg(1), traded.arg(2), traded.arg(3), "You"}},
        {2, {traded.arg(2), traded.arg(3), "You", holds.arg(1)}},
        {3, {traded.arg(3), "You", holds.arg(1), holds.arg(2)}},
        {4, {"You", holds.arg(1), holds.arg(2), holds.arg(3)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        Module1::CurrentPlayer = c.current;
        setUpMerger();
        QStringList seen;
        bool opened = false;
        testsupport::answerNextModal([&](QWidget *dialog) {
            opened = true;
            // Inside the dialog the phase is running and play is stopped.
            EXPECT_EQ(Module1::NetThreadIsUp, 2);
            EXPECT_TRUE(Module1::StopPlay);
            EXPECT_FALSE(w->btnBuyStcok->isEnabled());
            EXPECT_FALSE(w->PushButton2->isEnabled());
            EXPECT_EQ(w->Desolve, QStringLiteral("3,7"));
            seen = decisions();
            seen << QStringLiteral("You");
            pressDone(dialog);
        });
        w->Timer3_Action();
        ASSERT_TRUE(opened);
        seen << decisions().mid(seen.size() - 1);
        EXPECT_EQ(seen, c.order);
        EXPECT_TRUE(Module1::HumanHoldStock) << "he kept his shares";
        EXPECT_EQ(Module1::NetThreadIsUp, 3);
        EXPECT_FALSE(Module1::StopPlay);
        EXPECT_EQ(w->PushButton2->isEnabled(), c.current == 4) << "End Turn follows its rule again";
        EXPECT_FALSE(Module1::gCompanies[3]->isActive);
        // The next tick finds the queue empty and idles the pipeline.
        w->Timer3_Action();
        EXPECT_EQ(Module1::NetThreadIsUp, 0);
    }
}

TEST_F(TradePhase, ALocalPlayerWhoSellsEverythingLeavesHumanHoldStockOff)
{
    Module1::CurrentPlayer = 4;
    setUpMerger();
    testsupport::answerNextModal([](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton5")), Qt::LeftButton);
    });
    w->Timer3_Action();
    EXPECT_FALSE(Module1::HumanHoldStock);
    EXPECT_EQ(w->human->StockOwned[3], 0);
    EXPECT_EQ(decisions().value(0), QStringLiteral("You sold 2 shares of Peridot Works"));
    EXPECT_EQ(decisions().value(1), QStringLiteral("Computer #1 traded 2 shares of Peridot Works for 1 shares of Thistlecombe"));
}

TEST_F(TradePhase, NobodyHoldingStillRunsThePhaseAndReEvaluatesTheButtons)
{
    Module1::CurrentPlayer = 4;
    w->human->CurrentPhase = 2;
    w->human->Cash = 5000;
    own(7, {"1A", "2A"});
    w->btnBuyStcok->setEnabled(false);
    w->PushButton2->setEnabled(false);
    Module1::HumanHoldStock = true; // from an earlier phase
    testsupport::ModalWatcher watcher;
    w->TradeStock(sq("5A"), 7, 3, 0, false);
    EXPECT_FALSE(watcher.sawModal());
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_EQ(Module1::NetThreadIsUp, 3);
    EXPECT_FALSE(Module1::StopPlay);
    EXPECT_FALSE(Module1::HumanHoldStock);
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
    EXPECT_TRUE(w->PushButton2->isEnabled());
}

TEST_F(TradePhase, NetworkPhaseVisitsTheSameSeatsButNeverSetsHumanHoldStock)
{
    // A network game whose other seats are computers, and one whose seat 3 is a remote
    // player: his machine decides for him (the remote seat's turn does nothing yet here).
    for (const bool remote3 : {false, true}) {
        SCOPED_TRACE(remote3);
        Module1::GameType = 2;
        Module1::gOtherPlayers[3]->Type = remote3 ? 2 : 1;
        Module1::CurrentPlayer = 2;
        setUpMerger();
        bool stoppedInDialog = false;
        testsupport::answerNextModal([&](QWidget *dialog) {
            stoppedInDialog = Module1::NetThreadIsUp == 2 && Module1::StopPlay;
            pressDone(dialog);
        });
        w->Timer3_Action();
        EXPECT_TRUE(stoppedInDialog);
        QStringList expected{"Computer #2 traded 2 shares of Peridot Works for 1 shares of Thistlecombe"};
        if (!remote3)
            expected << "Computer #3 traded 2 shares of Peridot Works for 1 shares of Thistlecombe";
        // Seat 1 decides after the local player kept his shares, yet trades: in a network
        // game nobody is told that he kept them.
        expected << "Computer #1 traded 2 shares of Peridot Works for 1 shares of Thistlecombe";
        EXPECT_EQ(decisions(), expected);
        EXPECT_FALSE(Module1::HumanHoldStock);
        EXPECT_EQ(Module1::NetThreadIsUp, 3);
        EXPECT_FALSE(Module1::StopPlay);
    }
}

// Fault guarded: a failure inside the phase left NetThreadIsUp at 2 and StopPlay on, so no
// further merger ran and the turn never passed on.
TEST_F(TradePhase, AFailingPhaseIsStillFinishedBeforeItIsReported)
{
    for (const qint64 gameType : {0, 2}) {
        SCOPED_TRACE(gameType);
        Module1::GameType = gameType;
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 2;
        w->human->Cash = 5000;
        own(7, {"1A", "2A"});
        w->human->StockOwned[7] = 3;
        w->btnBuyStcok->setEnabled(false);
        w->PushButton2->setEnabled(false);
        // A merger of a company into itself: the dialog refuses to open.
        EXPECT_THROW(w->TradeStock(sq("5A"), 7, 7, 0, false), framework::RuntimeException);
        EXPECT_EQ(Module1::NetThreadIsUp, 3);
        EXPECT_FALSE(Module1::StopPlay);
        EXPECT_TRUE(w->btnBuyStcok->isEnabled());
        EXPECT_TRUE(w->PushButton2->isEnabled());
    }
}
