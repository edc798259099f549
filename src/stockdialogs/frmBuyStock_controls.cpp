// The Buy Stock dialog's window settings and its ten controls, one line each in creation
// (and tab) order, at their design places.
#include "framework/Guard.h"
#include "gamewindow/ControlKinds.h"
#include "stockdialogs/frmBuyStock.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

void frmBuyStock::Layout()
{
    applyWindowSettings(QStringLiteral("Buy Stock"), 454, 417);
}

void frmBuyStock::CreateControls()
{
    _CreateControls0();
}

void frmBuyStock::_CreateControls0()
{
    ListBox1 = new DesignListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(21, 27, 411, 242);
    ListBox1->setColumnCount(5);
    ListBox1->setHeaderHidden(false);
    ListBox1->RowHeight = 22;
    // One width entry for each of the five columns, mixing percentages of the list's width, fixed
    // widths and a "*" for the last column.
    ListBox1->setColumnWidths(QStringLiteral("34%,65,80,14%,*"));
    ListBox1->setSortingEnabled(false);
    ListBox1->header()->setSectionsClickable(false);
    ListBox1->header()->setSectionsMovable(false);
    ListBox1->header()->setSectionResizeMode(QHeaderView::Fixed);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setDragEnabled(false);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont listFont = ListBox1->font();
    listFont.setPixelSize(12);
    ListBox1->setFont(listFont);
    // The list box is a child of this dialog, so the captured this outlives every paint callback
    // it makes.
    ListBox1->CellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &cell) {
        return ListBox1_CellBackgroundPaint(g, row, column, cell);
    };
    // Selection changes reach ListBox1_Change through framework::guarded, the same wrapper every
    // handler in this dialog uses.
    connect(ListBox1, &QTreeWidget::itemSelectionChanged, this, [this] { framework::guarded([&] { ListBox1_Change(); }); });

    PopupMenu1 = new QComboBox(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setGeometry(188, 313, 57, 18);
    PopupMenu1->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Index 2 is the entry "3". It is set before the signal is connected, so this starting value
    // never calls PopupMenu1_Change.
    PopupMenu1->setCurrentIndex(2);
    QFont popupFont = PopupMenu1->font();
    popupFont.setPixelSize(12);
    PopupMenu1->setFont(popupFont);
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, [this] { framework::guarded([&] { PopupMenu1_Change(); }); });

    BevelButton1 = new framework::BevelButton(this);
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    BevelButton1->setGeometry(324, 281, 110, 87);
    BevelButton1->setText(QStringLiteral("Buy"));
    QFont buyFont = BevelButton1->font();
    buyFont.setPixelSize(12);
    buyFont.setBold(true);
    BevelButton1->setFont(buyFont);
    BevelButton1->setIconSize(QSize(48, 48));
    BevelButton1->setIconPlace(framework::BevelButton::IconPlace::Top, QPoint(0, 5));
    // Without focus, clicking Buy leaves focus where it was.
    BevelButton1->setFocusPolicy(Qt::NoFocus);
    // Buy starts disabled.
    BevelButton1->setEnabled(false);
    QPalette buyPalette = BevelButton1->palette();
    // Only the active and inactive groups get black text, so a disabled Buy keeps the style's
    // disabled text colour.
    buyPalette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    buyPalette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    BevelButton1->setPalette(buyPalette);
    connect(BevelButton1, &QAbstractButton::clicked, this, [this] { framework::guarded([&] { BevelButton1_Action(); }); });

    StaticText1 = makeLabel("StaticText1", {20, 313, 156, 18}, QStringLiteral("Number of shares to buy:"), 12, Qt::AlignLeft);
    StaticText3 = makeLabel("StaticText3", {20, 343, 72, 20}, QStringLiteral("Total Cost:"), 12, Qt::AlignLeft);
    lblStockCost = makeLabel("lblStockCost", {102, 343, 80, 20}, QStringLiteral("$"), 12, Qt::AlignLeft);

    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(365, 380, 69, 22);
    // The cancel button only: Return and Enter press nothing in this dialog.
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([&] { PushButton1_Action(); }); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The single shot with a 1 ms interval cannot fire inside this method. It fires from the event
    // loop after construction returns, so Timer1_Action runs once with every control, including
    // Label1 and lblCash created below, already in place.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { framework::guarded([&] { Timer1_Action(); }); });
    Timer1->start();

    Label1 = makeLabel("Label1", {20, 281, 72, 20}, QStringLiteral("Cash:"), 12, Qt::AlignLeft);
    // Shows only "$" until code elsewhere puts an amount in it.
    lblCash = makeLabel("lblCash", {102, 281, 80, 20}, QStringLiteral("$"), 12, Qt::AlignLeft);
}
