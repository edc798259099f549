// The merger queue: its records, the reader's one-record-per-tick rule and its gates, a
// three-company merger executed over successive ticks with each dissolved company's
// bonuses, and recovery after a merger that fails.
#include "framework/BevelButton.h"
#include "model/PlacementRules.h"
#include "net/NetFixture.h"
#include "support/GameBoard.h"

#include <QTest>

using testsupport::ClientNet;
using testsupport::GameBoard;

TEST(MergerRecord, TextAndParseAgree)
{
    const QString text = PlacementRules::mergerRecordText({23, 4, 7, 0, false}, QStringLiteral("@"));
    EXPECT_EQ(text, QStringLiteral("23@4@7@0@0@"));
    const auto back = PlacementRules::parseMergerRecord(QStringLiteral("23@4@7@1999999@1@"), QStringLiteral("@"));
    EXPECT_EQ(back.square, 23);
    EXPECT_EQ(back.keep, 4);
    EXPECT_EQ(back.dead, 7);
    EXPECT_EQ(back.uid, 1999999);
    EXPECT_TRUE(back.fromNetwork);
    EXPECT_FALSE(PlacementRules::parseMergerRecord(QStringLiteral("23@4@7@0@2@"), QStringLiteral("@")).fromNetwork);
}

class MergerQueue : public GameBoard {
protected:
    // The local player keeps his shares: the next Stock Trade dialog is closed with Done.
    static void keepSharesInNextTradeDialog()
    {
        testsupport::answerNextModal([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton3")), Qt::LeftButton);
        });
    }
};

TEST_F(MergerQueue, ThreeCompaniesMergeOnSuccessiveTicksWithTheirBonuses)
{
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B", "8B", "9B"});
    own(9, {"5A", "6A"});
    w->human->StockOwned[2] = 3; // the sole holder of Saffron Row
    Module1::gOtherPlayers[1]->StockOwned[9] = 6;
    Module1::gOtherPlayers[2]->StockOwned[9] = 2;
    Module1::gOtherPlayers[3]->StockOwned[9] = 2;
    w->human->StockOwned[9] = 2;
    w->Check4NewCompany(sq("5B"), 0, 0, false);
    ASSERT_EQ(w->Mergers, (QStringList{"17@5@2@0@0@", "17@5@9@0@0@"}));

    keepSharesInNextTradeDialog();
    w->RunNextQueuedMerger();
    EXPECT_EQ(w->Mergers.size(), 1);
    EXPECT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_TRUE(Module1::gCompanies[9]->isActive);
    EXPECT_EQ(Module1::NetThreadIsUp, 3);

    // A running trade phase, or a remote decision awaited, holds the next record back.
    Module1::NetThreadIsUp = 2;
    w->RunNextQueuedMerger();
    Module1::NetThreadIsUp = 3;
    Module1::netFlag = false;
    w->RunNextQueuedMerger();
    EXPECT_EQ(w->Mergers.size(), 1);
    Module1::netFlag = true;

    keepSharesInNextTradeDialog();
    w->RunNextQueuedMerger();
    EXPECT_TRUE(w->Mergers.isEmpty());
    EXPECT_EQ(Module1::NetThreadIsUp, 3);
    w->RunNextQueuedMerger();
    EXPECT_EQ(Module1::NetThreadIsUp, 0);

    EXPECT_EQ(squaresOf(5), list({"6B", "7B", "8B", "9B", "4B", "5A", "3B", "5B", "6A"}));
    EXPECT_FALSE(Module1::gCompanies[9]->isActive);
    EXPECT_EQ(w->GameLog,
              (QStringList{
                  "Saffron Row is being merged into Quarrymont Group",
                  "You got $3,000 majority for the merger of Saffron Row with 3 shares of stock.",
                  "Lumaworks is being merged into Quarrymont Group",
                  "Computer #1 got $5,000 majority for the merger of Lumaworks with 6 shares of stock.",
                  "Computer #2 got $833 minority for the merger of Lumaworks with 2 shares of stock.",
                  "Computer #3 got $833 minority for the merger of Lumaworks with 2 shares of stock.",
                  "You got $833 minority for the merger of Lumaworks with 2 shares of stock.",
                  // The holders' decisions (the local player kept his in the dialog).
                  "Computer #1 holds 6 shares of Lumaworks",
                  "Computer #2 sold 1 shares of Lumaworks",
                  "Computer #2 holds 1 shares of Lumaworks",
                  "Computer #3 sold 1 shares of Lumaworks",
                  "Computer #3 holds 1 shares of Lumaworks",
              }));
    EXPECT_TRUE(Module1::HumanHoldStock);
    EXPECT_EQ(w->human->Cash, 3833);
    EXPECT_EQ(w->human->StockBonus[9], 833.0);
    EXPECT_EQ(Module1::gOtherPlayers[4]->Cash, 0);
    EXPECT_EQ(Module1::gOtherPlayers[1]->Cash, 5000);
}

