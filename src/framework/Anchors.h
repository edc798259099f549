// Keeps controls anchored to the edges of their container as it is resized: an anchored
// edge keeps its distance from the same edge of the container; a control anchored to two
// opposite edges stretches. Qt layouts cannot express this pixel-exact placement, and the
// game window's design is given as positions plus anchors.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace framework {

class Anchors : public QObject {
    Q_OBJECT
public:
    enum Edge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

    // Watches `container`, whose size at design time is `designSize`.
    Anchors(QWidget *container, QSize designSize);

    // Places the control at its design rectangle and anchors the given edges (an OR of Edge).
    void place(QWidget *control, const QRect &design, int edges);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QSize newSize);

    struct Entry {
        QPointer<QWidget> control;
        int edges = 0;
        // Where the control should stand, kept apart from its widget geometry so that a
        // control squeezed to nothing by a passing tiny size gets its width back.
        QRect logical;
        QRect applied;
    };
    QWidget *container;
    QSize lastSize;
    QList<Entry> entries;
};

} // namespace framework
