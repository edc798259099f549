// The reset every new game starts from: NewGame runs it before it deals, and whatever needs
// a game window back at its start without building a new one (the network fuzz targets)
// runs the same reset, so the two can never drift apart.
#pragma once

class Window1;

namespace GameReset {

// Puts the window's game back to its start: no company on the board or with a holder,
// every bank full (the companies above the zoning limit blocked), no tile laid or dealt,
// the log and the merger queue empty, every seat's cash at the set-up window's starting
// cash, seat 4 to play in its tile phase, the turn buttons off. Deals nothing and sends
// nothing. What a fresh window already holds it leaves as it is, so NewGame behaves the
// same with it as before.
void resetGame(Window1 &w);

} // namespace GameReset
