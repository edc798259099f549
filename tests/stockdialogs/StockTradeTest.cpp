// The Stock Trade dialog through the real dialog: what it shows when it opens, Sell, Sell
// All, Trade and Trade Max with their refusals, and each decision as the other machines
// receive it.
#include "board/Pictures.h"
#include "framework/Failure.h"
#include "framework/PictureStore.h"
#include "stockdialogs/frmStockTrade.h"
#include "support/DialogFixture.h"
#include "support/LoopbackSeats.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QTest>

using testsupport::DialogFixture;
using testsupport::MessageBoxRecorder;

// The prices come from OldCost: company 3 at 600, company 7 at 900. The banks hold 10 and 20
// shares, and the human has $6,000 and 5 shares of company 3. For example, selling all 5 gives
// 6000 + 5 × 600 = 9000, and the bank of 3 grows to 15.
class StockTradeTest : public DialogFixture {
protected:
    // Company 3 (Peridot Works) is dissolved into company 7 (Thistlecombe) by default.
    void SetUp() override
    {
        DialogFixture::SetUp();
        Module1::gCompanies[3]->OldCost = 600;
        Module1::gCompanies[7]->OldCost = 900;
        Module1::gCompanies[7]->RemainingStock = 20;
        Module1::gCompanies[3]->RemainingStock = 10;
        w->human->Cash = 6000;
        w->human->StockOwned[3] = 5;
        w->Desolve = QStringLiteral("3,7");
        // 4444 is the sender field of every StockBought and StockTraded line that the seats
        // receive below.
        Module1::gOtherPlayers[4]->UID = 4444;
    }

    // Opens the dialog; `act` works in it while it is up and must leave it closed (or
    // close it with Done). Returns false when no dialog opened.
    bool trade(const std::function<void(frmStockTrade *)> &act)
    {
        return openAndAnswer([] { frmStockTrade::ShowModal(); }, [&](QWidget *dialog) {
            auto *d = qobject_cast<frmStockTrade *>(dialog);
            ASSERT_NE(d, nullptr);
            act(d);
            // When act leaves the dialog open, Done is clicked so that the modal call returns and
            // openAndAnswer can finish.
            if (!d->isClosed())
                click(d->BevelButton3);
        });
    }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Sets the text directly, without keystrokes, so any string, including "abc", "-1" or "4@9",
    // reaches the button handlers.
    static void type(frmStockTrade *d, const QString &count) { d->EditField1->setText(count); }
    // The human's holding of the dissolved company 3, read after the dialog has closed.
    qint64 held() const { return w->human->StockOwned[3]; }
};

