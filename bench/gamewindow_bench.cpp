// What one tick of the game window's 1 ms Timer3 costs on the local player's turn: the
// end-of-game test, the Buy Stock button's state and a look at the empty merger queue.
// It runs a thousand times a second for the whole game, so it must stay in microseconds.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

void BM_Timer3TickOnTheLocalTurn(benchmark::State &state)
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
        w->Timer3_Action();
    delete w;
}
BENCHMARK(BM_Timer3TickOnTheLocalTurn);

} // namespace
