// The set-up window's seventeen stored choices in game.ini: read once when the window
// opens, written at every Start and when the window closes. Keys other parts of the program
// own in the same sections are left as they are (the settings file keeps every other line).
#include "setup/frmMain.h"

#include "app/MenuBar1.h"
#include "app/SettingsCatalogue.h"
#include "model/Module1.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace {

void setIndex(QComboBox *popup, const settings::NumberKey &key)
{
    popup->setCurrentIndex(int(settings::readListIndex(key)));
}

void setSlider(QSlider *slider, const settings::NumberKey &key)
{
    slider->setValue(int(settings::readNumber(key)));
}

} // namespace

void frmMain::LoadSettings()
{
    if (!Module1::myINI) {
        // No settings folder (a test that never gives one): the design values.
        Module1::GameLevel = settings::Level.fallback;
        Slider4->setValue(int(settings::ZoningLimit.fallback));
        SetZoningLimitMenu();
        MenuBar1::get().mnuUseSounds->setChecked(settings::Sounds.fallback);
        Module1::WriteLogFlag = settings::DebugLog.fallback;
        return;
    }
    BevelButtonValue = settings::readListIndex(settings::GameType);
    Module1::GameLevel = settings::readNumber(settings::Level);
    setIndex(PopupMenu5, settings::SinglePlayerNumber);
    EditField3->setText(settings::readText(settings::HostName));
    setIndex(PopupMenu2, settings::HostP2);
    setIndex(PopupMenu3, settings::HostP3);
    setIndex(PopupMenu4, settings::HostP4);
    EditField1->setText(settings::readText(settings::JoinName));
    EditField2->setText(settings::readText(settings::JoinIP));
    setSlider(Slider1, settings::UrbanValue);
    setSlider(Slider2, settings::FireValue);
    setSlider(Slider3, settings::DefunctValue);
    setSlider(Slider4, settings::ZoningLimit);
    SetZoningLimitMenu();
    setSlider(Slider5, settings::Columns);
    setSlider(Slider6, settings::Cash);
    MenuBar1::get().mnuUseSounds->setChecked(settings::readSwitch(settings::Sounds));
    Module1::WriteLogFlag = settings::readSwitch(settings::DebugLog);
}

void frmMain::SaveSettings()
{
    settings::write(settings::GameType, BevelButtonValue);
    settings::write(settings::Level, Module1::GameLevel);
    settings::write(settings::SinglePlayerNumber, PopupMenu5->currentIndex());
    settings::write(settings::HostName, EditField3->text());
    settings::write(settings::HostP2, PopupMenu2->currentIndex());
    settings::write(settings::HostP3, PopupMenu3->currentIndex());
    settings::write(settings::HostP4, PopupMenu4->currentIndex());
    settings::write(settings::JoinName, EditField1->text());
    settings::write(settings::JoinIP, EditField2->text());
    settings::write(settings::UrbanValue, Slider1->value());
    settings::write(settings::FireValue, Slider2->value());
    settings::write(settings::DefunctValue, Slider3->value());
    settings::write(settings::ZoningLimit, Slider4->value());
    settings::write(settings::Columns, Slider5->value());
    settings::write(settings::Cash, Slider6->value());
    settings::write(settings::Sounds, MenuBar1::get().mnuUseSounds->isChecked());
    settings::write(settings::DebugLog, Module1::WriteLogFlag);
}
