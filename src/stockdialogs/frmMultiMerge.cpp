// The multi-company "Merger" dialog, opened by Window1::Check4NewCompany when the local
// player's tile merges three or four companies without a single largest one.
#include "stockdialogs/frmMultiMerge.h"
#include "infodialogs/frmStats.h"
#include "framework/Guard.h"
#include "framework/Numeric.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

void frmMultiMerge::ShowModal()
{
    Window1 *window = Window1::current();
    if (!window)
        return;
    frmMultiMerge dialog(window);
    // A list without a single candidate would leave the player in a dialog without a way
    // out; it is answered by not showing the dialog, leaving Window1::Desolve as it was.
    if (dialog.myIndex[1] == 0)
        return;
    dialog.exec();
    dialog.Event_Close();
}

frmMultiMerge::frmMultiMerge(QWidget *parent) : ChoiceDialog(parent, QStringLiteral("frmMultiMerge"))
{
    Layout();
    CreateControls();
    for (int k = 1; k <= 4; ++k) {
        auto *button = BevelButton1[k];
        connect(button, &QAbstractButton::clicked, this, [this, button] { framework::guarded([&] { BevelButton1_Action(button); }); });
    }
    connect(BevelButton2, &QAbstractButton::clicked, this, [this] { framework::guarded([&] { BevelButton2_Action(BevelButton2); }); });
    Event_Open();
}

void frmMultiMerge::Event_Open()
try {
    Module1::GlobalErrorLocation = QStringLiteral("frmMultiMerge_Open");
    switchThemeBackground();
    QString list = gameWindow().Desolve;
    for (int k = 1; k <= 4; ++k) {
        BevelButton1[k]->hide();
        QFont font = BevelButton1[k]->font();
        font.setBold(false);
        BevelButton1[k]->setFont(font);
    }
    // Each entry is a company number followed by a comma; the buttons fill column by
    // column. Entries beyond the fourth button are left out (a merger joins at most four
    // companies), and a last entry without its comma still counts.
    qint64 j = 0;
    while (!list.isEmpty() && j < 4) {
        ++j;
        const qsizetype comma = list.indexOf(QLatin1Char(','));
        const qint64 c = framework::valInt(comma < 0 ? QStringView(list) : QStringView(list).left(comma));
        showCompany(BevelButton1[j], c);
        BevelButton1[j]->show();
        myIndex[j] = c;
        list = comma < 0 ? QString() : list.mid(comma + 1);
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("frmMultiMerge.Open"));
}

void frmMultiMerge::BevelButton1_Action(framework::BevelButton *button)
{
    // A finished game's choice is no choice: the dialog only closes.
    if (closeIfGameOver())
        return;
    gameWindow().Desolve = QString::number(myIndex[button->Index]);
    Close();
}

void frmMultiMerge::BevelButton2_Action(framework::BevelButton *)
{
    // The company information list over this dialog; the choice waits until it closes.
    frmStats::ShowModal(this);
}

void frmMultiMerge::Event_Close()
{
}
