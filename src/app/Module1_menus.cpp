// The option menus' check marks. The values live in the set-up window's sliders and in
// Module1::GameLevel; the menus keep no copy, so every refresh recomputes the marks and
// looks every item up again.
#include "app/MenuBar1.h"
#include "framework/Failure.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QAction>
#include <QSlider>

namespace {

QAction *need(QAction *item, const char *what)
{
    if (!item)
        framework::raiseNilObject(what);
    return item;
}

} // namespace

namespace Module1 {

void HandleOtherMenus()
{
    try {
        frmMain &setup = frmMain::get();
        for (qint64 i = 0; i <= 40; ++i) {
            need(mnuRenews(i), "mnuRenews")->setChecked(false);
            mnuRenews(i)->setEnabled(true);
        }
        need(mnuRenews(setup.Slider1->value()), "mnuRenews")->setChecked(true);
        for (qint64 i = 0; i <= 20; ++i) {
            need(mnuSaftyLevel(i), "mnuSaftyLevel")->setChecked(false);
            mnuSaftyLevel(i)->setEnabled(true);
        }
        need(mnuSaftyLevel(setup.Slider2->value()), "mnuSaftyLevel")->setChecked(true);
        for (qint64 i = 0; i <= 12; ++i) {
            if (QAction *item = mnuColumns(i)) {
                item->setChecked(false);
                mnuColumns(i)->setEnabled(true);
            }
        }
        need(mnuColumns(setup.Slider5->value() - 12), "mnuColumns")->setChecked(true);
        need(mnuZoningLimit10(), "mnuZoningLimit10")->setEnabled(true);
        need(mnuZoningLimit9(), "mnuZoningLimit9")->setEnabled(true);
        need(mnuZoningLimit8(), "mnuZoningLimit8")->setEnabled(true);
        need(mnuZoningLimit7(), "mnuZoningLimit7")->setEnabled(true);
        need(mnuZoningLimit6(), "mnuZoningLimit6")->setEnabled(true);
        need(mnuZoningLimit5(), "mnuZoningLimit5")->setEnabled(true);
        need(mnuZoningLimit4(), "mnuZoningLimit4")->setEnabled(true);
    } catch (framework::RuntimeException &) {
        // A menu refresh never stops the window over a missing item; the items handled so
        // far keep their new state.
    }
}

void HandleLevelMenu(qint64 level)
{
    GameLevel = level;
    for (qint64 i = 1; i <= 3; ++i)
        need(mnuTheLevel(i), "mnuTheLevel")->setChecked(false);
    need(mnuTheLevel(GameLevel), "mnuTheLevel")->setChecked(true);
}

void HandleDefunctMenu()
{
    for (qint64 i = 0; i <= 5; ++i)
        need(mnuDefunctLevel(i), "mnuDefunctLevel")->setChecked(false);
    need(mnuDefunctLevel(frmMain::get().Slider3->value()), "mnuDefunctLevel")->setChecked(true);
}

} // namespace Module1
