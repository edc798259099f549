#include "GameWindowFixture.h"
#include "stockdialogs/frmBuyStock.h"
#include "support/LoopbackSeats.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Two safe companies (ten squares each on a 12-column board), in rows A and C: a tile in
// row B under them would merge both and can never be played.
void twoSafeCompanies(GameWindowTest *t, std::function<void(qint64, std::initializer_list<const char *>)> own)
{
    own(1, {"1A", "2A", "3A", "4A", "5A", "6A", "7A", "8A", "9A", "10A"});
    own(2, {"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C"});
}

} // namespace

class EndTurnTest : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        twoSafeCompanies(this, [this](qint64 c, std::initializer_list<const char *> l) { own(c, l); });
        // Every company founded: a tile that would found one more (12H beside the lone 11H)
        // is illegal only for want of a company, which is no reason to discard it.
        for (qint64 k = 3; k <= 10; ++k)
            Module1::gCompanies[k]->isActive = true;
        w->BuiltSquares.append(sq("11H"));
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 2;
        w->StockBoughtThisTurn = 2;
    }
};

TEST_F(EndTurnTest, HostDiscardsUnplayableTilesRefillsToSixAndArmsTheTurnAdvance)
{
    rack({"1B", "12H", "2B"});
    const qint64 drawnBefore = Module1::UsedTiles.size();
    w->PushButton2_Action();

    // Last rack slot first, one log line each; the founding tile stays.
    ASSERT_GE(w->GameLog.size(), 2);
    EXPECT_EQ(w->GameLog[w->GameLog.size() - 2], QStringLiteral("You discards the unusable property: 2B"));
    EXPECT_EQ(w->GameLog.last(), QStringLiteral("You discards the unusable property: 1B"));
    EXPECT_EQ(rackLabels().first(), QStringLiteral("12H"));
    EXPECT_EQ(w->human->Tiles.size(), 6);
    EXPECT_EQ(w->ListBox1->count(), 6);
    EXPECT_EQ(Module1::UsedTiles.size(), drawnBefore + 5);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(w->StaticText7[k]->text(), rackLabels()[k]);
    // The discarded tiles never return to the pool.
    EXPECT_TRUE(Module1::UsedTiles.contains(sq("1B")));
    EXPECT_EQ(w->human->CurrentPhase, 1);
    EXPECT_EQ(w->StockBoughtThisTurn, 0);
    EXPECT_EQ(w->human->TurnCount, 2);
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_FALSE(w->PushButton2->isEnabled());
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(EndTurnTest, HostWithABusyMergerPipelineOnlyDiscardsAndCountsUntilPressedAgain)
{
    rack({"1B", "12H", "3H", "4H", "5H", "6H"});
    Module1::NetThreadIsUp = 3;
    w->PushButton2_Action();
    EXPECT_EQ(rackLabels(), QStringList({"12H", "3H", "4H", "5H", "6H"}));
    EXPECT_EQ(w->human->CurrentPhase, 2);
    EXPECT_EQ(w->StockBoughtThisTurn, 2);
    EXPECT_TRUE(w->PushButton2->isEnabled());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->human->TurnCount, 2);

    Module1::NetThreadIsUp = 0;
    w->PushButton2_Action();
    EXPECT_EQ(w->human->Tiles.size(), 6);
    EXPECT_EQ(w->human->CurrentPhase, 1);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->human->TurnCount, 3);
}

TEST_F(EndTurnTest, HostWithAnAlmostEmptyPoolDrawsWhatIsLeftAndStillPassesTheTurn)
{
    rack({"12H", "3H", "4H"});
    for (qint64 s = 1; s <= 96; ++s)
        if (!Module1::UsedTiles.contains(s) && s != sq("7H") && s != sq("8H"))
            Module1::UsedTiles.append(s);
    w->PushButton2_Action();
    EXPECT_EQ(w->human->Tiles.size(), 5);
    EXPECT_TRUE(w->human->Tiles.contains(sq("7H")));
    EXPECT_TRUE(w->human->Tiles.contains(sq("8H")));
    EXPECT_TRUE(w->Timer1->isActive());
}

