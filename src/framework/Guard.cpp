#include "framework/Guard.h"

#include <cstdio>

namespace framework {

namespace {
UnhandledExceptionHandler &handlerSlot()
{
    static UnhandledExceptionHandler handler;
    return handler;
}
} // namespace

void setUnhandledExceptionHandler(UnhandledExceptionHandler handler)
{
    handlerSlot() = std::move(handler);
}

void reportUnhandled(RuntimeException &failure)
{
    try {
        if (handlerSlot()) {
            handlerSlot()(failure);
            return;
        }
    } catch (...) {
        // The report itself failed: fall through to standard error rather than lose it.
    }
    std::fprintf(stderr, "Tallorn: unhandled failure %lld - %s\n", (long long)failure.ErrorNumber,
                 failure.Message.toLocal8Bit().constData());
}

} // namespace framework
