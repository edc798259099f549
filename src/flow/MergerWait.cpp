#include "flow/MergerWait.h"

#include "gamewindow/Window1.h"

#include <QPointer>

namespace MergerWait {

namespace {

QPointer<const Window1> game;
qint64 awaited = 0;

} // namespace

void asked(const Window1 &w)
{
    if (game != &w) {
        game = &w;
        awaited = 0;
    }
    ++awaited;
}

bool ran(const Window1 &w)
{
    if (game != &w || awaited == 0)
        return false;
    return --awaited == 0;
}

bool waiting(const Window1 &w)
{
    return game == &w && awaited > 0;
}

void clear()
{
    awaited = 0;
}

} // namespace MergerWait
