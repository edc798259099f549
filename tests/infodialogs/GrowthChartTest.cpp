// The growth chart: its rows for 12, 13 and 24 columns, the company pop-up, Buy Stock's
// visibility and action, and the keys that close it.
#include "infodialogs/GrowthRules.h"
#include "infodialogs/frmGrowth.h"
#include "stockdialogs/frmBuyStock.h"
#include "support/DialogFixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class GrowthChartTest : public testsupport::DialogFixture {
protected:
    // Reads every column of row r as text so a whole row can be compared in one check; r must be
    // an existing top-level row.
    static QStringList rowOf(const QTreeWidget *list, int r)
    {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells.append(list->topLevelItem(r)->text(c));
        return cells;
    }
};

} // namespace

TEST_F(GrowthChartTest, TheRowsFollowTheSizeBracketsOfTheBoardsColumns)
{
    struct Case {
        qint64 columns;
        QStringList lastFour;
        QString safe;
    };
    // The first five sizes are the same for every board; only the last four brackets and the safe
    // size change with the column count, e.g. 24 columns gives safe at 22.
    const Case cases[] = {{12, {"10-18", "19-27", "28-36", "37+"}, "10"},
                          {13, {"10-20", "21-29", "30-39", "40+"}, "11"},
                          {24, {"10-36", "37-51", "52-72", "73+"}, "22"}};
    for (const Case &c : cases) {
        // The column count is set before each opening, so each case checks the rows the chart
        // builds for it.
        Module1::BoardColumnCount = c.columns;
        // Company 9 is selected so the rows are priced from its base price of 500.
        w->SelectedCompany = 9;
        openAndAnswer([] { frmGrowth::ShowModal(); }, [&](QWidget *dialog) {
            auto *chart = qobject_cast<frmGrowth *>(dialog);
            ASSERT_TRUE(chart);
            const QTreeWidget *list = chart->ListBox1;
            ASSERT_EQ(list->topLevelItemCount(), 9);
            QStringList sizes;
            for (int r = 0; r < 9; ++r)
                sizes.append(list->topLevelItem(r)->text(0));
            EXPECT_EQ(sizes.mid(0, 5), (QStringList{"2", "3", "4", "5", "6-9"}));
            EXPECT_EQ(sizes.mid(5), c.lastFour) << c.columns;
            EXPECT_EQ(chart->lblSafe->text(), QStringLiteral("Safe from merger at:  ") + c.safe);
            // Company 9: base price 500, base bonus 5,000.
            EXPECT_EQ(rowOf(list, 0), (QStringList{"2", "$500", "$2,500", "$5,000"}));
            // In both rows the minority bonus is five times the price and the majority ten times:
            // row 8's $1,300 gives $6,500 and $13,000.
            EXPECT_EQ(rowOf(list, 8).mid(1), (QStringList{"$1,300", "$6,500", "$13,000"}));
            // Closing the chart ends its modal loop so the next case can open a fresh one.
            chart->PushButton1->click();
        });
    }
    // GrowthRules::rows is also checked directly for base price 200 and bonus 2000 on 12 columns:
    // row 0 keeps 200 with minority 1,000, row 8 reaches 1,000, 5,000 and 10,000.
    const QList<GrowthRules::Row> first = GrowthRules::rows(200, 2000, 12);
    EXPECT_EQ(first[0].price, 200);
    EXPECT_EQ(first[0].minority, 1000);
    EXPECT_EQ(first[8].price, 1000);
    EXPECT_EQ(first[8].minority, 5000);
    EXPECT_EQ(first[8].majority, 10000);
}

