// "Choose A Corporation": only companies that are not active can be chosen, and the choice
// is left in Window1::SelectedCompany.
#include "framework/PictureStore.h"
#include "infodialogs/frmNewCompany.h"
#include "support/DialogFixture.h"

#include <QApplication>
#include <QTest>

using testsupport::DialogFixture;

class NewCompanyTest : public DialogFixture {};

TEST_F(NewCompanyTest, OffersExactlyTheInactiveCompaniesAndLeavesTheChoice)
{
    // what labels the trace, active lists the companies made active, clickedDisabled is a company
    // pressed first that must be refused, and chosen is the company finally pressed.
    struct Case {
        const char *what;
        std::vector<qint64> active;
        qint64 clickedDisabled; // 0: none
        qint64 chosen;
    };
    const Case cases[] = {
        {"a fresh game", {}, 0, 1},
        // A zoning limit of 6 makes 7 to 10 active, with no squares, for the whole game.
        {"zoning limit 6", {7, 8, 9, 10}, 8, 6},
        {"only one left", {1, 2, 3, 4, 5, 6, 7, 8, 10}, 3, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every company from 1 to 10 is set active exactly when listed, so no case inherits the
        // previous case's state.
        for (qint64 i = 1; i <= 10; ++i)
            Module1::gCompanies[i]->isActive = std::find(c.active.begin(), c.active.end(), i) != c.active.end();
        // -1 stands for no choice, so a refused click is seen as the value staying -1.
        w->SelectedCompany = -1;
        const bool opened = openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
            for (qint64 i = 1; i <= 10; ++i) {
                framework::BevelButton *button = companyButton(dialog, i);
                ASSERT_NE(button, nullptr);
                // A button is enabled exactly when its company is not active.
                EXPECT_EQ(button->isEnabled(), !Module1::gCompanies[i]->isActive) << "company " << i;
                EXPECT_EQ(button->text(), Module1::gCompanies[i]->Name);
                EXPECT_FALSE(button->font().bold());
                EXPECT_FALSE(button->icon().isNull());
            }
            if (c.clickedDisabled) {
                // Pressing an active company's button must neither close the dialog nor record a
                // choice.
                QTest::mouseClick(companyButton(dialog, c.clickedDisabled), Qt::LeftButton);
                EXPECT_TRUE(dialog->isVisible()) << "a company on the board cannot be founded";
                EXPECT_EQ(w->SelectedCompany, -1);
            }
            QTest::mouseClick(companyButton(dialog, c.chosen), Qt::LeftButton);
        });
        EXPECT_TRUE(opened);
        // The dialog leaves its choice in SelectedCompany after it closes.
        EXPECT_EQ(w->SelectedCompany, c.chosen);
    }
}

TEST_F(NewCompanyTest, IsAThemedDialogOfTenCompaniesThatOnlyAChoiceCloses)
{
    Module1::gCompanies[4]->Name = QStringLiteral("Renamed Four");
    // Company 2 is made active and company 4 renamed to check the dialog reads both when it opens.
    Module1::gCompanies[2]->isActive = true;
    hideTheme(false);
    openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmNewCompany"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose A Corporation"));
        EXPECT_EQ(dialog->size(), QSize(850, 288));
        EXPECT_EQ(dialog->parentWidget(), w);
        EXPECT_TRUE(dialog->autoFillBackground());
        EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(204, 225, 153));
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        for (qint64 n = 1; n <= 10; ++n) {
            // Buttons form two rows of five, 122 pixels apart across and 92 down: company 7 gives
            // r = 2, col = 2 and the rect (248, 129, 110, 80).
            const int r = n <= 5 ? 1 : 2;
            const int col = int(n) - 5 * (r - 1);
            EXPECT_EQ(companyButton(dialog, n)->geometry(), QRect(126 + 122 * (col - 1), 37 + 92 * (r - 1), 110, 80)) << n;
        }
        EXPECT_EQ(companyButton(dialog, 4)->text(), QStringLiteral("Renamed Four"));
        // The information button is found by its object name, apart from the ten company buttons.
        auto *info = dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton2"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->text(), QStringLiteral("Corporation Information"));
        EXPECT_EQ(info->geometry(), QRect(248, 221, 354, 45));
        screenshot(dialog, QStringLiteral("frmNewCompany"));

        // Corporation Information must open and return on each of three presses, leaving this
        // dialog up.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(openCompanyInformation(info));
        // close() returning false shows the dialog refuses to close; Escape is refused too, so
        // only a company click ends it, here choosing 10.
        EXPECT_FALSE(dialog->close());
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(w->SelectedCompany, -1);
        QTest::mouseClick(companyButton(dialog, 10), Qt::LeftButton);
    });
    EXPECT_EQ(w->SelectedCompany, 10);
}

