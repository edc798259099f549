#include "framework/Anchors.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

namespace framework {

Anchors::Anchors(QWidget *container, QSize designSize)
    : QObject(container), container(container), lastSize(designSize)
{
    container->installEventFilter(this);
}

void Anchors::place(QWidget *control, const QRect &design, int edges)
{
    // Controls are placed while the container still has its design size.
    Entry e{control, edges, design, QRect()};
    control->setGeometry(e.logical);
    e.applied = control->geometry();
    entries.append(e);
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == container && event->type() == QEvent::Resize)
        follow(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}

void Anchors::follow(QSize newSize)
{
    const int dW = newSize.width() - lastSize.width();
    const int dH = newSize.height() - lastSize.height();
    lastSize = newSize;
    if (dW == 0 && dH == 0)
        return;
    for (Entry &e : entries) {
        if (!e.control)
            continue;
        // Code may move or size a control at run time (the game log's width, the rack
        // labels' nudge); from then on that placement is the one that follows the edges.
        if (e.control->geometry() != e.applied)
            e.logical = e.control->geometry();
        QRect r = e.logical;
        if ((e.edges & Left) && (e.edges & Right))
            r.setWidth(r.width() + dW);
        else if (e.edges & Right)
            r.translate(dW, 0);
        if ((e.edges & Top) && (e.edges & Bottom))
            r.setHeight(r.height() + dH);
        else if (e.edges & Bottom)
            r.translate(0, dH);
        e.logical = r;
        e.control->setGeometry(r);
        e.applied = e.control->geometry();
    }
}

} // namespace framework
