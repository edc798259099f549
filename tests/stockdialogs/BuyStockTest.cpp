// The Buy Stock dialog, driven from the game window's Buy Stock button through the real
// dialog: its rows, presets, cost, the Buy command with its refusals, closing, and the
// purchase as the other machines receive it.
#include "board/Pictures.h"
#include "framework/Money.h"
#include "gamewindow/CompanyRowGradient.h"
#include "gamewindow/ControlKinds.h"
#include "stockdialogs/frmBuyStock.h"
#include "support/DialogFixture.h"
#include "support/LoopbackSeats.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using testsupport::DialogFixture;
using testsupport::MessageBoxRecorder;

namespace {

QColor textColour(QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class BuyStockTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        for (qint64 k = 1; k <= 10; ++k) {
            Module1::gCompanies[k]->isActive = false;
            Module1::gCompanies[k]->RemoveAllSquares();
        }
        Module1::CurrentPlayer = 4;
        w->human->CurrentPhase = 2;
        w->human->Cash = 6000;
        w->StockBoughtThisTurn = 0;
        Module1::gOtherPlayers[4]->UID = 4444;
    }
    void TearDown() override
    {
        if (frmBuyStock *d = frmBuyStock::current())
            delete d;
        DialogFixture::TearDown();
    }

    // Opens the dialog with the game window's Buy Stock button (Show returns at once).
    frmBuyStock *openFromButton()
    {
        w->SetBuyStockButton();
        w->btnBuyStcok_Action();
        return frmBuyStock::current();
    }
    static QStringList rowNames(frmBuyStock *d)
    {
        QStringList names;
        for (int r = 0; r < d->ListBox1->topLevelItemCount(); ++r)
            names << d->ListBox1->topLevelItem(r)->text(0);
        return names;
    }
    static void selectRow(frmBuyStock *d, int row)
    {
        d->ListBox1->setCurrentItem(d->ListBox1->topLevelItem(row));
    }
    static void clickBuy(frmBuyStock *d) { QTest::mouseClick(d->BevelButton1, Qt::LeftButton); }
    // Whether the dialog that was open has closed (it is deleted once the event loop runs).
    static bool closed() { return frmBuyStock::current() == nullptr; }
};

