// The picture resources and the pieces cut from them.
#include "board/Pictures.h"
#include "framework/PictureStore.h"
#include "model/Module1.h"

#include <QPainter>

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
    QImage out(piece.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (strip.isNull())
        return out;
    QPainter p(&out);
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
    const QImage src = strip.convertToFormat(QImage::Format_RGB32);
    const QRect bounds = src.rect();
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int iy = image.y() + y;
        const int my = mask.y() + y;
        for (int x = 0; x < out.width(); ++x) {
            const QPoint ip(image.x() + x, iy);
            const QPoint mp(mask.x() + x, my);
            if (!bounds.contains(ip) || !bounds.contains(mp))
                continue;
            const int alpha = 255 - qGray(src.pixel(mp));
            const QRgb c = src.pixel(ip);
            line[x] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
        }
    }
    return out;
}

QImage cutWithMask(const QImage &strip, const QRect &image, const QRect &mask, const QSize &size)
{
    return cutWithMask(strip, image, mask).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void loadCompanyPictures()
{
    const QImage strip = companies();
    if (strip.isNull())
        return;
    const int W = strip.width();
    for (int i = 1; i <= 10; ++i)
        Module1::gCompanies[i]->Photo = Module1::Transparent(strip.copy(W - 48 * i, 0, 48, 48));
}

QImage companyPhoto(qint64 company)
{
    if (company < 0 || company > 10)
        framework::raiseOutOfBounds(company, 10);
    if (company >= 1 && Module1::gCompanies[company]->Photo.isNull())
        loadCompanyPictures();
    return Module1::gCompanies[company]->Photo;
}
