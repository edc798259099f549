// The cash label and its breakdown, the opponents' panels on host and client, the legend,
// and an opponent's holdings at the easiest level.
#include "BoardFixture.h"

#include <QListWidget>
#include <QTest>

TEST_F(BoardTest, TheCashLabelShowsABareDollarForZeroAndGroupsThousands)
{
    // A zero balance leaves only the dollar sign, with no digit and no "0". At 6000 the digits are
    // grouped with a comma, as in "$6,000".
    w->human->Cash = 0;
    w->ShowHumanStock();
    EXPECT_EQ(w->StaticText5->text(), QStringLiteral("$"));
    w->human->Cash = 6000;
    w->ShowHumanStock();
    EXPECT_EQ(w->StaticText5->text(), QStringLiteral("$6,000"));
    w->human->StockOwned[2] = 3;
    // The pointer goes to the board content first and then onto the label, so the label gets an
    // enter event and fills the breakdown list.
    QTest::mouseMove(w->Content, QPoint(607, 200));
    QTest::mouseMove(w->StaticText5, QPoint(3, 3));
    // The breakdown has three rows: cash, stock value and one more row.
    ASSERT_EQ(w->ListBox2->count(), 3);
    EXPECT_EQ(w->ListBox2->item(0)->text(), QStringLiteral("Cash: $6,000"));
    // The stock value is 3 shares times company 2's TotalCost. Unlike the cash row, this row puts
    // a space after the "$" and groups digits in English style.
    const qint64 value = 3 * Module1::gCompanies[2]->TotalCost();
    EXPECT_EQ(w->ListBox2->item(1)->text(), QStringLiteral("Stock Value: $ ") + QLocale(QLocale::English).toString(value));
    // Moving back onto the board content is the leave event that clears the list.
    QTest::mouseMove(w->Content, QPoint(607, 200));
    EXPECT_EQ(w->ListBox2->count(), 0) << "leaving the label empties the list";
}

