// The local player's tile play from the rack: the legal play with its log line, board,
// network messages, rack and buttons; the never-playable tile discarded; the tile refused
// for want of a company; and squares that cannot be played at all.
#include "gamewindow/GameWindowFixture.h"
#include "support/LoopbackSeats.h"

#include <QPushButton>
#include <QTest>

namespace {

class TilePlay : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 1;
        w->PushButton2->setEnabled(false);
    }
    void clickRackLabel(int index) { QTest::mouseClick(w->StaticText7[index], Qt::LeftButton); }
    QStringList labels() const
    {
        QStringList out;
        for (auto *l : w->StaticText7)
            out.append(l->text());
        return out;
    }
};

} // namespace

TEST_F(TilePlay, ALegalPlayIsLoggedLaidSentAndTakenOffTheRack)
{
    remoteSeats13();
    // A rack before the seats connect: the turn buttons follow the state while the event
    // loop runs, and an empty rack on the local turn lets the game be called.
    rack({"1A", "3H", "12D"});
    testsupport::LoopbackSeats seats({1, 3});
    ASSERT_TRUE(seats.allConnected());
    struct Case {
        bool indicator;
        const char *square;
        const char *line;
    } cases[] = {{true, "5C", "7) You played 5C"}, {false, "9F", "You played 9F"}};
    for (const Case &c : cases) {
        rack({"1A", c.square, "3H", "12D"});
        w->human->CurrentPhase = 1;
        w->TurnCount = 7;
        w->mnuShowTurnIndicator()->setChecked(c.indicator);
        clickRackLabel(1);

        EXPECT_EQ(w->GameLog.last(), QString::fromLatin1(c.line));
        EXPECT_TRUE(w->IsPlayedSquare(sq(c.square)));
        EXPECT_EQ(w->TurnCount, 8);
        EXPECT_EQ(labels(), (QStringList{"1A", "3H", "12D", "", "", ""}));
        EXPECT_EQ(w->human->Tiles, list({"1A", "3H", "12D"}));
        EXPECT_EQ(w->human->CurrentPhase, 2);
        EXPECT_TRUE(w->PushButton2->isEnabled());
        EXPECT_FALSE(w->PushButton3->isEnabled());
        const QStringList expected{QStringLiteral("TextOut@") + c.line + QLatin1Char('@'),
                                   QStringLiteral("PlaySquare@%1@").arg(sq(c.square))};
        EXPECT_EQ(seats.lines(1).mid(seats.lines(1).size() - 2), expected);
        EXPECT_EQ(seats.lines(3).mid(seats.lines(3).size() - 2), expected);
    }
    EXPECT_EQ(seats.lines(1).size(), 4);
}

TEST_F(TilePlay, APlayThatMakesTheGameCallableLightsCallGameAndNoPlayDarkensIt)
{
    own(1, {"1A", "2A", "3A", "4A", "5A", "6A", "7A", "8A", "9A"});
    rack({"10A", "5F"});
    clickRackLabel(0);
    EXPECT_EQ(squaresOf(1).size(), 10);
    EXPECT_TRUE(w->PushButton3->isEnabled()) << "every founded company is safe";

    // A play that leaves the game uncallable never darkens a lit button.
    own(2, {"1H", "2H"});
    rack({"5F"});
    w->human->CurrentPhase = 1;
    clickRackLabel(0);
    EXPECT_TRUE(w->PushButton3->isEnabled());
}

TEST_F(TilePlay, ANeverPlayableTileIsDiscardedWithTheSafeRuleMessage)
{
    own(1, {"1A", "2A", "3A", "4A", "5A", "6A", "7A", "8A", "9A", "10A"});
    own(2, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
    rack({"1B", "2B"});
    testsupport::MessageBoxRecorder boxes;
    clickRackLabel(0);
    EXPECT_EQ(w->GameLog.last(), QStringLiteral("You discards the unusable property: 1B"));
    EXPECT_EQ(labels().first(), QStringLiteral("2B"));
    EXPECT_EQ(w->human->CurrentPhase, 1) << "another tile may still be played";
    EXPECT_FALSE(w->PushButton2->isEnabled());

    clickRackLabel(0);
    const QString safeRule = QStringLiteral(
        "The Federal Trade Commission has blocked this merger because it is in violation of the safe rule.");
    EXPECT_EQ(boxes.texts(), (QStringList{safeRule, safeRule}));
    EXPECT_TRUE(w->human->Tiles.isEmpty());
    EXPECT_EQ(w->human->CurrentPhase, 2) << "the last tile went: the turn can end";
    EXPECT_TRUE(w->PushButton2->isEnabled());
    // Discards leave the game: they never return to the pool.
    EXPECT_TRUE(Module1::UsedTiles.contains(sq("1B")));
    EXPECT_TRUE(Module1::UsedTiles.contains(sq("2B")));
    EXPECT_FALSE(w->IsPlayedSquare(sq("1B")));
}

TEST_F(TilePlay, AFoundingWithNoCompanyLeftIsRefusedAndTheTileKept)
{
    remoteSeats13();
    testsupport::LoopbackSeats seats({1, 3});
    for (qint64 k = 1; k <= 10; ++k)
        Module1::gCompanies[k]->isActive = true;
    lay({"11H"});
    rack({"12H"});
    testsupport::MessageBoxRecorder boxes;
    clickRackLabel(0);
    EXPECT_EQ(boxes.texts(),
              QStringList{"Zoning Violation - The maximum number of corporations are already formed."});
    EXPECT_EQ(rackLabels(), QStringList{"12H"});
    EXPECT_EQ(w->human->CurrentPhase, 1);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_TRUE(seats.received(1).isEmpty());
}

TEST_F(TilePlay, ASquareOffTheBoardOrAlreadyLaidIsIgnored)
{
    // Fault guarded: the cheat panel plays a typed square; laying one twice listed it twice
    // in the board and in its company.
    lay({"4D"});
    const auto built = w->BuiltSquares;
    testsupport::ModalWatcher watcher;
    for (qint64 square : {qint64(0), qint64(-3), qint64(97), sq("4D")})
        w->HandleHumanPlay(square);
    EXPECT_EQ(w->BuiltSquares, built);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_FALSE(watcher.sawModal());
}
