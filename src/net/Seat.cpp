#include "net/Seat.h"

#include "framework/LineSocket.h"
#include "net/SeatListener.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

namespace net {

const char *stateName(SeatState state)
{
    switch (state) {
    case SeatState::Empty:
        return "empty";
    case SeatState::Greeting:
        return "greeting";
    case SeatState::GreetingLost:
        return "greeting lost";
    case SeatState::Seated:
        return "seated";
    case SeatState::Away:
        return "away";
    case SeatState::Returning:
        return "returning";
    case SeatState::Cancelled:
        return "cancelled";
    }
    return "?";
}

void Seat::dropArrivals()
{
    const QList<Arrival> gone = std::exchange(arrivals, {});
    for (const Arrival &a : gone) {
        if (!a.socket) {
            closeDescriptor(a.descriptor);
            continue;
        }
        a.socket->disconnect();
        a.socket->abort();
        a.socket->deleteLater();
    }
}

bool Seat::takeArrival(QTcpSocket *socket)
{
    for (qsizetype i = 0; i < arrivals.size(); ++i)
        if (arrivals[i].socket == socket) {
            arrivals.removeAt(i);
            return true;
        }
    return false;
}

void Seat::reset()
{
    // A flush, not an abort: a last line (the call of the game) still goes.
    if (line)
        line->Close();
    if (listener)
        listener->close();
    if (timer)
        timer->stop();
    dropArrivals();
    secret.clear();
    givenAway.clear();
    named = false;
    state = SeatState::Empty;
}

void Seat::forgetStreams()
{
    if (!line)
        return;
    line->clearPending();
    line->endStreams();
}

} // namespace net
