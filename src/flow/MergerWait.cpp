/*
 * Keeps a client's count of asked but unrun mergers in Window1::mergersAwaited.
 */
#include "flow/MergerWait.h"

#include "gamewindow/Window1.h"

namespace MergerWait {

void asked(Window1 &w)
{
    ++w.mergersAwaited;
}

bool ran(Window1 &w)
{
    // An unasked merger never takes the count below 0.
    if (w.mergersAwaited == 0)
        return false;
    return --w.mergersAwaited == 0;
}

bool waiting(const Window1 &w)
{
    return w.mergersAwaited > 0;
}

void clear(Window1 &w)
{
    w.mergersAwaited = 0;
}

} // namespace MergerWait
