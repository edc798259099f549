/*
 * Keeps a drawing as an image in device pixels and redraws it only when its inputs change; one
 * global flag lets tests turn keeping off for all caches.
 */
#include "framework/PaintCache.h"

#include <QPaintDevice>
#include <QPainter>

namespace framework {

namespace {
bool keeping = true;
} // namespace

bool PaintCache::keepsPictures()
{
    return keeping;
}

void PaintCache::setKeepsPictures(bool keep)
{
    keeping = keep;
}

void PaintCache::paint(QPainter &g, QSize size, const QColor &under, qint64 stamp,
                       const std::function<void(QPainter &)> &draw)
{
    if (size.isEmpty())
        return;
    if (!keeping) {
        draw(g);
        return;
    }
    const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
    if (picture.isNull() || size != drawnSize || ratio != drawnRatio || under != drawnUnder || stamp != drawnStamp) {
        // Drawn aside first: a drawing that fails leaves no half-made picture behind.
        QImage fresh(size * ratio, under.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        fresh.setDevicePixelRatio(ratio);
        fresh.fill(under);
        {
            // The painter is ended at the block's close, before the image is copied into picture.
            QPainter p(&fresh);
            draw(p);
        }
        picture = fresh;
        drawnSize = size;
        drawnRatio = ratio;
        drawnUnder = under;
        drawnStamp = stamp;
        ++made;
    }
    g.drawImage(0, 0, picture);
}

} // namespace framework