TEST_F(BuyStockTest, ListsTheCompaniesOfferingStockByNumberWithTheirFigures)
{
    own(1, {"1A", "2A"});                 // 200 a share, majority 2000
    own(3, {"5C", "6C"});
    Module1::gCompanies[3]->RemainingStock = 0; // founded, sold out: no row
    own(6, {"1H", "2H", "3H"});           // base 400: 500 a share, majority 5000
    Module1::gCompanies[6]->Name = QStringLiteral("Aardvark Holdings"); // still listed after company 1
    Module1::gCompanies[9]->isActive = true; // blocked by the zoning limit: active, no stock
    Module1::gCompanies[9]->RemainingStock = 0;
    Module1::gCompanies[6]->RemainingStock = 12;
    w->human->StockOwned[6] = 4;
    w->human->Cash = 12345;

    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Buy Stock"));
    EXPECT_EQ(d->size(), QSize(454, 417));
    EXPECT_EQ(d->parentWidget(), w);
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(frmBuyStock::get(), d) << "opening while open gives the same dialog";

    QTreeWidgetItem *head = d->ListBox1->headerItem();
    EXPECT_EQ((QStringList{head->text(0), head->text(1), head->text(2), head->text(3), head->text(4)}),
              (QStringList{"Corporation", "Shares", "Remaining", "Cost", "Majority"}));
    EXPECT_FALSE(d->ListBox1->isSortingEnabled());
    EXPECT_FALSE(d->ListBox1->header()->sectionsClickable());
    EXPECT_EQ(d->ListBox1->header()->sectionResizeMode(0), QHeaderView::Fixed);

    ASSERT_EQ(d->ListBox1->topLevelItemCount(), 2);
    QTreeWidgetItem *first = d->ListBox1->topLevelItem(0);
    QTreeWidgetItem *second = d->ListBox1->topLevelItem(1);
    EXPECT_EQ((QStringList{first->text(0), first->text(1), first->text(2), first->text(3), first->text(4)}),
              (QStringList{"Moravelle", "0", "25", "$200", "$2,000"}));
    EXPECT_EQ((QStringList{second->text(0), second->text(1), second->text(2), second->text(3), second->text(4)}),
              (QStringList{"Aardvark Holdings", "4", "12", "$500", "$5,000"}));
    EXPECT_EQ(frmBuyStock::rowCompany(first), 1);
    EXPECT_EQ(frmBuyStock::rowCompany(second), 6);
    EXPECT_EQ(second->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(second->textAlignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Two rows, none chosen: the count is preset, the cost unknown, Buy off.
    EXPECT_EQ(d->PopupMenu1->currentText(), QStringLiteral("3"));
    EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$ Unknown"));
    EXPECT_FALSE(d->BevelButton1->isEnabled());
    EXPECT_TRUE(d->BevelButton1->icon().isNull());
    EXPECT_EQ(d->lblCash->text(), QStringLiteral("$12,345"));
    EXPECT_EQ(d->PushButton1->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(d->BevelButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(d->BevelButton1->font().bold());
    // Timer1 runs once and leaves Cancel usable.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !d->Timer1->isActive(); }));
    EXPECT_TRUE(d->PushButton1->isEnabled());

    // Choosing a row shows that company's logo on Buy and the cost at its current price.
    selectRow(d, 1);
    EXPECT_TRUE(d->BevelButton1->isEnabled());
    EXPECT_EQ(d->BevelButton1->icon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32),
              companyPhoto(6).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$1,500"));
    screenshot(d, QStringLiteral("frmBuyStock"));
}

TEST_F(BuyStockTest, CountPresetFollowsTheSharesBoughtThisTurn)
{
    own(4, {"1A", "2A", "3A", "4A", "5A"}); // 600 a share, the only company offering stock
    struct Case {
        qint64 bought;
        QString preset, cost;
        bool buy;
    } cases[] = {
        {0, "3", "$1,800", true},
        {1, "2", "$1,200", true},
        {2, "1", "$600", true},
        {3, "", "$ Unknown", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bought);
        w->StockBoughtThisTurn = c.bought;
        w->human->AllTilesBad = c.bought == 3; // keeps Buy Stock usable after three shares
        frmBuyStock *d = openFromButton();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ListBox1->selectedItems().size(), 1) << "a lone row is selected at once";
        EXPECT_EQ(d->PopupMenu1->currentText(), c.preset);
        EXPECT_EQ(d->lblStockCost->text(), c.cost);
        EXPECT_EQ(d->BevelButton1->isEnabled(), c.buy);
        EXPECT_EQ(d->BevelButton1->icon().isNull(), !c.buy);
        if (c.bought == 3) {
            // Choosing a count then shows the cost but leaves Buy off until the row changes.
            d->PopupMenu1->setCurrentIndex(0);
            EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$600"));
            EXPECT_FALSE(d->BevelButton1->isEnabled());
        }
        QTest::mouseClick(d->PushButton1, Qt::LeftButton);
        ASSERT_TRUE(closed());
    }
}

TEST_F(BuyStockTest, CostIsBlackUpToTheCashAndRedAboveIt)
{
    own(4, {"1A", "2A", "3A", "4A", "5A"}); // 600
    own(1, {"1H", "2H"});
    w->human->Cash = 1800;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    selectRow(d, 1); // company 4, after company 1
    EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$1,800"));
    EXPECT_EQ(textColour(d->lblStockCost), QColor(0, 0, 0));

    w->human->Cash = 1799;
    d->PopupMenu1->setCurrentIndex(1);
    d->PopupMenu1->setCurrentIndex(2);
    EXPECT_EQ(textColour(d->lblStockCost), QColor(255, 0, 0));

    // Deselecting keeps the colour, shows "$ Unknown" and takes Buy and its logo away.
    d->ListBox1->clearSelection();
    EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$ Unknown"));
    EXPECT_EQ(textColour(d->lblStockCost), QColor(255, 0, 0));
    EXPECT_FALSE(d->BevelButton1->isEnabled());
    EXPECT_TRUE(d->BevelButton1->icon().isNull());
}

TEST_F(BuyStockTest, BuyRefusesInItsOrderAndChangesNothing)
{
    struct Case {
        const char *what;
        qint64 bought, count, cash, remaining;
        QString message;
    } cases[] = {
        {"fourth share", 1, 3, 6000, 25, "You may only buy 3 shares per turn."},
        {"cash and stock short", 0, 3, 599, 2, "You do not have enough cash."},
        {"stock short", 0, 3, 6000, 2, "Peridot Works only has 2 share(s) remaining."},
    };
    own(3, {"1A", "2A", "3A", "4A"}); // 500 a share
    own(4, {"1H", "2H", "3H", "4H", "5H"}); // 600 a share
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        w->StockBoughtThisTurn = c.bought;
        w->human->Cash = c.cash;
        Module1::gCompanies[3]->RemainingStock = c.remaining;
        w->GameLog.clear();
        frmBuyStock *d = openFromButton();
        ASSERT_NE(d, nullptr);
        selectRow(d, 0);
        d->PopupMenu1->setCurrentIndex(int(c.count - 1));
        MessageBoxRecorder boxes;
        clickBuy(d);
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.buttons().value(0), QStringList{"Close Message"});
        EXPECT_EQ(w->human->Cash, c.cash);
        EXPECT_EQ(w->human->StockOwned[3], 0);
        EXPECT_EQ(Module1::gCompanies[3]->RemainingStock, c.remaining);
        EXPECT_EQ(w->StockBoughtThisTurn, c.bought);
        EXPECT_TRUE(w->GameLog.isEmpty());
        // The dialog stays open, rebuilt: no row chosen, the count preset again.
        ASSERT_EQ(frmBuyStock::current(), d);
        EXPECT_TRUE(d->ListBox1->selectedItems().isEmpty());
        EXPECT_EQ(d->PopupMenu1->currentIndex(), int(2 - c.bought));
        EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$ Unknown"));
        EXPECT_EQ(d->PushButton1->text(), QStringLiteral("Cancel"));
        delete d;
    }
}

TEST_F(BuyStockTest, OneShareThenTwoClosesTheDialogAtTheThirdShare)
{
    own(1, {"1A", "2A"});       // 200
    own(4, {"1H", "2H", "3H", "4H", "5H"}); // 600
    w->SelectedCompany = 4;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(frmBuyStock::rowCompany(d->ListBox1->selectedItems().value(0)), 4) << "preselected from the game window";
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);

    EXPECT_EQ(w->human->Cash, 5400);
    EXPECT_EQ(w->human->StockOwned[4], 1);
    EXPECT_EQ(Module1::gCompanies[4]->RemainingStock, 24);
    EXPECT_EQ(w->StockBoughtThisTurn, 1);
    EXPECT_EQ(Module1::StockBought, 1);
    EXPECT_EQ(w->SelectedCompany, -1);
    EXPECT_EQ(w->GameLog, QStringList{"You bought  1 share of Corvid Kitchen"});
    EXPECT_EQ(Module1::gOtherPlayers[4]->Cash, 0) << "the seat record is not the local player's purse";
    EXPECT_EQ(Module1::gOtherPlayers[4]->StockOwned[4], 0);
    ASSERT_EQ(frmBuyStock::current(), d) << "the dialog stays for a further purchase";
    EXPECT_EQ(d->PushButton1->text(), QStringLiteral("Close"));
    EXPECT_EQ(d->PopupMenu1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(d->lblCash->text(), QStringLiteral("$5,400"));
    EXPECT_EQ(d->ListBox1->topLevelItem(1)->text(1), QStringLiteral("1"));

    selectRow(d, 0);
    clickBuy(d);
    EXPECT_EQ(w->GameLog.value(1), QStringLiteral("You bought 2 shares of Moravelle"));
    EXPECT_EQ(w->StockBoughtThisTurn, 3);
    EXPECT_EQ(w->human->Cash, 5000);
    EXPECT_TRUE(closed());
}

TEST_F(BuyStockTest, ThreeSharesAtOnceCloseTheDialogWithoutTouchingItsCaption)
{
    own(1, {"1A", "2A"});
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    QPointer<frmBuyStock> watch(d);
    clickBuy(d);
    EXPECT_EQ(w->GameLog, QStringList{"You bought 3 shares of Moravelle"});
    EXPECT_TRUE(closed());
    EXPECT_EQ(watch ? watch->PushButton1->text() : QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    // The next opening starts from the design state.
    w->StockBoughtThisTurn = 0;
    frmBuyStock *again = openFromButton();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, watch.data());
    EXPECT_EQ(again->PushButton1->text(), QStringLiteral("Cancel"));
}

TEST_F(BuyStockTest, ExactCashAndExactStockGoThroughAndTheDialogFollowsTheButton)
{
    own(1, {"1A", "2A"});           // 200
    own(3, {"1H", "2H", "3H", "4H"}); // 500
    // Exactly the remaining stock: the company leaves the rebuilt list.
    Module1::gCompanies[1]->RemainingStock = 1;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    selectRow(d, 0);
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);
    EXPECT_EQ(Module1::gCompanies[1]->RemainingStock, 0);
    ASSERT_EQ(frmBuyStock::current(), d);
    EXPECT_EQ(rowNames(d), QStringList{"Peridot Works"});

    // Exactly the cash: it becomes 0, which no longer pays one share: Buy Stock goes off and
    // the dialog closes.
    w->human->Cash = 500;
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);
    EXPECT_EQ(w->human->Cash, 0);
    EXPECT_FALSE(w->btnBuyStcok->isEnabled());
    EXPECT_TRUE(closed());
}

