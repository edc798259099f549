// What the board picture was last rendered from, and its copy stretched to the canvas, so a
// repaint renders only what changed and a blit does the rest.
//
// The key holds, for every square, what is drawn there (mark, hint, tile, logo, badge, burn
// mark, name...), and beside it everything drawn across squares (the pictures, the gardens).
// Every rule of what the board shows is decided there, from the game state, and the render
// only draws what the key says: so a change of any input shows up as a change of the key, and
// nobody has to remember to mark the board dirty. When only squares changed, just their
// cells are rendered again, all layers in order under a clip; anything else renders the whole
// board.
#pragma once

#include "gamewindow/Window1.h"

#include <QImage>
#include <QRegion>
#include <QString>

#include <vector>

// What the board shows, square by square: every decision of the render's layers, taken once
// here. The layers draw from it, and a repaint compares it with the last render's to find
// the squares to draw again.
struct Window1::BoardKey {
    // What the render draws on one square.
    struct Cell {
        qint8 defunct = 0;
        qint8 racked = 0; // how many rack rows name the square
        // The hint on a rack tile: 0 none, 1 green, 2 brown, 3 brown with a cone.
        qint8 hint = 0;
        // The mouse mark: 0 none, 1 green with the highlight, 2 brown with a cone, 3 red with
        // the X, 4 opaque brown, 5 opaque brown with the X.
        qint8 mark = 0;
        qint8 laid = 0; // how many times the square is listed among the laid squares
        qint8 owner = 0; // the company whose tile it shows, 0 for a plain building
        qint8 home = 0;  // it shows the owner's logo
        qint8 safe = 0;  // it shows the safe badge, unless it shows the logo
        qint8 burn = -1; // the burn mark drawn, -1 for none
        qint8 named = 0;
        bool operator==(const Cell &) const = default;
    };
    // False when the board cannot be told apart square by square (a square off the board in
    // the rack, the laid squares or the hover, a garden without its picture): such a board is
    // always rendered whole. A square off the board has no cell and is drawn nowhere.
    bool valid = false;
    // Made for the canvas: hints and the mouse mark are decided (the final score's pictures
    // have neither).
    bool interactive = false;
    qint64 columns = 0;
    bool drawNames = false;
    QString renewal;
    QList<qint64> pictures; // the cache keys of every picture drawn
    std::vector<Cell> cells; // square s at s - 1
    // Read with the cells: the rack's squares in rack order, and the urban-renewal squares
    // in the order of their gardens.
    QList<qint64> rack;
    QList<qint64> gardens;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // Whether square s has a cell, and that cell.
    bool onBoard(qint64 s) const { return s >= 1 && s <= qint64(cells.size()); }
    const Cell &cell(qint64 s) const { return cells[size_t(s - 1)]; }
    // Whether only squares differ between the two (so a partial render may follow).
    bool sameFrame(const BoardKey &other) const;
    // The board areas of the squares that differ from `other`'s.
    QRegion changedSince(const BoardKey &other) const;
};

struct Window1::BoardRender {
    using Cell = BoardKey::Cell;
    using Key = BoardKey;
    // The key of the board as it stands now, for the canvas (`interactive`) or for a picture
    // of the final score.
    static Key make(const Window1 &w, bool drawNames, bool interactive);
    // Board area a square's drawing may touch: its cell and the grid lines right and below.
    static QRect cellArea(qint64 square, qint64 columns);

    Key last; // what mainBoardPict shows, when valid
    // Board areas drawn over since the last render (explosion frames): redone by the next one.
    QRegion stale;

    // mainBoardPict stretched to the canvas, for a canvas of another size than the picture.
    QImage canvasCopy;
    bool copyWhole = true; // the copy must be made again in full
    QRegion copyStale;     // board areas changed since the copy was made
    // Canvas areas the explosion's quick repaint copies; empty means the whole canvas.
    QRegion quick;
    // The canvas areas that show board area `area` on a canvas of `size`, with a margin for
    // the smooth stretch.
    static QRegion onCanvas(const QRegion &area, const QSize &board, const QSize &size);
};
