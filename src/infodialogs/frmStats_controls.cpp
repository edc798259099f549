// The company information list's window settings and controls, in creation order.
#include "infodialogs/DialogTheme.h"
#include "infodialogs/frmStats.h"
#include "framework/Guard.h"
#include "gamewindow/ControlKinds.h"

#include <QHeaderView>
#include <QPushButton>

void frmStats::Layout()
{
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(QStringLiteral("Corporation Information"));
    // A movable modal dialog with a close box; not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(451, 316);
    // White is the starting background; Event_Open replaces it with a green, with the theme flag
    // set unless the theme is hidden.
    DialogTheme::setBackColor(this, QColor(255, 255, 255), false);
}

void frmStats::CreateControls()
{
    _CreateControls0();
}

void frmStats::_CreateControls0()
{
    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(185, 274, 80, 22);
    // Default button; keyPressEvent also clicks it for Esc, Return and Enter.
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { framework::guarded([this] { PushButton1_Action(); }); });

    ListBox1 = new DesignListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(20, 20, 411, 242);
    ListBox1->setColumnCount(5);
    ListBox1->setHeaderHidden(false);
    ListBox1->header()->setSectionsMovable(false);
    ListBox1->header()->setSectionResizeMode(QHeaderView::Fixed);
    // The first and fourth columns are shares of the width, the second and third are fixed pixel
    // widths, and "*" takes what is left.
    ListBox1->setColumnWidths(QStringLiteral("34%,65,80,14%,*"));
    ListBox1->RowHeight = 22;
    QFont font = ListBox1->font();
    font.setPixelSize(12);
    ListBox1->setFont(font);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The vertical bar appears only when the ten rows outgrow the 242 px box.
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row backgrounds come from DialogTheme::paintCompanyRow, called through this hook.
    ListBox1->CellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &cell) {
        return ListBox1_CellBackgroundPaint(g, row, column, cell);
    };
}
