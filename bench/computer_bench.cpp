// What one computer turn's decisions cost: the tile choice (every rack tile judged by the
// real placement check, scored and ordered) and the stock purchase, on a full 24-column
// board at level 3 with a remote seat, so every scoring term runs. The log area, the
// panels and repaints are not part of it: the benchmark times what the seat sees and what
// it decides, which changes nothing, so every iteration starts from the same position.
#include "ai/ComputerRules.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

qint64 sq(const char *label)
{
    return Module1::ANtoSquare(QString::fromLatin1(label));
}

// Rows of the board: A and C two safe companies, D two small ones that a tile on 11D
// merges, F two more, H a small one and three laid squares that no company owns. Rows B, E
// and G are the gaps the rack's tiles go into. 102 of 192 squares are laid.
struct LateGame {
    Window1 *w = nullptr;

    explicit LateGame(bool oneCompanyFree)
    {
        Module1::sep = QStringLiteral("@");
        Module1::EOL = QStringLiteral("\r");
        Module1::r = framework::makeRef<framework::Random>();
        Module1::CreateCompanies();
        frmMain::get();
        for (qint64 seat = 1; seat <= 4; ++seat) {
            auto player = framework::makeRef<OtherPlayers>();
            player->Type = seat == 2 ? 2 : seat == 4 ? 4 : 1;
            player->Name = QStringLiteral("Seat %1").arg(seat);
            player->UID = 100 + seat;
            player->Cash = 4200;
            Module1::gOtherPlayers[seat] = player;
        }
        Module1::BoardColumnCount = 24;
        Module1::gZoningLimit = 8;
        Module1::GameType = 2;
        Module1::isHost = true;
        Module1::GameOver = false;
        Module1::GameLevel = 3;
        Module1::CurrentPlayer = 1;
        w = Window1::create();
        for (QTimer *t : w->findChildren<QTimer *>())
            t->stop();
        w->BuiltSquares.clear();

        auto band = [&](qint64 company, qint64 row, qint64 from, qint64 to) {
            Company &c = *Module1::gCompanies[company];
            c.isActive = true;
            for (qint64 col = from; col <= to; ++col) {
                const qint64 s = (row - 1) * 24 + col;
                c.AddSquare(s);
                w->BuiltSquares.append(s);
            }
        };
        band(1, 1, 1, 23);
        band(2, 3, 1, 23);
        band(3, 4, 1, 10);
        band(4, 4, 12, 22);
        band(5, 6, 1, 11);
        band(6, 6, 13, 23);
        band(7, 8, 1, 10);
        for (const char *l : {"12H", "13H", "14H"})
            w->BuiltSquares.append(sq(l));
        // Companies 9 and 10 lie above the zoning limit: blocked for the game.
        for (qint64 k = 9; k <= 10; ++k)
            Module1::gCompanies[k]->isActive = true;
        if (!oneCompanyFree)
            Module1::gCompanies[8]->isActive = true;
        for (qint64 k = 1; k <= 8; ++k)
            Module1::gCompanies[k]->RemainingStock = 12 + k;

        // Holdings that make every comparison count: the remote seat above and below the
        // chooser, the local player level with it, seat 4's record of the free company.
        OtherPlayers &me = *Module1::gOtherPlayers[1];
        for (qint64 k = 1; k <= 7; ++k) {
            me.StockOwned[k] = k % 5;
            Module1::gOtherPlayers[2]->StockOwned[k] = (k + 2) % 5;
            w->human->StockOwned[k] = k % 4;
        }
        Module1::gOtherPlayers[4]->StockOwned[8] = 3;
        for (qint64 s = 1; s <= 130; ++s)
            Module1::UsedTiles.append(s);
        Module1::UrbanRenewal = QStringLiteral("@%1@%2@").arg(sq("20E")).arg(sq("6G"));

        // Never playable, growth, merger, founding, growth, a lone tile.
        me.myTiles = {sq("5B"), sq("24A"), sq("11D"), sq("15H"), sq("24F"), sq("24D")};
    }
    ~LateGame() { delete w; }
};

void decide(benchmark::State &state, bool oneCompanyFree)
{
    LateGame game(oneCompanyFree);
    // The rack's play codes, shown with the result: 20, a growth, 17, 16 (or 21), a growth, 15.
    QStringList codes;
    for (qint64 t : Module1::gOtherPlayers[1]->myTiles)
        codes.append(QString::number(game.w->CheckValidPlay(t)));
    state.SetLabel(("codes " + codes.join(QLatin1Char(','))).toStdString());
    for (auto _ : state) {
        const ComputerRules::TileChoice tile = ComputerRules::chooseTile(game.w->computerTileView());
        const ComputerRules::StockChoice stock = ComputerRules::chooseStock(game.w->computerStockView());
        benchmark::DoNotOptimize(tile.tile);
        benchmark::DoNotOptimize(stock.purchases.size());
    }
}

void BM_ComputerTileAndStockChoice_OneCompanyFree(benchmark::State &state)
{
    decide(state, true);
}
BENCHMARK(BM_ComputerTileAndStockChoice_OneCompanyFree);

void BM_ComputerTileAndStockChoice_EveryCompanyTaken(benchmark::State &state)
{
    decide(state, false);
}
BENCHMARK(BM_ComputerTileAndStockChoice_EveryCompanyTaken);

} // namespace
