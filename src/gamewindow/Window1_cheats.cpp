// The hidden cheat panel: Ctrl+Shift and a click on the rack's caption show or hide it.
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>

bool Window1::StaticText6_MouseDown(int x, int y)
{
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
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
}

void Window1::PushButton6_Action()
{
}

void Window1::PushButton4_Action()
{
}

void Window1::CheckBox1_Action()
{
    Module1::WriteLogFlag = CheckBox1->isChecked();
}
