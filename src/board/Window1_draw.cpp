// The board picture. Initialize and BuildBoard give the window its ready pieces, cut once
// per run and shared by every window (boardPieces: masks become alpha there, never while
// drawing); DrawBoard works out what every square shows (its key, board/BoardRender.h),
// renders that into mainBoardPict layer by layer, again only where the key changed, and
// stretches it onto the destination through a canvas-sized copy kept up to date. The
// explosion timer's quick repaint only copies the cells it changed.
#include "board/BoardRender.h"
#include "board/Pictures.h"
#include "framework/Random.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QSlider>
#include <QStaticText>

#include <cstdio>
#include <random>

// Pieces that do not change during the window's life, prepared at the first render.
struct Window1::BoardArt {
    qint64 columns = 0;
    // 49 x 49 tints covering about three quarters (alpha 191).
    QImage green, brown, red;
    QImage defunct, building, cone;
    // The square names, and where each is drawn (top-left of the text).
    QList<QStaticText> names;
    QList<QPointF> namePositions;
};

namespace {

QImage tint(const QColor &colour)
{
    QImage overlay(49, 49, QImage::Format_ARGB32_Premultiplied);
    QColor c = colour;
    c.setAlpha(255 - 0x40);
    overlay.fill(c);
    return overlay;
}

QImage opaque(const QImage &picture, const QSize &size)
{
    // A missing picture gives an empty (transparent) piece, which draws nothing.
    if (picture.isNull())
        return cutPiece(picture, QRect(QPoint(0, 0), size));
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void Window1::Initialize()
{
    // Each step stands alone: a missing picture leaves its piece empty and the window still
    // opens with its board canvas.
    if (!shiftHeld)
        shiftHeld = [] { return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); };
    if (!birdGenerator)
        birdGenerator = [] {
            auto generator = std::make_shared<std::mt19937>(std::random_device{}());
            return std::function<qint64(qint64, qint64)>([generator](qint64 lo, qint64 hi) {
                return std::uniform_int_distribution<qint64>(lo, hi)(*generator);
            });
        };
    // Shift pressed or released while a window of the program has the keyboard, and the
    // program's activation: the hints follow them (nothing polls the keyboard).
    if (!shiftWatch) {
        shiftWatch = new ShiftWatch(this);
        qApp->installEventFilter(shiftWatch);
    }
    const char *step = "frmMain_Initialize";
    try {
        Module1::GlobalErrorLocation = QStringLiteral("frmMain_Initialize");
        human->UID = Module1::gOtherPlayers[4]->UID;
        step = "company logos";
        const BoardPieces &pieces = boardPieces();
        for (qint64 i = 1; i <= 10; ++i)
            Module1::gCompanies[i]->Photo = pieces.logos[size_t(i)];
        step = "safe badge";
        pSafeBadge = pieces.safeBadge;
        step = "tile highlight";
        pTileSelecter = pieces.tileSelector;
    } catch (const framework::RuntimeException &e) {
        std::fprintf(stderr, "Tallorn: preparing the board pictures stopped at the %s: %s\n", step,
                     qPrintable(e.Message));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Tallorn: preparing the board pictures stopped at the %s: %s\n", step, e.what());
    }
    // Every repaint covers the whole canvas: nothing beneath it needs painting first.
    Canvas1->setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas1->show();
}

void Window1::BuildBoard()
{
    // A generator of its own, so the mosaic and the gardens take nothing from the tile pool's
    // draws; made like every generator that shapes a game, so a seeded game also replays its
    // board.
    framework::Random generator;
    auto draw = [&generator](int lo, int hi) { return int(generator.InRange(lo, hi)); };
    const qint64 C = Module1::BoardColumnCount;

    const BoardPieces &pieces = boardPieces();
    BoardBackground = QImage(int(50 * C + 1), 401, QImage::Format_RGB32);
    BoardBackground.fill(Qt::white);
    {
        QPainter p(&BoardBackground);
        for (qint64 x = 0; x <= 50 * C; x += 50)
            for (int y = 0; y <= 400; y += 50)
                p.drawImage(int(x), y, pieces.lots[size_t(draw(0, 4))]);
        p.setPen(Qt::black);
        for (qint64 x = 0; x <= 50 * C; x += 50)
            p.drawLine(int(x), 0, int(x), 401);
        for (int y = 0; y <= 400; y += 50)
            p.drawLine(0, y, int(50 * C + 1), y);
    }

    for (qint64 i = 1; i <= 10; ++i)
        Module1::gCompanies[i]->TilePicture = pieces.tiles[size_t(i)];

    qint64 renewals = frmMain::exists() ? frmMain::get().Slider1->value() : 0;
    renewals = qBound<qint64>(0, renewals, pGarden.size() - 1);
    for (qint64 k = 0; k <= renewals; ++k)
        pGarden[k] = pieces.gardens[size_t(draw(0, 2))];

    // At most as many frames as pExplosion has slots, whatever the strip's height.
    for (qint64 k = 0; k < pieces.explosion.size() && k < pExplosion.size(); ++k)
        pExplosion[k] = pieces.explosion[k];

    for (qint64 s = 0; s <= 8 * C && s < isSquareBurned.size(); ++s)
        isSquareBurned[s] = -1;

    // Each burn band keeps its layout (mark left, mask right) but its left half already
    // carries the mask as alpha, so whoever draws a mark draws the left 50 x 50 as it is.
    Module1::pBurns = pieces.burns;
}

void Window1::PrepareBoardArt()
{
    const qint64 C = Module1::BoardColumnCount;
    if (boardArt && boardArt->columns == C)
        return;
    auto art = std::make_shared<BoardArt>();
    art->columns = C;
    art->green = tint(QColor(110, 150, 110));
    art->brown = tint(QColor(160, 130, 100));
    art->red = tint(QColor(150, 110, 110));
    art->defunct = opaque(pDefunct(), QSize(50, 50));
    art->building = opaque(companypic(), QSize(50, 50));
    art->cone = opaque(RoadCone(), QSize(48, 48));
    // The drawing context's default font, as the board picture's painter has it.
    const QFont font;
    const qreal ascent = QFontMetricsF(font).ascent();
    for (qint64 s = 1; s <= 8 * C; ++s) {
        const QString name = Module1::SquareToAN(s);
        QStaticText text(name);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font);
        const qint64 x = 50 * ((s - 1) % C);
        const qint64 y = 50 * ((s - 1) / C);
        art->names.append(text);
        art->namePositions.append(QPointF(x + (name.size() == 2 ? 18 : 15), y + 30 - ascent));
    }
    boardArt = art;
}

