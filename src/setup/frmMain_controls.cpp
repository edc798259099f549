// The set-up window's controls, created in the design's order, one line per control:
// name, position and size in the content area (page controls are given in window
// coordinates and placed on their page, whose corner is at 20, 104), caption, font pixel
// size, and the events bound to the window's handlers.
#include "setup/frmMain.h"

#include "app/MenuBar1.h"
#include "framework/BevelButton.h"
#include "framework/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Top-left corner of PagePanel1 in the content area. Page controls are given in window coordinates
// and shifted back by this amount: StaticText8 at (27, 107) lands at (7, 3) on page 0.
constexpr QPoint kPageCorner(20, 104);

// Starts from the application font so its family is kept, then sets the size in pixels and the
// bold and underline flags. Each call returns a separate copy.
QFont px(int size, bool bold = false, bool underline = false)
{
    QFont f = QApplication::font();
    f.setPixelSize(size);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// The design's "system default" text size.
int defaultSize()
{
    const QFont f = QApplication::font();
    // A font set in points reports pixelSize() as -1, so the point size is converted at 96/72 dpi.
    // For example, a 9 pt default becomes 12 px.
    return f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * 4.0 / 3.0);
}

// Gives the control an object name for lookup. When a page is passed, the rectangle is moved from
// window to page coordinates; otherwise it is used as given. The same pointer is returned, typed,
// so callers can store it directly.
template <class W>
W *put(W *control, const char *name, QRect r, QWidget *page = nullptr)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(page ? r.translated(-kPageCorner) : r);
    return control;
}

