// The set-up window's life: a first start's design values, the stored choices across a
// close and a new start, damaged stored values, the mode pop-up and its pages, the "IP"
// labels' message, and the window's Return/Enter/Esc.
#include "SetupFixture.h"

#include "app/MenuBar1.h"
#include "framework/BevelButton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives the single set-up window through the shared fixture, seeding stored settings with
// store(), then changing controls directly or through real mouse and key events. Each test checks
// widgets, Module1 globals and stored values. The helpers gather the six sliders' values and the
// six value labels' texts in one order, and compare the mode button's icon with the mode's
// picture. Values read at start-up must be stored before window() is first called, and stored() is
// checked only after close() has saved. Pop-ups, menus and message boxes are answered by
// testsupport hooks, which are set up before the action that opens them.
struct Options {
    int s1, s2, s3, s4, s5, s6;
};

// Reads Slider1 to Slider6 in order; the same order matches the stored Options keys UrbanValue,
// FireValue, DefunctValue, ZoningLimit, Columns and Cash.
Options sliders(frmMain &w)
{
    return {w.Slider1->value(), w.Slider2->value(), w.Slider3->value(),
            w.Slider4->value(), w.Slider5->value(), w.Slider6->value()};
}

// Collects the value labels in slider order; the last one shows the cash slider with a dollar sign
// and thousands separator, so 6000 reads "$6,000".
QStringList valueLabels(frmMain &w)
{
    return {w.StaticText12->text(), w.StaticText14->text(), w.StaticText16->text(),
            w.StaticText19->text(), w.Label02->text(), w.lblCash->text()};
}

