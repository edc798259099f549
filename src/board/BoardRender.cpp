// The board's render key: what every square shows, worked out from the game state as the
// render reads it, so a repaint can tell which squares must be drawn again.
#include "board/BoardRender.h"

#include "model/Module1.h"

#include <QAction>
#include <QListWidget>

#include <cmath>

bool Window1::BoardKey::sameFrame(const BoardKey &other) const
{
    return valid && other.valid && columns == other.columns && drawNames == other.drawNames &&
           renewal == other.renewal && pictures == other.pictures && cells.size() == other.cells.size();
}

QRegion Window1::BoardKey::changedSince(const BoardKey &other) const
{
    QRegion changed;
    for (size_t i = 0; i < cells.size(); ++i)
        if (!(cells[i] == other.cells[i]))
            changed += BoardRender::cellArea(qint64(i) + 1, columns);
    return changed;
}

QRect Window1::BoardRender::cellArea(qint64 square, qint64 columns)
{
    return QRect(int(50 * ((square - 1) % columns)), int(50 * ((square - 1) / columns)), 51, 51);
}

QRegion Window1::BoardRender::onCanvas(const QRegion &area, const QSize &board, const QSize &size)
{
    if (board == size)
        return area;
    const double sx = double(size.width()) / double(board.width());
    const double sy = double(size.height()) / double(board.height());
    // The smooth stretch reads the pixels around each source point: two pixels of margin.
    QRegion mapped;
    for (const QRect &r : area) {
        const int left = int(std::floor(r.left() * sx)) - 2;
        const int top = int(std::floor(r.top() * sy)) - 2;
        const int right = int(std::ceil((r.right() + 1) * sx)) + 2;
        const int bottom = int(std::ceil((r.bottom() + 1) * sy)) + 2;
        mapped += QRect(QPoint(left, top), QPoint(right, bottom)) & QRect(QPoint(0, 0), size);
    }
    return mapped;
}

Window1::BoardRender::Key Window1::BoardRender::make(const Window1 &w, bool drawNames, bool interactive)
{
    Key key;
    const qint64 C = Module1::BoardColumnCount;
    const qint64 n = qMax<qint64>(8 * C, 0);
    key.interactive = interactive;
    key.columns = C;
    key.drawNames = drawNames;
    key.renewal = Module1::UrbanRenewal;
    key.cells.assign(size_t(n), Cell{});
    bool valid = n > 0;
    auto onBoard = [n](qint64 s) { return s >= 1 && s <= n; };
    auto cell = [&key](qint64 s) -> Cell & { return key.cells[size_t(s - 1)]; };

    for (qint64 s = 1; s <= n; ++s) {
        cell(s).defunct = w.isDefunct[s] ? 1 : 0;
        const qint64 b = w.isSquareBurned[s];
        cell(s).burn = b >= 0 && b <= 2 ? qint8(b) : qint8(-1);
    }

    for (int r = 0; r < w.ListBox1->count(); ++r) {
        const qint64 s = Module1::ANtoSquare(w.ListBox1->item(r)->text());
        key.rack.append(s);
        valid = valid && onBoard(s);
    }
    for (qint64 s : w.BuiltSquares)
        valid = valid && onBoard(s);
    const qint64 hovered = interactive ? w.SelectedSquare : -1;
    valid = valid && (hovered < 1 || onBoard(hovered));

    // The pictures every layer draws, by identity: a new or changed picture changes its key.
    key.pictures.append(w.BoardBackground.cacheKey());
    key.pictures.append(qint64(quintptr(w.boardArt.get())));
    key.pictures.append(w.pSafeBadge.cacheKey());
    key.pictures.append(w.pTileSelecter.cacheKey());
    for (const QImage &burn : Module1::pBurns)
        key.pictures.append(burn.cacheKey());
    for (qint64 k = 1; k <= 10; ++k) {
        key.pictures.append(Module1::gCompanies[k]->TilePicture.cacheKey());
        key.pictures.append(Module1::gCompanies[k]->Photo.cacheKey());
    }
    // "@5@17@": the garden of the k-th square is pGarden(k).
    if (!key.renewal.isEmpty()) {
        const QStringList parts = key.renewal.mid(1).split(Module1::sep, Qt::SkipEmptyParts);
        for (qint64 k = 0; k < parts.size(); ++k) {
            key.gardens.append(parts[k].toLongLong());
            if (k < w.pGarden.size())
                key.pictures.append(w.pGarden[k].cacheKey());
            else
                valid = false;
        }
    }

    // On the local player's turn before the tile is laid, a rack tile is green where it may
    // be played, and brown under a cone where it never can be: it would join safe companies,
    // or found one while all ten are active.
    const bool beforeLaying = Module1::CurrentPlayer == 4 && w.human->CurrentPhase != 2;
    auto allActive = [] {
        for (qint64 k = 1; k <= 10; ++k)
            if (!Module1::gCompanies[k]->isActive)
                return false;
        return true;
    };
    auto hintOf = [&](qint64 s) -> qint8 {
        const qint64 code = w.CheckValidPlay(s);
        return code == 20 || (code == 21 && allActive()) ? 3 : 1;
    };
    for (qint64 s : key.rack)
        if (onBoard(s))
            ++cell(s).racked;
    // Hints on every rack tile while Shift is held or Show All Plays is checked; at any other
    // time than before laying, brown without a cone.
    if (interactive && (w.ShowAllSquares || w.mnuShowPlays()->isChecked()))
        for (qint64 s : key.rack)
            if (onBoard(s))
                cell(s).hint = beforeLaying ? hintOf(s) : 2;

    for (qint64 s : w.BuiltSquares)
        if (onBoard(s))
            ++cell(s).laid;
    // A laid square's owner is the highest active company listing it; home and safe hold
    // whichever listing company makes them (so a safe company's home square shows its logo
    // and no badge). A laid square no active company lists is a plain building.
    for (qint64 k = 1; k <= 10; ++k) {
        const Company &company = *Module1::gCompanies[k];
        if (!company.isActive)
            continue;
        const bool safe = company.SquareCount() >= C - 2;
        for (qint64 s : company.mySquares) {
            if (!onBoard(s) || cell(s).laid == 0)
                continue;
            Cell &c = cell(s);
            c.owner = qint8(k);
            c.home = c.home || company.HomeSquare == s;
            c.safe = c.safe || safe;
        }
    }

    // The square under the mouse. Before laying: a rack tile as its hint, a playable one with
    // the highlight and the pointing hand; a free square red with an X. Later: a free square
    // opaque brown, with an X off the rack. A laid square is not marked.
    if (onBoard(hovered)) {
        Cell &c = cell(hovered);
        const bool inRack = c.racked > 0;
        const bool laid = c.laid > 0;
        if (beforeLaying) {
            if (inRack) {
                c.mark = hintOf(hovered) == 1 ? 1 : 2;
                if (c.mark == 1)
                    key.cursor = Qt::PointingHandCursor;
            } else if (!laid) {
                c.mark = 3;
            }
        } else if (!laid) {
            c.mark = inRack ? 4 : 5;
        }
    }

    // Names on the free squares: none on a laid square, a garden or a cone.
    if (drawNames) {
        for (qint64 s = 1; s <= n; ++s) {
            const Cell &c = cell(s);
            cell(s).named = c.laid == 0 && c.hint != 3 && c.mark != 2 && !key.gardens.contains(s);
        }
    }
    key.valid = valid;
    return key;
}