// Only an empty pool ends the refill: a drawing-order entry that names no square (0) is
// passed over and the next tile is drawn.
TEST_F(EndTurnTest, HostRefillPassesOverADrawOfNoSquare)
{
    rack({"12H", "3H", "4H", "5H", "6H"});
    Module1::gSavedIsSavedStartupGame = true;
    Module1::gSavedPreDraw = QString::number(sq("7H")) + QStringLiteral(",0");
    w->PushButton2_Action();
    EXPECT_EQ(rackLabels(), QStringList({"12H", "3H", "4H", "5H", "6H", "7H"}));
    EXPECT_FALSE(Module1::UsedTiles.contains(0));
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(EndTurnTest, ClientAsksTheHostForTilesAndTheNextTurn)
{
    testsupport::LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    Module1::isHost = false;
    Module1::GameType = 2;

    rack({"1B", "12H", "3H", "4H", "5H", "6H"});
    w->PushButton2_Action();
    rack({"12H", "3H", "4H", "5H", "6H", "7H"});
    w->human->CurrentPhase = 2;
    w->PushButton2_Action();

    // The discard's log line goes to the host too; the turn's own messages follow it.
    QStringList turnMessages;
    for (const QString &line : host.lines(1))
        if (line.startsWith(QLatin1String("DrawTile")) || line.startsWith(QLatin1String("NextTurn")))
            turnMessages.append(line);
    EXPECT_EQ(turnMessages, QStringList({"DrawTile@1@", "NextTurn@", "DrawTile@0@", "NextTurn@"}));
    EXPECT_TRUE(host.received(1).endsWith("DrawTile@0@\rNextTurn@\r"));
    EXPECT_EQ(w->human->TurnCount, 3);
    EXPECT_EQ(w->StockBoughtThisTurn, 0);
    EXPECT_FALSE(w->Timer1->isActive()) << "a client never arms its own turn advance";
}

TEST_F(EndTurnTest, ClientCanNeitherBuyNorPlayAfterEndTurnUntilTheHostPassesTheTurn)
{
    // Guards the fault where, between End Turn and the host's "NextTurn", the client's
    // button upkeep re-enabled Buy Stock (phase still 2, count reset to 0) and the player
    // could buy three more shares in the same turn.
    testsupport::LoopbackSeats host({1});
    ASSERT_TRUE(host.allConnected());
    Module1::isHost = false;
    Module1::GameType = 2;
    Module1::gCompanies[1]->RemainingStock = 20;
    w->human->Cash = 6000;
    rack({"12H", "3H", "4H", "5H", "6H", "7H"});
    w->UpdateTurnButtons();
    ASSERT_TRUE(w->btnBuyStcok->isEnabled()) << "buying is open before End Turn";

    w->PushButton2_Action();
    for (int idle = 0; idle < 3; ++idle)
        w->UpdateTurnButtons();
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    w->SetGetTileButton();
    EXPECT_FALSE(w->PushButton2->isEnabled());

    const qint64 laid = w->BuiltSquares.size();
    w->StaticText7_MouseUp(0, 5, 5);
    EXPECT_EQ(w->BuiltSquares.size(), laid) << "no tile is laid out of turn";

    // The host hands the turn back: the player may lay a tile again.
    w->NextPlayer(true);
    EXPECT_EQ(w->human->CurrentPhase, 1);
}

TEST_F(GameWindowTest, BuyStockWithNothingOnOfferSaysSoAndOpensNoDialog)
{
    own(1, {"1A", "2A"});
    Module1::gCompanies[1]->RemainingStock = 0;
    testsupport::MessageBoxRecorder boxes;
    w->btnBuyStcok_Action();
    EXPECT_EQ(boxes.texts(), QStringList({"No corporations are currently offering stock."}));
    EXPECT_EQ(frmBuyStock::current(), nullptr);

    Module1::gCompanies[1]->RemainingStock = 5;
    w->btnBuyStcok_Action();
    ASSERT_NE(frmBuyStock::current(), nullptr);
    EXPECT_TRUE(frmBuyStock::current()->isVisible());
    delete frmBuyStock::current();
}

TEST_F(GameWindowTest, CallGameEndsTheGame)
{
    w->PushButton3_Action();
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_FALSE(w->isVisible());
}