// Renders the button's icon at 40 by 30 and compares its pixels with goPicts[mode], both converted
// to ARGB32 so that a format difference alone is not a mismatch; a null picture never matches, so
// an absent image cannot pass.
bool sameIcon(frmMain &w, int mode)
{
    const QImage shown = w.BevelButton2->icon().pixmap(40, 30).toImage().convertToFormat(QImage::Format_ARGB32);
    return !w.goPicts[size_t(mode)].isNull() && shown == w.goPicts[size_t(mode)].convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// With nothing stored, the window opens in single-player mode with its design geometry and slider
// defaults, level 2 and zoning limit 7 ticked in the menus, built-in seat names, and no timer
// running except the one-shot Timer4.
TEST_F(SetupWindow, AFirstStartShowsTheDesignValues)
{
    frmMain &w = window();
    EXPECT_EQ(&w, &frmMain::get());
    EXPECT_EQ(w.Content->size(), QSize(282, 454));
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_EQ(w.BevelButtonValue, 0);
    EXPECT_EQ(w.NetworkVersion, 9);
    EXPECT_EQ(w.PagePanel1->currentIndex(), 0);
    EXPECT_EQ(w.PagePanel1->geometry(), QRect(20, 104, 242, 296));
    EXPECT_EQ(w.Slider1->mapTo(w.Content, QPoint(0, 0)), QPoint(166, 169)); // page controls at window coordinates
    EXPECT_EQ(w.BevelButton2->text(), "Single Player");
    EXPECT_EQ(w.BevelButton2->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(sameIcon(w, 0));
    EXPECT_EQ(w.PushButton1->text(), "Start Game");
    EXPECT_TRUE(w.PushButton1->isEnabled());
    EXPECT_FALSE(w.PushButton2->isEnabled());
    EXPECT_FALSE(w.PushButton1->isDefault());
    EXPECT_EQ(w.PopupMenu5->currentIndex(), 0);
    EXPECT_EQ(w.PopupMenu2->count(), 2);
    EXPECT_EQ(w.PopupMenu4->count(), 3);
    EXPECT_EQ(w.PopupMenu4->itemText(2), "Not Playing");
    for (QComboBox *p : {w.PopupMenu2, w.PopupMenu3, w.PopupMenu4})
        EXPECT_EQ(p->currentIndex(), 0);
    for (QLineEdit *e : {w.EditField1, w.EditField2, w.EditField3})
        EXPECT_TRUE(e->text().isEmpty());
    const Options o = sliders(w);
    EXPECT_EQ((QList<int>{o.s1, o.s2, o.s3, o.s4, o.s5, o.s6}), (QList<int>{0, 0, 0, 7, 12, 6000}));
    EXPECT_EQ(valueLabels(w), (QStringList{"0", "0", "0", "7", "12", "$6,000"}));
    EXPECT_EQ(Module1::GameLevel, 2);
    EXPECT_TRUE(mnuTheLevel(2)->isChecked());
    EXPECT_TRUE(mnuZoningLimit7()->isChecked());
    EXPECT_TRUE(MenuBar1::get().mnuUseSounds->isChecked());
    EXPECT_FALSE(Module1::WriteLogFlag);
    EXPECT_TRUE(Module1::GameOver);
    EXPECT_EQ(Module1::gOtherPlayers[1]->Name, "Computer #1");
    EXPECT_EQ(Module1::gOtherPlayers[3]->Type, 1);
    EXPECT_EQ(Module1::gOtherPlayers[4]->Name, "Host");
    EXPECT_EQ(Module1::gOtherPlayers[4]->Type, 4);
    EXPECT_TRUE(w.Timer4->isSingleShot());
    EXPECT_EQ(w.Timer4->interval(), 10);
    // Timer4 is single-shot at 10 ms, so waitUntil sees it stop after one firing; a repeating
    // timer would stay active and the wait would fail.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !w.Timer4->isActive(); })) << "fires once";
    EXPECT_EQ(w.PushButton3->nextInFocusChain(), w.Slider6) << "Tab from Reset goes to the cash slider";
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_FALSE(w.Timer3->isActive());
    EXPECT_FALSE(QFile::exists(iniPath)) << "opening writes nothing";
}

// Keys written by others before start-up (FirstRun, ShowPlays, Name2) must survive the save, and
// the stored opponent name is already read into seat 2 when the window opens.
TEST_F(SetupWindow, ChoicesSurviveCloseAndANewStartAndOthersKeysAreKept)
{
    store("Game", "FirstRun", "Done");
    store("Options", "ShowPlays", "1");
    store("Opponents", "Name2", "Rita");
    frmMain &w = window();
    EXPECT_EQ(Module1::gOtherPlayers[2]->Name, "Rita");
    // Controls are set directly, without events, to values that differ from every default, so each
    // stored key proves it was written from its control.
    w.BevelButtonValue = 2;
    Module1::HandleLevelMenu(3);
    w.PopupMenu5->setCurrentIndex(1);
    w.EditField3->setText(" Ann = host ");
    w.PopupMenu2->setCurrentIndex(1);
    w.PopupMenu4->setCurrentIndex(2);
    w.EditField1->setText("Bo");
    w.EditField2->setText(" 10.0.0.2 ");
    w.Slider1->setValue(12);
    w.Slider2->setValue(5);
    w.Slider3->setValue(2);
    w.Slider4->setValue(9);
    w.Slider5->setValue(20);
    w.Slider6->setValue(8100);
    MenuBar1::get().mnuUseSounds->setChecked(false);
    Module1::WriteLogFlag = true;
    w.close(); // saves, then quits without asking

    // Pairs by index with keys: the edit texts keep their spaces and the equals sign through the
    // round trip, the untouched PopupMenu3 stores 0, and the unticked sound item and the set log
    // flag store 0 and 1.
    const QStringList expected{"2", "3", "1", " Ann = host ", "1", "0", "2", "Bo", " 10.0.0.2 ",
                               "12", "5", "2", "9", "20", "8100", "0", "1"};
    const char *keys[][2] = {{"Game", "GameType"}, {"Game", "Level"}, {"SinglePlayer", "Number"}, {"Host", "Name"},
                             {"Host", "P2"}, {"Host", "P3"}, {"Host", "P4"}, {"Join", "Name"}, {"Join", "IP"},
                             {"Options", "UrbanValue"}, {"Options", "FireValue"}, {"Options", "DefunctValue"},
                             {"Options", "ZoningLimit"}, {"Options", "Columns"}, {"Options", "Cash"},
                             {"Options", "Sounds"}, {"Debug", "Log"}};
    // 17 is the length of both arrays; adding a key means growing keys and expected together.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(stored(keys[i][0], keys[i][1]), expected[i]) << keys[i][0] << "/" << keys[i][1];
    EXPECT_EQ(stored("Game", "FirstRun"), "Done");
    EXPECT_EQ(stored("Options", "ShowPlays"), "1");
    EXPECT_EQ(stored("Opponents", "Name2"), "Rita");

    // The next run reads them back (the one window reads them again here).
    w.PushButton3->click();
    w.BevelButtonValue = 0;
    w.EditField3->clear();
    w.EditField2->clear();
    MenuBar1::get().mnuUseSounds->setChecked(true);
    Module1::WriteLogFlag = false;
    w.LoadSettings();
    // The page, caption and Start-text checks below depend on this call to reflect the loaded mode
    // 2.
    w.ShowFinalSize();
    EXPECT_EQ(w.BevelButtonValue, 2);
    EXPECT_EQ(w.PagePanel1->currentIndex(), 2);
    EXPECT_EQ(w.PushButton1->text(), "Join Game");
    EXPECT_EQ(Module1::GameLevel, 3);
    EXPECT_EQ(w.EditField3->text(), " Ann = host ");
    EXPECT_EQ(w.EditField2->text(), " 10.0.0.2 ");
    EXPECT_EQ(w.PopupMenu4->currentIndex(), 2);
    EXPECT_EQ(valueLabels(w), (QStringList{"12", "5", "2", "9", "20", "$8,100"}));
    EXPECT_TRUE(mnuZoningLimit9()->isChecked());
    EXPECT_FALSE(MenuBar1::get().mnuUseSounds->isChecked());
    EXPECT_TRUE(Module1::WriteLogFlag);
}

// Fault mended: a stored mode or pop-up index outside its list was brought to the nearest
// end (a mode of 5 opened the join page); it now names no item and reads as the first.
TEST_F(SetupWindow, DamagedStoredValuesReadSafely)
{
    // Each value is out of range or not a number. Traced from the checks: mode 5 and indices 9, -1
    // and 3 read as the first item, level -4 reads as 1, "junk" and empty give 0 and 7, FireValue
    // 99 gives the top value 20, "7.9" gives 12, "12abc" gives 4000, "off" unticks sounds, and a
    // log value of 2 sets the flag.
    store("Game", "GameType", "5");
    store("Game", "Level", "-4");
    store("SinglePlayer", "Number", "9");
    store("Host", "P2", "-1");
    store("Host", "P4", "3");
    store("Options", "UrbanValue", "junk");
    store("Options", "FireValue", "99");
    store("Options", "ZoningLimit", "");
    store("Options", "Columns", "7.9");
    store("Options", "Cash", "12abc");
    store("Options", "Sounds", "off");
    store("Debug", "Log", "2");
    frmMain &w = window();
    EXPECT_EQ(w.BevelButtonValue, 0);
    EXPECT_EQ(w.PagePanel1->currentIndex(), 0);
    EXPECT_EQ(w.BevelButton2->text(), "Single Player");
    EXPECT_EQ(Module1::GameLevel, 1);
    EXPECT_EQ(w.PopupMenu5->currentIndex(), 0);
    EXPECT_EQ(w.PopupMenu2->currentIndex(), 0);
    EXPECT_EQ(w.PopupMenu4->currentIndex(), 0);
    const Options o = sliders(w);
    EXPECT_EQ((QList<int>{o.s1, o.s2, o.s3, o.s4, o.s5, o.s6}), (QList<int>{0, 20, 0, 7, 12, 4000}));
    EXPECT_FALSE(MenuBar1::get().mnuUseSounds->isChecked());
    EXPECT_TRUE(Module1::WriteLogFlag);
}

// Choosing a mode from the pop-up sets BevelButtonValue together with the page, caption, Start
// text and icon; the host page's summary is filled from sliders 4 to 6 only when that page is
// shown.
TEST_F(SetupWindow, TheModePopUpShowsEachModesPageCaptionsIconAndSummary)
{
    frmMain &w = window();
    w.show();
    const QSize size = w.size();
    // Sliders 4 to 6 are set before the host page is first shown, so the summary can be checked
    // against them: 7200 shows as "$7,200".
    w.Slider4->setValue(9);
    w.Slider5->setValue(18);
    w.Slider6->setValue(7200);

    // pressModeButton chooses the named item from the mode pop-up; an empty name dismisses the
    // pop-up instead.
    pressModeButton(w, "Host Network");
    EXPECT_EQ(w.BevelButtonValue, 1);
    EXPECT_EQ(w.PagePanel1->currentIndex(), 1);
    EXPECT_EQ(w.BevelButton2->text(), "Host Network");
    EXPECT_EQ(w.PushButton1->text(), "Host Game");
    EXPECT_TRUE(sameIcon(w, 1));
    EXPECT_EQ(w.lblHostZone->text(), "Zoning Limit: 9");
    EXPECT_EQ(w.lblHostColumns->text(), "Columns: 18");
    EXPECT_EQ(w.lblHostCash->text(), "Cash: $7,200");

    // The summary is written only as the host page shows.
    w.Slider4->setValue(5);
    EXPECT_EQ(w.lblHostZone->text(), "Zoning Limit: 9");

    pressModeButton(w, QString()); // dismissed: nothing changes
    EXPECT_EQ(w.BevelButtonValue, 1);
    EXPECT_EQ(w.PagePanel1->currentIndex(), 1);
    EXPECT_TRUE(sameIcon(w, 1));

    pressModeButton(w, "Join Network");
    EXPECT_EQ(w.PagePanel1->currentIndex(), 2);
    EXPECT_EQ(w.BevelButton2->text(), "Join Network");
    EXPECT_EQ(w.PushButton1->text(), "Join Game");
    EXPECT_TRUE(sameIcon(w, 2));

    // Showing the host page again rewrites the summary, so the zoning limit set to 5 while the
    // page was showing now appears.
    pressModeButton(w, "Host Network");
    EXPECT_EQ(w.lblHostZone->text(), "Zoning Limit: 5");
    // The Change button returns to single player; the size measured before any mode change must
    // still hold, so no page resizes the window.
    QTest::mouseClick(w.PushButton4, Qt::LeftButton); // Change
    EXPECT_EQ(w.BevelButtonValue, 0);
    EXPECT_EQ(w.PagePanel1->currentIndex(), 0);
    EXPECT_EQ(w.BevelButton2->text(), "Single Player");
    EXPECT_EQ(w.PushButton1->text(), "Start Game");
    EXPECT_TRUE(sameIcon(w, 0));
    EXPECT_EQ(w.size(), size);
}

// A real press on the mode button: its pop-up takes the rest of the click (the release goes
// to the menu, as the window system sends it while a pop-up is open), then an item is chosen
// or the menu is dismissed. The button shows pressed while the menu is open and unpressed
// once it has closed, whatever the answer.
TEST_F(SetupWindow, TheModeButtonIsDrawnUnpressedOnceItsMenuCloses)
{
    frmMain &w = window();
    w.show();
    QApplication::processEvents();
    framework::BevelButton *button = w.BevelButton2;
    // The cases run in order on one button, so each starts from the mode the previous case left:
    // the dismissed case expects 2 because the Join case before it chose 2.
    const struct {
        QString answer; // an item to click, or empty: let go on the menu, then Esc
        qint64 mode;
    } cases[] = {{"Single Player", 0}, {"Join Network", 2}, {QString(), 2}, {"Host Network", 1}};
    for (const auto &c : cases) {
        const QImage unpressedBefore = button->grab().toImage();
        QImage whileOpen;
        // Runs while the menu is open, during the press: grabs the pressed look, sends the release
        // over the first item as a real press would, and the expected modes show that this release
        // chooses nothing before the answer click or Esc.
        testsupport::answerNextPopup([&](QWidget *popup) {
            auto *menu = qobject_cast<QMenu *>(popup);
            ASSERT_TRUE(menu);
            whileOpen = button->grab().toImage();
            QTest::mouseRelease(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().value(0)).center());
            if (c.answer.isEmpty()) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            for (QAction *a : menu->actions())
                if (a->text() == c.answer)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        });
        // The press alone opens the menu; the hook answers it while the press is handled, and
        // processEvents lets the close finish before the checks.
        QTest::mousePress(button, Qt::LeftButton);
        QApplication::processEvents();
        const QString what = c.answer.isEmpty() ? QStringLiteral("dismissed") : c.answer;
        EXPECT_EQ(w.BevelButtonValue, c.mode) << what.toStdString();
        EXPECT_TRUE(whileOpen != unpressedBefore) << "pressed while the menu is open: " << what.toStdString();
        EXPECT_FALSE(button->isDown()) << what.toStdString();
        // The look once the menu has closed is the button's unpressed look (taken last, with
        // the same caption and icon).
        const QImage after = button->grab().toImage();
        // Forcing the unpressed state and grabbing again gives the reference, so an equal image
        // proves the button was already drawn unpressed once the menu closed.
        button->setDown(false);
        EXPECT_TRUE(after == button->grab().toImage()) << what.toStdString();
        // Pictures are saved only when this variable names a folder, each named by the answer's
        // first four letters, such as "Sing" or "dism".
        const QString shots = qEnvironmentVariable("TALLORN_SCREENSHOTS");
        if (!shots.isEmpty())
            w.grab().save(QDir(shots).filePath(QStringLiteral("setup_after_mode_menu_%1.png").arg(what.left(4))));
    }
}

// On the join page and on the host page, a click on the port label opens one message box with a
// single Close Message button; on the host page the host's possible addresses follow the port
// text.
TEST_F(SetupWindow, TheIPLabelsTellThePortsAndOnTheHostPageTheAddresses)
{
    frmMain &w = window();
    w.show();
    // Lines are separated by lone CRs, and the port text ends with two, which leaves an empty line
    // before the address list.
    const QString ports = "Tallorn uses ports 2001, 2002 and 2003 for network play.\r\r";
    struct Case {
        qint64 mode;
        QLabel *label;
        QString text;
    };
    for (const Case &c : {Case{2, w.StaticText17, ports},
                          Case{1, w.StaticText7, ports + "Possible Host IPs are:\r192.0.2.7\r::1\r"}}) {
        // ShowFinalSize must follow the mode change so that the label's page is the one shown when
        // it is clicked.
        w.BevelButtonValue = c.mode;
        w.ShowFinalSize();
        testsupport::MessageBoxRecorder boxes;
        // Pressed on the label and let go outside it: the message still shows.
        QTest::mousePress(c.label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(c.label, Qt::LeftButton, {}, QPoint(200, 90));
        EXPECT_EQ(boxes.texts(), QStringList{c.text});
        ASSERT_EQ(boxes.buttons().size(), 1);
        EXPECT_EQ(boxes.buttons()[0], QStringList{"Close Message"});
    }
    // Other labels take no click.
    testsupport::MessageBoxRecorder boxes;
    // StaticText9 is an ordinary label, so a click on it must show no box.
    QTest::mouseClick(w.StaticText9, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// While Start is enabled, Return and Enter act as Start and Esc does nothing; while a network
// start waits, Esc acts as Cancel. In every case the key still reaches the focused field.
TEST_F(SetupWindow, ReturnAndEnterStartAndEscCancelsByStartsState)
{
    frmMain &w = window();
    w.show();
    w.BevelButtonValue = 1; // a host start with no name stops at its message: nothing else opens
    w.ShowFinalSize();
    w.EditField3->setFocus();
    // Counts returnPressed on the field, to show that the window's handling of Return does not
    // take the key away from it.
    QSignalSpy typed(w.EditField3, &QLineEdit::returnPressed);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        testsupport::MessageBoxRecorder boxes;
        QTest::keyClick(w.EditField3, key);
        // Both keys reach Start, which stops at the missing-name message because EditField3, the
        // host name, is empty.
        EXPECT_EQ(boxes.texts(), QStringList{"You must supply a name for yourself"}) << int(key);
    }
    EXPECT_EQ(typed.count(), 2) << "the focused field still gets the key";
    {
        testsupport::MessageBoxRecorder boxes;
        QTest::keyClick(w.EditField3, Qt::Key_Escape); // Start enabled: Esc does nothing
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    // While a network start waits, Start is off: Return does nothing and Esc is Cancel.
    w.PushButton1->setEnabled(false);
    w.PushButton2->setEnabled(true);
    w.seatsAwaited = true;
    {
        testsupport::MessageBoxRecorder boxes;
        QTest::keyClick(w.EditField3, Qt::Key_Return);
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    QTest::keyClick(w.EditField3, Qt::Key_Escape);
    EXPECT_TRUE(w.PushButton1->isEnabled());
    EXPECT_FALSE(w.PushButton2->isEnabled());
    EXPECT_FALSE(w.seatsAwaited);
}

// The theme colour is checked 200 pixels into the content area; once Theme/Hide is stored as 1 the
// next grab differs there, so the flag is read when painting, not only when the window opens.
TEST_F(SetupWindow, TheThemeIsPaintedUnlessHidden)
{
    frmMain &w = window();
    w.show();
    const QPoint spot(5, w.Content->y() + 200);
    EXPECT_EQ(w.grab().toImage().pixelColor(spot), QColor(204, 225, 153));
    store("Theme", "Hide", "1");
    EXPECT_NE(w.grab().toImage().pixelColor(spot), QColor(204, 225, 153));
}

// A picture of each page, when TALLORN_SCREENSHOTS names a folder.
TEST_F(SetupWindow, ScreenshotsOfEachPage)
{
    // The test is skipped unless the variable names a folder, so ordinary runs take no pictures.
    const QString out = qEnvironmentVariable("TALLORN_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set TALLORN_SCREENSHOTS to a folder to take them";
    frmMain &w = window();
    w.EditField3->setText("Ann");
    w.EditField1->setText("Bo");
    w.EditField2->setText("192.0.2.7");
    w.show();
    // Each mode from 0 to 2 is applied through ShowFinalSize, and events are processed before the
    // grab so that each picture shows a laid-out page.
    for (int mode = 0; mode <= 2; ++mode) {
        w.BevelButtonValue = mode;
        w.ShowFinalSize();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(out).filePath(QStringLiteral("setup_page%1.png").arg(mode))));
    }
}
