// How long the placement check takes: the computer players call it for every candidate tile.
#include "model/Module1.h"
#include "model/PlayRules.h"

#include <benchmark/benchmark.h>

namespace {

// A full 24-column board: every square laid, companies 1 to 10 owning bands of columns,
// so every check meets owned neighbours and runs the whole merger count.
struct FullBoard {
    framework::Array<qint64> built;
    FullBoard()
    {
        Module1::BoardColumnCount = 24;
        Module1::CreateCompanies();
        for (qint64 s = 1; s <= 192; ++s) {
            built.append(s);
            const qint64 column = (s - 1) % 24 + 1;
            const qint64 company = (column - 1) / 3 + 1;
            if (company <= 10 && column % 3 != 0) {
                Module1::gCompanies[company]->isActive = true;
                Module1::gCompanies[company]->AddSquare(s);
            }
        }
    }
};

void BM_CheckValidPlayFullBoard(benchmark::State &state)
{
    FullBoard board;
    for (auto _ : state) {
        qint64 sum = 0;
        for (qint64 s = 1; s <= 192; ++s)
            sum += PlayRules::checkValidPlay(s, 24, board.built, Module1::gCompanies);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 192);
}
BENCHMARK(BM_CheckValidPlayFullBoard);

} // namespace

BENCHMARK_MAIN();
