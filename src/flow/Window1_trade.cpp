// The holders' trade phase after one merger. For now nobody trades: the phase only moves
// the merger pipeline through its states (2 while it runs, 3 when it is over) and holds
// the turn buttons back meanwhile (StopPlay).
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

void Window1::TradeStock(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork)
try {
    Q_UNUSED(Square);
    Q_UNUSED(KeepCompany);
    Q_UNUSED(DeadCompany);
    Q_UNUSED(UID);
    Q_UNUSED(FromNetwork);
    using namespace Module1;
    HumanHoldStock = false;
    NetThreadIsUp = 2;
    StopPlay = true;
    StopPlay = false;
    NetThreadIsUp = 3;
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.TradeStock"));
}
