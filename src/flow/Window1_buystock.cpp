// The Buy Stock button's state: whether the local player may open the Buy Stock dialog
// now. The button upkeep asks each time the event loop goes idle on the local player's
// turn; the turn flow, the trade phase and the dialog itself ask after each change that
// can matter.
#include "flow/MergerWait.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QPushButton>

void Window1::SetBuyStockButton()
{
    using namespace Module1;
    if (GameOver)
        return;
    bool on = human->AllTilesBad;
    if (!on) {
        qint64 lowest = -1;
        bool stockLeft = false;
        for (qint64 k = 1; k <= 10; ++k) {
            const Company &c = *gCompanies[k];
            if (!c.isActive)
                continue;
            const qint64 price = c.TotalCost();
            if (lowest < 0 || price < lowest)
                lowest = price;
            if (c.RemainingStock > 0)
                stockLeft = true;
        }
        on = lowest >= 0 && human->Cash >= qMin<qint64>(2000, lowest) && stockLeft && StockBoughtThisTurn != 3 &&
             human->CurrentPhase == 2 && CurrentPlayer == 4 && (!isHost || netFlag) && !StopPlay;
    }
    // A client's purchase waits for the mergers its tile asked for: priced before them it
    // would not be the host's price.
    if (!isHost && MergerWait::waiting(*this))
        on = false;
    // Nor is anything bought once a call of the game is held or asked for.
    if (callHeld())
        on = false;
    btnBuyStcok->setEnabled(on);
}
