/*
 * Implements the theme helpers: background switching, edge and corner artwork, the cached dialog
 * paint and the gradient list rows. tileEdge and drawCorner place pictures fetched by name and
 * return quietly when a picture is missing. paintDialog routes a dialog's drawing through one
 * PaintCache per class unless the theme is hidden. The row painters choose a colour pair and hand
 * it to paintRowCell, which draws the gradient through CompanyRowGradient and adds the plain
 * style's left line.
 */
#include "infodialogs/DialogTheme.h"

#include "app/App.h"
#include "framework/PaintCache.h"
#include "framework/PictureStore.h"
#include "gamewindow/CompanyRowGradient.h"
#include "model/Module1.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QTreeWidget>
#include <QWidget>

namespace DialogTheme {

void setBackColor(QWidget *window, const QColor &colour, bool on)
{
    // Starts from the application palette for this widget rather than the widget's current one, so
    // switching off also drops any colour set earlier.
    QPalette palette = QApplication::palette(window);
    if (on)
        palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    // Auto fill follows `on`: a switched-off window no longer paints the palette's Window colour
    // itself.
    window->setAutoFillBackground(on);
}

void tileEdge(QPainter &g, const QString &picture, Edge edge, QSize area)
{
    const QImage piece = framework::pictureNamed(picture);
    if (piece.isNull())
        return;
    switch (edge) {
    case Edge::Top:
    case Edge::Bottom: {
        const int y = edge == Edge::Top ? 0 : area.height() - piece.height();
        // Example: a 30-pixel piece across an area 100 wide is drawn at x = 0, 30, 60 and 90, and
        // the copy at 90 overhangs by 20.
        for (int x = 0; x <= area.width(); x += piece.width())
            g.drawImage(x, y, piece);
        break;
    }
    case Edge::Left:
    case Edge::Right: {
        const int x = edge == Edge::Left ? 0 : area.width() - piece.width();
        for (int y = 0; y <= area.height(); y += piece.height())
            g.drawImage(x, y, piece);
        break;
    }
    }
}

void drawCorner(QPainter &g, const QString &picture, Corner corner, QSize area)
{
    const QImage piece = framework::pictureNamed(picture);
    if (piece.isNull())
        return;
    const bool right = corner == Corner::UpperRight || corner == Corner::LowerRight;
    const bool lower = corner == Corner::LowerLeft || corner == Corner::LowerRight;
    // Example: a 16 by 16 lower-right piece in a 436 by 269 area is drawn at (420, 253).
    g.drawImage(right ? area.width() - piece.width() : 0, lower ? area.height() - piece.height() : 0, piece);
}

void paintDialog(QPainter &g, QWidget *dialog, const std::function<void(QPainter &)> &draw)
{
    if (App::HideTheme()) {
        draw(g);
        return;
    }
    // One picture per dialog class: the dialogs are made anew at each opening, at their own
    // size, so the next opening blits what the last one drew.
    static QHash<QByteArray, framework::PaintCache> frames;
    // Keyed by class name, so every instance of a dialog class shares one cache; the first lookup
    // for a class creates an empty one.
    framework::PaintCache &frame = frames[QByteArray(dialog->metaObject()->className())];
    // A window, or a widget filling its own background, is filled with its palette's
    // background before its paint: the picture is drawn over the same colour.
    const QColor under = dialog->isWindow() || dialog->autoFillBackground()
                             ? dialog->palette().color(dialog->backgroundRole())
                             : QColor(Qt::transparent);
    frame.paint(g, dialog->size(), under, framework::pictureReplacements(), draw);
}

std::pair<QColor, QColor> plainRowColours(int row)
{
    // Rows 0, 2, 4 take the white pair and rows 1, 3, 5 the green. A negative odd row gives -1 for
    // row % 2 and so also takes the green pair.
    if (row % 2 == 0)
        return {QColor(253, 254, 255), QColor(230, 231, 232)};
    return {QColor(234, 255, 236), QColor(211, 230, 213)};
}

std::pair<QColor, QColor> companyRowColours(qint64 company)
{
    const QColor colour = Module1::gCompanies[company]->myColor;
    return {Module1::LightenColor(colour, 25), colour};
}

void paintRowCell(QPainter &g, const QRect &cell, const QColor &top, const QColor &bottom, RowStyle style)
{
    g.save();
    // The line at y = H lies just below the cell: clipped, as the list clips its cells.
    g.setClipRect(cell, Qt::IntersectClip);
    // With antialiasing off, the gradient lines and the bevel fall on whole pixels.
    g.setRenderHint(QPainter::Antialiasing, false);
    CompanyRowGradient::paint(g, cell, bottom, top);
    if (style == RowStyle::Plain) {
        g.setPen(QColor(240, 240, 240));
        // The line ends at top plus height, one pixel below the cell's bottom row, where the clip
        // set above cuts it off.
        g.drawLine(cell.left(), cell.top(), cell.left(), cell.top() + cell.height());
    }
    // Restoring drops the clip, pen and render hint, so the list's own drawing afterwards is
    // unaffected.
    g.restore();
}

bool paintPlainRow(QPainter &g, const QTreeWidget *list, int row, const QRect &cell)
{
    // An out-of-range row paints nothing but still answers false, so the list draws that position
    // as usual.
    if (row < 0 || row >= list->topLevelItemCount())
        return false;
    const auto [top, bottom] = plainRowColours(row);
    paintRowCell(g, cell, top, bottom, RowStyle::Plain);
    return false;
}

bool paintCompanyRow(QPainter &g, const QTreeWidget *list, int row, const QRect &cell, int cashRow)
{
    if (row < 0 || row >= list->topLevelItemCount())
        return false;
    QColor top(255, 255, 255), bottom(238, 238, 238);
    // With cashRow at -1 every row takes its company's colours; otherwise the rows from cashRow on
    // keep the white-to-grey pair. Example: with cashRow 3, only rows 0 to 2 are coloured by
    // company.
    if (cashRow < 0 || row < cashRow)
        std::tie(top, bottom) = companyRowColours(list->topLevelItem(row)->data(0, Qt::UserRole).toLongLong());
    paintRowCell(g, cell, top, bottom, RowStyle::Company);
    return false;
}

} // namespace DialogTheme