// Checks every label, the starting field, the buttons, the two logos and the ways the dialog can
// or cannot be closed, with the theme shown.
TEST_F(StockTradeTest, OpensWithBothCompaniesTheHoldingAndThePrices)
{
    hideTheme(false);
    const bool opened = trade([&](frmStockTrade *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Stock Trade"));
        EXPECT_EQ(d->size(), QSize(605, 366));
        EXPECT_EQ(d->parentWidget(), w);
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        // oindex and nindex are the first and second entries of "3,7".
        EXPECT_EQ(d->oindex, 3);
        EXPECT_EQ(d->nindex, 7);
        EXPECT_EQ(d->StaticText10->text(), QStringLiteral("Peridot Works is being dissolved and merged into Thistlecombe!"));
        EXPECT_EQ(d->StaticText1->text(), QStringLiteral("Stock holdings for Peridot Works:"));
        EXPECT_EQ(d->StaticText2->text(), QStringLiteral("5"));
        EXPECT_EQ(d->StaticText3->text(), QStringLiteral("Number of shares to sell/trade of Peridot Works:"));
        EXPECT_EQ(d->StaticText4->text(), QStringLiteral("Stock remaining in Thistlecombe:"));
        EXPECT_EQ(d->StaticText5->text(), QStringLiteral("20"));
        EXPECT_EQ(d->StaticText6->text(), QStringLiteral("Peridot Works current stock value:"));
        EXPECT_EQ(d->StaticText7->text(), QStringLiteral("600"));
        EXPECT_EQ(d->StaticText8->text(), QStringLiteral("Thistlecombe future stock value:"));
        EXPECT_EQ(d->StaticText9->text(), QStringLiteral("900"));
        EXPECT_EQ(d->Label1->text(), QStringLiteral("Cash:"));
        EXPECT_EQ(d->lblCash->text(), QStringLiteral("$6,000"));
        // The field starts at 0, selected and focused, so the first keystroke replaces it.
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("0"));
        EXPECT_EQ(d->EditField1->selectedText(), QStringLiteral("0"));
        EXPECT_EQ(d->focusWidget(), d->EditField1);
        // All six buttons are on and take no focus, so clicks leave the keyboard focus in the
        // count field.
        for (auto *b : {d->BevelButton1, d->BevelButton5, d->BevelButton2, d->BevelButton4, d->BevelButton3, d->BevelButton6}) {
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        }
        EXPECT_EQ(d->BevelButton4->text(), QStringLiteral("Trade Ma&x")) << "drawn as Trade Max with its mnemonic";
        // The closed logo: the dissolved company's logo under the red sign.
        EXPECT_EQ(d->closedLogo.size(), QSize(48, 48));
        // The expected closed logo: a transparent 48 by 48 image with company 3's photo painted
        // first and the ClosedSign picture painted over it.
        QImage expected(48, 48, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter g(&expected);
            g.drawImage(0, 0, companyPhoto(3));
            g.drawImage(0, 0, framework::pictureNamed(QStringLiteral("ClosedSign")));
        }
        // Without the ClosedSign picture the expected image would be the bare photo, so its
        // presence is checked separately.
        EXPECT_FALSE(framework::pictureNamed(QStringLiteral("ClosedSign")).isNull());
        EXPECT_EQ(d->closedLogo, expected);
        EXPECT_GT(d->closedLogo.pixelColor(10, 40).red(), 150) << "the red sign lies across the logo";
        EXPECT_EQ(d->survivorLogo, companyPhoto(7));
        // Corporation Information opens the company list over the dialog, which stays open.
        const qint64 selected = w->SelectedCompany;
        // The company list opens over the trade dialog. Viewing it leaves SelectedCompany as it
        // was.
        EXPECT_TRUE(openCompanyInformation(d->BevelButton6));
        EXPECT_EQ(w->SelectedCompany, selected);
        // Return, Enter and Esc press nothing; Done closes.
        QTest::keyClick(d->EditField1, Qt::Key_Return);
        QTest::keyClick(d->EditField1, Qt::Key_Enter);
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        // close() returns false because the close event is refused; only Done closes.
        EXPECT_FALSE(d->close());
        screenshot(d, QStringLiteral("frmStockTrade"));
        click(d->BevelButton3);
        EXPECT_TRUE(d->isClosed());
    });
    EXPECT_TRUE(opened);
    // Done alone moves nothing: the holding stays at 5 and the game log stays empty.
    EXPECT_EQ(held(), 5) << "Done keeps the shares";
    EXPECT_TRUE(w->GameLog.isEmpty());
}

// Trade and Trade Max start off when the holding is 1 or the survivor's bank is empty, and Sell
// stays on. The field starts at 0 only in the first case; in the others it shows the holding.
TEST_F(StockTradeTest, AHoldingOfOneOrNoSurvivorStockTurnsTheTradeButtonsOff)
{
    struct Case {
        qint64 holding, survivorLeft;
        QString field;
        bool tradeOn;
    } cases[] = {
        {5, 20, "0", true},
        {1, 20, "1", false},
        {6, 0, "6", false},
        {1, 0, "1", false},
    };
    for (const Case &c : cases) {
        // Encodes the case as holding × 100 + survivor bank, for example 120 for a holding of 1
        // with 20 shares left.
        SCOPED_TRACE(c.holding * 100 + c.survivorLeft);
        w->human->StockOwned[3] = c.holding;
        Module1::gCompanies[7]->RemainingStock = c.survivorLeft;
        EXPECT_TRUE(trade([&](frmStockTrade *d) {
            EXPECT_EQ(d->EditField1->text(), c.field);
            EXPECT_EQ(d->BevelButton2->isEnabled(), c.tradeOn);
            EXPECT_EQ(d->BevelButton4->isEnabled(), c.tradeOn);
            EXPECT_TRUE(d->BevelButton1->isEnabled());
        }));
    }
}