Window1::BoardRender &Window1::boardRenderState()
{
    if (!boardRender)
        boardRender = std::make_shared<BoardRender>();
    return *boardRender;
}

void Window1::ForgetBoardRender()
{
    BoardRender &r = boardRenderState();
    r.last = BoardRender::Key{};
    r.copyWhole = true;
}

void Window1::DrawBoard(QPainter *g, bool drawNames, bool interactive)
try {
    // 1
    Module1::GlobalErrorLocation = QStringLiteral("Window1_DrawBoard");
    const qint64 C = Module1::BoardColumnCount;
    PrepareBoardArt();
    BoardRender &r = boardRenderState();
    // 2
    if (mainBoardPict.isNull())
        mainBoardPict = QImage(int(50 * C + 1), 401, QImage::Format_RGB32);
    // Every rule of what is drawn where is decided in the key; the interactive board (the
    // canvas's) is rendered again only where its key changed, the other callers (the final
    // score's thumbnail, the export) always get a whole render.
    const BoardRender::Key key = BoardRender::make(*this, drawNames, interactive);
    QRegion dirty;
    bool partial = false;
    if (interactive && r.last.sameFrame(key)) {
        dirty = r.stale + key.changedSince(r.last);
        partial = true;
    }
    if (!partial || !dirty.isEmpty()) {
        // Should the render stop half-way, the picture matches no key.
        r.last = BoardRender::Key{};
        RenderBoardPicture(partial ? &dirty : nullptr, key);
        ++boardPictVersion;
        ++boardPictRenders;
        if (partial)
            r.copyStale += dirty;
        else
            r.copyWhole = true;
    }
    r.stale = QRegion();
    if (interactive)
        r.last = key;
    if (Canvas1->cursor().shape() != key.cursor)
        Canvas1->setCursor(key.cursor);
    // 11
    Module1::GlobalErrorLocation = QStringLiteral("frmMain_DrawBoard_Blit2Screen");
    if (g && g->device()) {
        const QRect target(0, 0, g->device()->width(), g->device()->height());
        if (target.size() == mainBoardPict.size()) {
            g->drawImage(0, 0, mainBoardPict);
        } else if (interactive) {
            g->drawImage(0, 0, CanvasCopy(target.size()));
        } else {
            // Smooth, so a squeezed 24-column board keeps every grid line.
            g->save();
            g->setRenderHint(QPainter::SmoothPixmapTransform);
            g->drawImage(target, mainBoardPict, QRect(0, 0, mainBoardPict.width(), 401));
            g->restore();
        }
    }
    Module1::GlobalErrorLocation = QStringLiteral("Unknown Error - Last in Window1_DrawBoard");
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.DrawBoard"));
}

