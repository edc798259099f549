// The option sliders' value labels, the zoning marks, Reset, the set-up window's menu
// handlers and its enable step.
#include "SetupFixture.h"

#include "app/MenuBar1.h"
#include "framework/BevelButton.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QDialog>
#include <QStackedWidget>
#include <QTest>

TEST_F(SetupWindow, ValueLabelsFollowEverySliderChange)
{
    frmMain &w = window();
    struct Case {
        QSlider *slider;
        QLabel *label;
        int value;
        QString text;
    };
    // Each case sets one slider and reads its label at once, so the label has to change on every
    // value change; the two cash cases show the label is written as dollars with a thousands
    // comma, 4000 giving "$4,000".
    for (const Case &c : {Case{w.Slider1, w.StaticText12, 40, "40"}, Case{w.Slider2, w.StaticText14, 13, "13"},
                          Case{w.Slider3, w.StaticText16, 5, "5"}, Case{w.Slider4, w.StaticText19, 10, "10"},
                          Case{w.Slider5, w.Label02, 24, "24"}, Case{w.Slider6, w.lblCash, 4000, "$4,000"},
                          Case{w.Slider6, w.lblCash, 9000, "$9,000"}}) {
        c.slider->setValue(c.value);
        EXPECT_EQ(c.label->text(), c.text) << c.slider->objectName().toStdString();
    }
    // With tracking on, a dragged slider reports each value as it moves, so the labels follow a
    // drag and not only its release.
    EXPECT_TRUE(w.Slider1->hasTracking());
    EXPECT_EQ(w.Slider1->pageStep(), 5);
    EXPECT_EQ(w.Slider5->pageStep(), 3);
    EXPECT_EQ(w.Slider6->singleStep(), 100);
}

TEST_F(SetupWindow, EveryZoningItemSetsTheSliderAndOnlyItsMark)
{
    frmMain &w = window();
    w.show();
    // The test expects the zoning items to reach this window, so it first checks the shown window
    // is the menu bar's front window.
    ASSERT_EQ(MenuBar1::get().frontWindow(), &w);
    for (int limit = 4; limit <= 10; ++limit) {
        QAction *item = MenuBar1::get().find(QStringLiteral("mnuZoningLimit%1").arg(limit));
        ASSERT_TRUE(item);
        item->trigger();
        EXPECT_EQ(w.Slider4->value(), limit);
        EXPECT_EQ(w.StaticText19->text(), QString::number(limit));
        // After each trigger all seven items from 4 to 10 are checked, so a mark left over from an
        // earlier item fails the case; for limit 6 only mnuZoningLimit6 may be checked.
        for (int other = 4; other <= 10; ++other)
            EXPECT_EQ(MenuBar1::get().find(QStringLiteral("mnuZoningLimit%1").arg(other))->isChecked(), other == limit)
                << limit << " " << other;
    }
}

TEST_F(SetupWindow, ResetPutsTheSixOptionsBackAndLeavesTheRest)
{
    frmMain &w = window();
    w.show();
    // Every slider and the three other choices are moved off their defaults first, so each of
    // Reset's changes shows.
    w.Slider1->setValue(30);
    w.Slider2->setValue(3);
    w.Slider3->setValue(4);
    w.Slider4->setValue(10);
    w.Slider5->setValue(22);
    w.Slider6->setValue(8800);
    w.PopupMenu5->setCurrentIndex(1);
    Module1::HandleLevelMenu(3);
    MenuBar1::get().mnuUseSounds->setChecked(false);
    w.PushButton3->click();
    // The defaults are 0 for the first three sliders, 7 for zoning, 12 columns and 6000 cash,
    // shown as "$6,000".
    EXPECT_EQ((QStringList{w.StaticText12->text(), w.StaticText14->text(), w.StaticText16->text(),
                           w.StaticText19->text(), w.Label02->text(), w.lblCash->text()}),
              (QStringList{"0", "0", "0", "7", "12", "$6,000"}));
    EXPECT_TRUE(mnuZoningLimit7()->isChecked()) << "at once";
    EXPECT_FALSE(mnuZoningLimit10()->isChecked());
    // Reset leaves the popup, the game level and the sounds item as they were.
    EXPECT_EQ(w.PopupMenu5->currentIndex(), 1);
    EXPECT_EQ(Module1::GameLevel, 3);
    EXPECT_FALSE(MenuBar1::get().mnuUseSounds->isChecked());
    // The zoning mark moved when Reset ran, but item 0 of the other four families is only checked
    // after the menu bar refreshes.
    MenuBar1::get().refresh(); // the next time a menu shows
    EXPECT_TRUE(mnuRenews(0)->isChecked());
    EXPECT_TRUE(mnuSaftyLevel(0)->isChecked());
    EXPECT_TRUE(mnuDefunctLevel(0)->isChecked());
    EXPECT_TRUE(mnuColumns(0)->isChecked());
}

