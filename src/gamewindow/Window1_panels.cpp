// The player panels' handlers: the cash label's breakdown in the info list, the turn
// lamps, and the opponents' name and share-total labels.
#include "framework/Money.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QListWidget>
#include <QPainter>

void Window1::StaticText5_MouseEnter()
{
    qint64 worth = 0;
    for (qint64 k = 1; k <= 10; ++k)
        if (human->StockOwned[k] > 0)
            worth += human->StockOwned[k] * Module1::gCompanies[k]->TotalCost();
    auto fmt = [](qint64 v) { return v == 0 ? QString() : framework::money(v); };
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
}

void Window1::Canvas3_Paint(qint64 index, QPainter &g)
{
    if (TIIndex < 0)
        return;
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(index == TIIndex ? QColor(90, 220, 60) : QColor(200, 200, 200));
    g.drawEllipse(QRectF(2.5, 2.5, 15, 15));
}

bool Window1::StaticText1_MouseDown(qint64 index, int x, int y)
{
    return true;
}

void Window1::StaticText1_MouseUp(qint64 index, int x, int y)
{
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
}
