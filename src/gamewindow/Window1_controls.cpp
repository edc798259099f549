// The game window's controls, created in the design's order, one line per control:
// name, position and size in the content area (at the design size 776 x 529), anchors,
// caption, font pixel size, and the events bound to the window's handlers. Controls inside
// the rack frame and the cheat group are given in window coordinates, like the design.
#include "gamewindow/Window1.h"
#include "framework/Guard.h"
#include "framework/LogScroll.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using framework::Anchors;
constexpr int L = Anchors::Left, T = Anchors::Top, R = Anchors::Right, B = Anchors::Bottom, NoAnchor = Anchors::None;

// Sizes are set in pixels rather than points, so each number below is the design's pixel size on
// any screen; the family is the application's default.
QFont px(int size, bool bold = false)
{
    QFont f = QApplication::font();
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// Places a control: anchored in the content area, or (container given) at its window
// position made relative to the container it moves with.
template <class W>
W *put(Window1 *w, W *control, const char *name, QRect r, int edges, QWidget *container = nullptr)
{
    // Several controls share one name (StaticText7, Canvas3, StaticText1, StaticText2,
    // PushButton5) and are told apart by the index each is built with, not by the name.
    control->setObjectName(QString::fromLatin1(name));
    // With a container the edges are ignored and the rectangle is turned from window into
    // container coordinates: rack label 0 at (679, 273) in Rectangle2 at (676, 270) lands at (3,
    // 3).
    if (container)
        control->setGeometry(r.translated(-container->pos()));
    else
        w->anchors->place(control, r, edges);
    return control;
}

DesignLabel *label(Window1 *w, const char *name, qint64 index, QRect r, int edges, const QString &text, int size,
                   Qt::Alignment align = Qt::AlignLeft, QWidget *container = nullptr, bool bold = false)
{
    // The label's parent is the container when one is given, otherwise the content area; the index
    // is handed to the label for the indexed handlers.
    auto *l = put(w, new DesignLabel(container ? container : w->Content, index), name, r, edges, container);
    // Players' names are shown as typed, markup or not.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(px(size, bold));
    // Vertical centring is always added, so only the horizontal alignment is chosen by callers.
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QPushButton *button(Window1 *w, QPushButton *b, const char *name, QRect r, int edges, const QString &caption,
                    QWidget *container, std::function<void()> action)
{
    put(w, b, name, r, edges, container);
    b->setText(caption);
    // A focused button does not become the default one; End Turn is made default explicitly below.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, w, [action] { framework::guarded(action); });
    return b;
}

// mode 0 off, 1 fires once, 2 repeats, 3 repeats once started (idle until then); the
// handler runs guarded.
QTimer *timer(Window1 *w, const char *name, int periodMs, int mode, std::function<void()> action)
{
    // Parented to the window, so each timer is deleted with it.
    auto *t = new QTimer(w);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(periodMs);
    // Only modes 2 and 3 repeat. Mode 0 leaves a single-shot timer stopped, mode 1 starts one at
    // once: Timer2 (1 ms, mode 1) fires a single time right after creation.
    t->setSingleShot(mode != 2 && mode != 3);
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, w, [action] { framework::guarded(action); });
    // Modes 0 and 3 stay stopped here; other code must call start.
    if (mode == 1 || mode == 2)
        t->start();
    return t;
}

void bindRackLabel(Window1 *w, DesignLabel *l)
{
    // The label is captured and its Index read at event time, so all six rack labels share the
    // StaticText7 handlers, each passing its own index.
    l->hooks.MouseExit = [w, l] { w->StaticText7_MouseExit(l->Index); };
    l->hooks.MouseEnter = [w, l] { w->StaticText7_MouseEnter(l->Index); };
    l->hooks.MouseUp = [w, l](int x, int y) { w->StaticText7_MouseUp(l->Index, x, y); };
    // The press handler's result is returned to the label.
    l->hooks.MouseDown = [w, l](int x, int y) { return w->StaticText7_MouseDown(l->Index, x, y); };
}

DesignCanvas *lamp(Window1 *w, qint64 index, QRect r, int edges)
{
    // All four lamps are named Canvas3 and carry their seat as index; no focus, so clicking a lamp
    // leaves the focus where it was.
    auto *c = put(w, new DesignCanvas(w->Content, index), "Canvas3", r, edges);
    c->setFocusPolicy(Qt::NoFocus);
    c->hooks.MouseUp = [w, index](int x, int y) { w->Canvas3_MouseUp(index, x, y); };
    c->hooks.MouseDown = [w, index](int x, int y) { return w->Canvas3_MouseDown(index, x, y); };
    c->Paint = [w, index](QPainter &g) { w->Canvas3_Paint(index, g); };
    return c;
}

DesignLabel *opponentName(Window1 *w, qint64 index, int y)
{
    // Indexed by seat 1 to 3; entry 0 is only a filler, so index must be 1, 2 or 3.
    static const char *texts[] = {"", "Comp #1 Stock", "Comp #2 Stock:", "Comp #3 Stock:"};
    // The name sits at x 32, right of its lamp at x 8 (20 wide), on the same bottom-anchored row.
    auto *l = label(w, "StaticText1", index, {32, y, 124, 20}, B, QString::fromLatin1(texts[index]), 12);
    l->hooks.MouseUp = [w, index](int x, int y) { w->StaticText1_MouseUp(index, x, y); };
    l->hooks.MouseDown = [w, index](int x, int y) { return w->StaticText1_MouseDown(index, x, y); };
    l->hooks.MouseEnter = [w, index] { w->StaticText1_MouseEnter(index); };
    return l;
}

DesignLabel *opponentShares(Window1 *w, qint64 index, int y)
{
    // The share count starts at "0" and sits at x 173 on the name's row.
    auto *l = label(w, "StaticText2", index, {173, y, 26, 20}, B, QStringLiteral("0"), 12);
    l->hooks.MouseUp = [w, index](int x, int y) { w->StaticText2_MouseUp(index, x, y); };
    l->hooks.MouseDown = [w, index](int x, int y) { return w->StaticText2_MouseDown(index, x, y); };
    return l;
}

} // namespace

