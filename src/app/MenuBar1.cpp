// The shared menu tree, the dispatch of a choice to the window in front, and the menu
// refresh (AutoEnable pass, then the front window's enable step).
#include "app/MenuBar1.h"
#include "framework/Guard.h"
#include "model/Module1.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The two dynamic properties the items carry: "index" marks a family member's place in its family,
// and "autoEnable" holds the enabled state refresh() restores before the front window's enable
// step runs.
const char *const kIndex = "index";
const char *const kAutoEnable = "autoEnable";

// An item's family index, or -1 when it has none; -1 is also what a plain item's handler receives
// through choose().
qint64 indexOf(const QAction *a)
{
    const QVariant v = a->property(kIndex);
    return v.isValid() ? v.toLongLong() : -1;
}

// Depth-first search of a menu and its submenus for the first action with that object name. An
// index below 0 matches any index, so asking for "mnuRenews" with -1 gives the first member added,
// the one with index 0. A submenu's own menu action is compared before its contents are searched.
QAction *findIn(const QMenu *menu, const QString &name, qint64 index)
{
    const auto items = menu->actions();
    for (QAction *a : items) {
        if (a->objectName() == name && (index < 0 || indexOf(a) == index))
            return a;
        if (QMenu *sub = a->menu()) {
            if (QAction *found = findIn(sub, name, index))
                return found;
        }
    }
    return nullptr;
}

// Visits every action depth-first, separators and submenu actions included, calling f on a
// submenu's action before walking its items.
void forEachItem(const QMenu *menu, const std::function<void(QAction *)> &f)
{
    const auto items = menu->actions();
    for (QAction *a : items) {
        f(a);
        if (QMenu *sub = a->menu())
            forEachItem(sub, f);
    }
}

} // namespace

MenuBar1 &MenuBar1::get()
{
    // Deliberately never destroyed: menu items outlive every window that shows them.
    static MenuBar1 *bar = new MenuBar1();
    return *bar;
}

// Builds the four menus in bar order, then caches the three often-read items; the find() calls
// must come after every Untitled step, or these fields stay nullptr.
MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    mnuUseSounds = find(QStringLiteral("mnuUseSounds"));
    mnuShowPlays = find(QStringLiteral("mnuShowPlays"));
    mnuShowTurnIndicator = find(QStringLiteral("mnuShowTurnIndicator"));
}

// A top menu has no parent and is kept only in topMenus; install() later places the same menu into
// each window's bar.
QMenu *MenuBar1::addMenu(const QString &name, const QString &caption)
{
    found.clear();
    auto *menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setProperty(kAutoEnable, true);
    // Opening any menu runs refresh(), so marks and enabled states are recomputed just before the
    // menu appears.
    connect(menu, &QMenu::aboutToShow, this, [this] { refresh(); });
    topMenus.append(menu);
    return menu;
}

// A submenu's menu action carries the autoEnable flag like any item, so refresh() enables or
// disables the whole submenu; with false, as for Level, it stays disabled unless the front
// window's enable step turns it on.
QMenu *MenuBar1::addSubmenu(QMenu *menu, const QString &name, const QString &caption, bool autoEnable)
{
    found.clear();
    auto *sub = new QMenu(caption, menu);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    sub->menuAction()->setProperty(kAutoEnable, autoEnable);
    sub->menuAction()->setEnabled(autoEnable);
    connect(sub, &QMenu::aboutToShow, this, [this] { refresh(); });
    menu->addMenu(sub);
    return sub;
}

// A caption of "-" makes a separator, which is named and flagged but never connected to choose();
// any other caption makes an action whose trigger runs choose() inside framework::guarded. The
// index property is set only for 0 or above, so plain items read -1 through indexOf().
QAction *MenuBar1::addItem(QMenu *menu, const QString &name, const QString &caption, bool autoEnable,
                           const QString &shortcut, qint64 index)
{
    found.clear();
    QAction *a = nullptr;
    if (caption == QLatin1String("-")) {
        a = menu->addSeparator();
    } else {
        a = new QAction(caption, menu);
        if (!shortcut.isEmpty())
            a->setShortcut(QKeySequence(shortcut));
        menu->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { framework::guarded([&] { choose(a); }); });
    }
    a->setObjectName(name);
    if (index >= 0)
        a->setProperty(kIndex, index);
    a->setProperty(kAutoEnable, autoEnable);
    a->setEnabled(autoEnable);
    return a;
}

