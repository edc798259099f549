// Sending one game message to the other machines: the host writes it to every seat 1 to 3
// (in that order) that a remote player holds, a client to its connection to the host. A
// single-player game has no remote seat, so nothing is written.
#pragma once

#include <QString>

namespace GameMessages {

void sendGameMessage(const QString &line);
// The host's share of it, skipping the seat the line came from (-1 skips none).
void sendToRemoteSeats(const QString &line, qint64 exceptSeat = -1);
void sendToHost(const QString &line);
// A text field as it is sent: the separator "@" becomes "©" and a carriage return, line
// feed or NUL a space, so the whole text arrives as one field of one line.
QString wireText(const QString &text);
// A message for one seat alone (its tiles); written only when a remote player holds it.
void sendToSeat(qint64 seat, const QString &line);

} // namespace GameMessages
