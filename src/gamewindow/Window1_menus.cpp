// The game window's menus: the 14 items it serves, its menu refresh, and its accessors of
// the shared bar's items. Options menu choices act on the set-up window's sliders, which
// hold the game options; the item states outlive the window, so a sound switch, a level or
// a display choice made during one game holds for the next.
#include "gamewindow/Window1.h"
#include "app/MenuBar1.h"
#include "framework/Failure.h"
#include "model/Module1.h"
#include "prefs/AboutBox.h"
#include "infodialogs/frmGrowth.h"
#include "prefs/frmPrefs.h"
#include "score/frmLogFloat.h"
#include "setup/frmMain.h"

#include <QAction>
#include <QSlider>

namespace {
QAction *item(const char *name, qint64 index = -1)
{
    return MenuBar1::get().find(QString::fromLatin1(name), index);
}
// An item the refresh needs: a missing one raises, which ends the refresh quietly.
QAction *need(QAction *a)
{
    if (!a)
        framework::raiseNilObject("menu item");
    return a;
}
} // namespace

void Window1::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::get();
    auto bind = [&](const char *name, MenuBar1::Handler h) { bar.bind(this, QString::fromLatin1(name), std::move(h)); };
    bind("mnuAbout", [this](qint64) { _mnuAbout_Action(); });
    bind("mnuEndGame", [this](qint64) { _mnuEndGame_Action(); });
    bind("mnuViewGrowth", [this](qint64) { _mnuViewGrowth_Action(); });
    bind("mnuUseSounds", [this](qint64) { _mnuUseSounds_Action(); });
    bind("mnuTheLevel", [this](qint64 i) { _mnuTheLevel_Action(i); });
    bind("mnuRules", [this](qint64) { _mnuRules_Action(); });
    bind("mnuTutorial", [this](qint64) { _mnuTutorial_Action(); });
    bind("mnuSaftyLevel", [this](qint64 i) { _mnuSaftyLevel_Action(i); });
    bind("mnuShowPlays", [this](qint64) { _mnuShowPlays_Action(); });
    bind("mnuShowFloat", [this](qint64) { _mnuShowFloat_Action(); });
    bind("mnuPrefs", [this](qint64) { _mnuPrefs_Action(); });
    bind("mnuDefunctLevel", [this](qint64 i) { _mnuDefunctLevel_Action(i); });
    bind("mnuShowTurnIndicator", [this](qint64) { _mnuShowTurnIndicator_Action(); });
    bind("mnuNetworkSendAFK", [this](qint64) { _mnuNetworkSendAFK_Action(); });
    bar.setEnableStep(this, [this] { Event_EnableMenuItems(); });
}

void Window1::Event_EnableMenuItems()
{
    // A refresh never stops the window: a failure ends it quietly, the items keep the
    // states set so far.
    try {
        need(mnuLevel())->setEnabled(Module1::isHost);
        Module1::HandleOtherMenus();
        if (Module1::GameType > 0)
            need(mnuSaftyVols())->setEnabled(false);
        if (Module1::GameType != 0) {
            for (qint64 i = 0; i <= 20; ++i)
                need(mnuSaftyLevel(i))->setEnabled(false);
            for (qint64 i = 0; i <= 5; ++i)
                need(mnuDefunctLevel(i))->setEnabled(false);
        }
        need(mnuColumnsM())->setEnabled(false);
        need(mnuRenewalsM())->setEnabled(false);
        if (Module1::GameType != 0)
            need(mnuNetworkSendAFK())->setEnabled(true);
        // Items only the set-up window acts on are greyed here rather than doing nothing.
        need(mnuOpenSavedSetup())->setEnabled(false);
        need(mnuSaveSetup())->setEnabled(false);
        for (qint64 limit = 4; limit <= 10; ++limit)
            need(mnuZoningLimit(limit))->setEnabled(false);
    } catch (...) {
    }
}

void Window1::_mnuAbout_Action()
{
    Module1::AboutBoxTab = 0;
    AboutBox::showModal();
}

void Window1::_mnuEndGame_Action()
{
    // A client whose game has not begun has nothing to score: the game ends as the
    // lost-connection window's End Game ends it. This window closes with it, so nothing of
    // it runs after.
    if (!finished() && Window1::current() == this && frmMain::get().netStage() == net::Stage::Lobby) {
        frmMain::get().endLobby(QStringLiteral("You ended the game before it began."), 1);
        return;
    }
    endGameChosen(this);
}

void Window1::_mnuViewGrowth_Action()
{
    // The growth chart opens on company 1.
    SelectedCompany = 1;
    frmGrowth::ShowModal();
}

