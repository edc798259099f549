// The program's one nested wait: a method that must not return before something else has
// happened (the computer's turn waiting for the mergers its tile queued) runs a nested event
// loop until its condition holds. Timers, sockets and dialogs go on inside it.
#pragma once

#include <functional>

namespace framework {

// Runs a nested QEventLoop until `done` answers true; returns at once when it already
// does. The condition is tested each time the event loop has nothing left to do before it
// would sleep, and at least every `pollMs` milliseconds, so the wait sleeps between events
// and never spins a core. Whoever waits must make sure that nothing run inside the wait can
// start the same work again.
void waitUntil(const std::function<bool()> &done, int pollMs = 10);

} // namespace framework
