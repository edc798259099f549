// Faults of network play that are mended, each shown where it would strike.
#include "infodialogs/frmNewCompany.h"
#include "net/NetFixture.h"
#include "score/frmFinalScore.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace testsupport;

TEST_F(ClientNet, AFoundingFromTheNetworkOnTheLocalTurnFoundsTheNamedCompanyWithoutADialog)
{
    // Before, the local player's turn alone opened the founding dialog for a received
    // line, which blocked the window and founded the player's pick.
    Module1::CurrentPlayer = 4;
    lay({"4B", "5B"});
    ModalWatcher modals;
    extract("FoundCompany@6@17@"); // 5B
    EXPECT_FALSE(modals.sawModal());
    EXPECT_TRUE(company(6).isActive);
    EXPECT_EQ(company(6).mySquares, (QList<qint64>{16, 17}));
    EXPECT_TRUE(host->lines(1).isEmpty());
}

TEST_F(ClientNet, AFoundingResetsTheSizeOfTheCompanysEarlierLife)
{
    company(6).OldSize = 9;
    Module1::CurrentPlayer = 1;
    lay({"4B", "5B"});
    extract("FoundCompany@6@17@");
    EXPECT_EQ(company(6).OldSize, 0);
    EXPECT_EQ(company(6).SquareCount(), 2);
}

TEST_F(ClientNet, ACallReceivedWhileTheFoundingDialogIsOpenDeletesNothingAndTheDialogChangesNothing)
{
    Module1::CurrentPlayer = 4;
    Module1::GameOver = false;
    w->firstPlayerKnown = true; // the game has begun
    lay({"4B", "5B"});
    QPointer<Window1> game = w;
    answerNextModal([](QWidget *modal) {
        ASSERT_NE(qobject_cast<frmNewCompany *>(modal), nullptr);
        frmMain::get().ExtractIt(QStringLiteral("CallGame@"), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        static_cast<frmNewCompany *>(modal)->BevelButton1[3]->click();
    });
    w->Check4NewCompany(17, 0, 0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(game.isNull());
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(company(3).isActive);
    EXPECT_TRUE(host->lines(1).isEmpty());
    EXPECT_EQ(Window1::current(), nullptr);
    closeFinalScores(w);
}

TEST_F(ClientNet, ATextWithTheSeparatorArrivesWholeWithACopyrightSign)
{
    w->Add2List(QStringLiteral("Zed@home said hi\rthere"), -1);
    EXPECT_EQ(host->received(1), QByteArray("TextOut@Zed\xA9home said hi there@\r"));
    // The local log keeps the original.
    EXPECT_EQ(w->GameLog, QStringList{"Zed@home said hi\rthere"});
    // And a receiver shows all of it.
    frmMain::get().ExtractIt(QString::fromLatin1("TextOut@Zed\xA9home said hi there@"), 1);
    EXPECT_EQ(w->GameLog.last(), QString::fromUtf8("Zed\u00A9home said hi there"));
}

TEST_F(HostNet, TheHostAnswersOneTileRequestPerTurnWithAtMostSixTiles)
{
    Module1::CurrentPlayer = 1;
    extract("DrawTile@40@", 1);
    EXPECT_EQ(seats->lines(1).size(), 6);
    extract("DrawTile@3@", 1);
    EXPECT_EQ(seats->lines(1).size(), 6);
    EXPECT_EQ(Module1::UsedTiles.size(), 6);
}

TEST_F(ClientNet, AGameStartedBeforeTheOldFinalScoreClosesIsNeverTouched)
{
    Module1::GameOver = false;
    w->firstPlayerKnown = true; // the game has begun
    Window1 *old = w;
    extract("CallGame@");
    ASSERT_EQ(Window1::current(), nullptr);
    frmFinalScore *score = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<frmFinalScore *>(top))
            score = s;
    ASSERT_NE(score, nullptr);
    // A single-player game starts meanwhile.
    QTemporaryDir dir;
    Module1::myINI = framework::makeRef<iniClass>(dir.filePath(QStringLiteral("game.ini")));
    frmMain::get().StartSinglePlayerGame(false);
    Window1 *fresh = Window1::current();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, old);
    fresh->Timer2->stop();
    QPointer<Window1> gone = old;
    score->PressCloseButton();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(Window1::current(), fresh);
    EXPECT_TRUE(frmMain::get().isHidden());
    w = fresh; // the fixture deletes the window of its game
}

TEST_F(ClientNet, ACallArrivingRightAfterADoMergerScoresTheMergedBoard)
{
    // Found by the end-to-end game: the merger timer on its slow beat let the call overtake
    // the merger the host had just sent, and that client scored a different board.
    Module1::GameOver = false;
    w->firstPlayerKnown = true; // the game has begun
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    extract("DoMerger@7@7@2@800@300@");
    ASSERT_EQ(w->Mergers.size(), 1);
    extract("CallGame@");
    EXPECT_FALSE(company(2).isActive);
    EXPECT_TRUE(company(7).ContainsSquare(4));
    closeFinalScores(w);
}
