// A free base port for network games on loopback, for the tests and the network fuzz targets
// (which link this file alone, without GoogleTest).
#pragma once

#include <QtGlobal>

namespace testsupport {

// A base port whose three network ports (base + 1 to base + 3) were free a moment ago and are
// this process's alone among the tests: each base is a multiple of four, and the process holds
// it until it exits, so no two test processes running side by side ever share a port. Without
// that, a port a test leaves closed (a seat the host does not listen on, one its Cancel
// closed) could be drawn by another test, and a joiner cycling through its host's ports would
// reach the other test's game. It is drawn below the kernel's range of ephemeral ports:
// outgoing connections of tests running beside this one take ports from that range at any
// moment, and a game's listen that fails opens a box nobody answers.
quint16 freeBasePort();

} // namespace testsupport
