// The game's picture resources, one accessor per picture named after it. Each answers the
// picture the store keeps, or a null QImage while the program has none of that name (it is
// looked for again at the next call). The strips that are only ever cut are released once
// boardPieces() has cut them; asked for again, they are loaded again. The pictures are drawn by our own code at build
// time (resources/images/draw_pictures.cpp); the layouts below are what their users cut.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>

#include <array>

// ---- the board (drawn whole by Window1::DrawBoard, or cut by boardPieces) ----
// Mark of a defunct square, 50 x 50, drawn at the cell's origin.
QImage pDefunct();
// Plain building of a laid square that belongs to no company, 50 x 50.
QImage companypic();
// Road cone on a rack tile that can never be played, 48 x 48 with transparency.
QImage RoadCone();
// The ten company tiles, 49 x 50 each, from the right: company i's at x = width - 49 i.
QImage tiles();
// Five 50 x 50 empty-square variants side by side.
QImage BoardTiles();
// Three 65 x 65 garden variants side by side, on pure white.
QImage Garden();
// Explosion frames one below the other, every 128 pixels: image at (0, 128 k), its mask at
// (128, 128 k), each 128 x 128.
QImage blastSMALL();
// Three burn marks, one per 50-pixel row: image in the left 50 x 50, mask in the right.
QImage burn2();
// The strip of the ten company logos, 48 x 48 each, side by side from the right: company i's
// at x = width - 48 i, y = 0, on pure white (which the logos make transparent).
QImage companies();
// The safe badge: image 50 x 50 at (0, 0), mask at (50, 0).
QImage safebadge();
// The tile highlight: image 48 x 48 at (0, 0), mask at (48, 0).
QImage TileSelector();

// ---- the game window's turn lamps, 20 x 20 on pure white ----
QImage TurnIndicator();
QImage TurnNotIndicator();

// ---- other windows ----
// Three 40 x 30 game-mode icons side by side (single player, host, join), on pure white.
QImage GameOptions();
// The About box's artwork, 128 x 128 on pure white.
QImage aboutpic3();
// Tallorn's own mark, 140 x 36 on pure white.
QImage MakerLogo2x1();
// The final-score window's backdrop, 696 x 628.
QImage FinalScore3D();
// The 24-pixel icon of the "Corporation Information" buttons.
QImage address_book24();
// The themed window frame: edges and corners.
QImage bTopCenter();
QImage bBottomCenter();
QImage bLeftCenter();
QImage bRightCenter();
QImage bUpperLeft();
QImage bUpperRight();
QImage bLowerLeft();
QImage bLowerRight();

// The piece of `strip` at `image`, carrying as alpha the grey mask at `mask` (black opaque,
// white transparent: alpha = 255 - grey), in Format_ARGB32_Premultiplied. Parts of either
// rectangle outside the strip, and a missing strip, count as transparent: a missing picture
// cuts to an empty piece of the asked size.
QImage cutWithMask(const QImage &strip, const QRect &image, const QRect &mask);
// The same, scaled (smoothly) to `size`.
QImage cutWithMask(const QImage &strip, const QRect &image, const QRect &mask, const QSize &size);
// The plain piece of `strip` at `piece`; transparent where it lies outside the strip or the
// strip is missing.
QImage cutPiece(const QImage &strip, const QRect &piece);

// The pieces cut from the strips that are only ever cut (companies, safebadge, TileSelector,
// BoardTiles, tiles, Garden, blastSMALL, burn2). They are cut once per run and shared by every
// game window (a window's QImage is a shallow copy of the piece: the same data); once cut, the
// strips themselves are released. A picture replaced or restored through the picture store's
// test seam has them cut again at the next call.
struct BoardPieces {
    // Company i's logo (1 to 10), pure white transparent; empty pieces without the strip.
    std::array<QImage, 11> logos;
    // Whether the logo strip was there to cut.
    bool haveLogos = false;
    // The safe badge and the tile highlight, their masks as alpha.
    QImage safeBadge, tileSelector;
    // The five empty-square variants of the mosaic.
    std::array<QImage, 5> lots;
    // Company i's tile (1 to 10), opaque.
    std::array<QImage, 11> tiles;
    // The three garden variants, pure white transparent.
    std::array<QImage, 3> gardens;
    // The explosion frames, 50 x 50 with their masks as alpha: one every 128 pixels of the strip
    // down to its height included, at most kExplosionFrames.
    QList<QImage> explosion;
    static constexpr int kExplosionFrames = 23;
    // The three burn bands, 100 x 50: the mark with its mask as alpha left, the mask right.
    std::array<QImage, 3> burns;
};
// The shared pieces, cut at the first call (and again after the test seam changed a picture).
// Every call also drops any of the eight strips a caller has loaded since, so the store never
// keeps a strip beside its pieces.
const BoardPieces &boardPieces();

// Cuts the company logos from `companies` into Company::Photo of companies 1 to 10, pure
// white made transparent. Without the strip it changes nothing and reports nothing, so a
// window opens without logos rather than not at all.
void loadCompanyPictures();
// The company's logo, cutting the logos first if they have not been cut yet.
QImage companyPhoto(qint64 company);
