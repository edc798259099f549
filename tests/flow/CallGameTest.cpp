// Calling the game: the called line and every seat's holdings in the log, the message to
// the other machines, the debug dump appended to log.wri, and the hand-off to the final
// score, which pays the final bonuses and closes the finished game's window.
#include "framework/DebugLog.h"
#include "gamewindow/GameWindowFixture.h"
#include "support/LoopbackSeats.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

namespace {

class CallGameTest : public GameWindowTest {
protected:
    void TearDown() override
    {
        testsupport::deleteTopLevels(QStringLiteral("frmFinalScore"));
        GameWindowTest::TearDown();
    }
    static QWidget *finalScoreWindow()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("frmFinalScore") && top->isVisible())
                return top;
        return nullptr;
    }
};

QByteArray readDebugLog()
{
    QFile f(framework::debugLogPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

TEST_F(CallGameTest, TheCallListsEveryHoldingTellsTheRemoteSeatsAndHandsOverToTheFinalScore)
{
    remoteSeats13();
    testsupport::LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    Module1::gOtherPlayers[1]->StockOwned[2] = 1;
    Module1::gOtherPlayers[1]->StockOwned[5] = 4;
    Module1::gOtherPlayers[3]->StockOwned[10] = 2; // kept from a dissolved company
    w->human->StockOwned[1] = 3;
    const QString n1 = Module1::gCompanies[1]->Name, n2 = Module1::gCompanies[2]->Name,
                  n5 = Module1::gCompanies[5]->Name, n10 = Module1::gCompanies[10]->Name;

    w->CallGame(false);

    EXPECT_EQ(w->GameLog, (QStringList{"The game has been called.", "Computer #1 owned the following stock:",
                                       n2 + ": 1 share.", n5 + ": 4 shares.", "Computer #2 owned the following stock:",
                                       "Computer #3 owned the following stock:", n10 + ": 2 shares.",
                                       "You owned the following stock:", n1 + ": 3 shares.",
                                       // the final score's closing lines: nothing founded, no cash
                                       "You ended the game with $.", "Computer #1 ended the game with $.",
                                       "Computer #2 ended the game with $.", "Computer #3 ended the game with $."}));
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_TRUE(Module1::ShowFinalScoreFlag);
    EXPECT_EQ(seats.lines(1), QStringList{"CallGame@"}) << "no listing line is relayed";
    EXPECT_EQ(seats.lines(3), QStringList{"CallGame@"});
    ASSERT_TRUE(finalScoreWindow());
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(Window1::current(), w) << "hidden, not closed, until the final score closes it";

    // A second road to the end (a received call, a lost connection) changes nothing more.
    w->CallGame(true);
    EXPECT_EQ(w->GameLog.size(), 13);
}

TEST_F(CallGameTest, ACalledLineCarriesTheTimeAndACallFromTheNetworkSendsNothing)
{
    remoteSeats13();
    testsupport::LoopbackSeats seats({1, 3});
    Module1::UseTimeStamps = true;
    w->CallGame(true);
    EXPECT_TRUE(w->GameLog[0].startsWith(QStringLiteral("The game has been called. - ")));
    EXPECT_EQ(w->GameLog[1], QStringLiteral("Computer #1 owned the following stock:"));
    EXPECT_TRUE(seats.received(1).isEmpty());
}

TEST_F(CallGameTest, WithDebugLoggingTheDumpIsAppendedAfterTheEarlierContent)
{
    {
        QFile f(framework::debugLogPath());
        QDir().mkpath(QFileInfo(f).absolutePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("earlier lines\r");
    }
    Module1::WriteLogFlag = true;
    Module1::NumberOfPlayers = 3;
    Module1::gOtherPlayers[3]->Type = 3;
    own(4, {"1A", "2A", "3A"});
    w->human->Cash = 4321;
    w->human->StockOwned[4] = 2;
    Module1::gOtherPlayers[2]->Cash = 900;

    w->CallGame(false);

    QByteArray expected = "earlier lines\r" + QByteArray(54, '*') + "\r";
    for (qint64 c = 1; c <= 10; ++c)
        expected += Module1::gCompanies[c]->Name.toUtf8() + ": " + (c == 4 ? "3" : "0") + "\r";
    expected += "Computer #1: 0\rComputer #2: 900\rComputer #3: 0\rYou: 4321\r";
    for (int seat = 1; seat <= 4; ++seat) {
        expected += Module1::gOtherPlayers[seat]->Name.toUtf8() + "\r";
        for (qint64 c = 1; c <= 10; ++c)
            expected += "     " + Module1::gCompanies[c]->Name.toUtf8() + ": " + (seat == 4 && c == 4 ? "2" : "0") +
                        "\r";
        expected += "\r";
    }
    expected += QByteArray(54, '*') + "\r";
    EXPECT_EQ(readDebugLog().toStdString(), expected.toStdString());
}

TEST_F(CallGameTest, AnUnwritableDebugLogCostsOnlyTheDump)
{
    // A folder where the file should be: it cannot be opened for appending.
    QDir().mkpath(framework::debugLogPath());
    Module1::WriteLogFlag = true;
    w->CallGame(false);
    EXPECT_TRUE(QFileInfo(framework::debugLogPath()).isDir());
    EXPECT_TRUE(finalScoreWindow()) << "the game still ends";
    QDir(framework::debugLogPath()).removeRecursively();
}

TEST_F(CallGameTest, TheFinalScorePaysTheFinalBonusesAndItsCloseEndsTheGame)
{
    own(1, {"1A", "2A", "3A"});
    w->human->StockOwned[1] = 2;
    w->human->StockBonus[1] = 500; // a merger-time tally, wiped before the final payout
    w->human->Cash = 1000;
    const qint64 bonuses = Module1::gCompanies[1]->TotalMajor() + Module1::gCompanies[1]->TotalMinor();

    w->CallGame(false);
    EXPECT_EQ(w->human->Cash, 1000 + bonuses + 2 * 300) << "the sole holder takes both bonuses and sells at $300";
    EXPECT_EQ(w->human->StockBonus[1], bonuses);

    QWidget *score = finalScoreWindow();
    ASSERT_TRUE(score);
    QPointer<Window1> game(w);
    QPointer<QWidget> scorePointer(score);
    Module1::UrbanRenewal = QStringLiteral("@5@");
    score->findChild<QAbstractButton *>(QStringLiteral("BevelButton4"))->click();
    EXPECT_EQ(Window1::current(), nullptr);
    EXPECT_TRUE(Module1::UrbanRenewal.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(game.isNull());
    EXPECT_TRUE(scorePointer.isNull());
    w = game.data();
}

// The empty-rack road to the end reads the tiles of the seat whose turn it is: on a
// computer's turn the local player's empty rack alone does not end the game.
TEST_F(CallGameTest, EmptyRacksEndTheGameOnlyWhenTheCurrentSeatHoldsNoTileEither)
{
    for (qint64 k = 1; k <= 10; ++k) {
        Module1::gCompanies[k]->isActive = false;
        Module1::gCompanies[k]->RemoveAllSquares();
    }
    Module1::StopPlay = false;
    rack({});
    Module1::CurrentPlayer = 2;
    Module1::gOtherPlayers[2]->myTiles = {sq("6E")};
    EXPECT_FALSE(w->Check4GameEnd()) << "the computer still holds a tile";
    Module1::gOtherPlayers[2]->myTiles.clear();
    EXPECT_TRUE(w->Check4GameEnd());
    rack({"1A"});
    EXPECT_FALSE(w->Check4GameEnd()) << "the local rack is not empty";
}
