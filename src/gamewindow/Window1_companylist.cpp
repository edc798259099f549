// The company list's handlers: the selected company, the info list while the mouse is
// over a row, and the rows' company colours.
#include "gamewindow/CompanyRowGradient.h"
#include "gamewindow/Window1.h"
#include "infodialogs/frmGrowth.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "stockdialogs/frmBuyStock.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// The selected row + 1: the company the list names, 0 with no selection.
qint64 selectedCompanyOf(const DesignListBox *list)
{
    const QList<QTreeWidgetItem *> rows = list->selectedItems();
    return rows.isEmpty() ? 0 : list->indexOfTopLevelItem(rows.first()) + 1;
}

} // namespace

void Window1::Listbox3_Open()
{
    Listbox3->setColumnAlignment(1, Qt::AlignCenter);
    Listbox3->setColumnAlignment(2, Qt::AlignCenter);
}

void Window1::Listbox3_MouseMove(int x, int y)
{
    QTreeWidgetItem *item = Listbox3->itemAt(x, y);
    const qint64 c = item ? Listbox3->indexOfTopLevelItem(item) + 1 : 0;
    const qint64 limit = frmMain::exists() ? frmMain::get().Slider4->value() : Module1::gZoningLimit;
    if (c >= 1 && c <= limit)
        DrawExpandedLegend(c);
    else
        ListBox2->clear();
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
    SelectedCompany = selectedCompanyOf(Listbox3);
    frmGrowth::ShowModal();
    // The selection is cleared once the chart has closed, and again once the double click's
    // own mouse events are through (they would select the row again).
    Listbox3->clearSelection();
    QTimer::singleShot(0, Listbox3, [this] { Listbox3->clearSelection(); });
}

bool Window1::Listbox3_KeyDown(int key)
{
    if (key == Qt::Key_Escape)
        Listbox3->clearSelection();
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
    SelectedCompany = selectedCompanyOf(Listbox3);
}

void Window1::Listbox3_ContextMenu(const QPoint &at)
{
    // The menu acts on the selected row, not on the row under the pointer (the right press
    // selects nothing). It is read as the menu opens: a desktop that makes the menu the
    // active window takes the focus from the list, which then clears its selection.
    const qint64 chosen = selectedCompanyOf(Listbox3);
    QMenu menu(Listbox3);
    if (btnBuyStcok->isEnabled())
        menu.addAction(QStringLiteral("Buy Stock"));
    menu.addAction(QStringLiteral("Growth Chart"));
    const QAction *hit = menu.exec(Listbox3->viewport()->mapToGlobal(at));
    if (!hit)
        return;
    if (hit->text() == QStringLiteral("Buy Stock")) {
        SelectedCompany = chosen;
        // Modal from the menu: the list waits for the purchase.
        frmBuyStock::ShowModal();
    } else if (hit->text() == QStringLiteral("Growth Chart")) {
        SelectedCompany = chosen;
        frmGrowth::ShowModal();
    }
}
