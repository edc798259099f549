// Mouse input on the board and on the rack labels, the hints that follow Shift, and Timer5,
// which steps the explosions. A tile is played from the board or the rack only on the local
// player's turn while it may still lay one (phase 1).
#include "board/BoardRender.h"
#include "board/BoardSounds.h"
#include "framework/Guard.h"
#include "framework/PlainText.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <random>

namespace {

bool rackHolds(const QListWidget *rack, qint64 square)
{
    for (int r = 0; r < rack->count(); ++r)
        if (Module1::ANtoSquare(rack->item(r)->text()) == square)
            return true;
    return false;
}

} // namespace

qint64 Window1::CanvasSquare(int x, int y) const
{
    const qint64 C = Module1::BoardColumnCount;
    if (x >= Canvas1->width() || y >= Canvas1->height())
        return 0;
    const double cellWidth = double(Canvas1->width()) / double(C);
    const double cellHeight = double(Canvas1->height()) / 8.0;
    const qint64 column = qint64(std::trunc(double(x) / cellWidth));
    const qint64 row = qint64(std::trunc(double(y) / cellHeight));
    if (column < 0 || column >= C || row < 0 || row >= 8)
        return 0;
    return FindSquare(x, y, true);
}

bool Window1::StaticText7_MouseDown(qint64, int, int)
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
        Canvas1->repaint();
    }
}

void Window1::StaticText7_MouseExit(qint64)
{
    SelectedSquare = -1;
    lastSelectedSquare = -1;
    Canvas1->repaint();
}

bool Window1::Canvas1_MouseDown(int x, int y)
{
    if (Module1::CurrentPlayer != 4 || human->CurrentPhase != 1)
        return false;
    // A press off the board is taken as no square: its release can match nothing.
    mouseStartedHere = CanvasSquare(x, y);
    return true;
}

void Window1::Canvas1_MouseUp(int x, int y)
{
    if (Module1::CurrentPlayer != 4 || human->CurrentPhase != 1)
        return;
    const qint64 square = CanvasSquare(x, y);
    if (square == 0 || square != mouseStartedHere || !rackHolds(ListBox1, square))
        return;
    HandleHumanPlay(square);
}

void Window1::Canvas1_MouseMove(int x, int y)
{
    if (isDoingExplosion)
        return;
    // The rightmost pixel column is not part of any square, nor is anything off the board.
    if (x >= Canvas1->width() - 1)
        return;
    const qint64 s = CanvasSquare(x, y);
    if (s == 0)
        return;
    SelectedSquare = s;
    if (s == lastSelectedSquare)
        return;
    lastSelectedSquare = s;
    Canvas1->repaint();
    const qint64 c = GetCompanyFromSquare(s);
    if (c != 0) {
        DrawExpandedLegend(c);
        const Company &company = *Module1::gCompanies[c];
        Canvas1->setToolTip(
            framework::plainToolTip(company.Name + QStringLiteral(" - Size: ") + QString::number(company.SquareCount())));
    } else {
        EraseExpandedLegend();
        Canvas1->setToolTip(QString());
    }
    // Now and then a bird sings over a garden.
    const QString &renewal = Module1::UrbanRenewal;
    if (renewal.isEmpty() || !mnuUseSounds()->isChecked() ||
        !renewal.contains(Module1::sep + QString::number(s) + Module1::sep))
        return;
    const auto roll = birdGenerator();
    if (roll(1, 50) != 5)
        return;
    const qint64 k = roll(1, 3);
    framework::Sound *bird = k == 1 ? bird1() : k == 2 ? bird2() : bird3();
    const qint64 pan = roll(-100, 100);
    if (!bird)
        return;
    bird->Pan = pan;
    bird->Play();
}

void Window1::Canvas1_MouseExit()
{
    SelectedSquare = -1;
    lastSelectedSquare = -1;
    Canvas1->repaint();
    EraseExpandedLegend();
}

// The hints follow Shift by its key events alone: a press shows them, a release hides them.
// Another program's keys never reach us, so while the program is not active the hints are
// off; when it becomes active again the keyboard is asked once whether Shift is held. A key
// event passes the filter once for each object it is offered to on its way up; only a
// change repaints.
bool Window1::ShiftWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (window->closed)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Shift) {
        framework::guarded([w = window, held = type == QEvent::KeyPress] { w->ShiftChanged(held); });
    } else if (type == QEvent::ApplicationStateChange && watched == qApp) {
        const bool active =
            static_cast<QApplicationStateChangeEvent *>(event)->applicationState() == Qt::ApplicationActive;
        framework::guarded([w = window, active] { w->ShiftChanged(active && w->shiftHeld && w->shiftHeld()); });
    }
    return QObject::eventFilter(watched, event);
}

void Window1::ShiftChanged(bool held)
try {
    if (held == ShowAllSquares)
        return;
    ShowAllSquares = held;
    Canvas1->repaint();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.ShiftChanged"));
}

void Window1::Timer5_Action()
try {
    QImage scratch(50, 50, QImage::Format_RGB32);
    isDoingExplosion = false;
    // The cells this tick draws over: the only part of the board the quick repaint copies.
    QRegion changed;
    for (qint64 i = 0; i < myExplosions.size(); ++i) {
        Explosion &e = myExplosions[i];
        if (e.CurrentFrame <= 1)
            continue;
        isDoingExplosion = true;
        e.CurrentFrame -= 1;
        QPainter s(&scratch);
        s.drawImage(0, 0, e.Background);
        s.drawImage(0, 0, pExplosion[22 - e.CurrentFrame]);
        s.end();
        QPainter b(&mainBoardPict);
        b.drawImage(int(e.x), int(e.y), scratch);
        changed += QRect(int(e.x), int(e.y), 50, 50);
        ++boardPictVersion;
    }
    bool ended = false;
    for (qint64 n = myExplosions.size() - 1; n >= 0; --n) {
        const Explosion &e = myExplosions[n];
        if (e.CurrentFrame < 2) {
            QPainter b(&mainBoardPict);
            b.drawImage(int(e.x), int(e.y), e.Background);
            b.end();
            changed += QRect(int(e.x), int(e.y), e.Background.width(), e.Background.height());
            ++boardPictVersion;
            myExplosions.removeAt(n);
            ended = true;
        }
    }
    BoardRender &render = boardRenderState();
    // What the frames cover no longer matches the render's key, and the canvas copy must
    // follow them.
    render.stale += changed;
    render.copyStale += changed;
    // The quick repaint only when the canvas would show something new: an idle tick
    // paints nothing. With the canvas as it was, it copies only the changed cells.
    if (boardPictVersion != shownBoardVersion || Canvas1->size() != shownCanvasSize) {
        const bool sameCanvas = Canvas1->size() == shownCanvasSize && !changed.isEmpty();
        render.quick = sameCanvas ? BoardRender::onCanvas(changed, mainBoardPict.size(), Canvas1->size()) : QRegion();
        redrawIsForExplosion = true;
        if (sameCanvas)
            Canvas1->repaint(render.quick);
        else
            Canvas1->repaint();
        redrawIsForExplosion = false;
        render.quick = QRegion();
    }
    if (ended)
        Canvas1->repaint();
    // Nothing left to animate: the timer rests until the next explosion starts it, and the
    // board takes mouse moves again (as the next tick would have let it).
    if (myExplosions.isEmpty()) {
        Timer5->stop();
        isDoingExplosion = false;
    }
} catch (framework::RuntimeException &e) {
    redrawIsForExplosion = false;
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Timer5"));
}
