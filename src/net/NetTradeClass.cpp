#include "net/NetTradeClass.h"
#include "flow/TradeRules.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

void NetTradeClass::ThreadlessRun()
{
    window.beginTradePhase();
    try {
        for (const qint64 seat : TradeRules::tradeOrder(Module1::CurrentPlayer)) {
            if (seat != 4 && Module1::gOtherPlayers[seat]->Type == 2)
                remoteSeatDecides(seat);
            else
                window.tradeSeatStep(seat, DeadCompany, KeepCompany);
        }
    } catch (...) {
        window.endTradePhase();
        throw;
    }
    window.endTradePhase();
}

void NetTradeClass::remoteSeatDecides(qint64 seat)
{
    Q_UNUSED(seat);
}
