// The program's one menu bar: Game, Options, View and Help. The tree of QMenus and
// QActions is built once; every window puts the same QMenus into its own QMenuBar, so
// check marks and enabled states are shared by all windows.
//
// Items are found by name (the QObject name) and, for a family, by index (the "index"
// property): every value of an option has its own item, and the family's handler gets the
// chosen item's index. What an item does is decided by the window in front: each window
// binds handlers to item names (bind), and a choice runs the front window's handler for
// that name, or nothing when it binds none.
//
//     MenuBar1::install(this);                                   // in a window's Layout
//     MenuBar1::get().bind(this, "mnuTheLevel", [](qint64 i) { Module1::HandleLevelMenu(i); });
//     MenuBar1::get().setEnableStep(this, [this] { Event_EnableMenuItems(); });
//     QAction *level2 = MenuBar1::get().find("mnuTheLevel", 2);
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

class MenuBar1 : public QObject {
    Q_OBJECT
public:
    // The one bar, built on the first call.
    static MenuBar1 &get();

    // Gives the window a QMenuBar of its own holding the shared menus.
    static QMenuBar *install(QMainWindow *window);

    // The four menus, in bar order: FileMenu, mnuOptions, ViewMenu, mnuHelp.
    QList<QMenu *> menus() const { return topMenus; }

    // The item of that name (and index, for a family member) anywhere in the tree, or
    // nullptr. A submenu is found as its menu action.
    QAction *find(const QString &name, qint64 index = -1) const;
    // The submenu or menu of that name, or nullptr.
    QMenu *findMenu(const QString &name) const;

    // Appends a new family member at the end of a submenu (the start-up items).
    static QAction *appendItem(QMenu *menu, const QString &name, qint64 index, const QString &caption);

    // ---- handlers ----
    using Handler = std::function<void(qint64 index)>;
    // Binds `handler` to every item called `name` while `window` is in front. A family's
    // handler gets the chosen item's index; other handlers get -1.
    void bind(QWidget *window, const QString &name, Handler handler);
    // The window's enable step, run after the AutoEnable pass when its menus are refreshed.
    void setEnableStep(QWidget *window, std::function<void()> step);
    // The window in front: the active window if it is one of ours, else the visible
    // window that bound handlers last.
    QWidget *frontWindow() const;
    // Runs what the front window bound to the item (nothing when it binds none).
    void choose(QAction *item);
    // The menu refresh: each item enabled by its AutoEnable flag, then the front window's
    // enable step.
    void refresh();

    // Items the game reads often.
    QAction *mnuUseSounds = nullptr;
    QAction *mnuShowPlays = nullptr;
    QAction *mnuShowTurnIndicator = nullptr;

private:
    MenuBar1();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    QMenu *addMenu(const QString &name, const QString &caption);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption, bool autoEnable = true,
                     const QString &shortcut = QString(), qint64 index = -1);
    QMenu *addSubmenu(QMenu *menu, const QString &name, const QString &caption, bool autoEnable);
    void watch(QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

    struct Bindings {
        QPointer<QWidget> window;
        QHash<QString, Handler> handlers;
        std::function<void()> enableStep;
    };
    Bindings *bindingsOf(QWidget *window);
    QList<Bindings> windows;
    QList<QMenu *> topMenus;
    // Items found by name and index: the menus' look-ups run at every refresh, and a walk of
    // the whole tree each time made the first window late. Emptied whenever an item is added; an item taken out of its menu
    // is looked for again.
    mutable QHash<QString, QPointer<QAction>> found;
};

// The program-wide look-ups of the option items and submenus: nullptr when the bar holds
// nothing of that name and index.
QMenu *mnuRenewalsM();
QAction *mnuRenews(qint64 index);
QMenu *mnuSaftyVols();
QAction *mnuSaftyLevel(qint64 index);
QMenu *mnuColumnsM();
QAction *mnuColumns(qint64 index);
QAction *mnuZoningLimit4();
QAction *mnuZoningLimit5();
QAction *mnuZoningLimit6();
QAction *mnuZoningLimit7();
QAction *mnuZoningLimit8();
QAction *mnuZoningLimit9();
QAction *mnuZoningLimit10();
QAction *mnuDefunctLevel(qint64 index);
QAction *mnuTheLevel(qint64 index);