TEST_F(BoardTest, TheHostShowsEverySeatInItsOwnPanel)
{
    // Seat 3 is marked Type 3 and named as not playing, yet the host still gives it its own panel
    // with a zero count.
    Module1::gOtherPlayers[3]->Type = 3;
    Module1::gOtherPlayers[3]->Name = QStringLiteral("Not Playing");
    Module1::gOtherPlayers[1]->StockOwned[2] = 4;
    Module1::gOtherPlayers[1]->StockOwned[9] = 1;
    w->ShowOtherStock();
    EXPECT_EQ(w->StaticText1[1]->text(), Module1::gOtherPlayers[1]->Name + QStringLiteral("'s Stock:"));
    // The count is the sum over companies, so 4 shares of company 2 plus 1 of company 9 makes 5.
    EXPECT_EQ(w->StaticText2[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(w->StaticText1[3]->text(), QStringLiteral("Not Playing's Stock:"));
    EXPECT_EQ(w->StaticText2[3]->text(), QStringLiteral("0"));
    // On the host, panels are not packed, so lamp k maps straight to seat k.
    for (qint64 k = 1; k <= 3; ++k)
        EXPECT_EQ(w->lampSeat(k), k);
}

TEST_F(BoardTest, AClientPacksThePlayingSeatsAndItsLampsAndClicksFollowThem)
{
    // On a client with seat 2 not playing (Type 3), the playing seats move up. Panel 1 shows seat
    // 1, panel 2 shows seat 3, and panel 3 is left unwritten.
    Module1::isHost = false;
    Module1::GameLevel = 1;
    Module1::gOtherPlayers[2]->Type = 3;
    Module1::gOtherPlayers[3]->Name = QStringLiteral("Ruth");
    Module1::gOtherPlayers[3]->StockOwned[5] = 2;
    // This text is set first so the test can tell whether ShowOtherStock writes panel 3 at all.
    w->StaticText1[3]->setText(QStringLiteral("kept"));
    w->ShowOtherStock();
    EXPECT_EQ(w->StaticText1[1]->text(), Module1::gOtherPlayers[1]->Name + QStringLiteral("'s Stock:"));
    EXPECT_EQ(w->StaticText1[2]->text(), QStringLiteral("Ruth's Stock:"));
    EXPECT_EQ(w->StaticText2[2]->text(), QStringLiteral("2"));
    EXPECT_EQ(w->StaticText1[3]->text(), QStringLiteral("kept"));
    // Seat 3's turn lights the lamp of the panel that shows seat 3.
    Module1::CurrentPlayer = 3;
    w->ShowCurrentPlayer();
    // The lamp of panel 2 follows the seat it shows, which is seat 3. Lamp 4 stays with seat 4.
    EXPECT_EQ(w->lampSeat(2), 3);
    EXPECT_EQ(w->lampSeat(4), 4);
    // A click on that panel or its lamp reports seat 3.
    testsupport::MessageBoxRecorder boxes;
    // A click on the label and a click on the lamp of the same panel each open one box naming
    // Ruth, the seat that panel shows.
    QTest::mouseClick(w->StaticText1[2], Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(w->Canvas3[2], Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(boxes.texts().size(), 2);
    for (const QString &text : boxes.texts())
        EXPECT_TRUE(text.startsWith(QStringLiteral("Ruth owns the following stock:"))) << text.toStdString();
}

TEST_F(BoardTest, AtLevelOneAClickListsTheSeatsHoldingsAndAtOtherLevelsNothing)
{
    // Level 1 is the level at which a click on a panel lists holdings.
    Module1::GameLevel = 1;
    OtherPlayers &seat = *Module1::gOtherPlayers[2];
    seat.StockOwned[2] = 3;
    seat.StockOwned[7] = 5;
    {
        testsupport::MessageBoxRecorder boxes;
        // The click goes to the count label, StaticText2, not the name label.
        QTest::mouseClick(w->StaticText2[2], Qt::LeftButton, {}, QPoint(2, 2));
        const QString eol = Module1::EOL;
        ASSERT_EQ(boxes.texts().size(), 1);
        // The expected text is a header, a blank line, then one "name: count" line for each
        // company with shares, in company order, each ending with EOL.
        EXPECT_EQ(boxes.texts()[0], seat.Name + QStringLiteral(" owns the following stock:") + eol + eol +
                                        Module1::gCompanies[2]->Name + QStringLiteral(": 3") + eol +
                                        Module1::gCompanies[7]->Name + QStringLiteral(": 5") + eol);
    }
    {
        testsupport::MessageBoxRecorder boxes;
        // Seat 1 holds no shares here, so the box says so instead of giving an empty list.
        w->ShowOppsStock(1);
        EXPECT_EQ(boxes.texts(), QStringList{Module1::gOtherPlayers[1]->Name + QStringLiteral(" does not own any stock.")});
    }
    // At level 2, neither a click on a lamp nor an enter on a name label opens a modal window, and
    // the cursor stays an arrow rather than a hand.
    Module1::GameLevel = 2;
    testsupport::ModalWatcher watcher;
    QTest::mouseClick(w->Canvas3[2], Qt::LeftButton, {}, QPoint(2, 2));
    w->StaticText1_MouseEnter(2);
    EXPECT_FALSE(watcher.sawModal());
    EXPECT_EQ(w->StaticText1[2]->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(BoardTest, TheLocalLampListsTheLocalPlayersOwnHoldingsWithoutWritingSeatFour)
{
    Module1::GameLevel = 1;
    // Lamp 4 belongs to the local player, so its listing reads human->StockOwned.
    w->human->StockOwned[4] = 6;
    Module1::gOtherPlayers[4]->StockOwned[4] = 0;
    testsupport::MessageBoxRecorder boxes;
    QTest::mouseClick(w->Canvas3[4], Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(Module1::gCompanies[4]->Name + QStringLiteral(": 6")));
    // Seat 4's own record stays at 0, so listing the local holdings does not copy them into
    // gOtherPlayers[4].
    EXPECT_EQ(Module1::gOtherPlayers[4]->StockOwned[4], 0);
}

TEST_F(BoardTest, TheLegendSpellsOutOneCompanyAndErasingAnEmptyListChangesNothing)
{
    Company &c = *Module1::gCompanies[1]; // not founded: base price 200, bonus 2000
    w->human->StockOwned[1] = 0;
    w->DrawExpandedLegend(1);
    // The lambda collects every row of the legend list, in order, for one comparison.
    const QStringList rows = [this] {
        QStringList out;
        for (int r = 0; r < w->ListBox2->count(); ++r)
            out.append(w->ListBox2->item(r)->text());
        return out;
    }();
    // The minority bonus of $1,000 is half the majority bonus. Stock Remaining is 25 because no
    // share is owned. A worth of zero shows a bare "$", as the cash label does.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Name: ") + c.Name, QStringLiteral("Cost/Share: $200"),
                                 QStringLiteral("Majority Holder: $2,000"), QStringLiteral("Minority Holder: $1,000"),
                                 QStringLiteral("Stock Remaining: 25"), QStringLiteral("Size: 0"),
                                 QStringLiteral("Shares Owned: 0"), QStringLiteral("Shares Worth: $")}));
    w->EraseExpandedLegend();
    EXPECT_EQ(w->ListBox2->count(), 0);
    // Erasing a list that is already empty leaves it empty and raises nothing.
    w->EraseExpandedLegend();
    EXPECT_EQ(w->ListBox2->count(), 0);
}
