// The company list's handlers: the selected company, the info list while the mouse is
// over a row, and the rows' company colours.
#include "gamewindow/CompanyRowGradient.h"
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
    CompanyRowGradient::paint(g, cell, base, light);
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
