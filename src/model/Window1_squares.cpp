// Where a square lies on the board, whether a tile lies on it, who owns it, and laying a
// tile (marks cleared, board repainted, tile sound, play counter).
#include "app/MenuBar1.h"
#include "board/BoardSounds.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QAction>
#include <cmath>

void Window1::FindXYFromSquare(qint64 square, qint64 &x, qint64 &y) const
{
    const qint64 C = Module1::BoardColumnCount;
    x = (square % C) * 50;
    if (x == 0)
        x = C * 50;
    y = qint64(std::trunc(double(square - 1) / double(C)));
    y = (y + 1) * 50 - 50;
    x = x - 50;
}

bool Window1::IsPlayedSquare(qint64 square) const
{
    return BuiltSquares.contains(square);
}

qint64 Window1::GetCompanyFromSquare(qint64 square) const
{
    for (qint64 k = 1; k <= 10; ++k)
        if (Module1::gCompanies[k]->ContainsSquare(square))
            return k;
    return 0;
}

void Window1::PlaySquare(qint64 square)
{
    // The board state changes come first and always happen together: a repaint or a sound
    // that fails must never leave a laid tile with stale marks or an unadvanced counter.
    try {
        isDefunct[square] = false;
        DefunctScore[square] = 0;
        BuiltSquares.append(square);
        isSquareBurned[square] = -1;
        TurnCount = TurnCount + 1;
    } catch (const framework::RuntimeException &) {
        return;
    }
    try {
        if (Canvas1)
            Canvas1->update();
        if (mnuUseSounds()->isChecked())
            if (framework::Sound *s = Build1w())
                s->Play();
    } catch (const framework::RuntimeException &) {
        // Nothing to report: the tile is laid, only its repaint or sound was lost.
    }
}
