// The two-company "Merger" dialog, opened by Window1::Check4NewCompany when the local
// player's tile merges two companies of equal size.
#include "stockdialogs/frmCompanyPicker.h"
#include "infodialogs/frmStats.h"
#include "app/App.h"
#include "framework/Guard.h"
#include "infodialogs/DialogTheme.h"
#include "framework/Numeric.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QPainter>

void frmCompanyPicker::ShowModal()
{
    Window1 *window = Window1::current();
    if (!window)
        return;
    frmCompanyPicker dialog(window);
    dialog.exec();
    dialog.Event_Close();
}

frmCompanyPicker::frmCompanyPicker(QWidget *parent) : ChoiceDialog(parent, QStringLiteral("frmCompanyPicker"))
{
    Layout();
    CreateControls();
    for (auto *button : BevelButton1)
        connect(button, &QAbstractButton::clicked, this, [this, button] { framework::guarded([&] { BevelButton1_Action(button); }); });
    connect(BevelButton2, &QAbstractButton::clicked, this, [this] { framework::guarded([&] { BevelButton2_Action(BevelButton2); }); });
    Event_Open();
}

void frmCompanyPicker::Event_Open()
try {
    Module1::GlobalErrorLocation = QStringLiteral("frmCompanyPicker_Open");
    switchThemeBackground();
    const QString candidates = gameWindow().Desolve;
    const qsizetype comma = candidates.indexOf(QLatin1Char(','));
    showCompany(BevelButton1[0], framework::valInt(candidates.left(comma < 0 ? candidates.size() : comma)));
    showCompany(BevelButton1[1], framework::valInt(candidates.mid(comma + 1)));
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmCompanyPicker_Open"));
}

void frmCompanyPicker::BevelButton1_Action(framework::BevelButton *button)
{
    // A finished game's choice is no choice: the dialog only closes.
    if (closeIfGameOver())
        return;
    Window1 &window = gameWindow();
    if (button->Index == 0) {
        // The first company survives: what follows the comma is the second, to dissolve.
        window.Desolve = window.Desolve.mid(window.Desolve.indexOf(QLatin1Char(',')) + 1);
    } else {
        // The second company survives: the first is dissolved.
        window.Desolve = QString::number(framework::valInt(window.Desolve));
    }
    Close();
}

void frmCompanyPicker::BevelButton2_Action(framework::BevelButton *)
{
    // The company information list over this dialog; the choice waits until it closes.
    frmStats::ShowModal(this);
}

void frmCompanyPicker::Event_Paint(QPainter &g)
{
    // Only the top strip of the border artwork; the theme is asked again at every repaint.
    if (App::HideTheme())
        return;
    DialogTheme::tileEdge(g, QStringLiteral("bTopCenter"), DialogTheme::Edge::Top, size());
}

void frmCompanyPicker::paintEvent(QPaintEvent *)
{
    framework::guarded([&] {
        QPainter g(this);
        DialogTheme::paintDialog(g, this, [this](QPainter &p) { Event_Paint(p); });
    });
}

void frmCompanyPicker::Event_Close()
{
}
