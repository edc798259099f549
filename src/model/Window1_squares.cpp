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
    // The board changes come first and always together: a repaint or a sound that fails
    // must never leave a laid tile with stale marks or an unadvanced play counter. Nothing
    // here is reported; a failing step only loses what comes after it in its own block.
    try {
        isDefunct[square] = false;
        DefunctScore[square] = 0;
        isSquareBurned[square] = -1;
        BuiltSquares.append(square);
        TurnCount = TurnCount + 1;
        tileInPlay = square;
    } catch (...) {
        return;
    }
    try {
        if (!Canvas1)
            framework::raiseNilObject("Canvas1");
        Canvas1->update();
    } catch (...) {
    }
    try {
        QAction *useSounds = mnuUseSounds();
        if (!useSounds)
            framework::raiseNilObject("mnuUseSounds");
        if (useSounds->isChecked())
            if (framework::Sound *sound = Build1w())
                sound->Play();
    } catch (...) {
    }
}
