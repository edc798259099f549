// Call Game and Buy Stock follow the game state without a beat: each time the event loop
// has handled what woke it and is about to sleep, the local player's buttons are set from
// the end test and the Buy Stock rule. Every change an event makes (a play, a purchase, a
// trade phase, a merger, a turn advance, a received line, a key, a dialog closing) is
// therefore on the buttons before the program waits again, and an idle game wakes for
// nothing. The dispatcher also signals inside the nested loops of dialogs, as a beat did.
// A turn advance that waited for the pipeline is armed again here once it has settled, and
// so is a held call of the game.
#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"

#include <QAbstractEventDispatcher>
#include <QPushButton>

void Window1::UpdateTurnButtons()
{
    if (inButtonUpkeep || finished() || !human)
        return;
    inButtonUpkeep = true;
    framework::guarded([this] {
        if (Module1::CurrentPlayer != 4)
            return;
        // The end test is only made while Call Game is off, and this never turns it off.
        // A client's seat is only a placeholder turn until the host has named the first
        // player, and a client that asked its host for the call makes no move.
        if (!PushButton3->isEnabled() && (Module1::isHost || firstPlayerKnown) && !heldCall.isAsked())
            PushButton3->setEnabled(Check4GameEnd());
        SetBuyStockButton();
    });
    inButtonUpkeep = false;
}

void Window1::connectButtonUpkeep()
{
    if (buttonUpkeep)
        return;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        buttonUpkeep = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                               [this] {
                                   UpdateTurnButtons();
                                   resumeTurnPass();
                                   lookAtHeldCall();
                               });
}
