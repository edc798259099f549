#include "gamewindow/CompanyRowGradient.h"

#include "framework/PaintCache.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QImage>

#include <tuple>
#include <unordered_map>

namespace CompanyRowGradient {

namespace {

// One kept cell: its size, both colours and the device pixel ratio it was drawn for.
using CellKey = std::tuple<int, int, QRgb, QRgb, qreal>;

struct CellKeyHash {
    size_t operator()(const CellKey &k) const noexcept
    {
        return qHashMulti(0, std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k));
    }
};

// The kept cells (images: they live until the program's end, past the application object).
// A window resized by dragging makes a new width at every step: the store is
// emptied once it holds more than a few lists' worth.
std::unordered_map<CellKey, QImage, CellKeyHash> &keptCells()
{
    static std::unordered_map<CellKey, QImage, CellKeyHash> cells;
    return cells;
}

constexpr size_t kMostKeptCells = 256;

} // namespace

QColor lineColour(const QColor &base, const QColor &light, int y, int H)
{
    const double bottom = H > 0 ? double(y) / double(H) : 0.0;
    const double top = H > 0 ? double(H - y) / double(H) : 1.0;
    return QColor(int(bottom * base.red() + top * light.red()), int(bottom * base.green() + top * light.green()),
                  int(bottom * base.blue() + top * light.blue()));
}

void paint(QPainter &g, const QRect &cell, const QColor &base, const QColor &light)
{
    // A blit gives the lines' own pixels only where they would be laid down whole: opaque
    // colours, no antialiasing, no scaling or turning, the usual composition.
    const QTransform::TransformationType transform = g.transform().type();
    if (!framework::PaintCache::keepsPictures() || cell.isEmpty() || base.alpha() != 255 ||
        light.alpha() != 255 || g.testRenderHint(QPainter::Antialiasing) ||
        transform > QTransform::TxTranslate || g.compositionMode() != QPainter::CompositionMode_SourceOver) {
        draw(g, cell, base, light);
        return;
    }
    const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
    const CellKey key{cell.width(), cell.height(), base.rgba(), light.rgba(), ratio};
    auto &cells = keptCells();
    auto kept = cells.find(key);
    if (kept == cells.end()) {
        if (cells.size() >= kMostKeptCells)
            cells.clear();
        // The lines cover the cell and the row and column just past it, so the picture is
        // opaque and one pixel larger each way.
        QImage picture(QSize(cell.width() + 1, cell.height() + 1) * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(base);
        {
            QPainter p(&picture);
            draw(p, QRect(0, 0, cell.width(), cell.height()), base, light);
        }
        kept = cells.emplace(key, picture).first;
    }
    g.drawImage(cell.topLeft(), kept->second);
}

void draw(QPainter &g, const QRect &cell, const QColor &base, const QColor &light)
{
    const int H = cell.height();
    const int W = cell.width();
    g.save();
    g.translate(cell.topLeft());
    for (int y = H; y >= 0; --y) {
        g.setPen(lineColour(base, light, y, H));
        g.drawLine(0, y, W, y);
    }
    g.setPen(QColor(153, 153, 153));
    g.drawLine(0, H - 1, W, H - 1);
    g.drawLine(W - 1, 0, W - 1, H);
    g.setPen(QColor(240, 240, 240));
    g.drawLine(0, 0, W, 0);
    g.restore();
}

} // namespace CompanyRowGradient