// Sell All sells the whole holding of 5 at 600 and closes the dialog. After remoteSeats13, seats 1
// and 3 receive the lines and seat 2 receives none.
TEST_F(StockTradeTest, SellAllSellsEverythingAtTheRecordedPriceAndClosesOnAHost)
{
    remoteSeats13();
    testsupport::LoopbackSeats seats({1, 2, 3});
    ASSERT_TRUE(seats.allConnected());
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        click(d->BevelButton5);
        EXPECT_TRUE(d->isClosed());
    }));
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(w->human->Cash, 9000);
    EXPECT_EQ(Module1::gCompanies[3]->RemainingStock, 15);
    EXPECT_EQ(w->GameLog, QStringList{"You sold 5 shares of Peridot Works"});
    // Each sale sends its log text as TextOut, then StockBought with the sender, a negative count
    // for a sale, the company and the price.
    const QStringList expected{"TextOut@You sold 5 shares of Peridot Works@", "StockBought@4444@-5@3@600@"};
    EXPECT_EQ(seats.lines(1), expected);
    EXPECT_EQ(seats.lines(3), expected);
    EXPECT_TRUE(seats.lines(2).isEmpty());
}

// Selling 2 of 5 leaves 3 and adds 2 × 600, giving $7,200; the field then offers the remaining 3.
// Text that is not a number sells 0, which is logged but moves nothing.
TEST_F(StockTradeTest, SellsPartOfTheHoldingAndOffersTheRestAfterwards)
{
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        type(d, QStringLiteral("2"));
        click(d->BevelButton1);
        EXPECT_FALSE(d->isClosed());
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("3"));
        EXPECT_EQ(d->StaticText2->text(), QStringLiteral("3"));
        EXPECT_EQ(d->lblCash->text(), QStringLiteral("$7,200"));
        // A sale of nothing is logged and announced, and changes nothing.
        type(d, QStringLiteral("abc"));
        click(d->BevelButton1);
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("3"));
    }));
    EXPECT_EQ(held(), 3);
    EXPECT_EQ(w->human->Cash, 7200);
    EXPECT_EQ(w->GameLog, (QStringList{"You sold 2 shares of Peridot Works", "You sold 0 shares of Peridot Works"}));
}

// Selling more than the holding (6 of 5) or a negative count shows the same refusal, resets the
// field to the holding and changes, logs and sends nothing.
TEST_F(StockTradeTest, RefusedSalesChangeAndSendNothing)
{
    testsupport::LoopbackSeats seats({1});
    remoteSeats13();
    ASSERT_TRUE(seats.allConnected());
    for (const char *count : {"6", "-1"}) {
        SCOPED_TRACE(count);
        MessageBoxRecorder boxes;
        EXPECT_TRUE(trade([&](frmStockTrade *d) {
            type(d, QString::fromLatin1(count));
            click(d->BevelButton1);
            EXPECT_EQ(d->EditField1->text(), QStringLiteral("5")) << "the field offers the whole holding";
        }));
        EXPECT_EQ(boxes.texts(), QStringList{"You do not own this many shares of stock"});
    }
    EXPECT_EQ(held(), 5);
    EXPECT_EQ(w->human->Cash, 6000);
    EXPECT_TRUE(w->GameLog.isEmpty());
    EXPECT_TRUE(seats.lines(1).isEmpty());
}

