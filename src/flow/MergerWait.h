// A network client's wait for the mergers its own tile asked of the host ("Ask4Merger").
// Until it has run as many of the host's "DoMerger" mergers as it asked for, its board and
// share prices are not yet the host's, so Buy Stock and End Turn stay off. The count lives
// in the game's window (Window1::mergersAwaited) and goes back to 0 with the game.
#pragma once

class Window1;

namespace MergerWait {

// The client asked the host for one more merger of its tile.
void asked(Window1 &w);
// The client ran one of the host's mergers; true when that ended the wait.
bool ran(Window1 &w);
// Mergers asked for and not yet run.
bool waiting(const Window1 &w);
// A new turn: nothing is awaited any more.
void clear(Window1 &w);

} // namespace MergerWait
