// The host's trade phase of one merger in a network game. Window1::TradeStock makes one
// per merger, fills it and runs it; it returns when every holder has decided. It runs on
// the event loop like everything else: the waits for remote answers are nested loops.
#pragma once

#include <QtGlobal>

class Window1;

class NetTradeClass {
public:
    // The phase runs on this game window (the one whose TradeStock made it).
    explicit NetTradeClass(Window1 &window) : window(window) {}

    qint64 Square = 0;
    qint64 KeepCompany = 0;
    qint64 DeadCompany = 0;
    // Carried from the merger record; the phase does not read them.
    qint64 UID = 0;
    bool FromNetwork = false;

    // Stops play, lets the seats decide in turn order from the current player, and
    // starts play again, also when a decision fails. Never sets HumanHoldStock.
    void ThreadlessRun();

    // A remote player's turn in the phase (whatever the host records of his holdings):
    // his machine is sent "DoMerger" and decides; the phase waits (a nested event loop)
    // for its "TradeDone" (also while the seat is away), the game's end or the network's
    // reset.
    void remoteSeatDecides(qint64 seat);

private:
    Window1 &window;
};