const QImage &Window1::CanvasCopy(const QSize &size)
{
    BoardRender &r = boardRenderState();
    // Smooth, so a squeezed 24-column board keeps every grid line.
    const QRect target(QPoint(0, 0), size);
    const QRect source(0, 0, mainBoardPict.width(), 401);
    if (r.copyWhole || r.canvasCopy.size() != size) {
        // The same memory again while the size holds: no new pages to fault in.
        if (r.canvasCopy.size() != size)
            r.canvasCopy = QImage(size, QImage::Format_RGB32);
        QPainter p(&r.canvasCopy);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, mainBoardPict, source);
    } else if (!r.copyStale.isEmpty()) {
        // Only the changed areas are stretched again, by the same transform as the whole.
        QPainter p(&r.canvasCopy);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A rectangle at a time (a rectangle clips far faster than a region). Qt steps along
        // each clipped row from where the clip starts, so a pixel may come out one or two
        // levels off the whole stretch: never more, and never a change of what is shown.
        for (const QRect &area : BoardRender::onCanvas(r.copyStale, mainBoardPict.size(), size)) {
            p.setClipRect(area);
            p.drawImage(target, mainBoardPict, source);
        }
    }
    r.copyWhole = false;
    r.copyStale = QRegion();
    return r.canvasCopy;
}

void Window1::RenderBoardPicture(const QRegion *clip, const BoardKey &key)
{
    if (!clip)
        return RenderBoardLayers(nullptr, key);
    // A partial render draws every layer in order, but only over the changed areas, one
    // rectangle at a time (a rectangle clips faster than a region).
    for (const QRect &area : *clip)
        RenderBoardLayers(&area, key);
}

