// The holdings panels beside the board: the local player's cash and company list, and the
// opponents' names and share totals.
#include "framework/Money.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QSlider>

void Window1::ShowHumanStock()
{
    // "###,###" writes no digit at all for zero.
    StaticText5->setText(QStringLiteral("$") + (human->Cash == 0 ? QString() : framework::money(human->Cash)));
    const qint64 limit = frmMain::exists() ? frmMain::get().Slider4->value() : Module1::gZoningLimit;
    Listbox3->clear();
    for (qint64 k = 1; k <= 10; ++k) {
        const Company &c = *Module1::gCompanies[k];
        auto *row = new QTreeWidgetItem(Listbox3);
        row->setText(0, c.Name);
        if (c.isActive)
            row->setText(1, k > limit ? QStringLiteral("-") : QStringLiteral("A"));
        if (human->StockOwned[k] > 0)
            row->setText(2, QString::number(human->StockOwned[k]));
    }
    SelectedCompany = -1;
}

void Window1::ShowOtherStock()
{
    for (int seat = 1; seat <= 3; ++seat) {
        const OtherPlayers &p = *Module1::gOtherPlayers[seat];
        qint64 shares = 0;
        for (qint64 k = 1; k <= 10; ++k)
            shares += p.StockOwned[k];
        StaticText1[seat]->setText(p.Name + QStringLiteral("'s Stock:"));
        StaticText2[seat]->setText(QString::number(shares));
    }
}
