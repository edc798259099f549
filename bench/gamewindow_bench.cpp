// What the game window costs. The turn buttons' upkeep on the local player's turn (the
// end-of-game test and the Buy Stock button's state): it runs each time the event loop goes
// idle (during a busy stretch about every millisecond), so it must stay in microseconds. And
// a whole repaint of the window, beside a bare window of the same size.
#include "app/MenuBar1.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "support/FullBoard.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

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

// ---- a whole game-window repaint beside a bare window ----
// The game window (776 x 548 with its menu bar) on a busy board grabbed whole, against a bare
// QMainWindow with a QLabel of the same size grabbed in the same loop, one after the other
// ("ratio" = window / bare, in the thread's CPU time; "wall_ratio" the same in wall time).
// After a turn change the lamps, the panels and the board's hints
// have changed and whatever the change scheduled is painted first; with nothing changed the
// grab is all.
namespace {

Window1 *busyWindow(qint64 columns)
{
    Module1::GameType = 0;
    Module1::NumberOfPlayers = 4;
    Window1 *w = testsupport::fullBoardWindow(columns);
    Module1::CurrentPlayer = 4;
    w->ShowCurrentPlayer();
    QCoreApplication::processEvents();
    return w;
}

// What the turn flow does to the window as the next seat's turn begins.
void changeTurn(Window1 &w)
{
    Module1::CurrentPlayer = Module1::CurrentPlayer % 4 + 1;
    w.Canvas1->update();
    w.ShowCurrentPlayer();
    w.SetBuyStockButton();
    w.ShowHumanStock();
    w.ShowOtherStock();
}

// The calling thread's CPU time: the machine's other work does not count, and the window
// paints on this thread alone.
std::chrono::nanoseconds threadTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

void wholeWindowRepaint(benchmark::State &state, bool turnChange)
{
    Window1 *w = busyWindow(state.range(0));
    QMainWindow bare;
    bare.setCentralWidget(new QLabel(QStringLiteral("Tallorn"), &bare));
    bare.resize(w->size());
    bare.show();
    QCoreApplication::processEvents();
    using Clock = std::chrono::steady_clock;
    Clock::duration windowWall{}, bareWall{};
    std::chrono::nanoseconds windowCpu{}, bareCpu{};
    for (auto _ : state) {
        // The window's share holds everything its turn change set off (the paints it
        // scheduled and their flush), so nothing of it is left for the bare window's share.
        const auto c0 = threadTime();
        const auto t0 = Clock::now();
        if (turnChange)
            changeTurn(*w);
        QCoreApplication::processEvents();
        const QPixmap shot = w->grab();
        const auto c1 = threadTime();
        const auto t1 = Clock::now();
        const QPixmap bareShot = bare.grab();
        const auto c2 = threadTime();
        const auto t2 = Clock::now();
        windowWall += t1 - t0;
        bareWall += t2 - t1;
        windowCpu += c1 - c0;
        bareCpu += c2 - c1;
        benchmark::DoNotOptimize(shot.cacheKey());
        benchmark::DoNotOptimize(bareShot.cacheKey());
    }
    const double n = double(state.iterations());
    using ms = std::chrono::duration<double, std::milli>;
    state.counters["window_ms"] = ms(windowCpu).count() / n;
    state.counters["bare_ms"] = ms(bareCpu).count() / n;
    state.counters["ratio"] = ms(windowCpu) / ms(bareCpu);
    state.counters["wall_ratio"] = ms(windowWall) / ms(bareWall);
    state.counters["width"] = w->width();
    state.counters["height"] = w->height();
    delete w;
}

void BM_WholeWindowAfterTurnChange(benchmark::State &state)
{
    wholeWindowRepaint(state, true);
}
BENCHMARK(BM_WholeWindowAfterTurnChange)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_WholeWindowUnchanged(benchmark::State &state)
{
    wholeWindowRepaint(state, false);
}
BENCHMARK(BM_WholeWindowUnchanged)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