TEST_F(BuyStockTest, WithAZoningLimitBelowTenTheDialogNotTheButtonRefusesForCash)
{
    // Kept as the rule says: the blocked companies count at price 0 in the button's search.
    Module1::gZoningLimit = 8;
    for (qint64 k = 9; k <= 10; ++k) {
        Module1::gCompanies[k]->isActive = true;
        Module1::gCompanies[k]->RemainingStock = 0;
    }
    own(4, {"1A", "2A", "3A"}); // 400
    w->human->Cash = 0;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(w->btnBuyStcok->isEnabled());
    MessageBoxRecorder boxes;
    clickBuy(d);
    EXPECT_EQ(boxes.texts(), QStringList{"You do not have enough cash."});
    EXPECT_EQ(frmBuyStock::current(), d) << "Buy Stock is still on, so the dialog stays";
}

TEST_F(BuyStockTest, CancelEscapeAndReturn)
{
    own(1, {"1A", "2A"});
    w->SelectedCompany = 1;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    d->show();
    d->activateWindow();
    // Return and Enter press nothing: no purchase, the dialog stays.
    QTest::keyClick(d->ListBox1, Qt::Key_Return);
    QTest::keyClick(d->ListBox1, Qt::Key_Enter);
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_EQ(frmBuyStock::current(), d);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_FALSE(d->close()) << "no close box, and the window manager's close does nothing";
    // Esc pushes Cancel.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(w->SelectedCompany, -1);

    w->SelectedCompany = 1;
    d = openFromButton();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->PushButton1, Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(w->SelectedCompany, -1);
}