void Window1::_mnuUseSounds_Action()
{
    mnuUseSounds()->setChecked(!mnuUseSounds()->isChecked());
}

void Window1::_mnuTheLevel_Action(qint64 index)
{
    Module1::HandleLevelMenu(index);
}

void Window1::_mnuRules_Action()
{
    Module1::ShowHelp();
}

void Window1::_mnuTutorial_Action()
{
    Module1::ShowTutorial();
}

void Window1::_mnuSaftyLevel_Action(qint64 index)
{
    // The game reads the slider at each explosion roll; the mark follows at the next refresh.
    QSlider *slider = frmMain::get().Slider2;
    slider->setValue(int(index));
    slider->repaint();
}

void Window1::_mnuShowPlays_Action()
{
    mnuShowPlays()->setChecked(!mnuShowPlays()->isChecked());
    Canvas1->update();
}

void Window1::_mnuShowFloat_Action()
{
    // Made on first use; chosen again, it comes to the front with the log copied afresh.
    frmLogFloat *floating = frmLogFloat::get();
    floating->show();
    floating->raise();
    floating->setLogText(GameLogText());
}

void Window1::_mnuPrefs_Action()
{
    frmPrefs::showModal();
}

void Window1::_mnuDefunctLevel_Action(qint64 index)
{
    frmMain::get().Slider3->setValue(int(index));
    Module1::HandleDefunctMenu();
}

void Window1::_mnuShowTurnIndicator_Action()
{
    mnuShowTurnIndicator()->setChecked(!mnuShowTurnIndicator()->isChecked());
    Canvas3[4]->update();
}

void Window1::_mnuNetworkSendAFK_Action()
{
    Add2List(Module1::gOtherPlayers[4]->Name + QStringLiteral(" is AFK."), -1);
}

QAction *Window1::mnuHelp() const { return item("mnuHelp"); }
QAction *Window1::mnuAbout() const { return item("mnuAbout"); }
QAction *Window1::mnuPrefs() const { return item("mnuPrefs"); }
QAction *Window1::UntitledMenu3() const { return item("UntitledMenu3"); }
QAction *Window1::mnuTutorial() const { return item("mnuTutorial"); }
QAction *Window1::mnuRules() const { return item("mnuRules"); }
QAction *Window1::ViewMenu() const { return item("ViewMenu"); }
QAction *Window1::mnuShowFloat() const { return item("mnuShowFloat"); }
QAction *Window1::UntitledItem() const { return item("UntitledItem"); }
QAction *Window1::mnuViewGrowth() const { return item("mnuViewGrowth"); }
QAction *Window1::mnuOptions() const { return item("mnuOptions"); }
QAction *Window1::mnuColumnsM() const { return item("mnuColumnsM"); }
QAction *Window1::mnuColumns(qint64 index) const { return item("mnuColumns", index); }
QAction *Window1::OptionsZoningLimits() const { return item("OptionsZoningLimits"); }
QAction *Window1::mnuZoningLimit(qint64 limit) const
{
    return MenuBar1::get().find(QStringLiteral("mnuZoningLimit%1").arg(limit));
}
QAction *Window1::mnuDefunct() const { return item("mnuDefunct"); }
QAction *Window1::mnuDefunctLevel(qint64 index) const { return item("mnuDefunctLevel", index); }
QAction *Window1::mnuSaftyVols() const { return item("mnuSaftyVols"); }
QAction *Window1::mnuSaftyLevel(qint64 index) const { return item("mnuSaftyLevel", index); }
QAction *Window1::mnuRenewalsM() const { return item("mnuRenewalsM"); }
QAction *Window1::mnuRenews(qint64 index) const { return item("mnuRenews", index); }
QAction *Window1::mnuLevel() const { return item("mnuLevel"); }
QAction *Window1::mnuTheLevel(qint64 index) const { return item("mnuTheLevel", index); }
QAction *Window1::FileMenu() const { return item("FileMenu"); }
QAction *Window1::FileQuit() const { return item("FileQuit"); }
QAction *Window1::mnuEndGame() const { return item("mnuEndGame"); }
QAction *Window1::UntitledSeparator() const { return item("UntitledSeparator"); }
QAction *Window1::mnuNetworkSendAFK() const { return item("mnuNetworkSendAFK"); }
QAction *Window1::UntitledItem01() const { return item("UntitledItem01"); }
QAction *Window1::mnuSaveSetup() const { return item("mnuSaveSetup"); }
QAction *Window1::mnuOpenSavedSetup() const { return item("mnuOpenSavedSetup"); }
