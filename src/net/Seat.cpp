#include "net/Seat.h"

#include "framework/LineSocket.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace net {

const char *stateName(SeatState state)
{
    switch (state) {
    case SeatState::Empty:
        return "empty";
    case SeatState::Greeting:
        return "greeting";
    case SeatState::Seated:
        return "seated";
    case SeatState::Away:
        return "away";
    case SeatState::Returning:
        return "returning";
    }
    return "?";
}

void Seat::dropCandidate()
{
    if (QTcpSocket *c = std::exchange(candidate, nullptr)) {
        c->disconnect();
        c->abort();
        c->deleteLater();
    }
}

void Seat::reset()
{
    // A flush, not an abort: a last line (the call of the game) still goes.
    if (line)
        line->Close();
    if (listener)
        listener->close();
    dropCandidate();
    secret.clear();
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