TEST_F(BuyStockTest, ShowModalWaitsUntilTheDialogHasClosed)
{
    own(1, {"1A", "2A"});
    bool answered = false;
    testsupport::answerNextModal([&](QWidget *dialog) {
        answered = true;
        QTest::mouseClick(dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton1")), Qt::LeftButton);
    });
    frmBuyStock::ShowModal();
    EXPECT_TRUE(answered);
    EXPECT_EQ(w->GameLog, QStringList{"You bought 3 shares of Moravelle"});
    EXPECT_TRUE(closed());
}

// Fault guarded: the row's company was found by name, so with two companies of one name the
// logo, the cost, the preselection and the purchase all went to the first of them.
TEST_F(BuyStockTest, TwoCompaniesOfOneNameAreToldApartByNumber)
{
    own(1, {"1A", "2A"});           // 200
    own(3, {"1H", "2H", "3H", "4H"}); // 500
    Module1::gCompanies[1]->Name = QStringLiteral("Twin");
    Module1::gCompanies[3]->Name = QStringLiteral("Twin");
    w->SelectedCompany = 3;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ListBox1->selectedItems().size(), 1);
    EXPECT_EQ(d->ListBox1->indexOfTopLevelItem(d->ListBox1->selectedItems().first()), 1);
    EXPECT_EQ(d->lblStockCost->text(), QStringLiteral("$1,500"));
    EXPECT_EQ(d->BevelButton1->icon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32),
              companyPhoto(3).convertToFormat(QImage::Format_ARGB32));
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);
    EXPECT_EQ(w->human->StockOwned[3], 1);
    EXPECT_EQ(w->human->StockOwned[1], 0);
    EXPECT_EQ(Module1::gCompanies[1]->RemainingStock, 25);
    EXPECT_EQ(w->human->Cash, 5500);
}

// Fault guarded: with no count chosen the command went on with a count of 0 and logged and
// sent a purchase of nothing.
TEST_F(BuyStockTest, NoCountChosenBuysNothingAndSaysNothing)
{
    own(1, {"1A", "2A"});
    w->StockBoughtThisTurn = 3;
    w->human->AllTilesBad = true;
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->PopupMenu1->currentIndex(), -1);
    ASSERT_FALSE(d->ListBox1->selectedItems().isEmpty());
    MessageBoxRecorder boxes;
    d->BevelButton1_Action();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_EQ(w->human->Cash, 6000);
    EXPECT_EQ(Module1::gCompanies[1]->RemainingStock, 25);
}

// Fault guarded: the purchase line named the seat whose turn it was, so a purchase made
// while another seat was current (the company list's menu, the growth chart) was logged
// under that seat's name.
TEST_F(BuyStockTest, ThePurchaseLineNamesTheLocalPlayer)
{
    own(1, {"1A", "2A"});
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    Module1::CurrentPlayer = 2;
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);
    EXPECT_EQ(w->GameLog, QStringList{"You bought  1 share of Moravelle"});
}

