// The six option sliders (their value labels, the zoning marks, Reset) and the set-up
// window's side of the shared menu bar: its handlers and its enable step.
#include "setup/frmMain.h"

#include "app/MenuBar1.h"
#include "framework/BevelButton.h"
#include "framework/Money.h"
#include "model/Module1.h"
#include "prefs/AboutBox.h"
#include "prefs/frmPrefs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QStackedWidget>

// Shows Slider1's value as plain digits in its label.
void frmMain::Slider1_ValueChanged()
{
    StaticText12->setText(QString::number(Slider1->value()));
}

void frmMain::Slider2_ValueChanged()
{
    StaticText14->setText(QString::number(Slider2->value()));
}

void frmMain::Slider3_ValueChanged()
{
    StaticText16->setText(QString::number(Slider3->value()));
}

void frmMain::Slider4_ValueChanged()
{
    StaticText19->setText(QString::number(Slider4->value()));
    // Slider4 is the zoning limit, so any change, whether from the slider, a menu item, Reset or a
    // loaded file, also moves the menu's check mark.
    SetZoningLimitMenu();
}

void frmMain::Slider5_ValueChanged()
{
    Label02->setText(QString::number(Slider5->value()));
}

void frmMain::Slider6_ValueChanged()
{
    // Shows the starting cash as "$" followed by the amount as framework::money formats it.
    lblCash->setText(QStringLiteral("$") + framework::money(Slider6->value()));
}

// Reset puts back the design values: zero for the first three sliders, zoning limit 7, 12 columns
// and 6000 cash.
void frmMain::PushButton3_Action()
{
    Slider1->setValue(0);
    Slider2->setValue(0);
    Slider3->setValue(0);
    Slider4->setValue(7);
    Slider5->setValue(12);
    Slider6->setValue(6000);
}

void frmMain::SetZoningLimitMenu()
{
    // The index is the limit minus 4, so a limit of 7 picks items[3], mnuZoningLimit7.
    QAction *items[] = {mnuZoningLimit4(), mnuZoningLimit5(), mnuZoningLimit6(), mnuZoningLimit7(),
                        mnuZoningLimit8(), mnuZoningLimit9(), mnuZoningLimit10()};
    // Every item is unchecked first so that only one mark remains. Null items are skipped.
    for (QAction *item : items)
        if (item)
            item->setChecked(false);
    const int limit = Slider4->value();
    // A limit outside 4 to 10 leaves no item checked.
    if (limit >= 4 && limit <= 10 && items[limit - 4])
        items[limit - 4]->setChecked(true);
}

void frmMain::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::get();
    // Each handler is bound by the item's Latin-1 name and receives the chosen entry's index.
    auto bind = [&](const char *name, MenuBar1::Handler h) { bar.bind(this, QString::fromLatin1(name), std::move(h)); };
    bind("mnuAbout", [](qint64) {
        Module1::AboutBoxTab = 0;
        AboutBox::showModal();
    });
    bind("mnuTheLevel", [](qint64 index) { Module1::HandleLevelMenu(index); });
    bind("mnuRules", [](qint64) { Module1::ShowHelp(); });
    bind("mnuTutorial", [](qint64) { Module1::ShowTutorial(); });
    // The safety label is set here as well as through the slider, so it shows the index straight
    // away.
    bind("mnuSaftyLevel", [this](qint64 index) {
        Slider2->setValue(int(index));
        Slider2->repaint();
        StaticText14->setText(QString::number(index));
    });
    bind("mnuUseSounds", [](qint64) {
        QAction *sounds = MenuBar1::get().mnuUseSounds;
        sounds->setChecked(!sounds->isChecked());
    });
    bind("mnuPrefs", [](qint64) { frmPrefs::showModal(); });
    bind("mnuDefunctLevel", [this](qint64 index) {
        Slider3->setValue(int(index));
        Module1::HandleDefunctMenu();
    });
    // Every Zoning Limit item sets the slider; its change handler moves the check mark.
    for (int limit = 4; limit <= 10; ++limit)
        bind(QStringLiteral("mnuZoningLimit%1").arg(limit).toLatin1().constData(),
             [this, limit](qint64) { Slider4->setValue(limit); });
    // OpenGameStartupPositions sets gSavedFirstPlayer to -1 before reading. It is 0 or more only
    // after a file has been decoded, and only then does the saved game start.
    bind("mnuSaveSetup", [this](qint64) { SaveGameStartupPostions(); });
    bind("mnuOpenSavedSetup", [this](qint64) {
        OpenGameStartupPositions();
        if (Module1::gSavedFirstPlayer >= 0)
            StartSinglePlayerGame(true);
    });
    // Entry 0 means 12 columns, so entry 3 gives 15.
    bind("mnuColumns", [this](qint64 index) { Slider5->setValue(int(index + 12)); });
    bind("mnuRenews", [this](qint64 index) { Slider1->setValue(int(index)); });
    // Registers Event_EnableMenuItems as this window's step for enabling menu items.
    bar.setEnableStep(this, [this] { Event_EnableMenuItems(); });
}

void frmMain::Event_EnableMenuItems()
{
    MenuBar1 &bar = MenuBar1::get();
    if (QAction *level = bar.find(QStringLiteral("mnuLevel")))
        level->setEnabled(true);
    Module1::HandleOtherMenus();
    if (BevelButton2->isEnabled())
        ReEnableForm();
    Module1::HandleDefunctMenu();
    // The safety menu is enabled only while BevelButtonValue is 0, which Start treats as a
    // single-player game.
    if (QMenu *safety = mnuSaftyVols())
        safety->menuAction()->setEnabled(BevelButtonValue == 0);
    const bool optionsPage = PagePanel1->currentIndex() == 0;
    // Saving and opening a set-up are allowed only while the options page (index 0) is showing.
    for (const char *name : {"mnuSaveSetup", "mnuOpenSavedSetup"})
        if (QAction *item = bar.find(QString::fromLatin1(name)))
            item->setEnabled(optionsPage);
}

void frmMain::refreshMenus()
{
    MenuBar1::get().refresh();
}
