// The two "Merger" dialogs: what they show for the candidates in Window1::Desolve and what
// they leave there: the two-company dialog the company NOT clicked, the multi-company
// dialog the one clicked.
#include "framework/PictureStore.h"
#include "model/RuntimeExceptionPlus.h"
#include "stockdialogs/frmCompanyPicker.h"
#include "stockdialogs/frmMultiMerge.h"
#include "support/DialogFixture.h"

#include <QLabel>
#include <QTest>

using testsupport::DialogFixture;

namespace {

// Reads the name straight from Module1::gCompanies at call time, so an expectation follows
// whatever name the fixture or a test has just set, such as the renamed company 6 further down.
QString nameOf(qint64 company)
{
    return Module1::gCompanies[company]->Name;
}

// Checks one company button: it exists, its text is the company's name, its font is not bold, and
// it carries an icon whose first listed size is 48 by 48. The ASSERT only leaves this helper, so
// the calling test goes on after a missing button.
void expectCompanyShown(framework::BevelButton *button, qint64 company)
{
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), nameOf(company));
    EXPECT_FALSE(button->font().bold()) << "names show plain, though the buttons are laid out bold";
    EXPECT_FALSE(button->icon().isNull()) << "company " << company << " shows its logo";
    // availableSizes() may be empty; value(0) then yields an invalid QSize, so an icon without
    // sizes fails the comparison instead of crashing.
    EXPECT_EQ(button->icon().availableSizes().value(0), QSize(48, 48));
}

