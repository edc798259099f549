// What the turn buttons' upkeep costs on the local player's turn: the end-of-game test and
// the Buy Stock button's state. It runs each time the event loop goes idle (during a busy
// stretch about every millisecond), so it must stay in microseconds.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

void BM_TurnButtonUpkeepOnTheLocalTurn(benchmark::State &state)
{
    Module1::sep = QStringLiteral("@");
    Module1::EOL = QStringLiteral("\r");
    Module1::r = framework::makeRef<framework::Random>();
    Module1::CreateCompanies();
    frmMain::get();
    Module1::BoardColumnCount = 12;
    Module1::gZoningLimit = 10;
    Module1::isHost = true;
    Module1::GameOver = false;
    Window1 *w = Window1::create();
    for (QTimer *t : w->findChildren<QTimer *>())
        t->stop();
    // Ten small companies: none safe, so the end test looks at all of them every tick.
    for (qint64 k = 1; k <= 10; ++k) {
        Company &c = *Module1::gCompanies[k];
        c.isActive = true;
        c.RemainingStock = 25;
        c.AddSquare(k * 3);
        c.AddSquare(k * 3 + 12);
    }
    w->human->Cash = 6000;
    w->human->CurrentPhase = 2;
    w->human->Tiles = {90, 91, 92};
    Module1::CurrentPlayer = 4;
    for (auto _ : state)
        w->UpdateTurnButtons();
    delete w;
}
BENCHMARK(BM_TurnButtonUpkeepOnTheLocalTurn);

} // namespace
