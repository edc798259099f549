/*
 * Builds a game window, then stops its child timers before returning it.
 */
#include "support/QuietWindow.h"
#include "gamewindow/Window1.h"

#include <QTimer>

namespace testsupport {

Window1 *createQuietWindow()
{
    Window1 *w = Window1::create();
    for (QTimer *t : w->findChildren<QTimer *>())
        t->stop();
    return w;
}

} // namespace testsupport