TEST_F(NewCompanyTest, HiddenThemeLeavesTheSystemBackground)
{
    hideTheme(true);
    openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
        EXPECT_FALSE(dialog->autoFillBackground());
        QTest::mouseClick(companyButton(dialog, 1), Qt::LeftButton);
    });
    EXPECT_EQ(w->SelectedCompany, 1);
}

TEST_F(NewCompanyTest, DrawsTheWholeBorderWhileTheThemeShows)
{
    // Fault guarded: the dialog drew no border artwork at all.
    auto piece = [](const char *name) { return framework::pictureNamed(QString::fromLatin1(name)); };
    // Where each piece is drawn, and a point of the piece that is opaque there.
    struct Spot {
        // picture names the border piece, inWindow the pixel checked in the grabbed dialog and
        // inPiece the matching pixel of the piece.
        const char *picture;
        QPoint inWindow, inPiece;
    };
    const QImage ul = piece("bUpperLeft");
    ASSERT_FALSE(ul.isNull());
    // The corner size places the right and lower corners from the far edges of the 850 by 288
    // dialog.
    const int cw = ul.width(), ch = ul.height();
    // Edge pieces repeat along their edge, so the sample point wraps by the piece size: the top
    // edge at x 425 is sampled at 425 modulo its width; the upper right corner ends at the right
    // edge, so its point (11, 8) lands at x 850 - cw + 11.
    const Spot spots[] = {
        {"bTopCenter", {425, 0}, {425 % piece("bTopCenter").width(), 0}},
        {"bBottomCenter", {425, 287}, {425 % piece("bBottomCenter").width(), piece("bBottomCenter").height() - 1}},
        {"bLeftCenter", {0, 150}, {0, 150 % piece("bLeftCenter").height()}},
        {"bRightCenter", {849, 150}, {piece("bRightCenter").width() - 1, 150 % piece("bRightCenter").height()}},
        {"bUpperLeft", {8, 8}, {8, 8}},
        {"bUpperRight", {850 - cw + 11, 8}, {11, 8}},
        {"bLowerLeft", {8, 288 - ch + 11}, {8, 11}},
        {"bLowerRight", {850 - cw + 11, 288 - ch + 11}, {11, 11}},
    };
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "theme hidden" : "theme shown");
        hideTheme(hidden);
        openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
            const QImage shot = dialog->grab().toImage();
            for (const Spot &s : spots) {
                const QColor drawn = piece(s.picture).pixelColor(s.inPiece);
                // Only an opaque sample can match the grabbed pixel exactly, so each chosen point
                // must have alpha 255.
                ASSERT_EQ(drawn.alpha(), 255) << s.picture;
                // With the theme shown every spot must match its piece; with it hidden none may.
                EXPECT_EQ(shot.pixelColor(s.inWindow) == drawn, !hidden) << s.picture;
            }
            QTest::mouseClick(companyButton(dialog, 1), Qt::LeftButton);
        });
    }
}

TEST_F(NewCompanyTest, CaptionsStayBlackOnADarkDesktop)
{
    // Fault guarded: the captions took the desktop's button-text colour, light on a dark
    // desktop theme and so hard to read on the light theme colour.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::ButtonText, Qt::white);
    // Only ButtonText is made white, to check the captions ignore the application palette's button
    // text colour.
    QApplication::setPalette(dark);
    Module1::gCompanies[2]->isActive = true;
    openAndAnswer([] { frmNewCompany::ShowModal(); }, [&](QWidget *dialog) {
        // The Active colour group is read, the one a focused dialog draws its captions with.
        auto caption = [](QWidget *b) { return b->palette().color(QPalette::Active, QPalette::ButtonText); };
        EXPECT_EQ(caption(companyButton(dialog, 1)), QColor(Qt::black));
        EXPECT_EQ(caption(dialog->findChild<framework::BevelButton *>(QStringLiteral("BevelButton2"))), QColor(Qt::black));
        // The black is not forced onto the Disabled group, so company 2's disabled button keeps a
        // colour other than black.
        EXPECT_NE(companyButton(dialog, 2)->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black))
            << "a company on the board keeps its disabled look";
        QTest::mouseClick(companyButton(dialog, 1), Qt::LeftButton);
    });
    // The palette is restored so the white button text does not reach later tests.
    QApplication::setPalette(saved);
}
