// The final-score window's settings and controls, one line per control in creation (and
// tab) order. Positions are relative to the content area below the menu bar.
#include "score/frmFinalScore.h"
#include "app/MenuBar1.h"
#include "framework/BevelButton.h"
#include "framework/Guard.h"
#include "gamewindow/ControlKinds.h"

#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>

namespace {

// Builds a list box with a visible header whose columns cannot be dragged, a 12-pixel font, single
// selection and no horizontal scroll bar. The caller sets the vertical scroll policy and the cell
// background hook.
DesignListBox *list(QWidget *parent, const char *name, const QRect &place, int columns, int rowHeight)
{
    auto *box = new DesignListBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setColumnCount(columns);
    box->setHeaderHidden(false);
    box->header()->setSectionsMovable(false);
    // Stretch divides the box's width among the columns, so with horizontal scrolling off no
    // column runs past the right edge.
    box->header()->setSectionResizeMode(QHeaderView::Stretch);
    box->RowHeight = rowHeight;
    QFont font = box->font();
    font.setPixelSize(12);
    box->setFont(font);
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

framework::BevelButton *bevel(QWidget *parent, const char *name, const QRect &place, const QString &caption)
{
    auto *button = new framework::BevelButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setText(caption);
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    // The caption is black in both the active and the inactive palette groups, so it keeps its
    // colour when the window loses focus.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

} // namespace

void frmFinalScore::Layout()
{
    setObjectName(QStringLiteral("frmFinalScore"));
    // Qt deletes the window once it has closed, so each game's final-score window is freed when it
    // goes.
    setAttribute(Qt::WA_DeleteOnClose);
    MenuBar1::install(this);
    setWindowTitle(QStringLiteral("Final Score"));
    // A document window without a close box; not resizable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Content = new QWidget(this);
    Content->setObjectName(QStringLiteral("Content"));
    // The fixed content size, together with the layout's fixed-size constraint below, makes the
    // window exactly the content plus the menu bar. The constructor's adjustSize then picks up
    // that size.
    Content->setFixedSize(696, 628);
    setCentralWidget(Content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Content->installEventFilter(this); // the backdrop, painted behind the controls
}

void frmFinalScore::CreateControls()
{
    _CreateControls0();
}

void frmFinalScore::_CreateControls0()
{
    // The ranking has at most four rows: the local player and each of seats 1 to 3 that the
    // scoring does not skip. Its 27-pixel rows fit in the box without a vertical scroll bar.
    ListBox1 = list(Content, "ListBox1", {398, 148, 275, 132}, 2, 27);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->CellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &cell) {
        return ListBox1_CellBackgroundPaint(g, row, column, cell);
    };

    EditField1 = new QPlainTextEdit(Content);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setGeometry(20, 118, 347, 199);
    EditField1->setReadOnly(true);
    EditField1->setFrameShape(QFrame::NoFrame);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBlackOnWhite(EditField1);
    // The log copy covers nearly the same area as Canvas1, so it starts hidden and the board shows
    // first.
    EditField1->hide();

    // Eleven 22-pixel rows hold the ten companies followed by Cash, and a scroll bar appears only
    // if they overflow.
    ListBox2 = list(Content, "ListBox2", {0, 363, 696, 266}, 5, 22);
    ListBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox2->CellBackgroundPaint = [this](QPainter &g, int row, int column, const QRect &cell) {
        return ListBox2_CellBackgroundPaint(g, row, column, cell);
    };
    // This runs after the five columns exist. Turning sorting off keeps the rows in company order
    // with Cash last, which the row-10 check in ListBox2_CellBackgroundPaint relies on.
    ListBox2_Open();

    Canvas1 = new DesignCanvas(Content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(43, 118, 300, 200);
    Canvas1->Paint = [this](QPainter &g) { Canvas1_Paint(g); };

    PushButton3 = bevel(Content, "PushButton3", {20, 329, 106, 22}, QStringLiteral("Show Game"));
    // The board is the view shown first, so Show Game starts disabled.
    PushButton3->setEnabled(false);
    btnExport = bevel(Content, "btnExport", {140, 329, 106, 22}, QStringLiteral("Export Log"));
    btnExport->hide();
    PushButton2 = bevel(Content, "PushButton2", {262, 329, 106, 22}, QStringLiteral("Show Log"));
    BevelButton4 = bevel(Content, "BevelButton4", {570, 329, 106, 22}, QStringLiteral("Close"));

    connect(PushButton3, &QAbstractButton::clicked, this, [this] { framework::guarded([this] { PushButton3_Action(); }); });
    connect(btnExport, &QAbstractButton::clicked, this, [this] { framework::guarded([this] { btnExport_Action(); }); });
    connect(PushButton2, &QAbstractButton::clicked, this, [this] { framework::guarded([this] { PushButton2_Action(); }); });
    connect(BevelButton4, &QAbstractButton::clicked, this, [this] { framework::guarded([this] { BevelButton4_Action(); }); });
}
