// The game loop. Timer2, Timer7 and Timer8 fire once after the window opens (start the
// game, mark the board window as up, re-apply the menu bar). Timer3 runs only while a
// merger needs it: from the moment a record is queued until a tick has found the queue
// empty and put the pipeline back to 0; it hands at most one queued merger per tick to the
// queue reader. (The turn buttons follow the state when the loop goes idle:
// Window1_buttonupkeep.cpp.) Timer1 is the turn advance: armed once at the end of each turn
// on the host, it fires once the loop has handled what is pending and, when a merger, a
// remote answer or a held call is still in the way, waits for the idle look that finds
// them gone, with no timer running. A held call of the game waits the same way on
// HeldCallTimer (Window1_gameend.cpp). The call stops them all.
//
// Nested event loops run inside these handlers: the computer's wait for its mergers inside
// Timer1's (or Timer2's), where Timer3 goes on running those mergers; the modal trade
// dialog and the host's wait for a remote "TradeDone" inside a Timer3 tick, where Timer3
// fires no more until the tick returns, but the button upkeep (and with it the idle looks
// of a waiting Timer1 and a held call) runs whenever the loop goes idle. The pipeline state
// Module1::NetThreadIsUp and Module1::netFlag keep what runs there from starting a second
// merger or advancing the turn too early.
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
    Timer1->start(0);
}

// "The pipeline has settled" has two meanings, which differ on purpose at state 3 (a trade
// phase has ended, its tick has returned, and Timer3's next tick, 1 ms on, puts the state
// back to 0 once the queue is empty):
//
// - pipelineAtRest (state 0): the turn pass (Timer1_Action, resumeTurnPass) and the host's
//   held tile deal (Referee::tilesRequested, answered by Timer1 through dealHeldTiles). They
//   start new work on the board as the finished round left it: a new turn, tiles rated on
//   that board. Waiting for 0 costs at most one Timer3 tick and never stalls, because Timer3
//   never stops before the state is back to 0 (timer3Needed); that is why Timer3 may not
//   stop at 3, where Timer1 would wait for ever.
// - mergersRun (state 0 or 3): the held call (mergerInPlay, pipelineSettled). The call
//   ends the game and stops Timer3 itself, so it need not wait for the tick that only
//   writes the 0: at 3 with the queue empty every merger of the round has run and its phase
//   has ended. What else the call waits for (a tile still to bring mergers, a client's host
//   phase, lines not yet handled) is mergerInPlay's own.
//
// The race the held call met in a three-company tile: between its first and second
// merger, the queue can be empty and the state 0 while the second is still to come (on a
// client it comes from the host; a square is listed by two active companies until it has
// run). The turn pass and the held deal cannot meet it. Both run on the host only (a
// client arms no Timer1 and deals nothing), and the host knows of every merger of a tile
// before the line that arms Timer1 or asks for the tiles: a local, computer or
// host-resolved tile queues all its mergers in one go (Placement::queueOrAsk in one loop,
// Referee::turnEnds); a remote seat sends all its "Ask4Merger" lines as it lays its tile,
// before its "NextTurn" and "DrawTile" (its End Turn stays off until its mergers have run,
// MergerWait), and the pump handles a member's lines in order. Its "TradeDone" for the
// first merger also comes after them, so the second is queued before the first phase ends.
// A "NextTurn" sent with mergers still unasked has the host queue the rest (turnEnds)
// before Timer1 is armed.
//
// Both are looked at only when the loop goes idle (resumeTurnPass, lookAtHeldCall), with
// no timed look: every input of both is changed by an event handler, after which the loop
// emits aboutToBlock before it sleeps again (the table of inputs and events is in
// docs/ARCHITECTURE.md, "Nothing looks on a timer while another player decides").
bool Window1::pipelineAtRest() const
{
    return Mergers.isEmpty() && Module1::NetThreadIsUp == 0 && Module1::netFlag;
}

bool Window1::mergersRun() const
{
    using namespace Module1;
    return Mergers.isEmpty() && (NetThreadIsUp == 0 || NetThreadIsUp == 3) && netFlag;
}

bool Window1::turnPassSettled() const
{
    return pipelineAtRest() && !heldCall.waits();
}

void Window1::resumeTurnPass()
{
    if (!turnPassWaiting || finished() || !turnPassSettled())
        return;
    turnPassWaiting = false;
    armTimer1();
}

void Window1::Timer1_Action()
try {
    if (!turnPassSettled()) {
        turnPassWaiting = true;
        return;
    }
    turnPassWaiting = false;
    // A remote seat's tile request that came while a merger ran is answered now.
    Referee::dealHeldTiles(*this);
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

bool Window1::timer3Needed() const
{
    return !finished() && (!Mergers.isEmpty() || Module1::NetThreadIsUp != 0);
}

void Window1::kickTimer3()
{
    if (Timer3 && !Timer3->isActive() && !finished())
        Timer3->start(1);
}

void Window1::Timer3_Action()
try {
    RunNextQueuedMerger();
    // Decided at the end of the tick: the timer runs on while a record waits or a merger is
    // not yet back to state 0 (stopping at state 3 would leave Timer1 waiting for ever);
    // otherwise it stops until the next record kicks it. A held call does not keep it: it
    // is looked at when the loop goes idle.
    if (!timer3Needed())
        Timer3->stop();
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