// Goes through the shared bar, so the new member is dispatched and refreshed like the start-up
// items: auto-enabled, checkable, no shortcut.
QAction *MenuBar1::appendItem(QMenu *menu, const QString &name, qint64 index, const QString &caption)
{
    QAction *a = get().addItem(menu, name, caption, true, QString(), index);
    a->setCheckable(true);
    return a;
}

// The Game menu.
void MenuBar1::Untitled0()
{
    QMenu *m = addMenu(QStringLiteral("FileMenu"), QStringLiteral("&Game"));
    addItem(m, QStringLiteral("mnuOpenSavedSetup"), QStringLiteral("Open Saved Setup"), true, QStringLiteral("Ctrl+O"));
    addItem(m, QStringLiteral("mnuSaveSetup"), QStringLiteral("Save Setup"), true, QStringLiteral("Ctrl+S"));
    addItem(m, QStringLiteral("UntitledItem01"), QStringLiteral("-"));
    addItem(m, QStringLiteral("mnuNetworkSendAFK"), QStringLiteral("Network: Send AFK"), false);
    addItem(m, QStringLiteral("UntitledSeparator"), QStringLiteral("-"));
    addItem(m, QStringLiteral("mnuEndGame"), QStringLiteral("End Game"));
    addItem(m, QStringLiteral("FileQuit"), QStringLiteral("Quit"), true, QStringLiteral("Ctrl+Q"))
        ->setMenuRole(QAction::QuitRole);
}

// The Options menu: one item per value of each option, and the sound switch.
void MenuBar1::Untitled1()
{
    QMenu *m = addMenu(QStringLiteral("mnuOptions"), QStringLiteral("Options"));
    // Adds one checkable family member; siblings share the name and differ by index, e.g.
    // "mnuDefunctLevel" with index 3 captioned "3 Turns".
    auto family = [this](QMenu *sub, const char *name, qint64 index, const QString &caption) {
        addItem(sub, QString::fromLatin1(name), caption, true, QString(), index)->setCheckable(true);
    };
    QMenu *level = addSubmenu(m, QStringLiteral("mnuLevel"), QStringLiteral("Level"), false);
    for (int i = 1; i <= 3; ++i)
        family(level, "mnuTheLevel", i, QStringLiteral("Level %1").arg(i));
    QMenu *renewals = addSubmenu(m, QStringLiteral("mnuRenewalsM"), QStringLiteral("Urban Renewals"), true);
    family(renewals, "mnuRenews", 0, QStringLiteral("No Urban Renewals"));
    family(renewals, "mnuRenews", 1, QStringLiteral("1 Urban Renewal"));
    QMenu *safety = addSubmenu(m, QStringLiteral("mnuSaftyVols"), QStringLiteral("Safety Violations"), true);
    family(safety, "mnuSaftyLevel", 0, QStringLiteral("0 Violations"));
    family(safety, "mnuSaftyLevel", 1, QStringLiteral("1 Violation"));
    QMenu *defunct = addSubmenu(m, QStringLiteral("mnuDefunct"), QStringLiteral("Defunct Companies"), true);
    family(defunct, "mnuDefunctLevel", 0, QStringLiteral("No Defunct Companies"));
    family(defunct, "mnuDefunctLevel", 1, QStringLiteral("1 Turn"));
    // Indexes 2 to 5 give "2 Turns" to "5 Turns" after the two captions written out above, so this
    // family holds indexes 0 to 5.
    for (int i = 2; i <= 5; ++i)
        family(defunct, "mnuDefunctLevel", i, QStringLiteral("%1 Turns").arg(i));
    QMenu *zoning = addSubmenu(m, QStringLiteral("OptionsZoningLimits"), QStringLiteral("Zoning Limit"), true);
    // The zoning items are no family: each has its own name, mnuZoningLimit4 to mnuZoningLimit10,
    // and no index, so a window binds each name separately.
    for (int z = 4; z <= 10; ++z)
        addItem(zoning, QStringLiteral("mnuZoningLimit%1").arg(z), QString::number(z))->setCheckable(true);
    QMenu *columns = addSubmenu(m, QStringLiteral("mnuColumnsM"), QStringLiteral("Columns"), true);
    family(columns, "mnuColumns", 0, QStringLiteral("12 Columns"));
    family(columns, "mnuColumns", 1, QStringLiteral("13 Columns"));
    addItem(m, QStringLiteral("mnuUseSounds"), QStringLiteral("Use Sounds"))->setCheckable(true);
}

