// The "Choose A Corporation" dialog, opened by Window1::Check4NewCompany when the local
// player's tile founds a company.
#include "infodialogs/frmNewCompany.h"
#include "infodialogs/frmStats.h"
#include "app/App.h"
#include "framework/Guard.h"
#include "infodialogs/DialogTheme.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QPainter>

void frmNewCompany::ShowModal()
{
    Window1 *window = Window1::current();
    if (!window)
        return;
    frmNewCompany dialog(window);
    dialog.exec();
    dialog.Event_Close();
}

frmNewCompany::frmNewCompany(QWidget *parent) : ChoiceDialog(parent, QStringLiteral("frmNewCompany"))
{
    Layout();
    CreateControls();
    for (int n = 1; n <= 10; ++n) {
        auto *button = BevelButton1[n];
        connect(button, &QAbstractButton::clicked, this, [this, button] { framework::guarded([&] { BevelButton1_Action(button); }); });
    }
    connect(BevelButton2, &QAbstractButton::clicked, this, [this] { framework::guarded([&] { BevelButton2_Action(BevelButton2); }); });
    Event_Open();
}

void frmNewCompany::Event_Open()
try {
    Module1::GlobalErrorLocation = QStringLiteral("frmNewCompany_Open");
    switchThemeBackground();
    // Only a company that is not on the board can be founded; the companies above the
    // zoning limit count as active for the whole game and so stay disabled.
    for (int i = 1; i <= 10; ++i) {
        showCompany(BevelButton1[i], i);
        BevelButton1[i]->setEnabled(!Module1::gCompanies[i]->isActive);
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmNewCompany.Events_Open"));
}

void frmNewCompany::BevelButton1_Action(framework::BevelButton *button)
{
    // A finished game's choice is no choice: the dialog only closes.
    if (closeIfGameOver())
        return;
    gameWindow().SelectedCompany = button->Index;
    Close();
}

void frmNewCompany::BevelButton2_Action(framework::BevelButton *)
{
    // The company information list over this dialog; the choice waits until it closes.
    frmStats::ShowModal(this);
}

void frmNewCompany::Event_Paint(QPainter &g)
{
    // The whole frame: the four edges, then the corners over their ends.
    if (App::HideTheme())
        return;
    using namespace DialogTheme;
    tileEdge(g, QStringLiteral("bTopCenter"), Edge::Top, size());
    tileEdge(g, QStringLiteral("bBottomCenter"), Edge::Bottom, size());
    tileEdge(g, QStringLiteral("bLeftCenter"), Edge::Left, size());
    tileEdge(g, QStringLiteral("bRightCenter"), Edge::Right, size());
    drawCorner(g, QStringLiteral("bUpperLeft"), Corner::UpperLeft, size());
    drawCorner(g, QStringLiteral("bUpperRight"), Corner::UpperRight, size());
    drawCorner(g, QStringLiteral("bLowerLeft"), Corner::LowerLeft, size());
    drawCorner(g, QStringLiteral("bLowerRight"), Corner::LowerRight, size());
}

void frmNewCompany::paintEvent(QPaintEvent *)
{
    framework::guarded([&] {
        QPainter g(this);
        DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); });
    });
}

void frmNewCompany::Event_Close()
{
}
