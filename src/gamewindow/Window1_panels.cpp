// The player panels' handlers: the cash label's breakdown in the info list, the turn
// lamps, and the opponents' name and share-total labels.
#include "board/Pictures.h"
#include "framework/Money.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QAction>
#include <QListWidget>
#include <QPainter>

#include <cmath>

void Window1::StaticText5_MouseEnter()
{
    qint64 worth = 0;
    for (qint64 k = 1; k <= 10; ++k)
        if (human->StockOwned[k] > 0)
            worth += human->StockOwned[k] * Module1::gCompanies[k]->TotalCost();
    auto fmt = [](qint64 v) { return framework::moneyPattern(v); };
    ListBox2->clear();
    ListBox2->addItem(QStringLiteral("Cash: ") + StaticText5->text());
    ListBox2->addItem(QStringLiteral("Stock Value: $ ") + fmt(worth));
    ListBox2->addItem(QStringLiteral("Total Worth: $") + fmt(human->Cash + worth));
}

void Window1::StaticText5_MouseExit()
{
    ListBox2->clear();
}

bool Window1::Canvas3_MouseDown(qint64 index, int x, int y)
{
    return true;
}

void Window1::Canvas3_MouseUp(qint64 index, int x, int y)
{
    ShowOppsStock(lampSeat(index));
}

void Window1::Canvas3_Paint(qint64 index, QPainter &g)
{
    if (TIIndex < 0)
        return;
    // The lamp of the seat whose turn it is is lit; on a client a panel's lamp stands for
    // the seat that panel shows.
    const bool lit = lampSeat(index) == TIIndex;
    QImage lamp(20, 20, QImage::Format_ARGB32_Premultiplied);
    lamp.fill(Qt::transparent);
    QPainter p(&lamp);
    p.drawImage(0, 0, Module1::Transparent(lit ? TurnIndicator() : TurnNotIndicator()));
    if (lit && index == 4 && mnuShowTurnIndicator()->isChecked()) {
        const QString count = QString::number(human->TurnCount);
        const qreal width = std::trunc(p.fontMetrics().horizontalAdvance(count));
        p.setPen(Qt::black);
        p.drawText(QPointF((lamp.width() - width) / 2.0 + 1, 15), count);
    }
    p.end();
    g.drawImage(0, 0, lamp);
}

bool Window1::StaticText1_MouseDown(qint64 index, int x, int y)
{
    return true;
}

void Window1::StaticText1_MouseUp(qint64 index, int x, int y)
{
    ShowOppsStock(panelSeat[index]);
}

void Window1::StaticText1_MouseEnter(qint64 index)
{
    StaticText1[index]->setCursor(Module1::GameLevel <= 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool Window1::StaticText2_MouseDown(qint64 index, int x, int y)
{
    return true;
}

void Window1::StaticText2_MouseUp(qint64 index, int x, int y)
{
    ShowOppsStock(panelSeat[index]);
}
