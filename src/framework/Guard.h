// Every Qt entry point (slot, timer, event override) runs its body through guarded(), so a
// failure never leaves the event loop: it is handed to the unhandled-error report and the
// program goes on with the game state as the failure left it.
#pragma once

#include "framework/Failure.h"

#include <functional>
#include <new>

namespace framework {

using UnhandledExceptionHandler = std::function<bool(RuntimeException &)>;

// The application installs its report here at start-up (and the tests do the same).
void setUnhandledExceptionHandler(UnhandledExceptionHandler handler);
void reportUnhandled(RuntimeException &failure);

template <class F>
void guarded(F &&body) noexcept
{
    try {
        body();
    } catch (RuntimeException &e) {
        reportUnhandled(e);
    } catch (const std::bad_alloc &) {
        OutOfMemoryException e(QStringLiteral("Out of memory"));
        reportUnhandled(e);
    } catch (const std::exception &ex) {
        RuntimeException e(QString::fromLocal8Bit(ex.what()));
        reportUnhandled(e);
    } catch (...) {
        RuntimeException e(QStringLiteral("Unknown failure"));
        reportUnhandled(e);
    }
}

} // namespace framework