TEST_F(BuyStockTest, HostSendsThePurchaseToEachRemoteSeatAtThePriceOfTheMoment)
{
    remoteSeats13(); // seat 2 stays a computer
    testsupport::LoopbackSeats seats({1, 2, 3});
    ASSERT_TRUE(seats.allConnected());
    own(1, {"1A", "2A"}); // 200 when the list is built
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ListBox1->topLevelItem(0)->text(3), QStringLiteral("$200"));
    // The company grows while the dialog is open: the purchase is made at the new price.
    Module1::gCompanies[1]->AddSquare(sq("3A"));
    d->PopupMenu1->setCurrentIndex(1);
    clickBuy(d);
    EXPECT_EQ(w->human->Cash, 5400);
    const QStringList expected{"TextOut@You bought 2 shares of Moravelle@", "StockBought@4444@2@1@300@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
    EXPECT_TRUE(seats.lines(2).isEmpty()) << "a computer seat is sent nothing";
}

TEST_F(BuyStockTest, ClientSendsThePurchaseToTheHostOnly)
{
    Module1::isHost = false;
    Module1::GameType = 2;
    testsupport::LoopbackSeats seats({1});
    ASSERT_TRUE(seats.allConnected());
    own(1, {"1A", "2A"});
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);
    EXPECT_EQ(seats.lines(1), (QStringList{"TextOut@You bought  1 share of Moravelle@", "StockBought@4444@1@1@200@"}));
}

TEST_F(BuyStockTest, RowsAreCompanyGradientsAndTheDialogFollowsTheTheme)
{
    // The figures of a 22-pixel cell for the colour (255, 100, 80), lightened to (255, 125, 105).
    const QColor base(255, 100, 80);
    const QColor light = Module1::LightenColor(base, 25);
    EXPECT_EQ(light, QColor(255, 125, 105));
    EXPECT_EQ(CompanyRowGradient::lineColour(base, light, 1, 22), QColor(255, 123, 103));
    EXPECT_EQ(CompanyRowGradient::lineColour(base, light, 11, 22), QColor(255, 112, 92));
    EXPECT_EQ(CompanyRowGradient::lineColour(base, light, 20, 22), QColor(255, 102, 82));

    own(1, {"1A", "2A"}); // Moravelle is (255, 100, 80)
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    QImage cell(30, 22, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter g(&cell);
        EXPECT_FALSE(d->ListBox1_CellBackgroundPaint(g, 0, 2, QRect(0, 0, 30, 22)));
        EXPECT_FALSE(d->ListBox1_CellBackgroundPaint(g, 1, 0, QRect(0, 0, 30, 22))) << "an empty row";
    }
    EXPECT_EQ(cell.pixelColor(5, 0), QColor(240, 240, 240));
    EXPECT_EQ(cell.pixelColor(5, 1), QColor(255, 123, 103));
    EXPECT_EQ(cell.pixelColor(5, 11), QColor(255, 112, 92));
    EXPECT_EQ(cell.pixelColor(5, 20), QColor(255, 102, 82));
    EXPECT_EQ(cell.pixelColor(5, 21), QColor(153, 153, 153));
    EXPECT_EQ(cell.pixelColor(29, 10), QColor(153, 153, 153));

    hideTheme(false);
    EXPECT_EQ(d->grab().toImage().pixelColor(5, 300), QColor(204, 225, 153));
    hideTheme(true);
    d->update();
    EXPECT_NE(d->grab().toImage().pixelColor(5, 300), QColor(204, 225, 153));
}

// Guards the fault where a purchase was logged and sent before it was made: by the time its
// line reaches the log, cash, holding and bank stock have all moved.
TEST_F(BuyStockTest, APurchaseHasChangedEverythingWhenItIsLogged)
{
    own(1, {"1A", "2A"});
    const qint64 price = Module1::gCompanies[1]->TotalCost();
    struct Seen {
        qint64 cash, held, bank;
    };
    QList<Seen> seen;
    QObject::connect(w->EditField2, &QPlainTextEdit::textChanged, w, [&] {
        seen.append({w->human->Cash, w->human->StockOwned[1], Module1::gCompanies[1]->RemainingStock});
    });
    frmBuyStock *d = openFromButton();
    ASSERT_NE(d, nullptr);
    d->PopupMenu1->setCurrentIndex(0);
    clickBuy(d);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].cash, 6000 - price);
    EXPECT_EQ(seen[0].held, 1);
    EXPECT_EQ(seen[0].bank, 24);
}