// Starting from 5 shares: "3" is odd, so it is refused and the field offers 2. Trading 2 then
// moves 2 shares of company 3 into its bank (10 → 12) and takes 1 of company 7 from its bank (20 →
// 19), without touching cash. The field then offers the new holding, 3.
TEST_F(StockTradeTest, TradeSequenceWithItsRefusals)
{
    MessageBoxRecorder boxes;
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        type(d, QStringLiteral("3"));
        click(d->BevelButton2);
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("2")) << "an odd count offers one less";
        click(d->BevelButton2);
        EXPECT_EQ(d->StaticText2->text(), QStringLiteral("3"));
        EXPECT_EQ(d->StaticText5->text(), QStringLiteral("19"));
        EXPECT_EQ(d->lblCash->text(), QStringLiteral("$6,000"));
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("3"));
        // "2.5" counts as odd and the field drops by one to "1.5". Counts under 2 (0, 1, -4,
        // empty) are refused and left as typed. 4 is more than the holding of 3.
        type(d, QStringLiteral("2.5"));
        click(d->BevelButton2);
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("1.5"));
        for (const char *few : {"0", "1", "-4", ""}) {
            type(d, QString::fromLatin1(few));
            click(d->BevelButton2);
            EXPECT_EQ(d->EditField1->text(), QString::fromLatin1(few));
        }
        type(d, QStringLiteral("4"));
        click(d->BevelButton2);
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("4"));
        EXPECT_TRUE(d->BevelButton2->isEnabled()) << "only Trade Max turns the Trade buttons off";
    }));
    EXPECT_EQ(boxes.texts(), (QStringList{"You must trade an even number of stock.", "You must trade an even number of stock.",
                                          "You may not trade less than 2 shares of stock.",
                                          "You may not trade less than 2 shares of stock.",
                                          "You may not trade less than 2 shares of stock.",
                                          "You may not trade less than 2 shares of stock.",
                                          "You do not own this many shares of stock"}));
    EXPECT_EQ(held(), 3);
    EXPECT_EQ(w->human->StockOwned[7], 1);
    EXPECT_EQ(Module1::gCompanies[3]->RemainingStock, 12);
    EXPECT_EQ(Module1::gCompanies[7]->RemainingStock, 19);
    // The double space after "of" is part of the logged text and is matched exactly.
    EXPECT_EQ(w->GameLog, QStringList{"You traded 2 shares of  Peridot Works for 1 shares of Thistlecombe"});
}

// A trade needs half its count in the survivor's bank. 4 shares need 2: a bank of 1 refuses the
// trade and keeps the dialog open; a bank of 2 completes it, empties the bank and the holding, and
// closes the dialog.
TEST_F(StockTradeTest, TradeNeedsHalfTheCountInTheSurvivorsBank)
{
    w->human->StockOwned[3] = 4;
    for (qint64 left : {1, 2}) {
        SCOPED_TRACE(left);
        Module1::gCompanies[7]->RemainingStock = left;
        MessageBoxRecorder boxes;
        bool closedByTrade = false;
        EXPECT_TRUE(trade([&](frmStockTrade *d) {
            type(d, QStringLiteral("4"));
            click(d->BevelButton2);
            closedByTrade = d->isClosed();
        }));
        if (left == 1) {
            EXPECT_EQ(boxes.texts(), QStringList{"Not enough stock remaining in Thistlecombe to complete this trade."});
            EXPECT_FALSE(closedByTrade);
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty());
            EXPECT_TRUE(closedByTrade) << "an even holding traded whole closes the dialog";
            EXPECT_EQ(Module1::gCompanies[7]->RemainingStock, 0);
        }
    }
}