TEST_F(GrowthChartTest, ThePopUpOffersTenCompaniesAndAChoiceRefillsTheChart)
{
    Module1::gCompanies[4]->Name = QStringLiteral("Lantern & Co");
    // 0 and -1 name no company, so the chart falls back to company 1; 4 is taken as it stands.
    for (qint64 selected : {0, -1, 4}) {
        w->SelectedCompany = selected;
        openAndAnswer([] { frmGrowth::ShowModal(); }, [&](QWidget *dialog) {
            auto *chart = qobject_cast<frmGrowth *>(dialog);
            EXPECT_EQ(chart->windowTitle(), QStringLiteral("Business Growth Chart"));
            EXPECT_EQ(chart->size(), QSize(320, 396));
            ASSERT_EQ(chart->BevelButton1Menu->actions().size(), 10);
            // Qt reads a single & in a menu text as a shortcut marker, so the name's & must be
            // doubled to be drawn as typed.
            EXPECT_EQ(chart->BevelButton1Menu->actions()[3]->text(), QStringLiteral("Lantern && Co")) << "drawn as typed";
            const qint64 expected = selected > 0 ? selected : 1;
            // menuValue counts from zero: company n is entry n-1.
            EXPECT_EQ(chart->menuValue() + 1, expected);
            EXPECT_EQ(chart->BevelButton1->text(), Module1::gCompanies[expected]->Name);
            EXPECT_FALSE(chart->BevelButton1->icon().isNull()) << "the company's logo";
            // Choosing entry 1 switches to company 2 and rebuilds the rows, whose first price is
            // $200.
            chart->BevelButton1Menu->actions()[1]->trigger();
            EXPECT_EQ(chart->menuValue(), 1);
            EXPECT_EQ(chart->BevelButton1->text(), Module1::gCompanies[2]->Name);
            ASSERT_EQ(chart->ListBox1->topLevelItemCount(), 9);
            EXPECT_EQ(rowOf(chart->ListBox1, 0), (QStringList{"2", "$200", "$1,000", "$2,000"}));
            chart->PushButton1->click();
        });
    }
    // After all three openings and choices the game's selection is still the 4 set last.
    EXPECT_EQ(w->SelectedCompany, 4) << "the chart changes no game state";
}

TEST_F(GrowthChartTest, BuyStockShowsOnlyWhileTheGameWindowsButtonIsOnAndOpensTheDialogOnTheCallersCompany)
{
    // With the game window's Buy Stock disabled, the chart's own Buy Stock must stay hidden.
    w->btnBuyStcok->setEnabled(false);
    openAndAnswer([] { frmGrowth::ShowModal(); }, [](QWidget *dialog) {
        auto *chart = qobject_cast<frmGrowth *>(dialog);
        EXPECT_FALSE(chart->btnBuyStock->isVisible());
        chart->PushButton1->click();
    });

    own(3, {"1A", "2A"});
    own(6, {"5C", "6C"});
    w->btnBuyStcok->setEnabled(true);
    w->SelectedCompany = 6;
    qint64 preselected = 0;
    bool chartClosed = false;
    openAndAnswer([] { frmGrowth::ShowModal(); }, [&](QWidget *dialog) {
        auto *chart = qobject_cast<frmGrowth *>(dialog);
        EXPECT_TRUE(chart->btnBuyStock->isVisible());
        screenshot(chart, QStringLiteral("frmGrowth"));
        // The chart now shows company 3 while the game's SelectedCompany stays 6.
        chart->BevelButton1Menu->actions()[2]->trigger(); // company 3 in the chart
        // Disabling after opening checks that visibility was fixed when the chart opened.
        w->btnBuyStcok->setEnabled(false);
        EXPECT_TRUE(chart->btnBuyStock->isVisible()) << "decided once, when the chart opened";
        // A QPointer turns null if the chart is deleted, so chartClosed counts both deletion and
        // hiding as closed.
        QPointer<frmGrowth> watched(chart);
        // Registered before the click: the handler answers the Buy Stock dialog the button opens,
        // records the company of its preselected row and presses PushButton1.
        testsupport::answerNextModal([&](QWidget *buy) {
            auto *stock = qobject_cast<frmBuyStock *>(buy);
            ASSERT_TRUE(stock);
            preselected = frmBuyStock::rowCompany(stock->selectedRow());
            stock->PushButton1->click();
        });
        chart->btnBuyStock->click();
        chartClosed = !watched || !watched->isVisible();
    });
    EXPECT_EQ(preselected, 6) << "the caller's company, not the chart's";
    EXPECT_TRUE(chartClosed);
}

TEST_F(GrowthChartTest, EscReturnAndEnterCloseTheChartOtherKeysDoNothing)
{
    // Each closing key gets a freshly opened chart.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        bool closed = false;
        openAndAnswer([] { frmGrowth::ShowModal(); }, [&](QWidget *dialog) {
            // A key that closes nothing is pressed first; the chart must still be up.
            QTest::keyClick(dialog, Qt::Key_A);
            EXPECT_TRUE(dialog->isVisible());
            QPointer<QWidget> watched(dialog);
            QTest::keyClick(dialog, key);
            closed = !watched || !watched->isVisible();
            // If the key failed, the chart is closed by its button so the modal loop ends and the
            // failure is reported below.
            if (!closed)
                qobject_cast<frmGrowth *>(dialog)->PushButton1->click();
        });
        EXPECT_TRUE(closed) << key;
    }
}