// Both halves must run, in this order, to build every control; the split falls inside the opponent
// rows.
void Window1::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
}

void Window1::_CreateControls0()
{
    ListBox2 = put(this, new QListWidget(Content), "ListBox2", {607, 409, 165, 113}, R | B);
    ListBox2->setFont(px(11));
    // At 14-pixel rows the 113-pixel list shows 8 whole rows, and with no scroll bars and no focus
    // it can only be filled, not scrolled.
    setRowHeight(ListBox2, 14);
    ListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox2->setFocusPolicy(Qt::NoFocus);

    // The rack frame is built before its labels, which are placed inside it.
    Rectangle2 = put(this, new DesignRectangle(Content, Qt::white, 2, QColor(128, 128, 128), QColor(192, 192, 192)),
                     "Rectangle2", {676, 270, 85, 39}, R);
    for (int k = 0; k < 6; ++k) {
        // Two rows of three, 27 pixels apart: k = 4 gives x 679 + 27 = 706 and y 292, i.e. (30,
        // 22) inside the frame.
        StaticText7[k] = label(this, "StaticText7", k, {679 + 27 * (k % 3), k < 3 ? 273 : 292, 25, 15}, NoAnchor,
                               QString(), 12, Qt::AlignHCenter, Rectangle2);
        bindRackLabel(this, StaticText7[k]);
    }

    // The board is anchored on all four edges, so it is the control that grows with the window; it
    // starts hidden.
    Canvas1 = put(this, new DesignCanvas(Content), "Canvas1", {0, 0, 601, 401}, L | T | R | B);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    // Tracking makes MouseMove fire without a button held.
    Canvas1->setMouseTracking(true);
    Canvas1->hide();
    Canvas1->hooks.MouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };
    Canvas1->hooks.MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    Canvas1->hooks.MouseMove = [this](int x, int y) { Canvas1_MouseMove(x, y); };
    Canvas1->hooks.MouseExit = [this] { Canvas1_MouseExit(); };
    Canvas1->Paint = [this](QPainter &g) { Canvas1_Paint(g); };

    ListBox1 = put(this, new QListWidget(Content), "ListBox1", {613, 294, 49, 16}, R);
    ListBox1->setFont(px(12));
    ListBox1->hide();

    StaticText4 = label(this, "StaticText4", -1, {613, 9, 31, 20}, R, QStringLiteral("Cash:"), 12);
    StaticText5 = label(this, "StaticText5", -1, {646, 10, 78, 17}, R, QStringLiteral("$0"), 12);
    StaticText5->hooks.MouseEnter = [this] { StaticText5_MouseEnter(); };
    StaticText5->hooks.MouseExit = [this] { StaticText5_MouseExit(); };
    // Period 0 and mode 0: Timer1 neither starts nor repeats until other code starts it.
    Timer1 = timer(this, "Timer1", 0, 0, [this] { Timer1_Action(); });
    StaticText6 = label(this, "StaticText6", -1, {613, 279, 62, 20}, R, QStringLiteral("Property:"), 12);
    // Ctrl+Shift and a press here show or hide the cheat group.
    StaticText6->hooks.MouseDown = [this](int x, int y) { return StaticText6_MouseDown(x, y); };
    Timer2 = timer(this, "Timer2", 1, 1, [this] { Timer2_Action(); });
    // The local player's lamp (seat 4) is at the top right; seats 1 to 3 get theirs beside the
    // opponent rows in the second half.
    Canvas3[4] = lamp(this, 4, {744, 8, 20, 20}, R);
    // Repeats once a queued merger starts it (kickTimer3).
    Timer3 = timer(this, "Timer3", 1, 3, [this] { Timer3_Action(); });

    // The cheat group starts hidden; its children below are in window coordinates, so EditField1
    // at (429, 424) lands at (9, 21) inside it.
    GroupBox5 = put(this, new QGroupBox(QStringLiteral("Cheats"), Content), "GroupBox5", {420, 403, 181, 119}, R | B);
    GroupBox5->setFont(px(12));
    GroupBox5->hide();
    // Index 1 is Size and 2 is Cash, matching the two cases PushButton5_Action serves.
    for (int k = 1; k <= 2; ++k) {
        PushButton5[k] = new DesignPushButton(GroupBox5, k);
        button(this, PushButton5[k], "PushButton5", {429, k == 1 ? 451 : 474, 69, 18}, NoAnchor,
               k == 1 ? QStringLiteral("Size") : QStringLiteral("Cash"), GroupBox5, [this, k] { PushButton5_Action(k); });
    }
    PushButton6 = button(this, new QPushButton(GroupBox5), "PushButton6", {429, 499, 165, 18}, NoAnchor,
                         QStringLiteral("Stock - T"), GroupBox5, [this] { PushButton6_Action(); });
    EditField1 = put(this, new QLineEdit(GroupBox5), "EditField1", {429, 424, 22, 20}, NoAnchor, GroupBox5);
    EditField1->setFont(px(12));
    PushButton4 = button(this, new QPushButton(GroupBox5), "PushButton4", {457, 424, 137, 20}, NoAnchor,
                         QStringLiteral("Play Tile"), GroupBox5, [this] { PushButton4_Action(); });
    CheckBox1 = put(this, new QCheckBox(QStringLiteral("Log"), GroupBox5), "CheckBox1", {510, 450, 84, 20}, NoAnchor,
                    GroupBox5);
    CheckBox1->setFont(px(12));
    // clicked is emitted for a user click, not for setChecked, so only a click writes the log
    // flag.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { framework::guarded([this] { CheckBox1_Action(); }); });

    // The log's width of 194 is one of the two the cheat toggle switches between (194 and 387).
    EditField2 = put(this, new framework::LogArea(Content), "EditField2", {214, 409, 194, 114}, L | R | B);
    EditField2->setFont(px(12));
    EditField2->setReadOnly(true);
    EditField2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Opponent rows sit at y 433, 466 and 498, each with a name, a share count and a lamp.
    StaticText1[1] = opponentName(this, 1, 433);
    StaticText1[2] = opponentName(this, 2, 466);
    StaticText1[3] = opponentName(this, 3, 498);
    StaticText2[1] = opponentShares(this, 1, 433);
}

