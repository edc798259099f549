// The board's render key: what every square shows, worked out from the game state as the
// render reads it, so a repaint can tell which squares must be drawn again.
#include "board/BoardRender.h"

#include "model/Module1.h"

#include <QAction>
#include <QListWidget>

#include <cmath>

bool Window1::BoardRender::Key::sameFrame(const Key &other) const
{
    return valid && other.valid && columns == other.columns && drawNames == other.drawNames &&
           renewal == other.renewal && pictures == other.pictures && cells.size() == other.cells.size();
}

QRegion Window1::BoardRender::Key::changedSince(const Key &other) const
{
    QRegion changed;
    for (size_t i = 0; i < cells.size(); ++i)
        if (!(cells[i] == other.cells[i]))
            changed += cellArea(qint64(i) + 1, columns);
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

Window1::BoardRender::Key Window1::BoardRender::make(const Window1 &w, bool drawNames)
{
    Key key;
    const qint64 C = Module1::BoardColumnCount;
    const qint64 n = 8 * C;
    key.columns = C;
    key.drawNames = drawNames;
    key.renewal = Module1::UrbanRenewal;
    key.cells.assign(size_t(qMax<qint64>(n, 0)), Cell{});
    bool valid = n > 0 && n < w.isDefunct.size() && n < w.isSquareBurned.size();
    auto onBoard = [n](qint64 s) { return s >= 1 && s <= n; };
    auto cell = [&key](qint64 s) -> Cell & { return key.cells[size_t(s - 1)]; };

    if (valid) {
        for (qint64 s = 1; s <= n; ++s) {
            cell(s).defunct = w.isDefunct[s] ? 1 : 0;
            const qint64 b = w.isSquareBurned[s];
            cell(s).burn = b >= 0 && b <= 2 ? qint8(b) : qint8(-1);
        }
    }

    QList<qint64> rack;
    for (int r = 0; r < w.ListBox1->count(); ++r) {
        const qint64 s = Module1::ANtoSquare(w.ListBox1->item(r)->text());
        rack.append(s);
        valid = valid && onBoard(s);
    }
    for (qint64 s : w.BuiltSquares)
        valid = valid && onBoard(s);
    const qint64 hovered = w.SelectedSquare;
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
    QList<qint64> gardens;
    if (!key.renewal.isEmpty()) {
        const QStringList parts = key.renewal.mid(1).split(Module1::sep, Qt::SkipEmptyParts);
        for (qint64 k = 0; k < parts.size(); ++k) {
            gardens.append(parts[k].toLongLong());
            if (k < w.pGarden.size())
                key.pictures.append(w.pGarden[k].cacheKey());
            else
                valid = false;
        }
    }
    if (!valid)
        return key;

    // The same decisions the render makes, square by square.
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
    for (qint64 s : rack)
        ++cell(s).racked;
    if (w.ShowAllSquares || w.mnuShowPlays()->isChecked())
        for (qint64 s : rack)
            cell(s).hint = beforeLaying ? hintOf(s) : 2;

    for (qint64 s : w.BuiltSquares)
        ++cell(s).laid;
    // A laid square's owner is the highest active company listing it; home and safe hold
    // whichever listing company makes them.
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

    if (hovered > 0) {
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

    if (drawNames) {
        for (qint64 s = 1; s <= n; ++s) {
            const Cell &c = cell(s);
            cell(s).named = c.laid == 0 && c.hint != 3 && c.mark != 2 && !gardens.contains(s);
        }
    }
    key.valid = true;
    return key;
}
