// The rules a game's state keeps whatever a peer sends, as one checker that the network fuzz
// targets and the tests share. It reads the running game (the companies, the seats, seat 4's
// player from the game window, the racks and the laid squares) and changes nothing.
#pragma once

#include <QStringList>

class Window1;

namespace testsupport {

enum class InvariantSide {
    // Every rule: one owner per square and only laid squares listed; for each company not
    // blocked by the zoning limit, the bank plus all holdings is 25, each in 0 to 25; no
    // seat's cash below 0; no rack over six tiles or holding a laid square.
    Host,
    // What a client can be held to whatever its host sends: the bank within 0 to 25, no
    // holding over 25 (one below 0 is shown by its box), the racks. A square listed twice
    // after a lying host's merger or replay is the accepted exception.
    Client,
};

// One line per broken rule, each opening with the rule's name and a colon ("one owner: square
// 7 listed by 2 and 7"), so runs can be grouped by rule; empty when every rule holds.
QStringList brokenInvariants(const Window1 &w, InvariantSide side);

// The rule's name of one line of brokenInvariants.
QString invariantRule(const QString &brokenLine);

} // namespace testsupport
