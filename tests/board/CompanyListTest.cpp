// The company list: whole names, its hover legend, the selection and its guard, the
// double click and the context menu (both open the growth chart).
#include "BoardFixture.h"
#include "infodialogs/frmGrowth.h"
#include "stockdialogs/frmBuyStock.h"

#include <QListWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

class CompanyListTest : public BoardTest {
protected:
    // The list is filled through ShowHumanStock, and events are processed so the rows have their
    // geometry before rowCentre reads it.
    void SetUp() override
    {
        BoardTest::SetUp();
        w->ShowHumanStock();
        QCoreApplication::processEvents();
    }
    // Gives the centre of a row's rectangle in the viewport's coordinates, where the mouse events
    // are sent.
    QPoint rowCentre(int row) const
    {
        return w->Listbox3->visualItemRect(w->Listbox3->topLevelItem(row)).center();
    }
    // Sets the current row. The tests show this sets SelectedCompany to the row index + 1, so row
    // 4 gives company 5.
    void select(int row) { w->Listbox3->setCurrentItem(w->Listbox3->topLevelItem(row)); }
};

TEST_F(CompanyListTest, TenRowsShowWholeNamesWithoutAScrollBar)
{
    ASSERT_EQ(w->Listbox3->topLevelItemCount(), 10);
    EXPECT_FALSE(w->Listbox3->verticalScrollBar()->isVisible());
    const QFontMetrics metrics(w->Listbox3->font());
    for (int r = 0; r < 10; ++r) {
        const QString name = w->Listbox3->topLevelItem(r)->text(0);
        // Each name's width plus an 8-pixel margin must fit inside column 0, so no name is cut
        // short.
        EXPECT_LE(metrics.horizontalAdvance(name) + 8, w->Listbox3->columnWidth(0)) << name.toStdString();
    }
    // Only the horizontal part of column 1's alignment is checked, and it must be centred.
    EXPECT_EQ(w->Listbox3->columnAlignment.value(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(CompanyListTest, HoveringARowShowsItsLegendUpToTheZoningLimit)
{
    // The zoning limit is 7. Row 2 (company 3) and row 0 (company 1) show an 8-line legend, while
    // row 8 (company 9) is above the limit and shows none.
    frmMain::get().Slider4->setValue(7);
    QTest::mouseMove(w->Listbox3->viewport(), rowCentre(2));
    ASSERT_EQ(w->ListBox2->count(), 8);
    EXPECT_EQ(w->ListBox2->item(0)->text(), QStringLiteral("Name: ") + Module1::gCompanies[3]->Name);
    QTest::mouseMove(w->Listbox3->viewport(), rowCentre(8));
    EXPECT_EQ(w->ListBox2->count(), 0) << "above the zoning limit";
    QTest::mouseMove(w->Listbox3->viewport(), rowCentre(0));
    EXPECT_EQ(w->ListBox2->count(), 8);
    // (607, 200) on the content widget lies outside the list.
    QTest::mouseMove(w->Content, QPoint(607, 200));
    EXPECT_EQ(w->ListBox2->count(), 0) << "leaving the list clears it";
}

TEST_F(CompanyListTest, EscClearsTheChoiceButLeavingTheListOrItsMenuKeepsIt)
{
    w->Listbox3->setFocus();
    select(4);
    EXPECT_EQ(w->SelectedCompany, 5);
    // A focus loss caused by a popup, such as the context menu, keeps the selection.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(w->Listbox3, &popup);
    EXPECT_EQ(w->Listbox3->selectedItems().size(), 1) << "the context menu keeps the selection";
    // A focus loss by Tab clears the selection but keeps SelectedCompany at 5.
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w->Listbox3, &away);
    EXPECT_TRUE(w->Listbox3->selectedItems().isEmpty());
    EXPECT_EQ(w->SelectedCompany, 5) << "kept for the buy dialog";
    select(2);
    // Esc sets SelectedCompany to 0, while a refresh sets it to -1, so the two ways of clearing
    // stay apart.
    QTest::keyClick(w->Listbox3, Qt::Key_Escape);
    EXPECT_TRUE(w->Listbox3->selectedItems().isEmpty());
    EXPECT_EQ(w->SelectedCompany, 0);
    // A refresh clears the choice.
    select(1);
    w->ShowHumanStock();
    EXPECT_EQ(w->SelectedCompany, -1);
}

TEST_F(CompanyListTest, ADoubleClickOpensTheGrowthChartOnItsCompanyAndThenClearsTheRow)
{
    // Counts the itemDoubleClicked signals, so a doubled or missed emission shows.
    int calls = 0;
    int chartCompany = -1;
    QObject::connect(w->Listbox3, &QTreeWidget::itemDoubleClicked, [&calls] { ++calls; });
    // The chart that opens is closed at once, and the company it was opened on is written to
    // chartCompany. Row 6 gives company 7.
    testsupport::closeNextGrowthChart(&chartCompany);
    // A click, then the double click's second press as the windowing system delivers it.
    QTest::mouseClick(w->Listbox3->viewport(), Qt::LeftButton, {}, rowCentre(6));
    const QPointF at = rowCentre(6);
    // The double-click event is sent straight to the viewport at the row's centre, between the
    // first click and the last release.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, w->Listbox3->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->Listbox3->viewport(), &twice);
    QTest::mouseRelease(w->Listbox3->viewport(), Qt::LeftButton, {}, rowCentre(6));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chartCompany, 7);
    // Lets queued events run before the selection is checked.
    QCoreApplication::processEvents();
    // After the chart has closed no row is selected.
    EXPECT_TRUE(w->Listbox3->selectedItems().isEmpty());
}

TEST_F(CompanyListTest, TheContextMenuActsOnTheSelectedRow)
{
    // Schedules a check 50 ms later. It finds the open popup menu, records every action's text,
    // makes the named action active and presses Return. If no popup is open by then, it does
    // nothing. It is scheduled before Listbox3_ContextMenu is called, because the checks that
    // follow that call expect the menu to have been answered already.
    auto choose = [](const QString &item, QStringList *seen) {
        QTimer::singleShot(50, [item, seen] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions()) {
                seen->append(a->text());
                if (a->text() == item)
                    menu->setActiveAction(a);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    // Row 3 is selected, which gives company 4. SelectedCompany is then set to 0 so the test shows
    // the menu reading it back from the selected row.
    select(3);
    w->SelectedCompany = 0;
    // With Buy disabled the menu offers only Growth Chart. Once it is enabled, Buy Stock comes
    // first.
    w->btnBuyStcok->setEnabled(false);
    QStringList seen;
    int chartCompany = -1;
    testsupport::closeNextGrowthChart(&chartCompany);
    choose(QStringLiteral("Growth Chart"), &seen);
    // The pointer is over row 8, but the chart opens on company 4.
    w->Listbox3_ContextMenu(rowCentre(8));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Growth Chart")});
    EXPECT_EQ(w->SelectedCompany, 4) << "the selected row, not the row under the pointer";
    EXPECT_EQ(chartCompany, 4);
    EXPECT_EQ(w->Listbox3->selectedItems().size(), 1);

    w->btnBuyStcok->setEnabled(true);
    seen.clear();
    QString opened;
    qint64 selectedAtOpening = 0;
    // Records the dialog's class and the company chosen when it opened, then closes the dialog
    // with its Cancel button.
    testsupport::answerNextModal([&opened, &selectedAtOpening, this](QWidget *dialog) {
        opened = QString::fromLatin1(dialog->metaObject()->className());
        selectedAtOpening = w->SelectedCompany;
        // The dialog's own Cancel: it has no close box.
        if (auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("PushButton1")))
            cancel->click();
    });
    w->SelectedCompany = 0;
    choose(QStringLiteral("Buy Stock"), &seen);
    w->Listbox3_ContextMenu(rowCentre(0));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Buy Stock"), QStringLiteral("Growth Chart")}));
    EXPECT_EQ(opened, QStringLiteral("frmBuyStock"));
    EXPECT_EQ(selectedAtOpening, 4) << "the dialog opens on the selected row's company";
}

TEST_F(CompanyListTest, ARealRightClickActsOnTheRowSelectedBefore)
{
    QWidget *rows = w->Listbox3->viewport();
    // A real left click on row 3 selects company 4.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rowCentre(3));
    ASSERT_EQ(w->SelectedCompany, 4);
    w->btnBuyStcok->setEnabled(false);
    int chartCompany = -1;
    testsupport::closeNextGrowthChart(&chartCompany);
    // Picks Growth Chart from the menu as soon as it pops up.
    testsupport::answerNextPopup([](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("Growth Chart"))
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The right button on another row, as the desktop delivers it: the press, the
    // context-menu event, the release.
    const QPoint at = rowCentre(8);
    // The press lands on row 8, but the selection must stay on row 3.
    QTest::mousePress(rows, Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
    QCoreApplication::sendEvent(rows, &menuEvent);
    QTest::mouseRelease(rows, Qt::RightButton, {}, at);
    EXPECT_EQ(chartCompany, 4) << "the row selected before, not the row under the pointer";
    EXPECT_EQ(w->SelectedCompany, 4);
}
