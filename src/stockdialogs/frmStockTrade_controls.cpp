// The Stock Trade dialog's window settings and its twenty-one controls, one line each in
// creation (and tab) order, at their design places.
#include "framework/Guard.h"
#include "gamewindow/ControlKinds.h"
#include "stockdialogs/frmStockTrade.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// Builds one button as a child of the dialog, with the given object name, place and caption. It
// uses a 12-pixel font and takes no keyboard focus, so tabbing never lands on it. Its caption is
// black in both the active and the inactive palette groups.
framework::BevelButton *makeButton(frmStockTrade *dialog, const char *name, const QRect &place, const QString &caption)
{
    auto *button = new framework::BevelButton(dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setText(caption); // the "&" marks the mnemonic and is not drawn
    button->setShowMnemonic(true);
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    // The palette is copied, changed and set back, because a widget's palette is returned by
    // value. Setting the Inactive group as well keeps the caption black when another window has
    // the focus.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    return button;
}

// Builds a focusless canvas that paints its backdrop image at its top-left corner. The lambda
// keeps only the pointer, so `backdrop` must not be null and must outlive every paint of the
// canvas.
DesignCanvas *makeCanvas(frmStockTrade *dialog, const char *name, const QRect &place, const QImage *backdrop)
{
    auto *canvas = new DesignCanvas(dialog);
    canvas->setObjectName(QString::fromLatin1(name));
    canvas->setGeometry(place);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->Paint = [backdrop](QPainter &g) { g.drawImage(0, 0, *backdrop); };
    return canvas;
}

} // namespace

// Hands the window caption and the 605 by 366 design size to the shared window setup.
void frmStockTrade::Layout()
{
    applyWindowSettings(QStringLiteral("Stock Trade"), 605, 366);
}

void frmStockTrade::CreateControls()
{
    _CreateControls0();
}

void frmStockTrade::_CreateControls0()
{
    // The edit field is made first and starts at "0". Its right edge sits in the same right-hand
    // column as the value labels at x 463.
    EditField1 = new QLineEdit(QStringLiteral("0"), this);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setGeometry(461, 222, 42, 22);
    QFont fieldFont = EditField1->font();
    fieldFont.setPixelSize(12);
    EditField1->setFont(fieldFont);
    // A white base with black text is set explicitly, so the field does not take its colours from
    // the style.
    QPalette fieldPalette = EditField1->palette();
    fieldPalette.setColor(QPalette::Base, Qt::white);
    fieldPalette.setColor(QPalette::Text, Qt::black);
    EditField1->setPalette(fieldPalette);

    // The labels come in pairs: a caption at x 114 and its value at x 463 on the same row. Each
    // value starts at "0", except the cash value, which starts at "$".
    StaticText1 = makeLabel("StaticText1", {114, 124, 260, 20}, QStringLiteral("Old Stock Holdings:"), 12, Qt::AlignLeft);
    StaticText2 = makeLabel("StaticText2", {463, 124, 44, 20}, QStringLiteral("0"), 12, Qt::AlignLeft);
    StaticText3 = makeLabel("StaticText3", {114, 222, 335, 21}, QStringLiteral("Number of shares to sell/trade:"), 12, Qt::AlignLeft);
    StaticText4 = makeLabel("StaticText4", {114, 141, 260, 17}, QStringLiteral("New Stock Remaining:"), 12, Qt::AlignLeft);
    StaticText5 = makeLabel("StaticText5", {463, 141, 44, 20}, QStringLiteral("0"), 12, Qt::AlignLeft);
    StaticText6 = makeLabel("StaticText6", {114, 173, 260, 20}, QStringLiteral("Old Stock Value:"), 12, Qt::AlignLeft);
    StaticText7 = makeLabel("StaticText7", {463, 173, 44, 20}, QStringLiteral("0"), 12, Qt::AlignLeft);
    StaticText8 = makeLabel("StaticText8", {114, 190, 260, 20}, QStringLiteral("New Stock Value:"), 12, Qt::AlignLeft);
    StaticText9 = makeLabel("StaticText9", {463, 190, 44, 20}, QStringLiteral("0"), 12, Qt::AlignLeft);
    // The heading is centred and word-wrapped in a 287 by 48 box. That box lies between the two
    // 48-pixel canvases at x 114 and x 453.
    StaticText10 = makeLabel("StaticText10", {165, 30, 287, 48}, QStringLiteral("Merger Notice"), 12, Qt::AlignHCenter);
    StaticText10->setWordWrap(true);
    Canvas1 = makeCanvas(this, "Canvas1", {114, 30, 48, 48}, &closedLogo);
    Canvas2 = makeCanvas(this, "Canvas2", {453, 30, 48, 48}, &survivorLogo);
    // The buttons stand in rows at y 256 (Sell, Sell All), y 290 (Trade, Trade Max) and y 324
    // (Corporation Information on the left, Done on the right).
    BevelButton1 = makeButton(this, "BevelButton1", {114, 256, 85, 22}, QStringLiteral("&Sell"));
    BevelButton5 = makeButton(this, "BevelButton5", {211, 256, 85, 22}, QStringLiteral("Sell &All"));
    BevelButton2 = makeButton(this, "BevelButton2", {114, 290, 85, 22}, QStringLiteral("&Trade"));
    BevelButton4 = makeButton(this, "BevelButton4", {211, 290, 85, 22}, QStringLiteral("Trade Ma&x"));
    BevelButton3 = makeButton(this, "BevelButton3", {418, 324, 85, 22}, QStringLiteral("&Done"));
    BevelButton6 = makeButton(this, "BevelButton6", {114, 324, 182, 22}, QStringLiteral("Corporation Information"));
    Label1 = makeLabel("Label1", {114, 92, 260, 20}, QStringLiteral("Cash:"), 12, Qt::AlignLeft);
    lblCash = makeLabel("lblCash", {463, 92, 71, 20}, QStringLiteral("$"), 12, Qt::AlignLeft);

    // Pairs each button with its handler, so that all six get the same click wiring.
    const std::pair<framework::BevelButton *, void (frmStockTrade::*)()> bindings[] = {
        {BevelButton1, &frmStockTrade::BevelButton1_Action}, {BevelButton5, &frmStockTrade::BevelButton5_Action},
        {BevelButton2, &frmStockTrade::BevelButton2_Action}, {BevelButton4, &frmStockTrade::BevelButton4_Action},
        {BevelButton3, &frmStockTrade::BevelButton3_Action}, {BevelButton6, &frmStockTrade::BevelButton6_Action},
    };
    // The init-capture copies the member-function pointer into each closure. `bindings` is a local
    // array that is gone once this method returns, but the clicks come later.
    for (const auto &[button, handler] : bindings)
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { framework::guarded([&] { (this->*handler)(); }); });
}
