// A call of the game waits for a settled merger pipeline: End Game or Call Game made while
// a merger is queued or its trade phase runs is held (the log says so once), the mergers
// finish as in play, and the first look that finds nothing left makes the call. After the
// final score the window's timers are stopped and no queued merger touches the game.
#include "framework/BevelButton.h"
#include "support/GameBoard.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using testsupport::GameBoard;

namespace {

class SettledCall : public GameBoard {
protected:
    void TearDown() override
    {
        testsupport::deleteTopLevels(QStringLiteral("frmFinalScore"));
        GameBoard::TearDown();
    }
    // Tile 5B joins Saffron Row (2: 4B, 3B), Quarrymont Group (5: 6B-9B) and Lumaworks
    // (9: 5A, 6A): two mergers are queued, 2 then 9 into 5. The local player is the sole
    // holder of 2 (his Stock Trade dialog opens for it); the computers hold 9.
    void queueThreeCompanyMerger()
    {
        own(2, {"4B", "3B"});
        own(5, {"6B", "7B", "8B", "9B"});
        own(9, {"5A", "6A"});
        w->human->StockOwned[2] = 3;
        Module1::gOtherPlayers[1]->StockOwned[9] = 6;
        Module1::gOtherPlayers[2]->StockOwned[9] = 2;
        Module1::gOtherPlayers[3]->StockOwned[9] = 2;
        w->Check4NewCompany(sq("5B"), 0, 0, false);
        ASSERT_EQ(w->Mergers, (QStringList{"17@5@2@0@0@", "17@5@9@0@0@"}));
    }
    qsizetype lineIndex(const QString &start) const
    {
        for (qsizetype i = 0; i < w->GameLog.size(); ++i)
            if (w->GameLog[i].startsWith(start))
                return i;
        return -1;
    }
    qsizetype linesStarting(const QString &start) const
    {
        qsizetype n = 0;
        for (const QString &line : w->GameLog)
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }
    QList<QTimer *> gameTimers() const
    {
        return {w->Timer1, w->Timer2, w->Timer3, w->Timer5, w->Timer7, w->Timer8, w->HeldCallTimer};
    }
};

} // namespace

// Guards the fault where End Game during a trade phase scored the dissolved company as
// still active (a second bonus, a sale at the old price) and the queued merger ran after
// the final score, its line following the closing lines.
TEST_F(SettledCall, EndGameDuringTheTradeDialogIsMadeAfterTheLastQueuedMergerAndScoredOnce)
{
    queueThreeCompanyMerger();
    w->Timer3->start();
    bool heldInDialog = false;
    testsupport::answerNextModal([&](QWidget *dialog) {
        w->mnuEndGame()->trigger();
        w->mnuEndGame()->trigger(); // a second call while one is held adds nothing
        heldInDialog = w->callHeld() && !Module1::GameOver;
        QTest::mouseClick(dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton3")), Qt::LeftButton);
    });
    ASSERT_TRUE(testsupport::waitUntil([] { return Module1::GameOver; }));

    EXPECT_TRUE(heldInDialog);
    const qsizetype called = lineIndex(QStringLiteral("The game has been called."));
    EXPECT_GT(called, lineIndex(QStringLiteral("Lumaworks is being merged into")));
    EXPECT_GT(lineIndex(QStringLiteral("Lumaworks is being merged into")), lineIndex(QStringLiteral("Saffron Row is being merged into")));
    EXPECT_EQ(linesStarting(QStringLiteral("The game has been called.")), 1);
    EXPECT_EQ(linesStarting(QStringLiteral("You ended the game with")), 1);
    // Said once, as the call was first held, and never again.
    EXPECT_EQ(linesStarting(QStringLiteral("The game will be called when the current merger is settled.")), 1);
    const qsizetype said = lineIndex(QStringLiteral("The game will be called when the current merger is settled."));
    EXPECT_GT(said, lineIndex(QStringLiteral("Saffron Row is being merged into")));
    EXPECT_LT(said, lineIndex(QStringLiteral("Lumaworks is being merged into")));
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_FALSE(Module1::gCompanies[9]->isActive);
    // The merger's bonus once (the majority and minority of 2, $3,000); the kept shares of
    // the dissolved company are worth nothing at the end.
    EXPECT_EQ(w->human->Cash, 3000);
    EXPECT_EQ(w->human->StockOwned[2], 3);
    for (QTimer *t : gameTimers())
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();

    // Nothing more happens to the finished game.
    const QStringList log = w->GameLog;
    testsupport::waitUntil([] { return false; }, 50);
    EXPECT_EQ(w->GameLog, log);
}

// The call waits for a queued merger that has not started yet, also from the Call Game
// button, and the turn does not pass on meanwhile; it is made by the first idle look after
// the merger's tick, the first to find the pipeline settled.
TEST_F(SettledCall, CallGameWithAMergerQueuedIsMadeByTheFirstLookThatFindsThePipelineSettled)
{
    own(2, {"5A", "6A"});
    own(7, {"8A", "9A", "10A"});
    lay({"7A"});
    w->QueueMerger(sq("7A"), 7, 2, 0, false);
    w->PushButton3->setEnabled(true);
    w->PushButton3->click();
    EXPECT_TRUE(w->callHeld());
    EXPECT_FALSE(Module1::GameOver);
    EXPECT_EQ(w->GameLog, QStringList{"The game will be called when the current merger is settled."});
    w->lookAtHeldCall();
    EXPECT_FALSE(w->HeldCallTimer->isActive()) << "nothing has settled, and nothing looks on a timer";

    w->armTimer1();
    w->Timer1_Action();
    EXPECT_EQ(Module1::CurrentPlayer, 4) << "no turn advance while a call is held";
    EXPECT_TRUE(w->turnPassWaiting);

    w->Timer3_Action(); // the merger
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_FALSE(Module1::GameOver);
    w->lookAtHeldCall(); // the loop goes idle
    EXPECT_TRUE(w->HeldCallTimer->isActive());
    EXPECT_EQ(w->HeldCallTimer->interval(), 0);
    w->HeldCallTimer_Action(); // the call
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(w->callHeld());
    EXPECT_EQ(w->GameLog[1], QStringLiteral("Saffron Row is being merged into Thistlecombe"));
    EXPECT_EQ(linesStarting(QStringLiteral("The game has been called.")), 1);
    EXPECT_FALSE(w->Timer1->isActive());
}

// A game ended at once by a direct call (a network client's own end, without its host,
// once it has carried out what it could): the queue and the merger itself then leave the
// scored game alone.
TEST_F(SettledCall, AGameEndedAtOnceRunsNoQueuedMergerAfterwards)
{
    own(2, {"5A", "6A"});
    own(7, {"8A", "9A", "10A"});
    lay({"7A"});
    w->QueueMerger(sq("7A"), 7, 2, 0, false);
    w->Timer3->start();
    w->CallGame(false);
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(w->Timer3->isActive());
    const QStringList log = w->GameLog;
    const QList<qint64> survivor = squaresOf(7);

    w->RunNextQueuedMerger();
    w->DoMerger(sq("7A"), 7, 2, 0, false);

    EXPECT_TRUE(Module1::gCompanies[2]->isActive);
    EXPECT_EQ(squaresOf(2), list({"5A", "6A"}));
    EXPECT_EQ(squaresOf(7), survivor);
    EXPECT_EQ(w->GameLog, log);
}
