// The program's one nested wait: a method that must not return before something else has
// happened (the computer's turn waiting for the mergers its tile queued) runs a nested event
// loop until its condition holds. Timers, sockets and dialogs go on inside it.
#pragma once

#include <functional>

namespace framework {

// Runs a nested QEventLoop until `done` answers true; returns at once when it already
// does. The condition is tested each time the event loop has handled what woke it and is
// about to sleep again, which sees every change an event makes (a line, a timer, a dialog
// closing) before the loop sleeps, so the wait wakes the machine only when something
// happens. A condition that could change with no event after it would need a poll every
// `pollMs` milliseconds; the game's waits have none (0: no poll). Whoever waits must make
// sure that nothing run inside the wait can start the same work again.
void waitUntil(const std::function<bool()> &done, int pollMs = 0);

} // namespace framework
