/*
 * Gives the design control kinds their event behaviour: each Qt event override hands off to a
 * small helper that calls the handler bound in MouseHooks, wrapped in framework::guarded, and does
 * nothing when no handler is bound. The pressTaken flag on the hooks links a press to its release,
 * so MouseUp runs only after a MouseDown that answered True. The list box paints through a
 * delegate that first lets its owner's cell hooks draw, then leaves the rest to the style.
 * unbindControlHooks empties every one of these handlers.
 */
#include "gamewindow/ControlKinds.h"
#include "framework/Guard.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

void enter(MouseHooks &h)
{
    if (h.MouseEnter)
        framework::guarded([&] { h.MouseEnter(); });
}

void leave(MouseHooks &h)
{
    if (h.MouseExit)
        framework::guarded([&] { h.MouseExit(); });
}

void press(MouseHooks &h, QMouseEvent *event)
{
    // Cleared and recorded on every press, whatever the button, so a True left over from an
    // earlier press can never let a later release through, and modifiers always match the latest
    // press.
    h.pressTaken = false;
    h.modifiers = event->modifiers();
    if (event->button() != Qt::LeftButton || !h.MouseDown)
        return;
    const QPoint p = event->position().toPoint();
    framework::guarded([&] { h.pressTaken = h.MouseDown(p.x(), p.y()); });
}

void release(MouseHooks &h, QMouseEvent *event)
{
    // pressTaken is cleared before MouseUp runs, and also when MouseUp is unbound, so a second
    // release without a new press calls nothing.
    if (event->button() != Qt::LeftButton || !h.pressTaken)
        return;
    h.pressTaken = false;
    const QPoint p = event->position().toPoint();
    if (h.MouseUp)
        framework::guarded([&] { h.MouseUp(p.x(), p.y()); });
}

void moved(MouseHooks &h, QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (h.MouseMove)
        framework::guarded([&] { h.MouseMove(p.x(), p.y()); });
}

} // namespace

void DesignLabel::enterEvent(QEnterEvent *) { enter(hooks); }
void DesignLabel::leaveEvent(QEvent *) { leave(hooks); }
void DesignLabel::mousePressEvent(QMouseEvent *event) { press(hooks, event); }
void DesignLabel::mouseReleaseEvent(QMouseEvent *event) { release(hooks, event); }

void DesignCanvas::paintEvent(QPaintEvent *)
{
    // Without a Paint handler the painter is never opened and the canvas draws nothing.
    if (!Paint)
        return;
    QPainter painter(this);
    framework::guarded([&] { Paint(painter); });
}
void DesignCanvas::enterEvent(QEnterEvent *) { enter(hooks); }
void DesignCanvas::leaveEvent(QEvent *) { leave(hooks); }
void DesignCanvas::mousePressEvent(QMouseEvent *event) { press(hooks, event); }
void DesignCanvas::mouseReleaseEvent(QMouseEvent *event) { release(hooks, event); }
void DesignCanvas::mouseMoveEvent(QMouseEvent *event) { moved(hooks, event); }

void DesignRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), fill);
    // Ring k is inset k pixels. With borderWidth 2, w 10 and h 6, ring 0 draws the top (0,0)-(9,0)
    // and left (0,0)-(0,5); the bottom runs (1,5)-(9,5) and the right (9,1)-(9,5). Starting these
    // at k + 1 leaves the bottom-left and top-right corner pixels in the top-left colour.
    for (int k = 0; k < borderWidth; ++k) {
        p.setPen(topLeft);
        p.drawLine(k, k, w - 1 - k, k);
        p.drawLine(k, k, k, h - 1 - k);
        p.setPen(bottomRight);
        p.drawLine(k + 1, h - 1 - k, w - 1 - k, h - 1 - k);
        p.drawLine(w - 1 - k, k + 1, w - 1 - k, h - 1 - k);
    }
}

namespace {

// Lets the list's owner paint a cell's background or text before the usual drawing.
class CellHookDelegate : public QStyledItemDelegate {
public:
    explicit CellHookDelegate(DesignListBox *list) : QStyledItemDelegate(list), list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        bool ownBackground = false;
        bool ownText = false;
        // save and restore around each hook keep a hook's pen, brush or clip from reaching the
        // other hook or the style's drawing below.
        framework::guarded([&] {
            if (list->CellBackgroundPaint) {
                painter->save();
                ownBackground = list->CellBackgroundPaint(*painter, index.row(), index.column(), option.rect);
                painter->restore();
            }
            if (list->CellTextPaint) {
                painter->save();
                ownText = list->CellTextPaint(*painter, index.row(), index.column(), option.rect);
                painter->restore();
            }
        });
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // An empty text keeps the style from drawing its own text over the hook's; the rest of the
        // item is still drawn.
        if (ownText)
            opt.text.clear();
        // A column alignment set on the list overrides the one initStyleOption took from the item.
        const auto aligned = list->columnAlignment.constFind(index.column());
        if (aligned != list->columnAlignment.constEnd())
            opt.displayAlignment = aligned.value();
        // The selection state is dropped too, or the style's highlight would cover the hook's
        // background.
        if (ownBackground) {
            opt.backgroundBrush = Qt::NoBrush;
            opt.state &= ~QStyle::State_Selected;
        }
        list->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, list);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the height is replaced; the width stays the default hint.
        if (list->RowHeight > 0)
            size.setHeight(list->RowHeight);
        return size;
    }

