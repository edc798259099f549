// The company information list: its rows from the game state as it opens.
#include "infodialogs/frmStats.h"
#include "support/DialogFixture.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
class CompanyInfoTest : public testsupport::DialogFixture {};
}

TEST_F(CompanyInfoTest, EveryCompanyIsListedWithTheSharesThePriceAndTheBonusOfTheMoment)
{
    // Company 9 with 11 squares is in its sixth bracket; company 10 is blocked by the
    // zoning limit (active, no squares, no stock).
    own(9, {"1A", "2A", "3A", "4A", "5A", "6A", "7A", "8A", "9A", "10A", "11A"});
    Module1::gCompanies[9]->RemainingStock = 20;
    Module1::gCompanies[10]->isActive = true;
    Module1::gCompanies[10]->RemainingStock = 0;
    w->human->StockOwned[9] = 5;
    // SelectedCompany is set here only so the last check can show the dialog leaves it at 3.
    w->SelectedCompany = 3;
    hideTheme(false);
    frmStats stats(w);
    EXPECT_EQ(stats.windowTitle(), QStringLiteral("Corporation Information"));
    EXPECT_EQ(stats.palette().color(QPalette::Window), QColor(179, 209, 114));
    const QTreeWidget *list = stats.ListBox1;
    ASSERT_EQ(list->topLevelItemCount(), 10);
    auto row = [list](int r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells.append(list->topLevelItem(r)->text(c));
        return cells;
    };
    // Row r lists company r+1, with cells for name, the human's shares, remaining stock, price and
    // bonus; company 1 with no squares shows $200 and $2,000.
    EXPECT_EQ(row(0), (QStringList{Module1::gCompanies[1]->Name, "0", "25", "$200", "$2,000"}));
    EXPECT_EQ(row(8), (QStringList{Module1::gCompanies[9]->Name, "5", "20", "$1,000", "$10,000"}));
    // Company 10 is active with no squares, so its price and bonus cells hold only the dollar
    // sign.
    EXPECT_EQ(row(9), (QStringList{Module1::gCompanies[10]->Name, "0", "0", "$", "$"}));
    // Each row keeps its company number, 1 to 10, as UserRole data in column 0.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(list->topLevelItem(r)->data(0, Qt::UserRole).toLongLong(), r + 1);
    stats.show();
    screenshot(&stats, QStringLiteral("frmStats"));
    // The dialog is shown again before each key, so each of the three keys is shown to hide it on
    // its own.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        stats.show();
        QTest::keyClick(&stats, key);
        EXPECT_FALSE(stats.isVisible()) << key;
    }
    EXPECT_EQ(w->SelectedCompany, 3);
}
