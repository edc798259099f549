// Handing the turn on: the host's seat order with the empty seat skipped, the announcement
// to every remote seat, the computer's turn inside the advance, and the start of the local
// player's turn in a single-player game (explosion, defunct squares, no-play check).
#include "gamewindow/GameWindowFixture.h"
#include "support/LoopbackSeats.h"

#include <QPushButton>
#include <QDialog>
#include <QSlider>
#include <QTimer>

namespace {

class TurnAdvance : public GameWindowTest {
protected:
    // Scripted draws for the explosion roll: each call of the factory hands out the rest.
    void scriptExplosions(QList<qint64> draws)
    {
        script = draws;
        Window1::explosionDraws = [this] {
            return Window1::DrawFunction([this](qint64 low, qint64) { return script.isEmpty() ? low : script.takeFirst(); });
        };
    }
    void TearDown() override
    {
        Window1::explosionDraws = saved;
        GameWindowTest::TearDown();
    }
    QList<qint64> script;
    std::function<Window1::DrawFunction()> saved = Window1::explosionDraws;
};

} // namespace

TEST_F(TurnAdvance, TheHostAnnouncesEveryAdvanceSkipsTheEmptySeatAndPlaysTheComputer)
{
    Module1::GameType = 2;
    Module1::NumberOfPlayers = 3;
    Module1::gOtherPlayers[1]->Type = 2;
    Module1::gOtherPlayers[3]->Type = 3;
    for (qint64 seat = 1; seat <= 4; ++seat)
        Module1::gOtherPlayers[seat]->UID = 11 * seat;
    Module1::gOtherPlayers[2]->myTiles = {sq("6E")};
    rack({"1A"});
    testsupport::LoopbackSeats seats({1});
    ASSERT_TRUE(seats.allConnected());
    w->PushButton3->setEnabled(true);

    Module1::CurrentPlayer = 4;
    w->NextPlayer(false);
    EXPECT_EQ(Module1::CurrentPlayer, 1);
    EXPECT_FALSE(w->PushButton3->isEnabled()) << "Call Game is off on another seat's turn";
    EXPECT_EQ(w->TIIndex, 1);

    w->NextPlayer(false);
    w->Timer1->stop(); // the computer's turn armed the next advance; the test makes it
    EXPECT_EQ(Module1::CurrentPlayer, 2);
    EXPECT_TRUE(w->IsPlayedSquare(sq("6E"))) << "the computer played inside the advance";

    w->NextPlayer(false);
    EXPECT_EQ(Module1::CurrentPlayer, 4) << "seat 3 does not play";
    EXPECT_EQ(w->human->CurrentPhase, 1);

    QStringList announcements;
    for (const QString &line : seats.lines(1))
        if (line.startsWith(QStringLiteral("NextTurn")))
            announcements.append(line);
    EXPECT_EQ(announcements, (QStringList{"NextTurn@11", "NextTurn@22", "NextTurn@44"}));
}

TEST_F(TurnAdvance, NothingMovesOnceTheGameIsOver)
{
    Module1::GameOver = true;
    Module1::CurrentPlayer = 2;
    w->human->AllTilesBad = true;
    w->NextPlayer(false);
    EXPECT_EQ(Module1::CurrentPlayer, 2);
    EXPECT_FALSE(w->human->AllTilesBad);
}

TEST_F(TurnAdvance, TheLocalTurnStartsWithTheExplosionThenDefunctSquaresThenTheNoPlayCheck)
{
    noComputers();
    frmMain::get().Slider2->setValue(20);
    frmMain::get().Slider3->setValue(1);
    // Company 1 of five squares explodes (first two and the home square survive); the lone
    // 12H has aged once already and goes defunct now.
    own(1, {"1A", "2A", "3A", "4A", "5A"});
    Module1::gCompanies[1]->HomeSquare = sq("1A");
    lay({"12H"});
    w->DefunctScore[sq("12H")] = 1;
    // Two safe companies around row F: 1F can never be played.
    own(2, {"1E", "2E", "3E", "4E", "5E", "6E", "7E", "8E", "9E", "10E"});
    own(3, {"1G", "2G", "3G", "4G", "5G", "6G", "7G", "8G", "9G", "10G"});
    rack({"1F"});
    scriptExplosions({1, 1, 0, 1, 2});

    qsizetype logAtBox = -1;
    testsupport::answerNextModal([&](QWidget *box) {
        logAtBox = w->GameLog.size();
        qobject_cast<QDialog *>(box)->done(0);
    });
    Module1::CurrentPlayer = 3;
    w->NextPlayer(false);

    ASSERT_GE(w->GameLog.size(), 2);
    EXPECT_EQ(w->GameLog[0], Module1::gCompanies[1]->Name + QStringLiteral(" suffered a devastating loss."));
    EXPECT_EQ(w->GameLog[1], QStringLiteral("The company at 12H is now defunct."));
    EXPECT_EQ(logAtBox, 2) << "the no-play box came after both hazards";
    EXPECT_EQ(squaresOf(1), list({"1A", "2A"}));
    EXPECT_TRUE(w->human->AllTilesBad);
    EXPECT_EQ(w->human->CurrentPhase, 1) << "the phase is set after the no-play check";
    EXPECT_TRUE(w->PushButton2->isEnabled());
}