// Trade Max takes the largest even count that the holding and the survivor's bank both allow. With
// 7 held and 10 left it trades 6 for 3, which leaves 1 and turns the Trade buttons off. With 8
// held and 2 left, the bank limits it to 4 for 2. With 6 held and 3 left it trades all 6 for 3,
// which empties the holding and closes the dialog.
TEST_F(StockTradeTest, TradeMax)
{
    struct Case {
        qint64 holding, survivorLeft;
        QString logged; // the trade's log line, empty when refused
        qint64 left;
        bool closes;
    } cases[] = {
        {7, 10, "You traded 6 shares of  Peridot Works for 3 shares of Thistlecombe", 1, false},
        {8, 2, "You traded 4 shares of  Peridot Works for 2 shares of Thistlecombe", 4, false},
        {6, 3, "You traded 6 shares of  Peridot Works for 3 shares of Thistlecombe", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.holding * 100 + c.survivorLeft);
        w->human->StockOwned[3] = c.holding;
        // Each case starts with no survivor shares and an empty log, so the log holds exactly that
        // case's trade line.
        w->human->StockOwned[7] = 0;
        Module1::gCompanies[7]->RemainingStock = c.survivorLeft;
        w->GameLog.clear();
        EXPECT_TRUE(trade([&](frmStockTrade *d) {
            click(d->BevelButton4);
            EXPECT_EQ(d->isClosed(), c.closes);
            if (!c.closes) {
                EXPECT_FALSE(d->BevelButton2->isEnabled());
                EXPECT_FALSE(d->BevelButton4->isEnabled());
                EXPECT_EQ(d->EditField1->text(), QString::number(c.left));
            }
        }));
        EXPECT_EQ(w->GameLog, QStringList{c.logged});
        EXPECT_EQ(held(), c.left);
    }

    // A holding of one after a partial sale: Trade Max writes 0, the trade is refused and
    // both Trade buttons go off.
    w->human->StockOwned[3] = 3;
    Module1::gCompanies[7]->RemainingStock = 10;
    MessageBoxRecorder boxes;
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        type(d, QStringLiteral("2"));
        // Selling 2 of 3 leaves a holding of 1, but the sale itself does not turn the Trade
        // buttons off; only the refused Trade Max that follows does.
        click(d->BevelButton1);
        ASSERT_TRUE(d->BevelButton4->isEnabled());
        click(d->BevelButton4);
        EXPECT_EQ(d->EditField1->text(), QStringLiteral("0"));
        EXPECT_FALSE(d->BevelButton2->isEnabled());
        EXPECT_FALSE(d->BevelButton4->isEnabled());
    }));
    EXPECT_EQ(boxes.texts(), QStringList{"You may not trade less than 2 shares of stock."});
}

// Fault guarded: the sale used the typed number unrounded (a sale of 2.5 paid 2.5 shares,
// returned 2 to the bank and cleared a holding of 3) and logged the typed text; the trade
// copied the typed text, separators included, into its StockTraded line.
TEST_F(StockTradeTest, TypedCountsMoveWholeSharesAndOnlyDigitsReachTheLogAndTheWire)
{
    // Runs as a non-host; the lines still reach seat 1 through the loopback.
    Module1::isHost = false;
    Module1::GameType = 2;
    testsupport::LoopbackSeats seats({1});
    ASSERT_TRUE(seats.allConnected());
    // From 9 shares: "2.5" sells 2 whole shares and "3abc" sells 3, together 5 × 600 added to
    // cash. "4@9" trades 4 for 2, which leaves 0. Because "@" separates the wire fields, only the
    // digit 4 may reach the StockTraded line.
    w->human->StockOwned[3] = 9;
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        type(d, QStringLiteral("2.5"));
        click(d->BevelButton1);
        type(d, QStringLiteral("3abc"));
        click(d->BevelButton1);
        type(d, QStringLiteral("4@9"));
        click(d->BevelButton2);
    }));
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(w->human->Cash, 6000 + 5 * 600);
    EXPECT_EQ(Module1::gCompanies[3]->RemainingStock, 10 + 5 + 4);
    EXPECT_EQ(w->human->StockOwned[7], 2);
    EXPECT_EQ(seats.lines(1), (QStringList{"TextOut@You sold 2 shares of Peridot Works@",
                                           "StockBought@4444@-2@3@600@",
                                           "TextOut@You sold 3 shares of Peridot Works@",
                                           "StockBought@4444@-3@3@600@",
                                           "TextOut@You traded 4 shares of  Peridot Works for 2 shares of Thistlecombe@",
                                           "StockTraded@4444@3@4@7@"}));
}

