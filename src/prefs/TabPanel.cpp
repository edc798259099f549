/*
 * Builds a panel from a tab bar centred above a framed stack that holds one empty page per
 * caption; the bar's current index drives which page the stack shows. pageOrigin adds together the
 * offsets of the panel, the stack and the stack's contents, so that put can turn window
 * coordinates into page coordinates.
 */
#include "prefs/TabPanel.h"

#include <QStackedWidget>
#include <QTabBar>

TabPanel::TabPanel(QWidget *window, QRect area, const QStringList &captions, int textSize) : QWidget(window)
{
    setObjectName(QStringLiteral("TabPanel1"));
    setGeometry(area);
    bar = new QTabBar(this);
    QFont f = bar->font();
    f.setPixelSize(textSize);
    bar->setFont(f);
    bar->setDrawBase(false);
    bar->setExpanding(false);
    // The pages' own controls take the keyboard focus, never the tabs.
    bar->setFocusPolicy(Qt::NoFocus);
    stack = new QStackedWidget(this);
    stack->setFrameShape(QFrame::StyledPanel);
    for (const QString &caption : captions) {
        bar->addTab(caption);
        auto *p = new QWidget;
        p->setAutoFillBackground(false);
        stack->addWidget(p);
    }
    const int barHeight = bar->sizeHint().height();
    const int barWidth = std::min(bar->sizeHint().width(), area.width());
    // The bar is centred and never wider than the panel.
    bar->setGeometry((area.width() - barWidth) / 2, 0, barWidth, barHeight);
    // The stack starts one pixel above the bar's bottom, so the frame's top edge sits under the
    // tabs; its height grows by that same pixel.
    stack->setGeometry(0, barHeight - 1, area.width(), area.height() - barHeight + 1);
    connect(bar, &QTabBar::currentChanged, stack, &QStackedWidget::setCurrentIndex);
}

QWidget *TabPanel::page(int index) const
{
    return stack->widget(index);
}

int TabPanel::currentIndex() const
{
    return bar->currentIndex();
}

void TabPanel::setCurrentIndex(int index)
{
    bar->setCurrentIndex(index);
}

QPoint TabPanel::pageOrigin() const
{
    // pos() is relative to the panel's parent, the window given to the constructor, so the result
    // is in that window's coordinates.
    return pos() + stack->pos() + stack->contentsRect().topLeft();
}
