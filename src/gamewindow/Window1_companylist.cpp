// The company list's handlers: the selected company, the info list while the mouse is
// over a row, and the rows' company colours.
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QListWidget>
#include <QPainter>

void Window1::Listbox3_Open()
{
}

void Window1::Listbox3_MouseMove(int x, int y)
{
}

void Window1::Listbox3_MouseExit()
{
    ListBox2->clear();
}

bool Window1::Listbox3_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell)
{
    if (row < 0 || row >= Listbox3->topLevelItemCount())
        return false;
    // A gradient from the lightened company colour at the top to the colour itself at the
    // bottom; companies above the zoning limit are flat grey.
    QColor base = Module1::gCompanies[row + 1]->myColor;
    QColor light = Module1::LightenColor(base, 25);
    if (Module1::gZoningLimit < row + 1)
        base = light = QColor(187, 187, 187);
    const int H = cell.height();
    const int W = cell.width();
    g.translate(cell.topLeft());
    for (int y = H; y >= 0; --y) {
        const double top = H > 0 ? double(H - y) / H : 1.0;
        const double bottom = H > 0 ? double(y) / H : 0.0;
        g.setPen(QColor(int(top * light.red() + bottom * base.red()), int(top * light.green() + bottom * base.green()),
                        int(top * light.blue() + bottom * base.blue())));
        g.drawLine(0, y, W, y);
    }
    g.setPen(QColor(153, 153, 153));
    g.drawLine(0, H - 1, W, H - 1);
    g.drawLine(W - 1, 0, W - 1, H);
    g.setPen(QColor(240, 240, 240));
    g.drawLine(0, 0, W, 0);
    // Not claimed: the list still marks the selected row over the gradient.
    return false;
}

bool Window1::Listbox3_CellTextPaint(QPainter &g, int row, int column, const QRect &cell)
{
    return false;
}

void Window1::Listbox3_DoubleClick()
{
}

bool Window1::Listbox3_KeyDown(int key)
{
    return false;
}

void Window1::Listbox3_LostFocus()
{
    fromLostFocus = true;
    Listbox3->clearSelection();
    fromLostFocus = false;
}

void Window1::Listbox3_Change()
{
    if (fromLostFocus)
        return;
    const QModelIndexList rows = Listbox3->selectionModel()->selectedRows();
    SelectedCompany = rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void Window1::Listbox3_ContextMenu(const QPoint &at)
{
}