void Window1::_CreateControls1()
{
    StaticText2[2] = opponentShares(this, 2, 466);
    StaticText2[3] = opponentShares(this, 3, 498);
    // Lamps sit at x 8 on the opponent rows.
    Canvas3[1] = lamp(this, 1, {8, 433, 20, 20}, B);
    Canvas3[2] = lamp(this, 2, {8, 465, 20, 20}, B);
    Canvas3[3] = lamp(this, 3, {8, 498, 20, 20}, B);
    StaticText8 = label(this, "StaticText8", -1, {9, 411, 100, 20}, B, QStringLiteral("Opponents:"), 12, Qt::AlignLeft,
                        nullptr, true);
    // About 30 ticks a second once a caller starts it.
    Timer5 = timer(this, "Timer5", 33, 3, [this] { Timer5_Action(); });
    Timer7 = timer(this, "Timer7", 1, 1, [this] { Timer7_Action(); });
    // Buy Stock, Call Game and End Turn stack 29 pixels apart at y 321, 350 and 379.
    btnBuyStcok = button(this, new QPushButton(Content), "btnBuyStcok", {613, 321, 148, 22}, R,
                         QStringLiteral("Buy Stock"), nullptr, [this] { btnBuyStcok_Action(); });
    PushButton3 = button(this, new QPushButton(Content), "PushButton3", {613, 350, 148, 22}, R,
                         QStringLiteral("Call Game"), nullptr, [this] { PushButton3_Action(); });
    // Call Game starts off; the button upkeep only ever turns it on, from this off state.
    PushButton3->setEnabled(false);
    PushButton2 = button(this, new QPushButton(Content), "PushButton2", {613, 379, 148, 22}, R,
                         QStringLiteral("End Turn"), nullptr, [this] { PushButton2_Action(); });
    // End Turn takes the Enter key.
    PushButton2->setDefault(true);
    Timer8 = timer(this, "Timer8", 10, 1, [this] { Timer8_Action(); });
    // Off until a call of the game is held (callGameWhenSettled).
    HeldCallTimer = timer(this, "HeldCallTimer", 0, 0, [this] { HeldCallTimer_Action(); });

    Listbox3 = put(this, new DesignListBox(Content), "Listbox3", {613, 36, 148, 224}, T | R);
    Listbox3->setFont(px(11));
    Listbox3->setColumnCount(3);
    // Name column 70%, middle column 15%, the last takes what is left.
    Listbox3->setColumnWidths(QStringLiteral("70%,15%,*"));
    // Ten companies at 22 pixels need 220 of the list's 224.
    Listbox3->RowHeight = 22;
    // Single selection, so selectedCompanyOf's first selected row is the only one.
    Listbox3->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ten rows fit: a scroll bar only if they ever do not, so whole names show.
    Listbox3->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Listbox3->setTextElideMode(Qt::ElideNone);
    Listbox3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox3->hooks.MouseMove = [this](int x, int y) { Listbox3_MouseMove(x, y); };
    Listbox3->hooks.MouseExit = [this] { Listbox3_MouseExit(); };
    Listbox3->CellBackgroundPaint = [this](QPainter &g, int row, int col, const QRect &cell) {
        return Listbox3_CellBackgroundPaint(g, row, col, cell);
    };
    connect(Listbox3, &QTreeWidget::itemDoubleClicked, this,
            [this] { framework::guarded([this] { Listbox3_DoubleClick(); }); });
    Listbox3->KeyDown = [this](int key) { return Listbox3_KeyDown(key); };
    Listbox3->LostFocus = [this] { Listbox3_LostFocus(); };
    // A selection change sets SelectedCompany, except while Listbox3_LostFocus clears it.
    connect(Listbox3, &QTreeWidget::itemSelectionChanged, this,
            [this] { framework::guarded([this] { Listbox3_Change(); }); });
    Listbox3->ContextMenu = [this](const QPoint &at) { Listbox3_ContextMenu(at); };
    Listbox3->CellTextPaint = [this](QPainter &g, int row, int col, const QRect &cell) {
        return Listbox3_CellTextPaint(g, row, col, cell);
    };
    // Run last, after the three columns exist, because it sets the alignment of columns 1 and 2.
    framework::guarded([this] { Listbox3_Open(); });
}
