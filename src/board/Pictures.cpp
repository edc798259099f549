// The picture resources and the pieces cut from them.
#include "board/Pictures.h"
#include "framework/PictureStore.h"
#include "model/Module1.h"

#include <QPainter>

// Each use defines a function of the same name that fetches the picture of that exact name, so a
// resource's name and its accessor can never differ.
#define TALLORN_PICTURE(name)                                                                                          \
    QImage name() { return framework::pictureNamed(QStringLiteral(#name)); }

TALLORN_PICTURE(pDefunct)
TALLORN_PICTURE(companypic)
TALLORN_PICTURE(RoadCone)
TALLORN_PICTURE(tiles)
TALLORN_PICTURE(BoardTiles)
TALLORN_PICTURE(Garden)
TALLORN_PICTURE(blastSMALL)
TALLORN_PICTURE(burn2)
TALLORN_PICTURE(companies)
TALLORN_PICTURE(safebadge)
TALLORN_PICTURE(TileSelector)
TALLORN_PICTURE(TurnIndicator)
TALLORN_PICTURE(TurnNotIndicator)
TALLORN_PICTURE(GameOptions)
TALLORN_PICTURE(aboutpic3)
TALLORN_PICTURE(MakerLogo2x1)
TALLORN_PICTURE(FinalScore3D)
TALLORN_PICTURE(address_book24)
TALLORN_PICTURE(bTopCenter)
TALLORN_PICTURE(bBottomCenter)
TALLORN_PICTURE(bLeftCenter)
TALLORN_PICTURE(bRightCenter)
TALLORN_PICTURE(bUpperLeft)
TALLORN_PICTURE(bUpperRight)
TALLORN_PICTURE(bLowerLeft)
TALLORN_PICTURE(bLowerRight)

#undef TALLORN_PICTURE

QImage cutPiece(const QImage &strip, const QRect &piece)
{
    // The piece always has the requested size and starts fully transparent, so a missing strip
    // yields a blank of the right size.
    QImage out(piece.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (strip.isNull())
        return out;
    QPainter p(&out);
    // Source mode copies the strip's pixels, alpha included, instead of blending them over the
    // transparent fill; any part of the piece outside the strip stays transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), strip, piece);
    return out;
}

QImage cutWithMask(const QImage &strip, const QRect &image, const QRect &mask)
{
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (strip.isNull())
        return out;
    // In RGB32 the strip's own alpha is dropped, so only the mask decides how opaque each pixel
    // is.
    const QImage src = strip.convertToFormat(QImage::Format_RGB32);
    const QRect bounds = src.rect();
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int iy = image.y() + y;
        const int my = mask.y() + y;
        for (int x = 0; x < out.width(); ++x) {
            const QPoint ip(image.x() + x, iy);
            const QPoint mp(mask.x() + x, my);
            // A pixel whose image or mask point falls outside the strip stays transparent.
            if (!bounds.contains(ip) || !bounds.contains(mp))
                continue;
            // The darker the mask, the more opaque the pixel: black gives alpha 255, white 0, and
            // mid-gray 128 gives 127.
            const int alpha = 255 - qGray(src.pixel(mp));
            const QRgb c = src.pixel(ip);
            line[x] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
        }
    }
    return out;
}

QImage cutWithMask(const QImage &strip, const QRect &image, const QRect &mask, const QSize &size)
{
    // The mask is applied at full size before the smooth scaling, so the edges are blended by the
    // scaling.
    return cutWithMask(strip, image, mask).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

BoardPieces cutBoardPieces()
{
    BoardPieces pieces;

    const QImage logos = companies();
    pieces.haveLogos = !logos.isNull();
    for (int i = 1; i <= 10; ++i)
        pieces.logos[i] = logos.isNull() ? cutPiece(logos, QRect(0, 0, 48, 48))
                                         : Module1::Transparent(logos.copy(logos.width() - 48 * i, 0, 48, 48));
    pieces.safeBadge = cutWithMask(safebadge(), QRect(0, 0, 50, 50), QRect(50, 0, 50, 50));
    pieces.tileSelector = cutWithMask(TileSelector(), QRect(0, 0, 48, 48), QRect(48, 0, 48, 48));

    const QImage lots = BoardTiles();
    for (int v = 0; v < 5; ++v)
        pieces.lots[v] = cutPiece(lots, QRect(50 * v, 0, 50, 50));

    const QImage tileStrip = tiles();
    for (int i = 1; i <= 10; ++i) {
        // Tiles also count from the right, 49 pixels apart: tile 3 starts at width − 147. Only
        // real tiles become opaque RGB32, so the blanks stay transparent.
        const QImage tile = cutPiece(tileStrip, QRect(tileStrip.width() - 49 * i, 0, 49, 50));
        pieces.tiles[i] = tileStrip.isNull() ? tile : tile.convertToFormat(QImage::Format_RGB32);
    }

    const QImage gardens = Module1::Transparent(Garden());
    for (int v = 0; v < 3; ++v)
        pieces.gardens[v] = cutPiece(gardens, QRect(65 * v, 0, 65, 65));

    const QImage blast = blastSMALL();
    // Frames are stacked in 128-pixel rows, each with its image on the left and its mask on the
    // right. Each frame is shrunk to one 50×50 square, and cutting stops at kExplosionFrames.
    for (int y = 0; y <= blast.height() && pieces.explosion.size() < BoardPieces::kExplosionFrames; y += 128)
        pieces.explosion.append(cutWithMask(blast, QRect(0, y, 128, 128), QRect(128, y, 128, 128), QSize(50, 50)));

    const QImage burns = burn2();
    for (int j = 0; j < 3; ++j) {
        QImage band(100, 50, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        QPainter p(&band);
        // Each burn band is 100×50: the masked burn on the left and the unmasked piece at x = 50.
        p.drawImage(0, 0, cutWithMask(burns, QRect(0, 50 * j, 50, 50), QRect(50, 50 * j, 50, 50)));
        p.drawImage(50, 0, cutPiece(burns, QRect(50, 50 * j, 50, 50)));
        p.end();
        pieces.burns[j] = band;
    }
    return pieces;
}

} // namespace

const BoardPieces &boardPieces()
{
    static BoardPieces pieces;
    static int cutAt = -1;
    // The pieces are cut again only when the replacement count differs from the count they were
    // last cut at, which cutAt keeps.
    if (cutAt != framework::pictureReplacements()) {
        pieces = cutBoardPieces();
        cutAt = framework::pictureReplacements();
    }
    // The source strips are released on every call, even when nothing was cut; the pieces keep
    // what was cut from them.
    for (const char *strip :
         {"companies", "safebadge", "TileSelector", "BoardTiles", "tiles", "Garden", "blastSMALL", "burn2"})
        framework::releasePicture(QString::fromLatin1(strip));
    return pieces;
}

void loadCompanyPictures()
{
    const BoardPieces &pieces = boardPieces();
    // Without the logo strip, no Photo is set. companyPhoto then finds a null Photo and tries
    // again on its next call.
    if (!pieces.haveLogos)
        return;
    for (int i = 1; i <= 10; ++i)
        Module1::gCompanies[i]->Photo = pieces.logos[i];
}

QImage companyPhoto(qint64 company)
{
    // Company 0 passes the check but skips loading, so its Photo is returned as it stands.
    if (company < 0 || company > 10)
        framework::raiseOutOfBounds(company, 10);
    if (company >= 1 && Module1::gCompanies[company]->Photo.isNull())
        loadCompanyPictures();
    return Module1::gCompanies[company]->Photo;
}