// The View menu.
void MenuBar1::Untitled2()
{
    QMenu *m = addMenu(QStringLiteral("ViewMenu"), QStringLiteral("View"));
    addItem(m, QStringLiteral("mnuShowPlays"), QStringLiteral("Show All Plays"))->setCheckable(true);
    addItem(m, QStringLiteral("mnuShowTurnIndicator"), QStringLiteral("Show Player Turn Indicator"))->setCheckable(true);
    // Both separators here share the name "UntitledItem"; a look-up by that name returns the
    // first.
    addItem(m, QStringLiteral("UntitledItem"), QStringLiteral("-"));
    addItem(m, QStringLiteral("mnuViewGrowth"), QStringLiteral("View Growth Charts"));
    addItem(m, QStringLiteral("UntitledItem"), QStringLiteral("-"));
    addItem(m, QStringLiteral("mnuShowFloat"), QStringLiteral("Show Floating Game Log Window"));
}

// The Help menu.
void MenuBar1::Untitled3()
{
    QMenu *m = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    addItem(m, QStringLiteral("mnuRules"), QStringLiteral("Rules"));
    addItem(m, QStringLiteral("mnuTutorial"), QStringLiteral("Show Tutorial"));
    addItem(m, QStringLiteral("UntitledMenu3"), QStringLiteral("-"));
    addItem(m, QStringLiteral("mnuPrefs"), QStringLiteral("Preferences"))->setMenuRole(QAction::PreferencesRole);
    addItem(m, QStringLiteral("mnuAbout"), QStringLiteral("About Tallorn..."))->setMenuRole(QAction::AboutRole);
}

// Each call makes a new QMenuBar parented to the window but fills it with the same top menus, so
// every window shows one shared set of actions; watch() then makes the window's Show, Hide and
// activation trigger a refresh.
QMenuBar *MenuBar1::install(QMainWindow *window)
{
    MenuBar1 &bar = get();
    auto *menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("MenuBar1"));
    for (QMenu *menu : std::as_const(bar.topMenus))
        menuBar->addMenu(menu);
    window->setMenuBar(menuBar);
    bar.watch(window);
    return menuBar;
}

// The cache key joins name and index with a control character, so one name holds a separate entry
// per index, and -1 has its own entry.
QAction *MenuBar1::find(const QString &name, qint64 index) const
{
    const QString key = name + QLatin1Char('\x1f') + QString::number(index);
    // A remembered item counts only while it is still in a menu.
    if (QAction *known = found.value(key); known && !known->associatedObjects().isEmpty())
        return known;
    // A top menu matches by its own name only when no index is asked for, and comes back as its
    // menu action; otherwise its items are searched. Each hit is stored in found before it is
    // returned.
    for (const QMenu *menu : topMenus) {
        if (menu->objectName() == name && index < 0)
            return found[key] = menu->menuAction();
        if (QAction *a = findIn(menu, name, index))
            return found[key] = a;
    }
    // Misses are not cached, so a name that is absent is searched for over the whole tree on every
    // call.
    return nullptr;
}

// Only menus and submenus give a result: an ordinary item found by that name has no menu, so
// nullptr comes back.
QMenu *MenuBar1::findMenu(const QString &name) const
{
    QAction *a = find(name);
    return a ? a->menu() : nullptr;
}

// Returns the window's entry, appending an empty one when it has none; entries whose window was
// destroyed are dropped first. The returned pointer points into the windows list, so it holds only
// until that list next changes.
MenuBar1::Bindings *MenuBar1::bindingsOf(QWidget *window)
{
    windows.removeIf([](const Bindings &b) { return b.window.isNull(); });
    for (Bindings &b : windows)
        if (b.window == window)
            return &b;
    // A new window goes last, and frontWindow() walks from the end, so the most recently bound
    // visible window is the fallback.
    windows.append(Bindings{window, {}, {}});
    watch(window);
    return &windows.last();
}

// Removing before installing leaves this filter on the window once, whether install() or
// bindingsOf() calls this, or both.
void MenuBar1::watch(QWidget *window)
{
    window->removeEventFilter(this);
    window->installEventFilter(this);
}

// insert replaces any earlier handler of that name for the window, so a window holds one handler
// per item name.
void MenuBar1::bind(QWidget *window, const QString &name, Handler handler)
{
    bindingsOf(window)->handlers.insert(name, std::move(handler));
}

