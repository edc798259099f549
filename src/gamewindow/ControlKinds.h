// The game window's control kinds that Qt has no exact counterpart for: labels and
// canvases whose mouse-down handler decides whether the release reaches its mouse-up
// handler, canvases painted by a window method, the rack's bevelled frame, and the company
// list with its cell-painting hooks. A member of a control array carries its Index; every
// member's events go to one window handler that reads it.
#pragma once

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QPainter;

// What every mouse-aware control kind shares: the handlers the window binds and the
// MouseDown-answers-True rule for MouseUp.
struct MouseHooks {
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<bool(int, int)> MouseDown;
    std::function<void(int, int)> MouseUp;
    std::function<void(int, int)> MouseMove;
    bool pressTaken = false;
    // The modifier keys held with the last press, as its event carried them.
    Qt::KeyboardModifiers modifiers;
};

class DesignLabel : public QLabel {
    Q_OBJECT
public:
    explicit DesignLabel(QWidget *parent, qint64 index = -1) : QLabel(parent), Index(index) {}
    const qint64 Index;
    MouseHooks hooks;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(QWidget *parent, qint64 index = -1) : QWidget(parent), Index(index) {}
    const qint64 Index;
    MouseHooks hooks;
    std::function<void(QPainter &)> Paint;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

class DesignPushButton : public QPushButton {
    Q_OBJECT
public:
    DesignPushButton(QWidget *parent, qint64 index) : QPushButton(parent), Index(index) {}
    const qint64 Index;
};

// A filled rectangle with a two-tone border: the top and left edges in one colour, the
// bottom and right in another (the rack's sunken frame).
class DesignRectangle : public QWidget {
    Q_OBJECT
public:
    DesignRectangle(QWidget *parent, QColor fill, int borderWidth, QColor topLeft, QColor bottomRight)
        : QWidget(parent), fill(fill), borderWidth(borderWidth), topLeft(topLeft), bottomRight(bottomRight)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill;
    int borderWidth;
    QColor topLeft;
    QColor bottomRight;
};

// Cuts every handler bound to the controls below `root`, and their signals' connections to it. A window calls it first in its
// destructor: QWidget's own destructor then hides the window and moves the focus, and the
// controls' events would otherwise call members of a window that is already gone.
void unbindControlHooks(QWidget *root);

// Black text on a white page, whatever the desktop's colours (the log copies' text areas).
void setBlackOnWhite(QWidget *textArea);

// Gives every row of a plain list the design's height in pixels, whatever its font.
void setRowHeight(QAbstractItemView *list, int height);

// A list of rows and columns. The cell hooks answer True when they painted that part of the
// cell themselves; otherwise the list paints it as usual.
class DesignListBox : public QTreeWidget {
    Q_OBJECT
public:
    explicit DesignListBox(QWidget *parent);
    MouseHooks hooks;
    std::function<bool(QPainter &, int row, int column, const QRect &cell)> CellBackgroundPaint;
    std::function<bool(QPainter &, int row, int column, const QRect &cell)> CellTextPaint;
    std::function<bool(int key)> KeyDown;
    std::function<void()> LostFocus;
    std::function<void(const QPoint &)> ContextMenu;
    // Every row's height in pixels (0: the style's own).
    int RowHeight = 0;

    // Column widths as the design writes them: "70%,15%,*" (percentages of the list's width,
    // plain pixels, or "*" for what is left).
    void setColumnWidths(const QString &widths);
    // Aligns every cell of a column (the list's default is left).
    void setColumnAlignment(int column, Qt::Alignment alignment);
    QHash<int, Qt::Alignment> columnAlignment;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // A list with a ContextMenu hook leaves its selection alone on a right press: its menu
    // acts on the row selected before, not on the row under the pointer.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyColumnWidths();
    QString columnWidths;
};
