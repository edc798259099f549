// Mouse input on the board and on the rack labels, and the board's two polling timers.
// A tile is played from either only on the local player's turn while it may still lay
// one (phase 1); a release plays only when the press was taken on the same control.
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QListWidget>

bool Window1::StaticText7_MouseDown(qint64 index, int x, int y)
{
    return true;
}

void Window1::StaticText7_MouseUp(qint64 index, int x, int y)
{
    DesignLabel *label = StaticText7[index];
    if (x <= 0 || y <= 0 || x >= label->width() || y >= label->height())
        return;
    if (Module1::CurrentPlayer != 4 || human->CurrentPhase != 1 || label->text().isEmpty())
        return;
    HandleHumanPlay(Module1::ANtoSquare(label->text()));
}

void Window1::StaticText7_MouseEnter(qint64 index)
{
    const QString text = StaticText7[index]->text();
    StaticText7[index]->setCursor(text.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    SelectedSquare = text.isEmpty() ? 0 : Module1::ANtoSquare(text);
    if (SelectedSquare != lastSelectedSquare) {
        lastSelectedSquare = SelectedSquare;
        Canvas1->update();
    }
}

void Window1::StaticText7_MouseExit(qint64 index)
{
    SelectedSquare = -1;
    lastSelectedSquare = -1;
    Canvas1->update();
}

bool Window1::Canvas1_MouseDown(int x, int y)
{
    if (Module1::CurrentPlayer != 4 || human->CurrentPhase != 1)
        return false;
    mouseStartedHere = FindSquare(x, y, true);
    return true;
}

void Window1::Canvas1_MouseUp(int x, int y)
{
    if (Module1::CurrentPlayer != 4 || human->CurrentPhase != 1)
        return;
    const qint64 square = FindSquare(x, y, true);
    if (square != mouseStartedHere)
        return;
    if (ListBox1->findItems(Module1::SquareToAN(square), Qt::MatchExactly).isEmpty())
        return;
    HandleHumanPlay(square);
}

void Window1::Canvas1_MouseMove(int x, int y)
{
    if (isDoingExplosion)
        return;
    SelectedSquare = FindSquare(x, y, true);
    if (SelectedSquare != lastSelectedSquare) {
        lastSelectedSquare = SelectedSquare;
        Canvas1->update();
    }
}

void Window1::Canvas1_MouseExit()
{
    SelectedSquare = -1;
    lastSelectedSquare = -1;
    Canvas1->update();
}

void Window1::Canvas1_Paint(QPainter &g)
{
    DrawBoard(g, true, true);
}

void Window1::Timer4_Action()
{
}

void Window1::Timer5_Action()
{
}