private:
    DesignListBox *list;
};

} // namespace

namespace {

class FixedRowHeightDelegate : public QStyledItemDelegate {
public:
    FixedRowHeightDelegate(QObject *parent, int height) : QStyledItemDelegate(parent), height(height) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height);
    }

private:
    int height;
};

} // namespace

void setBlackOnWhite(QWidget *textArea)
{
    QPalette paper = textArea->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    textArea->setPalette(paper);
}

void setRowHeight(QAbstractItemView *list, int height)
{
    // The new delegate is parented to the view and replaces whatever delegate it had.
    list->setItemDelegate(new FixedRowHeightDelegate(list, height));
}

DesignListBox::DesignListBox(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // Lets the view size every row from one row's hint, which RowHeight makes the same anyway.
    setUniformRowHeights(true);
    setItemDelegate(new CellHookDelegate(this));
    // Mouse tracking makes MouseMove arrive without a button held.
    setMouseTracking(true);
    // Keeps the last column at the width applyColumnWidths gives it.
    header()->setStretchLastSection(false);
}

void DesignListBox::setColumnWidths(const QString &widths)
{
    columnWidths = widths;
    applyColumnWidths();
}

void DesignListBox::applyColumnWidths()
{
    // Example: "70%,15%,*" on a 200-pixel viewport gives 140, 30, then 200 - 170 = 30. Percentages
    // truncate (70% of 199 is 139), a part that is not a number gives 0, and parts past
    // columnCount() are ignored.
    const QStringList parts = columnWidths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int total = viewport()->width();
    int used = 0;
    for (int c = 0; c < parts.size() && c < columnCount(); ++c) {
        const QString part = parts[c].trimmed();
        int w;
        if (part == QLatin1String("*"))
            w = qMax(0, total - used);
        else if (part.endsWith(QLatin1Char('%')))
            w = int(double(total) * part.chopped(1).toDouble() / 100.0);
        else
            w = part.toInt();
        setColumnWidth(c, w);
        used += w;
    }
}

void DesignListBox::setColumnAlignment(int column, Qt::Alignment alignment)
{
    columnAlignment.insert(column, alignment | Qt::AlignVCenter);
    viewport()->update();
}

void DesignListBox::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // Runs after the base resize so viewport()->width() is already the new width.
    applyColumnWidths();
}

void DesignListBox::leaveEvent(QEvent *event)
{
    QTreeWidget::leaveEvent(event);
    leave(hooks);
}

void DesignListBox::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    moved(hooks, event);
}

void DesignListBox::mousePressEvent(QMouseEvent *event)
{
    // The press and the release are both accepted without reaching QTreeWidget, so neither half of
    // the click moves the selection or current row.
    if (event->button() == Qt::RightButton && ContextMenu) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void DesignListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && ContextMenu) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void DesignListBox::keyPressEvent(QKeyEvent *event)
{
    bool taken = false;
    // KeyDown answering True keeps the key from the list's own navigation and search.
    if (KeyDown)
        framework::guarded([&] { taken = KeyDown(event->key()); });
    if (!taken)
        QTreeWidget::keyPressEvent(event);
}

void DesignListBox::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    // The list's own context menu takes the focus for a moment; the selection stays.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (LostFocus)
        framework::guarded([&] { LostFocus(); });
}

void DesignListBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (ContextMenu)
        framework::guarded([&] { ContextMenu(event->pos()); });
}

void unbindControlHooks(QWidget *root)
{
    // disconnect(root) drops each connection from that child's signals whose receiver or context
    // is root; findChildren reaches every descendant, not only direct children.
    for (QObject *child : root->findChildren<QObject *>())
        child->disconnect(root);
    for (auto *label : root->findChildren<DesignLabel *>())
        label->hooks = MouseHooks();
    for (auto *canvas : root->findChildren<DesignCanvas *>()) {
        canvas->hooks = MouseHooks();
        canvas->Paint = nullptr;
    }
    for (auto *list : root->findChildren<DesignListBox *>()) {
        list->hooks = MouseHooks();
        list->CellBackgroundPaint = nullptr;
        list->CellTextPaint = nullptr;
        list->KeyDown = nullptr;
        list->LostFocus = nullptr;
        list->ContextMenu = nullptr;
    }
}
