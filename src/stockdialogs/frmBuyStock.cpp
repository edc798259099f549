// The Buy Stock dialog: the companies offering stock, one row each in company order, the
// count of shares to buy, the cost and the cash, and the Buy command. Opened by the game
// window's Buy Stock button (Show), its company list's menu and the growth chart
// (ShowModal). Each row keeps its company's number: that number, never the name, tells
// the row's company, since the player may give two companies one name.
#include "stockdialogs/frmBuyStock.h"
#include "app/App.h"
#include "board/Pictures.h"
#include "framework/Guard.h"
#include "framework/Money.h"
#include "gamewindow/CompanyRowGradient.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QComboBox>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

QPointer<frmBuyStock> openDialog;

// Money as the dialog writes it: "$" and the dollars grouped in threes; "###,###" writes no
// digit for zero, so zero is "$" alone.
QString dollars(qint64 amount)
{
    return QStringLiteral("$") + framework::moneyPattern(amount);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

const Qt::Alignment columnAlignment[5] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                          Qt::AlignRight};

} // namespace

frmBuyStock *frmBuyStock::get()
{
    if (openDialog)
        return openDialog.data();
    Window1 *window = Window1::current();
    if (!window)
        return nullptr;
    openDialog = new frmBuyStock(window);
    return openDialog.data();
}

frmBuyStock *frmBuyStock::current()
{
    return openDialog.data();
}

void frmBuyStock::Show()
{
    frmBuyStock *dialog = get();
    if (!dialog)
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void frmBuyStock::ShowModal()
{
    QPointer<frmBuyStock> dialog = get();
    if (!dialog)
        return;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The opener waits here until the dialog has closed (or gone with its game window).
    // Re-entry is harmless: a second opener gets the same dialog and waits for the same end.
    QEventLoop wait;
    connect(dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    connect(dialog, &QObject::destroyed, &wait, &QEventLoop::quit);
    if (dialog && dialog->isVisible())
        wait.exec();
}

void frmBuyStock::closeFor(const Window1 *window)
{
    if (openDialog && openDialog->parentWidget() == window)
        openDialog->Close();
}

frmBuyStock::frmBuyStock(QWidget *parent) : ChoiceDialog(parent, QStringLiteral("frmBuyStock"))
{
    Layout();
    CreateControls();
    ListBox1_Open();
    Event_Open();
}

qint64 frmBuyStock::rowCompany(const QTreeWidgetItem *row)
{
    return row ? row->data(0, Qt::UserRole).toLongLong() : 0;
}

QTreeWidgetItem *frmBuyStock::selectedRow() const
{
    const QList<QTreeWidgetItem *> rows = ListBox1->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void frmBuyStock::Close()
{
    if (openDialog == this)
        openDialog = nullptr;
    ChoiceDialog::Close();
    deleteLater();
}

void frmBuyStock::reject()
{
    PushButton1->click();
}

// ---- the list ----

void frmBuyStock::ListBox1_Open()
{
    ListBox1->setHeaderLabels({QStringLiteral("Corporation"), QStringLiteral("Shares"), QStringLiteral("Remaining"),
                               QStringLiteral("Cost"), QStringLiteral("Majority")});
    for (int c = 0; c < 5; ++c)
        ListBox1->headerItem()->setTextAlignment(c, columnAlignment[c] | Qt::AlignVCenter);
    ListBox1->setSortingEnabled(false);
}

void frmBuyStock::ListBox1_Change()
{
    BevelButton1->setEnabled(true);
    if (QTreeWidgetItem *row = selectedRow()) {
        const QImage logo = companyPhoto(rowCompany(row));
        BevelButton1->setIcon(logo.isNull() ? QIcon() : QIcon(QPixmap::fromImage(logo)));
    }
    ShowCost();
}

bool frmBuyStock::ListBox1_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &cell)
{
    Q_UNUSED(column);
    if (row < 0 || row >= ListBox1->topLevelItemCount())
        return false;
    const qint64 k = rowCompany(ListBox1->topLevelItem(row));
    if (k <= 0 || k > 10)
        return false;
    const QColor base = Module1::gCompanies[k]->myColor;
    CompanyRowGradient::paint(g, cell, base, Module1::LightenColor(base, 25));
    // Not claimed: the list still marks the selected row over the gradient.
    return false;
}

void frmBuyStock::PopupMenu1_Change()
{
    ShowCost();
}

void frmBuyStock::ShowCost()
{
    QTreeWidgetItem *row = selectedRow();
    const int entry = PopupMenu1->currentIndex();
    if (entry >= 0 && row) {
        Window1 &window = gameWindow();
        const qint64 cost = qint64(entry + 1) * Module1::gCompanies[rowCompany(row)]->TotalCost();
        lblStockCost->setText(dollars(cost));
        setTextColour(lblStockCost, cost > window.human->Cash ? QColor(255, 0, 0) : QColor(0, 0, 0));
    } else {
        // The colour stays as it was.
        lblStockCost->setText(QStringLiteral("$ Unknown"));
        BevelButton1->setIcon(QIcon());
        BevelButton1->setEnabled(false);
    }
}

void frmBuyStock::PopulateList()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmBuyStock_Open");
    Window1 &window = gameWindow();
    const cHuman &human = *window.human;

    // Removing a selected row is a change of the selection, which the Change handler sees.
    const bool hadSelection = selectedRow() != nullptr;
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    if (hadSelection)
        ListBox1_Change();

    for (qint64 i = 1; i <= 10; ++i) {
        const Company &c = *gCompanies[i];
        if (!c.isActive || c.RemainingStock <= 0)
            continue;
        auto *row = new QTreeWidgetItem(ListBox1);
        row->setText(0, c.Name);
        row->setData(0, Qt::UserRole, i);
        row->setText(1, QString::number(human.StockOwned[i]));
        row->setText(2, QString::number(c.RemainingStock));
        row->setText(3, dollars(c.TotalCost()));
        row->setText(4, dollars(c.TotalMajor()));
        for (int col = 0; col < 5; ++col)
            row->setTextAlignment(col, columnAlignment[col] | Qt::AlignVCenter);
    }

    // The preset count is what the turn still allows; none once three shares are bought.
    // Qt signals no change when the entry stays the same, so the cost is shown either way.
    {
        const QSignalBlocker quiet(PopupMenu1);
        PopupMenu1->setCurrentIndex(int(std::clamp<qint64>(2 - window.StockBoughtThisTurn, -1, 2)));
    }
    PopupMenu1_Change();

    if (ListBox1->topLevelItemCount() == 1)
        ListBox1->setCurrentItem(ListBox1->topLevelItem(0));

    lblCash->setText(dollars(human.Cash));
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmBuyStock_PopulateList"));
}

// ---- the window ----

void frmBuyStock::Event_Open()
{
    PopulateList();
    const qint64 chosen = gameWindow().SelectedCompany;
    if (chosen <= 0)
        return;
    for (int r = 0; r < ListBox1->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = ListBox1->topLevelItem(r);
        if (rowCompany(row) == chosen) {
            ListBox1->setCurrentItem(row);
            return;
        }
    }
}

void frmBuyStock::Event_Paint(QPainter &g)
{
    // The theme is asked again at every repaint; without it the system background shows.
    if (App::HideTheme())
        return;
    g.fillRect(rect(), DialogTheme::backColor);
    DialogTheme::tileEdge(g, QStringLiteral("bTopCenter"), DialogTheme::Edge::Top, size());
}

void frmBuyStock::paintEvent(QPaintEvent *)
{
    framework::guarded([&] {
        QPainter g(this);
        DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); });
    });
}