QLabel *label(QWidget *parent, const char *name, QRect r, const QString &text, bool page,
              Qt::Alignment align = Qt::AlignLeft, bool bold = false)
{
    // With page set, the parent itself is treated as the page, so a page label must be parented to
    // its page. Vertical centring is always added to the horizontal alignment given.
    auto *l = put(new QLabel(text, parent), name, r, page ? parent : nullptr);
    l->setFont(px(12, bold));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QComboBox *popup(QWidget *page, const char *name, QRect r, const QStringList &items)
{
    // The combo is always placed on a page. The first item is selected explicitly.
    auto *c = put(new QComboBox(page), name, r, page);
    // The font before the items: a later font change measures every item again.
    c->setFont(px(12));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

QLineEdit *field(QWidget *page, const char *name, QRect r)
{
    auto *e = put(new QLineEdit(page), name, r, page);
    e->setFont(px(12));
    return e;
}

// The range is set before the value; otherwise the default 0–99 range would clamp it. Slider6's
// 6000 would become 99. Tracking makes valueChanged fire while the thumb is dragged, not only on
// release.
QSlider *slider(QWidget *page, const char *name, QRect r, int low, int high, int value, int step, int pageStep)
{
    auto *s = put(new QSlider(Qt::Horizontal, page), name, r, page);
    s->setRange(low, high);
    s->setValue(value);
    s->setSingleStep(step);
    s->setPageStep(pageStep);
    s->setTracking(true);
    s->setTickPosition(QSlider::NoTicks);
    return s;
}

// Buttons take the default text size, not the fixed 12 px of the other controls. None of them
// takes the default-button role.
QPushButton *button(QWidget *parent, const char *name, QRect r, const QString &caption, bool page)
{
    auto *b = put(new QPushButton(caption, parent), name, r, page ? parent : nullptr);
    b->setFont(px(defaultSize()));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Returns a stopped timer owned by owner and deleted with it. Nothing here starts it.
QTimer *timer(QObject *owner, const char *name, int periodMs, bool singleShot)
{
    auto *t = new QTimer(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(periodMs);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

void frmMain::Layout()
{
    setObjectName(QStringLiteral("frmMain"));
    MenuBar1::install(this);
    setWindowTitle(QStringLiteral("Tallorn"));
    // Fixed size, no zoom: the window has only the title bar's close and minimise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // Content parents every control CreateControls places, so Layout must run before
    // CreateControls.
    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->setFixedSize(kDesignWidth, kDesignHeight);
    setCentralWidget(Content);
    // The window takes its size from the content and the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMain::CreateControls()
{
    // Wraps each handler in framework::guarded. The lambda takes no arguments, so a signal's
    // payload, such as a slider value, is dropped and the handler must read the control itself.
    auto on = [this](auto *sender, auto signal, void (frmMain::*handler)()) {
        connect(sender, signal, this, [this, handler] { framework::guarded([&] { (this->*handler)(); }); });
    };

    // The panel's corner, (20, 104), is the kPageCorner offset used for every page control.
    PagePanel1 = put(new QStackedWidget(Content), "PagePanel1", QRect(20, 104, 242, 296));
    auto *page0 = new QWidget(PagePanel1);
    auto *page1 = new QWidget(PagePanel1);
    auto *page2 = new QWidget(PagePanel1);
    for (QWidget *page : {page0, page1, page2}) {
        // count() is read before addWidget, so the pages are named Page0, Page1 and Page2 in
        // order. The page index is the mode number that ShowFinalSize selects.
        page->setObjectName(QStringLiteral("Page%1").arg(PagePanel1->count()));
        PagePanel1->addWidget(page);
    }
    PagePanel1->setCurrentIndex(0);

    StaticText8 = label(page0, "StaticText8", QRect(27, 107, 217, 20), QStringLiteral("Single Player Game"), true, Qt::AlignLeft, true);
    PopupMenu5 = popup(page0, "PopupMenu5", QRect(27, 129, 160, 24), {QStringLiteral("2 Computer Players"), QStringLiteral("3 Computer Players")});
    EditField3 = field(page1, "EditField3", QRect(101, 129, 154, 22));
    PopupMenu2 = popup(page1, "PopupMenu2", QRect(101, 157, 154, 20), {QStringLiteral("Computer"), QStringLiteral("Network Player")});
    PopupMenu3 = popup(page1, "PopupMenu3", QRect(101, 185, 154, 20), {QStringLiteral("Computer"), QStringLiteral("Network Player")});
    PopupMenu4 = popup(page1, "PopupMenu4", QRect(102, 214, 154, 20), {QStringLiteral("Computer"), QStringLiteral("Network Player"), QStringLiteral("Not Playing")});
    StaticText1 = label(page1, "StaticText1", QRect(27, 157, 66, 20), QStringLiteral("Player #2"), true);
    StaticText2 = label(page1, "StaticText2", QRect(27, 185, 66, 20), QStringLiteral("Player #3"), true);
    StaticText3 = label(page1, "StaticText3", QRect(27, 214, 66, 20), QStringLiteral("Player #4"), true);
    StaticText6 = label(page1, "StaticText6", QRect(27, 130, 68, 20), QStringLiteral("Name:"), true);
    StaticText7 = label(page1, "StaticText7", QRect(237, 110, 20, 14), QStringLiteral("IP"), true, Qt::AlignHCenter);
    StaticText9 = label(page1, "StaticText9", QRect(27, 107, 100, 20), QStringLiteral("Host Game"), true, Qt::AlignLeft, true);
    EditField1 = field(page2, "EditField1", QRect(101, 129, 154, 22));
    EditField2 = field(page2, "EditField2", QRect(101, 159, 154, 22));
    StaticText4 = label(page2, "StaticText4", QRect(27, 130, 67, 20), QStringLiteral("Name:"), true);
    StaticText5 = label(page2, "StaticText5", QRect(27, 160, 73, 20), QStringLiteral("IP Address:"), true);
    StaticText10 = label(page2, "StaticText10", QRect(27, 107, 100, 20), QStringLiteral("Join Game"), true, Qt::AlignLeft, true);
    StaticText11 = label(page0, "StaticText11", QRect(27, 165, 100, 20), QStringLiteral("Urban Renewal:"), true);
    StaticText12 = label(page0, "StaticText12", QRect(143, 165, 17, 20), QStringLiteral("0"), true, Qt::AlignRight);
    StaticText13 = label(page0, "StaticText13", QRect(27, 200, 100, 20), QStringLiteral("Safety Violations:"), true);
    StaticText14 = label(page0, "StaticText14", QRect(143, 200, 17, 20), QStringLiteral("0"), true, Qt::AlignRight);
    StaticText15 = label(page0, "StaticText15", QRect(27, 235, 116, 20), QStringLiteral("Defunct Companies:"), true);
    StaticText16 = label(page0, "StaticText16", QRect(143, 235, 17, 20), QStringLiteral("0"), true, Qt::AlignRight);
    StaticText17 = label(page2, "StaticText17", QRect(237, 110, 20, 14), QStringLiteral("IP"), true, Qt::AlignHCenter);
    // Each slider's starting value matches its value label's starting text: 0, 0, 0, 7, 12 and
    // 6000 against "0", "0", "0", "7", "12" and "$6,000". Change the two together.
    Slider1 = slider(page0, "Slider1", QRect(166, 169, 90, 21), 0, 40, 0, 1, 5);
    Slider2 = slider(page0, "Slider2", QRect(166, 203, 90, 21), 0, 20, 0, 1, 5);
    Slider3 = slider(page0, "Slider3", QRect(166, 238, 90, 21), 0, 5, 0, 1, 1);
    StaticText18 = label(page0, "StaticText18", QRect(27, 270, 116, 20), QStringLiteral("Zoning Limit:"), true);
    StaticText19 = label(page0, "StaticText19", QRect(143, 270, 17, 20), QStringLiteral("7"), true, Qt::AlignRight);
    Slider4 = slider(page0, "Slider4", QRect(166, 273, 90, 21), 4, 10, 7, 1, 1);
    Label01 = label(page0, "Label01", QRect(27, 305, 116, 20), QStringLiteral("Columns :"), true);
    Label02 = label(page0, "Label02", QRect(143, 305, 17, 20), QStringLiteral("12"), true, Qt::AlignRight);
    Slider5 = slider(page0, "Slider5", QRect(166, 308, 90, 21), 12, 24, 12, 1, 3);
    PushButton3 = button(page0, "PushButton3", QRect(102, 372, 80, 22), QStringLiteral("Reset"), true);
    Label03 = label(page0, "Label03", QRect(27, 340, 62, 20), QStringLiteral("Cash :"), true);
    lblCash = label(page0, "lblCash", QRect(102, 340, 58, 20), QStringLiteral("$6,000"), true, Qt::AlignRight);
    // Cash moves in steps of 100 from 4000 to 9000, which gives 51 positions.
    Slider6 = slider(page0, "Slider6", QRect(166, 343, 90, 21), 4000, 9000, 6000, 100, 100);
    // A one-pixel-high strip, drawn as a black rule further down.
    Line1 = put(new QFrame(page1), "Line1", QRect(27, 256, 229, 1), page1);
    lblHostZone = label(page1, "lblHostZone", QRect(27, 268, 228, 20), QStringLiteral("Zoning"), true);
    lblHostColumns = label(page1, "lblHostColumns", QRect(28, 300, 228, 20), QStringLiteral("Columns"), true);
    lblHostCash = label(page1, "lblHostCash", QRect(28, 332, 228, 20), QStringLiteral("Cash"), true);
    PushButton4 = button(page1, "PushButton4", QRect(101, 358, 80, 22), QStringLiteral("Change"), true);
    // A repeating 10 ms timer. It is wired below but not started here.
    Timer3 = timer(this, "Timer3", 10, false);
    BevelButton2 = put(new framework::BevelButton(Content), "BevelButton2", QRect(20, 34, 242, 58));
    PushButton1 = button(Content, "PushButton1", QRect(170, 412, 92, 22), QStringLiteral("Start Game"), false);
    PushButton2 = button(Content, "PushButton2", QRect(20, 412, 92, 22), QStringLiteral("Cancel"), false);
    // Seats 1 to 3 are set up here; seats[0] is left untouched. Each lambda captures k by value,
    // so both of a seat's timers reach that seat's timedOut.
    for (qint64 k = 1; k <= 3; ++k) {
        net::Seat &seat = seats[size_t(k)];
        // The temporary QByteArray from toLatin1() lives until the end of the statement, and
        // timer() copies the name into a QString before then. Both seat timers are single-shot
        // with no interval set here.
        QTimer *deadline = timer(this, QStringLiteral("SeatTimer%1").arg(k).toLatin1().constData(), 0, true);
        QTimer *nameTime = timer(this, QStringLiteral("NameTimer%1").arg(k).toLatin1().constData(), 0, true);
        // What is left of the time to name the player is carried over a loss and a return: a
        // coarse timer, rounded to whole seconds once the time is long, would hand some back.
        nameTime->setTimerType(Qt::PreciseTimer);
        seat.attach(*this, k, new framework::LineSocket(this), deadline, nameTime);
        for (QTimer *t : {deadline, nameTime})
            connect(t, &QTimer::timeout, this, [this, k] { framework::guarded([&] { netSeat(k).timedOut(); }); });
        WireSocket(k);
    }
    // Timer1 is a zero-interval single shot, Timer2 repeats every 5 s, Timer4 fires once after 10
    // ms, and HandshakeTimer fires once after 10 s.
    Timer1 = timer(this, "Timer1", 0, true);
    Timer2 = timer(this, "Timer2", 5000, false);
    Timer4 = timer(this, "Timer4", 10, true);
    HandshakeTimer = timer(this, "HandshakeTimer", 10000, true);
    // Timer2 and HandshakeTimer are handed to join together with the first seat's member. Their
    // timeouts are also wired to the window's own handlers below.
    join.attach(*this, seats[1].member(), Timer2, HandshakeTimer);
    doorLog.timer().setObjectName(QStringLiteral("DoorLogTimer"));
    refusalLog.timer().setObjectName(QStringLiteral("RefusalLogTimer"));

    // The details that do not fit on a control's line.
    for (QLabel *link : {StaticText7, StaticText17}) {
        link->setFont(px(12, false, true));
        QPalette blue = link->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        link->setPalette(blue);
        link->setCursor(Qt::PointingHandCursor);
    }
    // Host summary labels take the default text size and paint their own background from the
    // palette's Window colour.
    for (QLabel *summary : {lblHostZone, lblHostColumns, lblHostCash}) {
        summary->setFont(px(defaultSize()));
        summary->setAutoFillBackground(true);
    }
    // Not a design control: the join page's word that no host answers. The page is disabled
    // while the join runs, so its disabled colour is the normal one: the note must be read.
    lblNoHost = label(page2, "lblNoHost", QRect(27, 194, 229, 64), QString(), true);
    lblNoHost->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNoHost->setWordWrap(true);
    lblNoHost->setTextFormat(Qt::PlainText);
    QPalette readable = lblNoHost->palette();
    // The Disabled WindowText colour is copied from the Active one, so greying the page leaves the
    // note's text unchanged.
    readable.setColor(QPalette::Disabled, QPalette::WindowText, readable.color(QPalette::Active, QPalette::WindowText));
    lblNoHost->setPalette(readable);
    lblNoHost->hide();
    // With no frame shape, the strip shows only its filled background, which turns it into a 229
    // px black rule.
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette black = Line1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Line1->setPalette(black);
    BevelButton2->setText(QStringLiteral("Single Player"));
    BevelButton2->setFont(px(12));
    BevelButton2->setIconSize(QSize(40, 30));
    // The 40×30 icon sits above the text, 4 px down. ShowFinalSize chooses its picture from
    // goPicts.
    BevelButton2->setIconPlace(framework::BevelButton::IconPlace::Top, QPoint(0, 4));
    BevelButton2->setTransparent(true);
    BevelButton2->setMenuIndicator(true);

    // Focus moves through the page shown, then Start, then Cancel; the cash slider comes
    // after Reset on the options page.
    setTabOrder(PopupMenu5, Slider1);
    setTabOrder(Slider1, Slider2);
    setTabOrder(Slider2, Slider3);
    setTabOrder(Slider3, Slider4);
    setTabOrder(Slider4, Slider5);
    setTabOrder(Slider5, PushButton3);
    setTabOrder(PushButton3, Slider6);
    // The three pages are chained one after another. Qt skips controls on hidden pages, so focus
    // stays on the page shown.
    setTabOrder(Slider6, EditField3);
    setTabOrder(EditField3, PopupMenu2);
    setTabOrder(PopupMenu2, PopupMenu3);
    setTabOrder(PopupMenu3, PopupMenu4);
    setTabOrder(PopupMenu4, PushButton4);
    setTabOrder(PushButton4, EditField1);
    setTabOrder(EditField1, EditField2);
    setTabOrder(EditField2, PushButton1);
    setTabOrder(PushButton1, PushButton2);

    // The wiring, in the design's order.
    on(Slider1, &QSlider::valueChanged, &frmMain::Slider1_ValueChanged);
    on(Slider2, &QSlider::valueChanged, &frmMain::Slider2_ValueChanged);
    on(Slider3, &QSlider::valueChanged, &frmMain::Slider3_ValueChanged);
    on(Slider4, &QSlider::valueChanged, &frmMain::Slider4_ValueChanged);
    on(Slider5, &QSlider::valueChanged, &frmMain::Slider5_ValueChanged);
    on(PushButton3, &QPushButton::clicked, &frmMain::PushButton3_Action);
    on(Slider6, &QSlider::valueChanged, &frmMain::Slider6_ValueChanged);
    on(PushButton4, &QPushButton::clicked, &frmMain::PushButton4_Action);
    // Timer3 is connected but stays stopped unless a handler starts it.
    on(Timer3, &QTimer::timeout, &frmMain::Timer3_Action);
    on(PushButton1, &QPushButton::clicked, &frmMain::PushButton1_Action);
    on(PushButton2, &QPushButton::clicked, &frmMain::PushButton2_Action);
    on(Timer1, &QTimer::timeout, &frmMain::Timer1_Action);
    on(Timer2, &QTimer::timeout, &frmMain::Timer2_Action);
    on(Timer4, &QTimer::timeout, &frmMain::Timer4_Action);
    on(HandshakeTimer, &QTimer::timeout, &frmMain::HandshakeTimer_Action);
    // Timer4 is the only timer started here. Timer4_Action runs once, about 10 ms after control
    // returns to the event loop.
    Timer4->start();
}