TEST_F(SetupWindow, TheMenuHandlersSetTheirOptions)
{
    frmMain &w = window();
    w.show();
    // A mnuRenews item carries its own count, so item 17 sets Slider1 to 17; a mnuColumns item was
    // added as n - 12 for n columns, so item 9 stands for 21 columns.
    mnuRenews(17)->trigger();
    EXPECT_EQ(w.Slider1->value(), 17);
    mnuColumns(9)->trigger();
    EXPECT_EQ(w.Slider5->value(), 21);
    EXPECT_EQ(w.Label02->text(), "21");
    mnuSaftyLevel(11)->trigger();
    EXPECT_EQ(w.Slider2->value(), 11);
    EXPECT_EQ(w.StaticText14->text(), "11");
    mnuDefunctLevel(3)->trigger();
    EXPECT_EQ(w.Slider3->value(), 3);
    EXPECT_TRUE(mnuDefunctLevel(3)->isChecked());
    mnuTheLevel(1)->trigger();
    EXPECT_EQ(Module1::GameLevel, 1);
    QAction *sounds = MenuBar1::get().mnuUseSounds;
    // The sounds item toggles, so each trigger is compared with the state before it rather than
    // with a fixed value.
    const bool before = sounds->isChecked();
    sounds->trigger();
    EXPECT_NE(sounds->isChecked(), before);
    sounds->trigger();
    EXPECT_EQ(sounds->isChecked(), before);
    // Items the set-up window does not serve do nothing here.
    testsupport::ModalWatcher watcher;
    // Each name is looked up and skipped if the menu bar has no such item; the watcher and the
    // game-window check show none of them opened anything.
    for (const char *name : {"mnuEndGame", "mnuNetworkSendAFK", "mnuViewGrowth", "mnuShowFloat"})
        if (QAction *item = MenuBar1::get().find(QString::fromLatin1(name)))
            item->trigger();
    EXPECT_FALSE(watcher.sawModal());
    EXPECT_EQ(Window1::current(), nullptr);
}

TEST_F(SetupWindow, TheEnableStepFollowsModeAndPageShortcutsIncluded)
{
    frmMain &w = window();
    w.show();
    QAction *save = MenuBar1::get().find("mnuSaveSetup");
    QAction *open = MenuBar1::get().find("mnuOpenSavedSetup");
    EXPECT_EQ(save->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+O"));
    struct Case {
        qint64 mode;
        bool safety, setups;
    };
    // Mode 0 is the options page, where the safety-volume menu and both setup items are on; modes
    // 1 and 2 turn them off, and the last case returns to 0 to show they come back.
    for (const Case &c : {Case{0, true, true}, Case{1, false, false}, Case{2, false, false}, Case{0, true, true}}) {
        w.BevelButtonValue = c.mode;
        w.ShowFinalSize(); // a mode change refreshes the menus at once, without a menu shown
        EXPECT_EQ(mnuSaftyVols()->menuAction()->isEnabled(), c.safety) << c.mode;
        EXPECT_EQ(save->isEnabled(), c.setups) << c.mode;
        EXPECT_EQ(open->isEnabled(), c.setups) << c.mode;
        // The other five option menus stay enabled in every mode.
        for (const char *name : {"mnuRenewalsM", "mnuDefunct", "OptionsZoningLimits", "mnuColumnsM", "mnuLevel"})
            EXPECT_TRUE(MenuBar1::get().find(QString::fromLatin1(name))->isEnabled()) << name << " " << c.mode;
    }
    // The shortcuts are really off on the network pages, and on on the options page.
    w.activateWindow();
    // A key press reaches a window shortcut only while the window is active, so the test waits for
    // that before pressing Ctrl+S.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.BevelButtonValue = 1;
    w.ShowFinalSize();
    {
        testsupport::ModalWatcher watcher;
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        // No dialog is expected, so waitUntil runs out after 200 ms and returns false.
        EXPECT_FALSE(testsupport::waitUntil([&] { return watcher.sawModal(); }, 200)) << "Ctrl+S is off";
    }
    w.BevelButtonValue = 0;
    w.ShowFinalSize();
    bool dialog = false;
    // The handler rejects the dialog Ctrl+S opens, so the test does not block on it.
    testsupport::answerNextModal([&dialog](QWidget *modal) {
        dialog = true;
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(testsupport::waitUntil([&] { return dialog; })) << "Ctrl+S saves on the options page";

    // A waiting network start disables the mode button: the enable step then leaves the
    // window as it is instead of resetting it.
    w.PushButton1->setEnabled(false);
    w.BevelButton2->setEnabled(false);
    // Start was turned off first, so after the second refresh its being on shows the reset really
    // ran.
    w.seatsAwaited = true;
    MenuBar1::get().refresh();
    EXPECT_TRUE(w.seatsAwaited);
    w.BevelButton2->setEnabled(true);
    MenuBar1::get().refresh();
    EXPECT_FALSE(w.seatsAwaited);
    EXPECT_TRUE(w.PushButton1->isEnabled());
}
