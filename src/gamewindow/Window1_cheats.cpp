// The hidden cheat panel: Ctrl+Shift and a click on the rack's caption show or hide it.
#include "framework/MessageBoxes.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

bool Window1::StaticText6_MouseDown(int x, int y)
{
    // The keys held with this press, as the press event carries them.
    const Qt::KeyboardModifiers keys = StaticText6->hooks.modifiers;
    if (!(keys & Qt::ControlModifier) || !(keys & Qt::ShiftModifier))
        return false;
    if (GroupBox5->isVisible()) {
        GroupBox5->hide();
        EditField2->resize(387, EditField2->height());
    } else {
        GroupBox5->show();
        EditField2->resize(194, EditField2->height());
        Add2List(Module1::gOtherPlayers[4]->Name + QStringLiteral(" just enabled cheat mode!"), -1);
    }
    return false;
}

void Window1::PushButton5_Action(qint64 index)
{
    QString text;
    if (index == 1) {
        for (qint64 k = 1; k <= 10; ++k)
            text += Module1::gCompanies[k]->Name + QStringLiteral(": ") +
                    QString::number(Module1::gCompanies[k]->SquareCount()) + Module1::EOL;
    } else if (index == 2) {
        Module1::gOtherPlayers[4]->Cash = human->Cash;
        for (qint64 seat = 1; seat <= 4; ++seat)
            text += Module1::gOtherPlayers[seat]->Name + QStringLiteral(": ") +
                    QString::number(Module1::gOtherPlayers[seat]->Cash) + Module1::EOL;
    } else {
        return;
    }
    framework::plainMessageBox(text);
}

void Window1::PushButton6_Action()
{
    // Shares held by every seat plus those unsold; the local player's are in human.
    QString text;
    for (qint64 k = 1; k <= 10; ++k) {
        qint64 total = human->StockOwned[k] + Module1::gCompanies[k]->RemainingStock;
        for (qint64 seat = 1; seat <= 3; ++seat)
            total += Module1::gOtherPlayers[seat]->StockOwned[k];
        text += Module1::gCompanies[k]->Name + QStringLiteral(": ") + QString::number(total) + Module1::EOL;
    }
    framework::plainMessageBox(text);
}

void Window1::PushButton4_Action()
{
    // A client's tiles are dealt and refereed by its host: a square laid here was never on
    // this seat's rack there, so the host would refuse it and this board alone would hold it.
    if (Module1::GameType == 2 && !Module1::isHost) {
        framework::plainMessageBox(QStringLiteral("Play Tile works only in a game this machine hosts or plays alone."));
        return;
    }
    FakeTile(EditField1->text());
    EditField1->clear();
}

void Window1::CheckBox1_Action()
{
    Module1::WriteLogFlag = CheckBox1->isChecked();
}
