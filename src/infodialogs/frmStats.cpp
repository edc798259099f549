// The company information list: filled once when it opens, from the companies and the
// local player's holdings of the game it was opened in.
#include "infodialogs/frmStats.h"
#include "app/App.h"
#include "framework/Failure.h"
#include "framework/Money.h"
#include "gamewindow/ControlKinds.h"
#include "gamewindow/Window1.h"
#include "infodialogs/ChoiceDialog.h"
#include "infodialogs/DialogTheme.h"
#include "model/Module1.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
const Qt::Alignment columnAlignment[5] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                          Qt::AlignRight};

// The game the list describes: that of the dialog whose button opened it, which may still be
// open after another machine called the game, when that game is no longer the current one;
// else the game window it opens over, else the open one.
Window1 &gameOf(QWidget *opener)
{
    if (auto *dialog = qobject_cast<ChoiceDialog *>(opener))
        return dialog->gameWindow();
    if (auto *window = qobject_cast<Window1 *>(opener))
        return *window;
    Window1 *window = Window1::current();
    if (!window)
        framework::raiseNilObject("Window1");
    return *window;
}
} // namespace

void frmStats::ShowModal(QWidget *parent)
{
    frmStats dialog(parent);
    dialog.exec();
}

frmStats::frmStats(QWidget *parent) : QDialog(parent)
{
    Layout();
    CreateControls();
    ListBox1_Open();
    Event_Open();
}

void frmStats::ListBox1_Open()
{
    ListBox1->setHeaderLabels({QStringLiteral("Corporation"), QStringLiteral("Shares"), QStringLiteral("Remaining"),
                               QStringLiteral("Cost"), QStringLiteral("Majority")});
    for (int c = 0; c < 5; ++c) {
        ListBox1->setColumnAlignment(c, columnAlignment[c]);
        ListBox1->headerItem()->setTextAlignment(c, columnAlignment[c] | Qt::AlignVCenter);
    }
    ListBox1->setSortingEnabled(false);
}

void frmStats::Event_Open()
{
    using namespace Module1;
    DialogTheme::setBackColor(this, QColor(179, 209, 114), !App::HideTheme());
    const Window1 &window = gameOf(parentWidget());
    const QString dollar = QStringLiteral("$");
    for (qint64 c = 1; c <= 10; ++c) {
        const Company &company = *gCompanies[c];
        auto *row = new QTreeWidgetItem(ListBox1, QStringList{company.Name});
        row->setData(0, Qt::UserRole, c);
        row->setText(1, QString::number(window.human->StockOwned[c]));
        row->setText(2, QString::number(company.RemainingStock));
        row->setText(3, dollar + framework::moneyPattern(company.TotalCost()));
        row->setText(4, dollar + framework::moneyPattern(company.TotalMajor()));
    }
}

void frmStats::PushButton1_Action()
{
    done(0);
}

bool frmStats::ListBox1_CellBackgroundPaint(QPainter &g, int row, int, const QRect &cell)
{
    return DialogTheme::paintCompanyRow(g, ListBox1, row, cell);
}

void frmStats::keyPressEvent(QKeyEvent *event)
{
    // Close is both the default and the cancel button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
