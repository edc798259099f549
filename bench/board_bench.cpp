// What painting the board costs: DrawBoard of a busy board (ten companies with logos and
// badges, plain buildings, defunct and burn marks, 40 gardens, six hints with a cone, a hover,
// the square names) into the window's 601 x 401 canvas at 12, 16 and 24 columns, each against
// a blit of a 601 x 401 picture timed in the same loop, interleaved ("ratio" = DrawBoard /
// blit). Three cases:
//   Unchanged  the board has not changed since the last paint;
//   Hover      the mouse moved to another square before every paint;
//   Laid       a tile was laid or lifted before every paint;
//   Full       the same, and the background picture touched, so the whole board must be
//              rendered and stretched again (as at a window's first paint).
// Only the DrawBoard call and the blit are timed; what changes the board between them is not.
#include "app/MenuBar1.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "support/FullBoard.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

enum class Change { Unchanged, Hover, Laid, Full };

void drawBoardInto(benchmark::State &state, qint64 columns, Change change)
{
    Window1 *w = testsupport::fullBoardWindow(columns);
    const QSize size(601, 401);
    QImage canvas(size, QImage::Format_RGB32);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QImage copy(size, QImage::Format_RGB32);
    // Free squares of rows B and D for the hover and the laid tile.
    QList<qint64> free;
    for (qint64 s = 1; s <= 8 * columns; ++s)
        if (!w->BuiltSquares.contains(s) && !w->human->Tiles.contains(s) && !w->isDefunct[s] &&
            w->isSquareBurned[s] < 0)
            free.append(s);
    {
        QPainter g(&canvas);
        w->DrawBoard(&g, true, true);
    }
    qint64 step = 0;
    std::chrono::steady_clock::duration drawing{}, blitting{};
    for (auto _ : state) {
        ++step;
        switch (change) {
        case Change::Unchanged:
            break;
        case Change::Hover:
            w->SelectedSquare = free[step % free.size()];
            break;
        case Change::Laid:
        case Change::Full:
            if (step % 2)
                w->BuiltSquares.append(free[(step / 2) % free.size()]);
            else
                w->BuiltSquares.removeLast();
            // Another background picture: nothing of the last render can be kept.
            if (change == Change::Full)
                w->BoardBackground.setPixel(0, 0, w->BoardBackground.pixel(0, 0));
            break;
        }
        auto t0 = std::chrono::steady_clock::now();
        {
            QPainter g(&canvas);
            w->DrawBoard(&g, true, true);
        }
        auto t1 = std::chrono::steady_clock::now();
        {
            QPainter g(&copy);
            g.drawImage(0, 0, picture);
        }
        auto t2 = std::chrono::steady_clock::now();
        drawing += t1 - t0;
        blitting += t2 - t1;
        benchmark::DoNotOptimize(canvas.constBits());
        benchmark::DoNotOptimize(copy.constBits());
    }
    const double n = double(state.iterations());
    state.counters["drawboard_ms"] = seconds(drawing) / n * 1000;
    state.counters["blit_ms"] = seconds(blitting) / n * 1000;
    state.counters["ratio"] = seconds(drawing) / seconds(blitting);
    delete w;
}

void BM_DrawBoardUnchanged(benchmark::State &state)
{
    drawBoardInto(state, state.range(0), Change::Unchanged);
}
BENCHMARK(BM_DrawBoardUnchanged)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_DrawBoardHover(benchmark::State &state)
{
    drawBoardInto(state, state.range(0), Change::Hover);
}
BENCHMARK(BM_DrawBoardHover)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_DrawBoardLaid(benchmark::State &state)
{
    drawBoardInto(state, state.range(0), Change::Laid);
}
BENCHMARK(BM_DrawBoardLaid)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_DrawBoardFull(benchmark::State &state)
{
    drawBoardInto(state, state.range(0), Change::Full);
}
BENCHMARK(BM_DrawBoardFull)->Arg(12)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
