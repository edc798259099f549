#include "framework/NestedWait.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

namespace framework {

void waitUntil(const std::function<bool()> &done, int pollMs)
{
    if (done())
        return;
    QEventLoop loop;
    auto check = [&] {
        if (loop.isRunning() && done())
            loop.quit();
    };
    // aboutToBlock comes from the thread's dispatcher, so it also fires while a dialog's
    // own loop runs above this one; quitting then takes effect once that dialog has closed
    // and control is back in this loop.
    QMetaObject::Connection idle;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    if (pollMs > 0)
        poll.start(pollMs);
    loop.exec();
    QObject::disconnect(idle);
}

} // namespace framework
