/*
 * Routes one message line by Module1::isHost: the host fans it out through frmMain's per-seat
 * sockets, and a client sends it inward. wireText flattens free text into a single field before it
 * is put into a line.
 */
#include "model/GameMessages.h"

#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "setup/frmMain.h"

namespace GameMessages {

void sendGameMessage(const QString &line)
{
    if (Module1::isHost)
        sendToRemoteSeats(line);
    else
        sendToHost(line);
}

void sendToRemoteSeats(const QString &line, qint64 exceptSeat)
{
    // A seat counts as remote only while its Type is 2; local and computer seats get nothing.
    for (qint64 k = 1; k <= 3; ++k)
        if (PlacementRules::seat(k).Type == 2 && k != exceptSeat)
            frmMain::get().TCPSocket1(k).Write(line);
}

void sendToSeat(qint64 seat, const QString &line)
{
    if (seat >= 1 && seat <= 3 && PlacementRules::seat(seat).Type == 2)
        frmMain::get().TCPSocket1(seat).Write(line);
}

void sendToHost(const QString &line)
{
    // A client's one connection, to the host, is socket 1.
    frmMain::get().TCPSocket1(1).Write(line);
}

QString wireText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('@'), QChar(0xA9));
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // NUL is replaced too, so no field carries a character that could cut the line short on the
    // receiving side.
    out.replace(QChar(0), QLatin1Char(' '));
    return out;
}

} // namespace GameMessages
