// The growth chart's behaviour: opening on the caller's company, refilling for the company
// chosen in the pop-up, Buy Stock, and closing by Close, Esc, Return or Enter.
#include "infodialogs/frmGrowth.h"
#include "app/App.h"
#include "board/Pictures.h"
#include "framework/Guard.h"
#include "framework/Money.h"
#include "framework/PlainText.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "infodialogs/DialogTheme.h"
#include "infodialogs/GrowthRules.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "stockdialogs/frmBuyStock.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

// Does nothing while no game window is open; otherwise the chart lives on this stack frame and is
// destroyed when this method returns, after Event_Close.
void frmGrowth::ShowModal()
{
    Window1 *window = Window1::current();
    if (!window)
        return;
    frmGrowth chart(window);
    chart.exec();
    chart.Event_Close();
}

frmGrowth::frmGrowth(QWidget *parent) : QDialog(parent)
{
    // The order matters: ListBox1_Open needs the list that CreateControls makes, and Event_Open
    // fills both the menu and the grid, so it must come last.
    Layout();
    CreateControls();
    ListBox1_Open();
    Event_Open();
}

void frmGrowth::ListBox1_Open()
{
    ListBox1->setHeaderLabels(
        {QStringLiteral("Size"), QStringLiteral("Cost"), QStringLiteral("Minority"), QStringLiteral("Majority")});
    for (int c = 0; c < 4; ++c) {
        ListBox1->setColumnAlignment(c, Qt::AlignHCenter);
        ListBox1->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    // With sorting off, the rows stay in the order GrowthRules::rows returns them.
    ListBox1->setSortingEnabled(false);
}

void frmGrowth::Event_Open()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("frmGrowth_Open");
    DialogTheme::setBackColor(this, DialogTheme::backColor, true);
    // When the theme is hidden, the background is set a second time, with the flag off.
    if (App::HideTheme())
        DialogTheme::setBackColor(this, DialogTheme::backColor, false);
    // Every company is offered, whether on the board, dissolved or beyond the zoning limit.
    for (qint64 c = 1; c <= 10; ++c)
        BevelButton1Menu->addAction(framework::menuCaption(gCompanies[c]->Name));
    Window1 *window = Window1::current();
    if (!window)
        framework::raiseNilObject("Window1");
    // Any other SelectedCompany, such as 0, leaves value at 0, so company 1 is shown. For example,
    // SelectedCompany 4 gives value 3.
    if (window->SelectedCompany > 0 && window->SelectedCompany <= 10)
        value = int(window->SelectedCompany - 1);
    // Both calls read value, so it must be set before them.
    UpdateBevel();
    FillGrid();
    // Decided once: the button does not follow the game window's while the chart is up.
    btnBuyStock->setVisible(window->btnBuyStcok->isEnabled());
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmGrowth.Events_Open"));
}

void frmGrowth::FillGrid()
try {
    using namespace Module1;
    // The count is taken once, and each pass removes the current first row. The list is therefore
    // empty before refilling, and choosing a company replaces the rows rather than adding to them.
    for (int n = ListBox1->topLevelItemCount(); n > 0; --n)
        delete ListBox1->takeTopLevelItem(0);
    // The menu value is zero-based, so adding one gives the company number in gCompanies.
    const Company &company = *gCompanies[value + 1];
    const QString dollar = QStringLiteral("$");
    for (const GrowthRules::Row &row : GrowthRules::rows(company.BaseCost, company.BaseMajor, BoardColumnCount)) {
        auto *item = new QTreeWidgetItem(ListBox1, QStringList{row.size});
        item->setText(1, dollar + framework::moneyPattern(row.price));
        item->setText(2, dollar + framework::moneyPattern(row.minority));
        item->setText(3, dollar + framework::moneyPattern(row.majority));
    }
    // The safe size depends only on BoardColumnCount, not on the chosen company.
    lblSafe->setText(QStringLiteral("Safe from merger at:  ") + QString::number(GrowthRules::safeSize(BoardColumnCount)));
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmGrowth.FillGrid"));
}

void frmGrowth::UpdateBevel()
try {
    const qint64 c = value + 1;
    const QImage photo = companyPhoto(c);
    // A missing photo gives an empty icon, so the previous company's picture does not stay on the
    // button.
    BevelButton1->setIcon(photo.isNull() ? QIcon() : QIcon(QPixmap::fromImage(photo)));
    BevelButton1->setText(Module1::gCompanies[c]->Name);
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmGrowth.Events_UpdateBevel"));
}

void frmGrowth::BevelButton1_Action()
{
    // The menu handler has already stored the chosen index in value before this is called.
    FillGrid();
    UpdateBevel();
}

bool frmGrowth::ListBox1_CellBackgroundPaint(QPainter &g, int row, int, const QRect &cell)
{
    return DialogTheme::paintPlainRow(g, ListBox1, row, cell);
}

void frmGrowth::PushButton1_Action()
{
    // done(0) ends the exec in ShowModal.
    done(0);
}

void frmGrowth::btnBuyStock_Action()
{
    // The Buy Stock dialog preselects the caller's company, not the one chosen here.
    frmBuyStock::ShowModal();
    done(0);
}

bool frmGrowth::Event_KeyDown(const QString &key)
{
    // Empty text gives 0, which matches no closing code.
    const ushort first = key.isEmpty() ? 0 : key.at(0).unicode();
    // Esc (27) and a carriage return (13) are among the codes that close the chart. The result is
    // false in every case and the caller ignores it.
    if (first == 27 || first == 13 || first == 3)
        done(0);
    return false;
}

void frmGrowth::keyPressEvent(QKeyEvent *event)
{
    QString key = event->text();
    // Enter on the keypad arrives as a carriage return; Esc as its own code.
    if (event->key() == Qt::Key_Escape)
        key = QString(QChar(27));
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QString(QChar(13));
    framework::guarded([&] { Event_KeyDown(key); });
    // Every key is accepted and QDialog::keyPressEvent is never called, so the dialog's default
    // Esc and Enter handling does not run; closing happens only through Event_KeyDown.
    event->accept();
}

void frmGrowth::Event_Paint(QPainter &g)
try {
    if (App::HideTheme())
        return;
    // Only the top edge is tiled on this dialog.
    DialogTheme::tileEdge(g, QStringLiteral("bTopCenter"), DialogTheme::Edge::Top, size());
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmGrowth.Events_Paint"));
}

void frmGrowth::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // paintDialog receives Event_Paint as its callback for the themed decoration.
    framework::guarded([&] { DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); }); });
}

void frmGrowth::Event_Close()
{
}
