// The Buy Stock button's rule, case by case, as the game window applies it.
#include "support/GameBoard.h"

#include <QPushButton>

using testsupport::GameBoard;

class BuyStockButton : public GameBoard {};

TEST_F(BuyStockButton, FollowsTurnPhaseCashStockAndTheTradePhase)
{
    // A case is a label, a change applied on top of the base state, and the expected enabled
    // state.
    struct Case {
        const char *what;
        std::function<void()> change;
        bool enabled;
    };
    // Base: the local player's turn, tile laid, 500 in cash, companies at 300 and 600 with
    // shares left, nothing bought, no trade phase, nothing awaited, zoning limit 10.
    const Case cases[] = {
        {"all conditions hold", [] {}, true},
        {"cash below the cheapest share", [this] { w->human->Cash = 299; }, false},
        {"blocked companies count at price 0",
         [this] {
             // With no cash, the button can only be enabled if some share counts as costing 0,
             // which is what this case checks.
             w->human->Cash = 0;
             Module1::gZoningLimit = 8;
             for (qint64 k = 9; k <= 10; ++k) {
                 Module1::gCompanies[k]->isActive = true;
                 Module1::gCompanies[k]->RemainingStock = 0;
             }
         },
         true},
        {"three shares bought", [this] { w->StockBoughtThisTurn = 3; }, false},
        {"no tile laid yet", [this] { w->human->CurrentPhase = 1; }, false},
        {"no active company has shares left",
         [] { Module1::gCompanies[3]->RemainingStock = Module1::gCompanies[4]->RemainingStock = 0; }, false},
        {"host awaits a remote decision", [] { Module1::netFlag = false; }, false},
        {"a client ignores netFlag", [] { Module1::netFlag = false; Module1::isHost = false; }, true},
        {"trade phase running", [] { Module1::StopPlay = true; }, false},
        {"another seat's turn", [] { Module1::CurrentPlayer = 2; }, false},
        {"no playable tile overrides everything",
         [this] {
             // Every other condition is made to fail here, yet the button must still be enabled.
             w->human->AllTilesBad = true;
             w->human->CurrentPhase = 1;
             w->human->Cash = 0;
             w->StockBoughtThisTurn = 3;
             Module1::StopPlay = true;
             Module1::gCompanies[3]->RemainingStock = Module1::gCompanies[4]->RemainingStock = 0;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the base from a fresh reset, so no case's change leaks into the next.
        testsupport::resetModule1(12);
        own(3, {"1A", "2A"});                   // 300
        own(4, {"1H", "2H", "3H", "4H", "5H"}); // 600
        Module1::gCompanies[3]->RemainingStock = Module1::gCompanies[4]->RemainingStock = 25;
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 2;
        // 500 covers the cheapest share at 300 but not the one at 600; at 299 nothing is
        // affordable.
        w->human->Cash = 500;
        w->human->AllTilesBad = false;
        w->StockBoughtThisTurn = 0;
        c.change();
        // The button is first set to the opposite of the expected state, so a pass proves
        // SetBuyStockButton changed it.
        w->btnBuyStcok->setEnabled(!c.enabled);
        w->SetBuyStockButton();
        EXPECT_EQ(w->btnBuyStcok->isEnabled(), c.enabled);
    }
}

TEST_F(BuyStockButton, LeavesTheButtonAloneOnceTheGameIsOver)
{
    Module1::GameOver = true;
    // Once the game is over, either starting state must survive the call unchanged.
    for (const bool state : {true, false}) {
        w->btnBuyStcok->setEnabled(state);
        w->SetBuyStockButton();
        EXPECT_EQ(w->btnBuyStcok->isEnabled(), state);
    }
}