// Draws what the key decided, layer by layer; it decides nothing itself. A square off the
// board has no cell in the key and is drawn nowhere.
void Window1::RenderBoardLayers(const QRect *area, const BoardKey &key)
{
    const qint64 C = key.columns;
    const qint64 n = qint64(key.cells.size());
    const BoardArt &art = *boardArt;
    QPainter p(&mainBoardPict);
    // Whether a drawing over `r` can touch the area being rendered; what cannot is skipped.
    auto seen = [area](const QRect &r) { return !area || area->intersects(r); };
    if (area)
        p.setClipRect(*area);
    // 3
    if (area)
        p.drawImage(area->topLeft(), BoardBackground, *area);
    else
        p.drawImage(0, 0, BoardBackground);
    // 4
    for (qint64 s = 1; s <= n; ++s) {
        if (key.cell(s).defunct) {
            qint64 x = 0, y = 0;
            FindXYFromSquare(s, x, y);
            if (seen(QRect(int(x), int(y), 50, 50)))
                p.drawImage(int(x), int(y), art.defunct);
        }
    }
    auto origin = [C](qint64 s) { return QPoint(int(50 * ((s - 1) % C)), int(50 * ((s - 1) / C))); };
    auto cross = [&p](const QPoint &at) {
        p.setPen(Qt::black);
        p.drawLine(at + QPoint(15, 15), at + QPoint(34, 34));
        p.drawLine(at + QPoint(15, 34), at + QPoint(34, 15));
    };
    // A hint or a mark of kind 1 (green), 2 (brown) or 3 (brown under a cone).
    auto tint = [&](qint8 kind, const QPoint &at) {
        if (kind == 1) {
            p.drawImage(at + QPoint(1, 1), art.green);
        } else if (kind >= 2) {
            p.drawImage(at + QPoint(1, 1), art.brown);
            if (kind == 3)
                p.drawImage(at + QPoint(1, 1), art.cone);
        }
    };
    // 5
    for (qint64 s : key.rack) {
        if (!key.onBoard(s) || key.cell(s).hint == 0)
            continue;
        const QPoint at = origin(s);
        if (seen(QRect(at, QSize(51, 51))))
            tint(key.cell(s).hint, at);
    }
    // 6
    if (key.interactive) {
        Module1::GlobalErrorLocation = QStringLiteral("Window1_DrawBoard_DrawSelection");
        const qint64 s = SelectedSquare;
        const qint8 mark = key.onBoard(s) ? key.cell(s).mark : 0;
        const QPoint at = mark ? origin(s) : QPoint();
        if (mark && seen(QRect(at, QSize(51, 51)))) {
            switch (mark) {
            case 1:
                tint(1, at);
                p.drawImage(at + QPoint(1, 1), pTileSelecter);
                break;
            case 2:
                tint(3, at);
                break;
            case 3:
                p.drawImage(at + QPoint(1, 1), art.red);
                cross(at);
                break;
            default:
                p.fillRect(QRect(at + QPoint(1, 1), QSize(49, 49)), QColor(160, 130, 100));
                if (mark == 5)
                    cross(at);
                break;
            }
        }
    }
    // 7: in laying order, since a tile reaches over the grid line below its cell, where the
    // square below draws too.
    Module1::GlobalErrorLocation = QStringLiteral("Window1_DrawBoard_BuiltSquares");
    for (qint64 i = 0; i < BuiltSquares.size(); ++i) {
        Module1::GlobalErrorLocation = QStringLiteral("Window1_DrawBoard_BuiltSquares");
        const qint64 s = BuiltSquares[i];
        if (!key.onBoard(s))
            continue;
        const QPoint at = origin(s);
        if (!seen(QRect(at, QSize(51, 51))))
            continue;
        const BoardKey::Cell &c = key.cell(s);
        Module1::GlobalErrorLocation = QStringLiteral("frmMain_DrawBoard_BuiltSquares2");
        if (c.owner > 0)
            p.drawImage(at + QPoint(1, 1), Module1::gCompanies[c.owner]->TilePicture);
        Module1::GlobalErrorLocation = QStringLiteral("Window1_DrawBoard_DrawBuilding");
        if (c.owner > 0 && c.home)
            p.drawImage(at + QPoint(1, 2), Module1::gCompanies[c.owner]->Photo);
        else if (c.owner > 0 && c.safe)
            p.drawImage(at, pSafeBadge);
        if (c.owner == 0)
            p.drawImage(at, art.building);
    }
    // 8
    for (qint64 s = 1; s <= n; ++s) {
        const qint8 b = key.cell(s).burn;
        if (b >= 0) {
            qint64 x = 0, y = 0;
            FindXYFromSquare(s, x, y);
            if (seen(QRect(int(x), int(y), 50, 50)))
                p.drawImage(QPoint(int(x), int(y)), Module1::pBurns[b], QRect(0, 0, 50, 50));
        }
    }
    // 9
    for (qint64 k = 0; k < key.gardens.size(); ++k) {
        qint64 x = 0, y = 0;
        FindXYFromSquare(key.gardens[k], x, y);
        if (seen(QRect(int(x) - 7, int(y) - 7, 65, 65)))
            p.drawImage(int(x) - 7, int(y) - 7, pGarden[k]);
    }
    // 10
    if (key.drawNames) {
        Module1::GlobalErrorLocation = QStringLiteral("Window1_DrawBoard_DrawNumbers");
        p.setPen(Qt::black);
        for (qint64 s = 1; s <= n; ++s)
            if (key.cell(s).named && seen(QRect(origin(s), QSize(50, 50))))
                p.drawStaticText(art.namePositions[s - 1], art.names[s - 1]);
    }
    p.end();
}

void Window1::PaintBoardCopy(QPainter &g)
{
    ++boardCopies;
    BoardRender &r = boardRenderState();
    const QRegion areas = r.quick;
    r.quick = QRegion();
    if (mainBoardPict.isNull())
        return;
    const QSize size(g.device()->width(), g.device()->height());
    const QImage &shown = size == mainBoardPict.size() ? mainBoardPict : CanvasCopy(size);
    // Only what the explosion timer changed, when it said what that was.
    if (areas.isEmpty()) {
        g.drawImage(0, 0, shown);
    } else {
        for (const QRect &area : areas)
            g.drawImage(area.topLeft(), shown, area);
    }
    shownBoardVersion = boardPictVersion;
    shownCanvasSize = Canvas1->size();
}

void Window1::PaintBoardFull(QPainter &g)
{
    ++boardRenders;
    DrawBoard(&g, true, true);
    shownBoardVersion = boardPictVersion;
    shownCanvasSize = Canvas1->size();
}

void Window1::Canvas1_Paint(QPainter &g)
{
    // Errors of a repaint are dropped: the next repaint renders again.
    try {
        if (redrawIsForExplosion)
            PaintBoardCopy(g);
        else
            PaintBoardFull(g);
    } catch (...) {
    }
}