TEST_F(MergerQueue, FailedMergerIsReportedAndThePipelineGoesOn)
{
    // Fault guarded: a merger failing in its bonuses left the pipeline at 1 for good, so no
    // further merger ran and the turn never passed on.
    own(2, {"5A", "6A"});
    own(7, {"8A", "9A", "10A"});
    lay({"7A"});
    w->QueueMerger(sq("7A"), 7, 2, 0, false);
    w->human.reset(); // the bonus payment reads the local player's holding and fails
    {
        testsupport::MessageBoxRecorder boxes;
        w->RunNextQueuedMerger();
        EXPECT_FALSE(boxes.texts().isEmpty());
    }
    EXPECT_EQ(Module1::NetThreadIsUp, 3);
    EXPECT_FALSE(Module1::StopPlay);
    // What was done stays done: the squares moved, the dissolved company was not retired.
    EXPECT_EQ(squaresOf(7), list({"8A", "9A", "10A", "5A", "6A", "7A"}));
    EXPECT_TRUE(Module1::gCompanies[2]->isActive);
    w->RunNextQueuedMerger();
    EXPECT_EQ(Module1::NetThreadIsUp, 0);
}

namespace {

// The company list's "A" column for company k.
QString activeMark(Window1 *w, int k)
{
    return w->Listbox3->topLevelItem(k - 1)->text(1);
}

} // namespace

TEST_F(MergerQueue, TheCompanyListShowsTheDissolvedCompanyInactiveAsSoonAsTheMergerIsDone)
{
    own(2, {"4B", "3B"});
    own(5, {"6B", "7B", "8B"});
    w->ShowHumanStock();
    ASSERT_EQ(activeMark(w, 2), QStringLiteral("A"));
    w->Check4NewCompany(sq("5B"), 0, 0, false);
    ASSERT_EQ(w->Mergers.size(), 1);
    w->Listbox3->setCurrentItem(w->Listbox3->topLevelItem(4));
    w->Timer3_Action();
    ASSERT_FALSE(Module1::gCompanies[2]->isActive);
    EXPECT_EQ(activeMark(w, 2), QString()) << "no longer active";
    EXPECT_EQ(activeMark(w, 5), QStringLiteral("A"));
    // The rebuild clears the selection, as every rebuild does.
    EXPECT_TRUE(w->Listbox3->selectedItems().isEmpty());
    EXPECT_EQ(w->SelectedCompany, -1);
}

TEST_F(ClientNet, TheCompanyListShowsTheDissolvedCompanyInactiveAsSoonAsTheHostsMergerIsDone)
{
    own(2, {"4A", "5A", "6A"});
    own(7, {"8A", "9A"});
    lay({"7A"});
    w->ShowHumanStock();
    ASSERT_EQ(activeMark(w, 2), QStringLiteral("A"));
    extract("DoMerger@7@7@2@800@300@");
    ASSERT_EQ(w->Mergers.size(), 1);
    w->Timer3_Action();
    ASSERT_FALSE(testsupport::company(2).isActive);
    EXPECT_EQ(activeMark(w, 2), QString());
    EXPECT_EQ(activeMark(w, 7), QStringLiteral("A"));
}