// A later call replaces the window's earlier step.
void MenuBar1::setEnableStep(QWidget *window, std::function<void()> step)
{
    bindingsOf(window)->enableStep = std::move(step);
}

// The active window is chosen only when it has bindings and is visible; otherwise the list is
// walked from its end for the last visible bound window, and nullptr comes back when none is
// visible.
QWidget *MenuBar1::frontWindow() const
{
    QWidget *active = QApplication::activeWindow();
    for (const Bindings &b : windows)
        if (b.window && b.window == active && active->isVisible())
            return active;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (it->window && it->window->isVisible())
            return it->window;
    return nullptr;
}

void MenuBar1::choose(QAction *item)
{
    // Quit is the platform's own command, whichever window is in front.
    if (item->menuRole() == QAction::QuitRole) {
        Module1::AppQuit();
        return;
    }
    // A checkable QAction has toggled itself already; the handler decides the mark, so an
    // unbound item changes nothing and a bound one flips exactly once.
    if (item->isCheckable())
        item->setChecked(!item->isChecked());
    // Without a visible bound window a choice other than Quit does nothing beyond restoring the
    // check mark.
    QWidget *front = frontWindow();
    if (!front)
        return;
    // Only the front window's handlers count: an item it did not bind does nothing even when
    // another window bound it.
    for (const Bindings &b : std::as_const(windows)) {
        if (b.window != front)
            continue;
        const auto handler = b.handlers.constFind(item->objectName());
        if (handler != b.handlers.cend()) {
            const Handler run = *handler; // the window may go while it runs
            // A family member passes its index, e.g. choosing "Level 2" runs the mnuTheLevel
            // handler with 2.
            run(indexOf(item));
        }
        return;
    }
}

// The AutoEnable pass comes first and the front window's step last, so the step's choices override
// the flags until the next refresh.
void MenuBar1::refresh()
{
    for (const QMenu *menu : std::as_const(topMenus)) {
        forEachItem(menu, [](QAction *a) {
            const QVariant autoEnable = a->property(kAutoEnable);
            if (autoEnable.isValid())
                a->setEnabled(autoEnable.toBool());
        });
    }
    QWidget *front = frontWindow();
    for (const Bindings &b : std::as_const(windows)) {
        if (b.window == front && b.enableStep) {
            // The step is copied before it runs, so it stays alive even if running it changes the
            // windows list.
            const auto step = b.enableStep;
            framework::guarded(step);
            return;
        }
    }
}

// Returns false for every event, so the window still handles it as usual.
bool MenuBar1::eventFilter(QObject *watched, QEvent *event)
{
    // A change of the window in front changes which enable step holds; refreshing then
    // keeps the shortcuts' enabled states right before any menu is opened.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
        refresh();
        break;
    default:
        break;
    }
    return false;
}

// ---- the program-wide look-ups ----

QMenu *mnuRenewalsM() { return MenuBar1::get().findMenu(QStringLiteral("mnuRenewalsM")); }
// Each look-up goes through get(), so the first call builds the bar; a family look-up takes the
// index, e.g. mnuColumns(1) gives the "13 Columns" item.
QAction *mnuRenews(qint64 index) { return MenuBar1::get().find(QStringLiteral("mnuRenews"), index); }
QMenu *mnuSaftyVols() { return MenuBar1::get().findMenu(QStringLiteral("mnuSaftyVols")); }
QAction *mnuSaftyLevel(qint64 index) { return MenuBar1::get().find(QStringLiteral("mnuSaftyLevel"), index); }
QMenu *mnuColumnsM() { return MenuBar1::get().findMenu(QStringLiteral("mnuColumnsM")); }
QAction *mnuColumns(qint64 index) { return MenuBar1::get().find(QStringLiteral("mnuColumns"), index); }
QAction *mnuZoningLimit4() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit4")); }
QAction *mnuZoningLimit5() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit5")); }
QAction *mnuZoningLimit6() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit6")); }
QAction *mnuZoningLimit7() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit7")); }
QAction *mnuZoningLimit8() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit8")); }
QAction *mnuZoningLimit9() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit9")); }
QAction *mnuZoningLimit10() { return MenuBar1::get().find(QStringLiteral("mnuZoningLimit10")); }
QAction *mnuDefunctLevel(qint64 index) { return MenuBar1::get().find(QStringLiteral("mnuDefunctLevel"), index); }
QAction *mnuTheLevel(qint64 index) { return MenuBar1::get().find(QStringLiteral("mnuTheLevel"), index); }
