// A quiet game window on a 12-column board (every timer stopped: each test ticks the
// timers itself), fresh program state and four seats, and helpers to lay squares, give
// them to companies and fill the local player's rack by square labels ("5B").
#pragma once

#include "support/GameBoard.h"

#include <QListWidget>
#include <gtest/gtest.h>

class GameWindowTest : public testsupport::QuietGame {
protected:
    QStringList rackLabels() const
    {
        QStringList out;
        for (int r = 0; r < w->ListBox1->count(); ++r)
            out.append(w->ListBox1->item(r)->text());
        return out;
    }
    // Seats 1 to 3 as remote players of a local game: the turn passes without a computer
    // playing and without anything sent.
    static void noComputers()
    {
        for (int seat = 1; seat <= 3; ++seat)
            Module1::gOtherPlayers[seat]->Type = 2;
    }
};
