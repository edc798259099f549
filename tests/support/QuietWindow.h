// A game window whose timers are all stopped, so a test drives every tick itself: no game
// starts behind the test's back (Timer2) and no merger runs until the test ticks Timer3.
#pragma once

class Window1;

namespace testsupport {

// Creates the game window through its game-start path (Window1::create(), Open event
// included) and stops every timer before any of them could fire. The test owns the window.
Window1 *createQuietWindow();

} // namespace testsupport