// Both dialogs must be left only by a choice. This checks the title-bar hints first, then that a
// real close attempt and the Esc key both leave the dialog showing.
void expectNoCloseBox(QWidget *dialog)
{
    // CustomizeWindowHint is the flag that makes the missing close and min/max hints take effect
    // instead of the platform's default title bar.
    EXPECT_TRUE(dialog->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint);
    // Neither the window manager's close nor Esc leaves the dialog.
    EXPECT_FALSE(dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

// Uses the DialogFixture game window w and its helpers (openAndAnswer, companyButton, hideTheme,
// openCompanyInformation, screenshot).
class CompanyPickerTest : public DialogFixture {};

// In the picker, buttons 0 and 1 show the two candidates in list order. Clicking one leaves the
// other alone in Desolve. For example, "10,4" with button 0 clicked leaves "4".
TEST_F(CompanyPickerTest, LeavesTheCompanyNotClickedAsTheOneToDissolve)
{
    struct Case {
        const char *candidates;
        qint64 first, second;
        int clicked;
        const char *left;
    };
    // Each pair appears in both orders ("10,4" and "4,10"), showing that the buttons follow the
    // list order and not the numeric order.
    const Case cases[] = {
        {"3,7", 3, 7, 0, "7"},   {"3,7", 3, 7, 1, "3"},    {"10,4", 10, 4, 0, "4"},
        {"10,4", 10, 4, 1, "10"}, {"4,10", 4, 10, 0, "10"}, {"4,10", 4, 10, 1, "4"},
    };
    for (const Case &c : cases) {
        // Names a failing case, for example "4,10 click 1".
        SCOPED_TRACE(std::string(c.candidates) + " click " + std::to_string(c.clicked));
        w->Desolve = QString::fromLatin1(c.candidates);
        // The first lambda shows the modal dialog. The second runs while the dialog is up and must
        // close it. The result tells whether a dialog opened at all.
        const bool opened = openAndAnswer([] { frmCompanyPicker::ShowModal(); }, [&](QWidget *dialog) {
            expectCompanyShown(companyButton(dialog, 0), c.first);
            expectCompanyShown(companyButton(dialog, 1), c.second);
            // The click alone closes the dialog and rewrites Desolve; the checks after
            // openAndAnswer see its effect.
            QTest::mouseClick(companyButton(dialog, c.clicked), Qt::LeftButton);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(w->Desolve, QString::fromLatin1(c.left));
    }
}

// Pins the picker's name, title, size, parent, colours and the geometry of every control, with the
// theme shown.
TEST_F(CompanyPickerTest, IsAThemedMergerDialogThatOnlyAChoiceCloses)
{
    w->Desolve = QStringLiteral("2,6");
    // With the theme shown, the dialog fills its background with the green 204,225,153 checked
    // below.
    hideTheme(false);
    openAndAnswer([] { frmCompanyPicker::ShowModal(); }, [&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmCompanyPicker"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Merger"));
        EXPECT_EQ(dialog->size(), QSize(342, 212));
        EXPECT_EQ(dialog->parentWidget(), w) << "centred over the game window";
        EXPECT_TRUE(dialog->autoFillBackground());
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(204, 225, 153));
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("StaticText1"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Choose which corporation will survive the merger:"));
        EXPECT_EQ(label->geometry(), QRect(20, 25, 302, 20));
        EXPECT_EQ(label->font().pixelSize(), 12);
        EXPECT_EQ(companyButton(dialog, 0)->geometry(), QRect(47, 55, 110, 80));
        EXPECT_EQ(companyButton(dialog, 1)->geometry(), QRect(185, 55, 110, 80));
        auto *info = dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton2"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->text(), QStringLiteral("Corporation Information"));
        EXPECT_EQ(info->geometry(), QRect(47, 147, 248, 45));
        EXPECT_FALSE(info->icon().isNull()) << "the address-book icon";
        screenshot(dialog, QStringLiteral("frmCompanyPicker"));

        // The company list can be opened again and again over the picker, and the picker stays up
        // for the checks that follow.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(openCompanyInformation(info));
        expectNoCloseBox(dialog);
        // Neither the information button nor the refused close and Esc may write Desolve.
        EXPECT_EQ(w->Desolve, QStringLiteral("2,6")) << "nothing is answered until a company is clicked";
        // Button 0 shows company 2, so the click leaves "6".
        QTest::mouseClick(companyButton(dialog, 0), Qt::LeftButton);
    });
    EXPECT_EQ(w->Desolve, QStringLiteral("6"));
}

// With the theme hidden, the picker keeps neither its autofill nor the green palette.
TEST_F(CompanyPickerTest, HiddenThemeLeavesTheSystemBackground)
{
    w->Desolve = QStringLiteral("1,2");
    hideTheme(true);
    openAndAnswer([] { frmCompanyPicker::ShowModal(); }, [&](QWidget *dialog) {
        EXPECT_FALSE(dialog->autoFillBackground());
        EXPECT_NE(dialog->palette().color(QPalette::Window), QColor(204, 225, 153));
        QTest::mouseClick(companyButton(dialog, 1), Qt::LeftButton);
    });
    EXPECT_EQ(w->Desolve, QStringLiteral("1"));
}

// Compares the top row of the rendered dialog with the bTopCenter picture, with the theme shown
// and with it hidden.
TEST_F(CompanyPickerTest, DrawsOnlyTheTopBorderStripWhileTheThemeShows)
{
    // Fault guarded: the dialog drew no border artwork at all.
    const QImage strip = framework::pictureNamed(QStringLiteral("bTopCenter"));
    ASSERT_FALSE(strip.isNull());
    // The same pixel checks run in both states; the expected match flips with !hidden, so the
    // strip must be absent when the theme is hidden.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "theme hidden" : "theme shown");
        w->Desolve = QStringLiteral("1,2");
        hideTheme(hidden);
        openAndAnswer([] { frmCompanyPicker::ShowModal(); }, [&](QWidget *dialog) {
            // grab() renders the whole dialog, including the painted border, into an image whose
            // pixels can be read.
            const QImage shot = dialog->grab().toImage();
            // The strip repeats from x = 0; the last copy overhangs the right edge.
            for (int x : {0, 100, shot.width() - 1})
                EXPECT_EQ(shot.pixelColor(x, 0) == strip.pixelColor(x % strip.width(), 0), !hidden) << x;
            // No bottom edge: the foot of the window keeps its background.
            EXPECT_EQ(shot.pixelColor(100, shot.height() - 1), dialog->palette().color(QPalette::Window));
            // Closes the dialog so the next pass of the loop can open it again.
            QTest::mouseClick(companyButton(dialog, 0), Qt::LeftButton);
        });
    }
}

// The multi-company dialog names its company buttons from 1 to 4, where the picker uses 0 and 1.
class MultiMergeTest : public DialogFixture {};

// The buttons form a two-by-two grid (see the geometry test below): buttons 1 and 2 make the left
// column, 3 and 4 the right. The list therefore fills the left column top to bottom first. The
// clicked company is left alone in Desolve, without a comma: "10,2,9,4," with button 4 clicked
// leaves "4".
TEST_F(MultiMergeTest, FillsTheButtonsColumnByColumnAndLeavesTheClickedSurvivor)
{
    struct Case {
        const char *candidates;
        std::vector<qint64> shown; // companies on buttons 1 to 4, in order; the rest hidden
        int clicked;
        const char *survivor;
    };
    const Case cases[] = {
        {"3,7,", {3, 7}, 2, "7"},
        {"3,10,5,", {3, 10, 5}, 2, "10"},
        {"10,2,9,4,", {10, 2, 9, 4}, 4, "4"},
        {"10,2,9,4,", {10, 2, 9, 4}, 1, "10"},
        // Malformed lists: a last entry without its comma still counts (it used to loop
        // for ever), and entries beyond the fourth button are left out.
        {"5", {5}, 1, "5"},
        {"6,8", {6, 8}, 2, "8"},
        {"1,2,3,4,5,", {1, 2, 3, 4}, 3, "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.candidates) + " click " + std::to_string(c.clicked));
        w->Desolve = QString::fromLatin1(c.candidates);
        const bool opened = openAndAnswer([] { frmMultiMerge::ShowModal(); }, [&](QWidget *dialog) {
            // Every one of the four buttons is checked: those within the shown list must be
            // visible and show their company, and the rest must be hidden.
            for (int k = 1; k <= 4; ++k) {
                framework::BevelButton *button = companyButton(dialog, k);
                ASSERT_NE(button, nullptr);
                // shown.size() is unsigned, so it is cast before the comparison with the signed k.
                if (k <= int(c.shown.size())) {
                    EXPECT_TRUE(button->isVisible()) << "button " << k;
                    expectCompanyShown(button, c.shown[k - 1]);
                } else {
                    EXPECT_FALSE(button->isVisible()) << "button " << k;
                }
            }
            // clicked is 1-based here, matching the button names, unlike the picker's 0 and 1.
            QTest::mouseClick(companyButton(dialog, c.clicked), Qt::LeftButton);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(w->Desolve, QString::fromLatin1(c.survivor));
    }
}

// Same layout checks as the picker, for the larger grid dialog. Three candidates leave button 4
// hidden.
TEST_F(MultiMergeTest, IsAThemedMergerDialogThatOnlyAChoiceCloses)
{
    w->Desolve = QStringLiteral("1,5,9,");
    openAndAnswer([] { frmMultiMerge::ShowModal(); }, [&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmMultiMerge"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Merger"));
        EXPECT_EQ(dialog->size(), QSize(318, 307));
        EXPECT_EQ(dialog->parentWidget(), w);
        EXPECT_TRUE(dialog->autoFillBackground()) << "no settings file: the theme shows";
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(204, 225, 153));
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("StaticText1"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Choose which corporation will survive the merger:"));
        EXPECT_EQ(label->geometry(), QRect(6, 25, 306, 25));
        // Left column at x 20, right column at x 188, rows at y 58 and 150.
        EXPECT_EQ(companyButton(dialog, 1)->geometry(), QRect(20, 58, 110, 80));
        EXPECT_EQ(companyButton(dialog, 2)->geometry(), QRect(20, 150, 110, 80));
        EXPECT_EQ(companyButton(dialog, 3)->geometry(), QRect(188, 58, 110, 80));
        EXPECT_EQ(companyButton(dialog, 4)->geometry(), QRect(188, 150, 110, 80));
        auto *info = dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton2"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->text(), QStringLiteral("Corporation Information"));
        EXPECT_EQ(info->geometry(), QRect(20, 242, 278, 45));
        screenshot(dialog, QStringLiteral("frmMultiMerge"));

        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(openCompanyInformation(info));
        expectNoCloseBox(dialog);
        // Desolve keeps its trailing comma until a company is clicked.
        EXPECT_EQ(w->Desolve, QStringLiteral("1,5,9,"));
        // The third candidate lands on button 3, the top of the right column, which confirms the
        // column-first fill.
        EXPECT_EQ(companyButton(dialog, 3)->text(), nameOf(9));
        QTest::mouseClick(companyButton(dialog, 3), Qt::LeftButton);
    });
    EXPECT_EQ(w->Desolve, QStringLiteral("9"));
}

// A second showing must rebuild everything from the new list: after an answer of "4", the list
// "5,6," must hide buttons 3 and 4 again and show company 6 under its new name.
TEST_F(MultiMergeTest, ASecondShowingStartsAfreshFromItsOwnCandidates)
{
    w->Desolve = QStringLiteral("1,2,3,4,");
    openAndAnswer([] { frmMultiMerge::ShowModal(); },
                  [&](QWidget *dialog) { QTest::mouseClick(companyButton(dialog, 4), Qt::LeftButton); });
    EXPECT_EQ(w->Desolve, QStringLiteral("4"));
    // The rename happens between the two showings, so a name kept from the first showing would
    // fail the check below.
    Module1::gCompanies[6]->Name = QStringLiteral("Renamed Six");
    w->Desolve = QStringLiteral("5,6,");
    openAndAnswer([] { frmMultiMerge::ShowModal(); }, [&](QWidget *dialog) {
        EXPECT_EQ(companyButton(dialog, 2)->text(), QStringLiteral("Renamed Six"));
        EXPECT_FALSE(companyButton(dialog, 3)->isVisible());
        EXPECT_FALSE(companyButton(dialog, 4)->isVisible());
        QTest::mouseClick(companyButton(dialog, 1), Qt::LeftButton);
    });
    EXPECT_EQ(w->Desolve, QStringLiteral("5"));
}

TEST_F(MultiMergeTest, AnEmptyCandidateListOpensNoDialog)
{
    // With no company to click, the dialog would have no way out.
    w->Desolve.clear();
    // ModalWatcher records whether any modal window appeared. With an empty list none must appear,
    // and Desolve stays empty.
    testsupport::ModalWatcher watch;
    frmMultiMerge::ShowModal();
    EXPECT_FALSE(watch.sawModal());
    EXPECT_EQ(w->Desolve, QString());
}

// Company 11 lies past the company table. The OutOfBoundsException must leave ShowModal with
// "frmMultiMerge.Open" in its recorded stack and with GlobalErrorLocation set to
// "frmMultiMerge_Open".
TEST_F(MultiMergeTest, ACompanyOutsideTheTableFailsThroughTheOpenCascade)
{
    w->Desolve = QStringLiteral("4,11,");
    try {
        frmMultiMerge::ShowModal();
        // Reached only when ShowModal returned without throwing.
        FAIL() << "company 11 must not be shown";
    } catch (framework::OutOfBoundsException &e) {
        EXPECT_TRUE(RuntimeExceptionPlus::stackTrace(e).contains(QStringLiteral("frmMultiMerge.Open")));
        EXPECT_EQ(Module1::GlobalErrorLocation, QStringLiteral("frmMultiMerge_Open"));
    }
}

// A plain TEST without the fixture: after resetModule1 there is no game window, and both dialogs
// must then return without showing anything.
TEST(ChoiceDialogsWithoutGameWindow, OpenNothing)
{
    testsupport::resetModule1();
    ASSERT_EQ(Window1::current(), nullptr);
    testsupport::ModalWatcher watch;
    frmCompanyPicker::ShowModal();
    frmMultiMerge::ShowModal();
    EXPECT_FALSE(watch.sawModal());
}
