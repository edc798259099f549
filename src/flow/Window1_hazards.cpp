// The two hazards of a single-player game, sprung by the turn advance just before the
// local player's turn: an explosion burns part of a middling company (its animation runs
// on Timer5), and laid squares that no company takes over go defunct after a number of
// the local player's turns. Both hand the squares they clear back to the tile pool.
#include "board/BoardSounds.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QAction>
#include <QPainter>
#include <QSlider>
#include <QTimer>

#include <memory>

std::function<Window1::DrawFunction()> Window1::explosionDraws = [] {
    auto generator = std::make_shared<framework::Random>();
    return DrawFunction([generator](qint64 low, qint64 high) { return generator->InRange(low, high); });
};

namespace {

// Removes the first entry equal to the square, if any: the square leaves the board or
// goes back to the pool.
template <typename List> void removeFirst(List &list, qint64 square)
{
    for (qint64 i = 0; i < qint64(list.size()); ++i)
        if (list[i] == square) {
            list.removeAt(i);
            return;
        }
}

} // namespace

void Window1::doExplosion()
{
    using namespace Module1;
    DrawFunction draw = explosionDraws();
    const qint64 level = frmMain::get().Slider2->value();
    if (!(draw(1, 100) < 4 * level))
        return;

    // The victim: the first draw among companies 1 to 9 that is active and of middling
    // size. Company 10 is never drawn; a higher level spares larger companies.
    const qint64 C = BoardColumnCount;
    qint64 c = 0;
    for (qint64 tries = 0; c == 0 && tries <= 50;) {
        c = draw(1, 9);
        const Company &candidate = *gCompanies[c];
        const qint64 n = candidate.SquareCount();
        if (candidate.isActive && n > 3 && n <= 2 * C + 6 - level)
            break;
        c = 0;
        ++tries;
    }
    if (c == 0)
        return;

    Company &victim = *gCompanies[c];
    Add2List(victim.Name + QStringLiteral(" suffered a devastating loss."), -1);
    if (mnuUseSounds()->isChecked())
        if (framework::Sound *sound = boom())
            sound->Play();

    const QList<qint64> squares = victim.mySquares;
    victim.RemoveAllSquares();
    // The first two listed squares and the home square survive; every other square burns.
    for (qint64 i = 0; i < qMin<qint64>(2, squares.size()); ++i)
        victim.AddSquare(squares[i]);
    for (qint64 i = 2; i < squares.size(); ++i) {
        const qint64 s = squares[i];
        if (s == victim.HomeSquare)
            continue;
        qint64 x = 0, y = 0;
        FindXYFromSquare(s, x, y);
        const qint64 k = draw(0, 2);
        isSquareBurned[s] = k;
        // A burned square is no longer a laid tile: it must not carry an age into the
        // defunct hazard.
        DefunctScore[s] = 0;

        Explosion record;
        record.x = x;
        record.y = y;
        record.Background = QImage(50, 50, QImage::Format_ARGB32_Premultiplied);
        record.Background.fill(Qt::transparent);
        {
            // The backdrop of every frame: the board cell as it stands now, burn mark over it.
            QPainter p(&record.Background);
            if (!mainBoardPict.isNull())
                p.drawImage(QPoint(0, 0), mainBoardPict, QRect(int(x), int(y), 50, 50));
            // The mark is the left half of its picture, its mask already cut into alpha.
            p.drawImage(QPoint(0, 0), pBurns[size_t(k)], QRect(0, 0, 50, 50));
        }
        record.CurrentFrame = 22;
        myExplosions.append(record);

        removeFirst(UsedTiles, s);
        removeFirst(BuiltSquares, s);
    }
    if (victim.HomeSquare > 0)
        victim.AddSquare(victim.HomeSquare);
    // The animation runs only while a record waits for it.
    Timer5->start();
}

void Window1::doDefunct()
{
    using namespace Module1;
    const qint64 turns = frmMain::get().Slider3->value();
    if (turns == 0)
        return;
    const qint64 threshold = turns + 1;

    auto owned = [](qint64 square) {
        for (qint64 k = 1; k <= 10; ++k)
            if (gCompanies[k]->ContainsSquare(square))
                return true;
        return false;
    };
    for (qint64 i = 0; i < BuiltSquares.size(); ++i)
        if (!owned(BuiltSquares[i]))
            DefunctScore[BuiltSquares[i]] = DefunctScore[BuiltSquares[i]] + 1;

    for (qint64 j = 1; j <= 8 * BoardColumnCount; ++j) {
        if (DefunctScore[j] < threshold)
            continue;
        DefunctScore[j] = 0;
        // A count can stand this high on a square that is no longer a laid, unowned tile
        // only when the setting was lowered during the game (counts are never set back when
        // a company takes a square over or an explosion burns it). Such a square must not
        // go defunct: it would leave a company listing an empty square, or put a tile that
        // sits in a rack back into the pool. Its stale count is simply dropped.
        if (!IsPlayedSquare(j) || owned(j))
            continue;
        isDefunct[j] = true;
        Add2List(QStringLiteral("The company at ") + SquareToAN(j) + QStringLiteral(" is now defunct."), -1);
        removeFirst(BuiltSquares, j);
        removeFirst(UsedTiles, j);
    }
}