void frmBuyStock::Event_Close()
{
}

void frmBuyStock::PushButton1_Action()
{
    if (closeIfGameOver())
        return;
    gameWindow().SelectedCompany = -1;
    Event_Close();
    Close();
}

void frmBuyStock::Timer1_Action()
{
    PushButton1->setEnabled(false);
    PushButton1->setEnabled(true);
}

// ---- the Buy command ----

void frmBuyStock::BevelButton1_Action()
{
    using namespace Module1;
    if (closeIfGameOver())
        return;
    QPointer<frmBuyStock> self(this);
    QPointer<Window1> window(&gameWindow());
    bool closeAfter = false;

    // Steps up to the purchase; each refusal or missing choice returns to the ending below.
    [&] {
        QTreeWidgetItem *row = selectedRow();
        if (!row)
            return;
        // No count chosen (three shares already bought) is treated like no row: nothing is
        // bought and nothing is said.
        const qint64 n = PopupMenu1->currentIndex() + 1;
        if (n <= 0)
            return;
        if (window->StockBoughtThisTurn + n > 3) {
            ShowMessageBox(QStringLiteral("You may only buy 3 shares per turn."), 0);
            return;
        }
        const qint64 k = rowCompany(row);
        if (k < 1 || k > 10)
            return;
        const QString countText = PopupMenu1->itemText(int(n - 1));
        Company &company = *gCompanies[k];
        cHuman &human = *window->human;
        // The price at this moment, not the one the row showed when the list was built.
        const qint64 price = company.TotalCost();
        if (human.Cash - price * n < 0) {
            ShowMessageBox(QStringLiteral("You do not have enough cash."), 0);
            return;
        }
        if (company.RemainingStock < n) {
            ShowMessageBox(company.Name + QStringLiteral(" only has ") + QString::number(company.RemainingStock) +
                               QStringLiteral(" share(s) remaining."),
                           0);
            return;
        }

        // Cash, holding and bank stock change together before anything is logged or sent.
        StockBought = n;
        human.StockOwned[k] = human.StockOwned[k] + n;
        company.RemainingStock -= n;
        human.Cash -= price * n;
        window->ShowHumanStock();
        window->StockBoughtThisTurn += n;
        if (window->StockBoughtThisTurn == 3)
            closeAfter = true;
        else
            PushButton1->setText(QStringLiteral("Close"));

        // The buyer is the local player, seat 4, whoever's turn the game thinks it is.
        const QString name = gOtherPlayers[4]->Name;
        if (n == 1)
            window->Add2List(name + QStringLiteral(" bought  1 share of ") + company.Name, -1);
        else
            window->Add2List(name + QStringLiteral(" bought ") + countText + QStringLiteral(" shares of ") + company.Name,
                             -1);
        GameMessages::sendGameMessage(QStringLiteral("StockBought") + sep + QString::number(gOtherPlayers[4]->UID) + sep +
                                      QString::number(n) + sep + QString::number(k) + sep + QString::number(price) +
                                      sep + EOL);
    }();

    // A message box runs the event loop: the game window (and this dialog with it) may
    // have gone meanwhile.
    if (!self || !window)
        return;
    if (closeAfter) {
        Close();
        return;
    }
    // A game called meanwhile gets no rebuilt dialog: it closes.
    if (closeIfGameOver())
        return;
    window->SetBuyStockButton();
    if (!window->btnBuyStcok->isEnabled()) {
        Close();
        return;
    }
    PopulateList();
    ShowCost();
    ListBox1->setFocus();
}
