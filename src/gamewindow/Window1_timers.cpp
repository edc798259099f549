// The game loop. Timer2, Timer7 and Timer8 fire once after the window opens (start the
// game, mark the board window as up, re-apply the menu bar). Timer3 ticks until the game
// is called: it keeps the local player's Call Game and Buy Stock buttons current, makes a
// held call of the game once the merger pipeline has settled, and otherwise hands at most
// one queued merger per tick to the queue reader. Timer1 is the turn advance: armed once at
// the end of each turn on the host, it waits (re-arming itself) until no merger is queued
// or running, no remote answer is awaited and no call is held. The call stops them all.
//
// Ticks of Timer1 and Timer3 keep arriving inside nested event loops (the modal trade
// dialog, the host's wait for a remote "TradeDone", the computer's wait for an empty
// queue); the pipeline state Module1::NetThreadIsUp and Module1::netFlag keep those ticks
// from starting a second merger or advancing the turn too early.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"
#include "net/Referee.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

void Window1::armTimer1()
{
    Timer1->setSingleShot(true);
    Timer1->start(1);
}

void Window1::Timer1_Action()
try {
    if (!Mergers.isEmpty() || Module1::NetThreadIsUp > 0 || !Module1::netFlag || heldCall.held) {
        armTimer1();
        return;
    }
    // A remote seat's tile request that came while a merger ran is answered now.
    referee::dealHeldTiles(*this);
    NextPlayer(false);
    if (Module1::GameOver)
        return;
    Canvas1->update();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Timer1"));
}

void Window1::Timer2_Action()
try {
    NewGame();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Timer2"));
}

void Window1::Timer3_Action()
try {
    // Every tick of the local player's turn, also while a merger runs. The end test is
    // only made while Call Game is off, and this never turns it off again. A client's
    // seat is only a placeholder turn until the host has named the first player.
    if (Module1::CurrentPlayer == 4) {
        if (!PushButton3->isEnabled() && (Module1::isHost || firstPlayerKnown))
            PushButton3->setEnabled(Check4GameEnd());
        SetBuyStockButton();
    }
    // The first tick that finds the pipeline settled makes a held call; the call stops
    // this timer.
    if (heldCall.held && pipelineSettled()) {
        const HeldCall call = heldCall;
        heldCall = {};
        makeCall(call.fromNetwork, call.fromMember);
        return;
    }
    RunNextQueuedMerger();
    // Every millisecond only while a merger is queued or running or a call waits for them.
    // Otherwise a slow beat keeps the buttons current (a tick costs well under a
    // microsecond, but every wake-up of the event loop costs far more) without waking an
    // idle window all the time.
    const int period = Mergers.isEmpty() && Module1::NetThreadIsUp == 0 && !heldCall.held ? 100 : 1;
    if (Timer3->interval() != period)
        Timer3->setInterval(period);
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Timer3"));
}

void Window1::Timer7_Action()
{
    Module1::GameIsUp = true;
}

void Window1::Timer8_Action()
try {
    // Applies the window's menu bar again now that the window is up.
    setMenuBar(menuBar());
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Timer8"));
}
