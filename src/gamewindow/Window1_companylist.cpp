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
    if (row < 0 || row >= 10)
        return false;
    const QColor colour = Module1::gCompanies[row + 1]->myColor;
    g.fillRect(cell, row + 1 > Module1::gZoningLimit ? QColor(200, 200, 200) : colour.lighter(170));
    return true;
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
