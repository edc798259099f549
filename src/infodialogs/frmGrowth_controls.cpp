// The growth chart's window settings and controls, one line per control in creation order.
#include "infodialogs/DialogTheme.h"
#include "infodialogs/frmGrowth.h"
#include "framework/Guard.h"
#include "gamewindow/ControlKinds.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
// autoDefault is off, so a focused button does not become the default; only PushButton1 is made
// default, explicitly.
QPushButton *pushButton(QWidget *parent, const char *name, const QRect &place, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}
} // namespace

void frmGrowth::Layout()
{
    setObjectName(QStringLiteral("frmGrowth"));
    setWindowTitle(QStringLiteral("Business Growth Chart"));
    // A movable modal dialog: a title bar, no close, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The size is fixed because every control below is placed at absolute coordinates inside 320
    // by 396.
    setFixedSize(320, 396);
    // Event_Open sets the background again, according to the theme.
    DialogTheme::setBackColor(this, DialogTheme::backColor, false);
}

void frmGrowth::CreateControls()
{
    _CreateControls0();
}

void frmGrowth::_CreateControls0()
{
    BevelButton1 = new framework::BevelButton(this);
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    BevelButton1->setGeometry(20, 25, 280, 73);
    // "Untitled" is shown only until UpdateBevel writes the company name.
    BevelButton1->setText(QStringLiteral("Untitled"));
    QFont bold = BevelButton1->font();
    bold.setPixelSize(12);
    bold.setBold(true);
    BevelButton1->setFont(bold);
    BevelButton1->setIconSize(QSize(48, 48));
    // The 48 px company photo sits on the leading side, offset 3 px across.
    BevelButton1->setIconPlace(framework::BevelButton::IconPlace::Leading, QPoint(3, 0));
    BevelButton1->setTransparent(true);
    // The menu starts empty; Event_Open adds the ten company names.
    BevelButton1Menu = new QMenu(BevelButton1);
    BevelButton1Menu->setObjectName(QStringLiteral("BevelButton1Menu"));
    connect(BevelButton1, &QAbstractButton::clicked, this,
            [this] { BevelButton1Menu->exec(BevelButton1->mapToGlobal(QPoint(0, BevelButton1->height()))); });
    connect(BevelButton1Menu, &QMenu::triggered, this, [this](QAction *chosen) {
        // The action's position in the menu becomes value, 0 to 9. Dismissing the menu triggers
        // nothing, so value and the grid stay as they were.
        value = BevelButton1Menu->actions().indexOf(chosen);
        framework::guarded([this] { BevelButton1_Action(); });
    });

    ListBox1 = new DesignListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(20, 109, 280, 202);
    ListBox1->setColumnCount(4);
    ListBox1->setHeaderHidden(false);
    ListBox1->header()->setSectionsMovable(false);
    ListBox1->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The first three columns take a quarter of the width each, and "*" gives the last column the
    // rest.
    ListBox1->setColumnWidths(QStringLiteral("25%,25%,25%,*"));
    ListBox1->RowHeight = 20;
    QFont listFont = ListBox1->font();
    listFont.setPixelSize(12);
    ListBox1->setFont(listFont);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so rows beyond the 202 px box cannot be reached by scrolling.
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row backgrounds are painted through ListBox1_CellBackgroundPaint and the theme's plain-row
    // painter.
    ListBox1->CellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &cell) {
        return ListBox1_CellBackgroundPaint(g, row, column, cell);
    };

    PushButton1 = pushButton(this, "PushButton1", {220, 355, 80, 22}, QStringLiteral("Close"));
    // Close is the default button, but keyPressEvent accepts every key itself.
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });

    // "Safe At:" is replaced by FillGrid on opening.
    lblSafe = new QLabel(QStringLiteral("Safe At:"), this);
    lblSafe->setObjectName(QStringLiteral("lblSafe"));
    lblSafe->setGeometry(20, 323, 280, 20);
    lblSafe->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette black = lblSafe->palette();
    // The label text is forced to black whatever the dialog palette is.
    black.setColor(QPalette::WindowText, Qt::black);
    lblSafe->setPalette(black);

    btnBuyStock = pushButton(this, "btnBuyStock", {20, 355, 110, 22}, QStringLiteral("Buy Stock"));
    // The button starts hidden; Event_Open shows it only while the game window's Buy Stock button
    // is enabled.
    btnBuyStock->hide();
    connect(btnBuyStock, &QPushButton::clicked, this, [this] { framework::guarded([this] { btnBuyStock_Action(); }); });
}
