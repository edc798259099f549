// The shared menu bar: one set of items in every window, choices dispatched to the window
// in front by item name (families with their index), the refresh, and the option marks.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "model/Module1.h"
#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

class Menus : public ::testing::Test {
protected:
    void SetUp() override { App::instance()->Event_Open(); }
    frmMain &setup() { return frmMain::get(); }
};

} // namespace

TEST_F(Menus, AMarkSetInOneWindowShowsInTheOther)
{
    QMainWindow other;
    QMenuBar *otherBar = MenuBar1::install(&other);
    QMenuBar *setupBar = setup().menuBar();
    ASSERT_NE(otherBar, setupBar);
    // The same QMenus, hence the same items, in both bars.
    EXPECT_EQ(otherBar->actions(), setupBar->actions());
    mnuTheLevel(1)->setChecked(true);
    QMenu *options = otherBar->actions()[1]->menu();
    QAction *level1 = options->actions()[0]->menu()->actions()[0];
    EXPECT_EQ(level1, mnuTheLevel(1));
    EXPECT_TRUE(level1->isChecked());
}

TEST_F(Menus, FamiliesHandTheirIndexToTheFrontWindowsHandler)
{
    setup().hide();
    QMainWindow front;
    MenuBar1::install(&front);
    qint64 columns = 0;
    MenuBar1::get().bind(&front, "mnuColumns", [&](qint64 i) { columns = i + 12; });
    front.show();
    ASSERT_EQ(MenuBar1::get().frontWindow(), &front);
    struct Case {
        QAction *item;
        qint64 expected;
    };
    for (const Case &c : {Case{mnuColumns(12), 24}, Case{mnuColumns(0), 12}, Case{mnuColumns(5), 17}}) {
        c.item->trigger();
        EXPECT_EQ(columns, c.expected) << c.item->text().toStdString();
    }
    // An unbound name runs nothing and leaves its mark alone.
    const bool before = mnuRenews(3)->isChecked();
    mnuRenews(3)->trigger();
    EXPECT_EQ(mnuRenews(3)->isChecked(), before);
}

TEST_F(Menus, TheSetUpWindowServesItsItems)
{
    ASSERT_EQ(MenuBar1::get().frontWindow(), &setup());
    mnuTheLevel(3)->trigger();
    EXPECT_EQ(Module1::GameLevel, 3);
    EXPECT_FALSE(mnuTheLevel(2)->isChecked());
    EXPECT_TRUE(mnuTheLevel(3)->isChecked());
    mnuSaftyLevel(20)->trigger();
    EXPECT_EQ(setup().Slider2->value(), 20);
    mnuDefunctLevel(4)->trigger();
    EXPECT_EQ(setup().Slider3->value(), 4);
    EXPECT_TRUE(mnuDefunctLevel(4)->isChecked());
    EXPECT_FALSE(mnuDefunctLevel(0)->isChecked());
    mnuColumns(12)->trigger();
    EXPECT_EQ(setup().Slider5->value(), 24);
}

TEST_F(Menus, UseSoundsFlipsOncePerChoice)
{
    QAction *sounds = MenuBar1::get().mnuUseSounds;
    ASSERT_TRUE(sounds->isChecked());
    sounds->trigger();
    EXPECT_FALSE(sounds->isChecked());
    sounds->trigger();
    EXPECT_TRUE(sounds->isChecked());
}

TEST_F(Menus, TheSetUpWindowsRefreshMarksEveryFamilyFromTheSliders)
{
    setup().Slider1->setValue(40);
    setup().Slider2->setValue(0);
    setup().Slider5->setValue(24);
    mnuRenews(3)->setChecked(true);
    mnuSaftyLevel(7)->setEnabled(false);
    MenuBar1::get().refresh();
    auto checkedIn = [](QMenu *menu) {
        QList<QAction *> out;
        for (QAction *a : menu->actions())
            if (a->isChecked())
                out.append(a);
        return out;
    };
    EXPECT_EQ(checkedIn(mnuRenewalsM()), QList<QAction *>{mnuRenews(40)});
    EXPECT_EQ(checkedIn(mnuSaftyVols()), QList<QAction *>{mnuSaftyLevel(0)});
    EXPECT_EQ(checkedIn(mnuColumnsM()), QList<QAction *>{mnuColumns(12)});
    EXPECT_TRUE(mnuSaftyLevel(7)->isEnabled());
    EXPECT_TRUE(MenuBar1::get().find("mnuLevel")->isEnabled());
    EXPECT_TRUE(mnuZoningLimit8()->isEnabled());
    // Saved setups are read and written from the options page.
    EXPECT_TRUE(MenuBar1::get().find("mnuOpenSavedSetup")->isEnabled());
    EXPECT_TRUE(MenuBar1::get().find("mnuSaveSetup")->isEnabled());
    // Network: Send AFK has no AutoEnable and the set-up window does not enable it.
    EXPECT_FALSE(MenuBar1::get().find("mnuNetworkSendAFK")->isEnabled());
}

TEST_F(Menus, RefreshStopsQuietlyAtAMissingItem)
{
    setup().Slider1->setValue(2);
    setup().Slider2->setValue(5);
    mnuColumns(0)->setChecked(true);
    QAction *missing = mnuSaftyLevel(3);
    mnuSaftyVols()->removeAction(missing);
    Module1::HandleOtherMenus();
    EXPECT_TRUE(mnuRenews(2)->isChecked());             // step 1 done
    EXPECT_FALSE(mnuSaftyLevel(5)->isChecked());        // step 2 stopped before its mark
    EXPECT_TRUE(mnuColumns(0)->isChecked());            // step 3 never ran
    mnuSaftyVols()->insertAction(mnuSaftyLevel(4), missing);
}

TEST_F(Menus, QuitClosesTheWindowsWhicheverIsInFront)
{
    ASSERT_TRUE(setup().isVisible());
    MenuBar1::get().find("FileQuit")->trigger();
    EXPECT_FALSE(setup().isVisible());
}
