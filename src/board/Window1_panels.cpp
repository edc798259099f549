// The holdings panels beside the board: the local player's cash and company list, the
// opponents' names and share totals, the company legend in the info list, and an
// opponent's holdings on a click at the easiest level.
#include "framework/Money.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QListWidget>
#include <QSlider>

namespace {

// "###,###": digits grouped by commas, and no digit at all for zero.
QString pattern(qint64 amount)
{
    return framework::moneyPattern(amount);
}

} // namespace

void Window1::ShowHumanStock()
{
    StaticText5->setText(QStringLiteral("$") + pattern(human->Cash));
    Listbox3->clear();
    for (qint64 k = 1; k <= 10; ++k) {
        const Company &c = *Module1::gCompanies[k];
        auto *row = new QTreeWidgetItem(Listbox3);
        row->setText(0, c.Name);
        if (c.isActive) {
            const qint64 limit = frmMain::exists() ? frmMain::get().Slider4->value() : Module1::gZoningLimit;
            row->setText(1, limit < k ? QStringLiteral("-") : QStringLiteral("A"));
        }
        if (human->StockOwned[k] > 0)
            row->setText(2, QString::number(human->StockOwned[k]));
    }
    SelectedCompany = -1;
}

void Window1::ShowOtherStock()
{
    auto fill = [this](qint64 panel, qint64 seat) {
        const OtherPlayers &p = *Module1::gOtherPlayers[seat];
        qint64 shares = 0;
        for (qint64 k = 1; k <= 10; ++k)
            shares += p.StockOwned[k];
        StaticText2[panel]->setText(QString::number(shares));
        StaticText1[panel]->setText(p.Name + QStringLiteral("'s Stock:"));
        panelSeat[panel] = seat;
    };
    if (Module1::isHost) {
        for (qint64 seat = 1; seat <= 3; ++seat)
            fill(seat, seat);
        return;
    }
    // A client packs the playing seats into the first panels; each panel remembers its seat,
    // so its lamp and a click on it stand for the seat it shows.
    qint64 n = 0;
    for (qint64 seat = 1; seat <= 3; ++seat) {
        if (Module1::gOtherPlayers[seat]->Type == 3)
            continue;
        fill(++n, seat);
    }
}

qint64 Window1::lampSeat(qint64 lamp) const
{
    return lamp >= 1 && lamp <= 3 ? panelSeat[lamp] : lamp;
}

void Window1::DrawExpandedLegend(qint64 company)
{
    const Company &c = *Module1::gCompanies[company];
    const qint64 held = human->StockOwned[company];
    ListBox2->clear();
    ListBox2->addItems({
        QStringLiteral("Name: ") + c.Name,
        QStringLiteral("Cost/Share: $") + pattern(c.TotalCost()),
        QStringLiteral("Majority Holder: $") + pattern(c.TotalMajor()),
        QStringLiteral("Minority Holder: $") + pattern(c.TotalMinor()),
        QStringLiteral("Stock Remaining: ") + QString::number(c.RemainingStock),
        QStringLiteral("Size: ") + QString::number(c.SquareCount()),
        QStringLiteral("Shares Owned: ") + QString::number(held),
        QStringLiteral("Shares Worth: $") + pattern(held * c.TotalCost()),
    });
}

void Window1::EraseExpandedLegend()
{
    if (ListBox2->count() > 0)
        ListBox2->clear();
}

void Window1::ShowOppsStock(qint64 seat)
{
    if (Module1::GameLevel > 1)
        return;
    const OtherPlayers &p = *Module1::gOtherPlayers[seat];
    // The local player's holdings live in Window1.human; seat 4's record is not kept up.
    const auto &held = seat == 4 ? human->StockOwned : p.StockOwned;
    QString text = p.Name + QStringLiteral(" owns the following stock:") + Module1::EOL + Module1::EOL;
    bool any = false;
    for (qint64 k = 1; k <= 10; ++k) {
        if (held[k] > 0) {
            text += Module1::gCompanies[k]->Name + QStringLiteral(": ") + QString::number(held[k]) + Module1::EOL;
            any = true;
        }
    }
    Module1::ShowMessageBox(any ? text : p.Name + QStringLiteral(" does not own any stock."), 0);
}
