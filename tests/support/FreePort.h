// A free base port for network games on loopback, for the tests and the network fuzz targets
// (which link this file alone, without GoogleTest).
#pragma once

#include <QtGlobal>

namespace testsupport {

// A base port whose three network ports (base + 1 to base + 3) were free a moment ago. It is
// drawn below the kernel's range of ephemeral ports: outgoing connections of tests running
// beside this one take ports from that range at any moment, and a game's listen that fails
// opens a box nobody answers. Two tests drawing the same base at the same moment stay possible,
// but rare.
quint16 freeBasePort();

} // namespace testsupport
