// What a full repaint of the board costs: DrawBoard of a busy 24-column board (ten
// companies with logos and badges, plain buildings, defunct and burn marks, 40 gardens, six
// hints with a cone, a hover, the square names) into the canvas, measured against the bare
// copy of a board-sized picture in the same run ("ratio" = DrawBoard / copy).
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

Window1 *fullWindow()
{
    Module1::sep = QStringLiteral("@");
    Module1::EOL = QStringLiteral("\r");
    Module1::r = framework::makeRef<framework::Random>();
    Module1::CreateCompanies();
    frmMain::get().Slider1->setValue(40);
    Module1::BoardColumnCount = 24;
    Module1::gZoningLimit = 10;
    Module1::isHost = true;
    Module1::GameOver = false;
    for (int seat = 1; seat <= 4; ++seat)
        Module1::gOtherPlayers[seat] = framework::makeRef<OtherPlayers>();
    Window1 *w = Window1::create();
    for (QTimer *t : w->findChildren<QTimer *>())
        t->stop();
    testsupport::fillFullBoard(*w, 40);
    MenuBar1::get().mnuShowPlays->setChecked(true);
    return w;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void drawBoardInto(benchmark::State &state, int width)
{
    Window1 *w = fullWindow();
    QImage canvas(width, 401, QImage::Format_RGB32);
    QImage picture(1201, 401, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QImage copy(1201, 401, QImage::Format_RGB32);
    std::chrono::steady_clock::duration drawing{}, blitting{};
    for (auto _ : state) {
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

void BM_DrawBoard24Columns1201(benchmark::State &state)
{
    drawBoardInto(state, 1201);
}
BENCHMARK(BM_DrawBoard24Columns1201)->Unit(benchmark::kMillisecond);

void BM_DrawBoard24ColumnsCanvas601(benchmark::State &state)
{
    drawBoardInto(state, 601);
}
BENCHMARK(BM_DrawBoard24ColumnsCanvas601)->Unit(benchmark::kMillisecond);

} // namespace