// Fault guarded: any Desolve text opened the dialog, which then sold a company into itself
// or indexed past the ten companies.
TEST_F(StockTradeTest, OpensOnlyForTwoDifferentCompanies)
{
    // Each malformed list throws before any window shows: a company merged into itself, 0, a
    // single entry, 11, -1 and an empty list.
    for (const char *bad : {"3,3", "0,4", "3", "11,2", "4,-1", ""}) {
        SCOPED_TRACE(bad);
        w->Desolve = QString::fromLatin1(bad);
        testsupport::ModalWatcher watcher;
        EXPECT_THROW(frmStockTrade::ShowModal(), framework::OutOfBoundsException);
        EXPECT_FALSE(watcher.sawModal());
    }
    // Only the first two entries count; 1001 encodes oindex 10 and nindex 1.
    w->Desolve = QStringLiteral("10,1,ignored");
    EXPECT_TRUE(trade([](frmStockTrade *d) { EXPECT_EQ(d->oindex * 100 + d->nindex, 1001); }));
}

// Unlike the picker, this dialog keeps its green when the theme is hidden. Showing the theme while
// the dialog is open and repainting it draws the left border over x = 2, while the interior stays
// green.
TEST_F(StockTradeTest, KeepsItsGreenWithoutTheThemeAndDrawsTheBorderWithIt)
{
    hideTheme(true);
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        const QImage plain = d->grab().toImage();
        EXPECT_EQ(plain.pixelColor(2, 180), QColor(204, 225, 153));
        hideTheme(false);
        d->update();
        const QImage themed = d->grab().toImage();
        EXPECT_NE(themed.pixelColor(2, 180), QColor(204, 225, 153)) << "the left border piece";
        EXPECT_EQ(themed.pixelColor(300, 200), QColor(204, 225, 153));
    }));
}

// Guards the fault where a sale or trade was logged and sent before it was made: by the time
// its line reaches the log, cash, holdings and both banks have all moved.
TEST_F(StockTradeTest, ASaleAndATradeHaveChangedEverythingWhenLogged)
{
    // Snapshots the state each time the game log in w->EditField2 changes, so the order of update
    // and log line can be checked.
    struct Seen {
        qint64 cash, dissolved, survivor, dissolvedBank, survivorBank;
    };
    QList<Seen> seen;
    QObject::connect(w->EditField2, &QPlainTextEdit::textChanged, w, [&] {
        seen.append({w->human->Cash, w->human->StockOwned[3], w->human->StockOwned[7],
                     Module1::gCompanies[3]->RemainingStock, Module1::gCompanies[7]->RemainingStock});
    });
    // Selling 1 of 5 gives a first snapshot with cash 6600, holding 4 and bank 11. Trading 2 gives
    // a second snapshot with holding 2, one survivor share, banks 13 and 19.
    EXPECT_TRUE(trade([&](frmStockTrade *d) {
        type(d, QStringLiteral("1"));
        click(d->BevelButton1);
        type(d, QStringLiteral("2"));
        click(d->BevelButton2);
    }));
    // Exactly one log change for the sale and one for the trade.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].cash, 6600);
    EXPECT_EQ(seen[0].dissolved, 4);
    EXPECT_EQ(seen[0].dissolvedBank, 11);
    EXPECT_EQ(seen[1].dissolved, 2);
    EXPECT_EQ(seen[1].survivor, 1);
    EXPECT_EQ(seen[1].dissolvedBank, 13);
    EXPECT_EQ(seen[1].survivorBank, 19);
}
