// The tests' base ports: a block drawn by one test process is never drawn by another while it
// runs, so a joiner cycling through its host's ports cannot reach a game of a test beside it.

#include "support/FreePort.h"

#include <QSet>
#include <QTcpServer>

#include <gtest/gtest.h>

using testsupport::freeBasePort;

// Each draw reserves its block as every test process's draw does (one process stands in for
// many here: the reservation is by name, not by process). With some 5,600 blocks, 300 draws
// without the reservation would meet a block already drawn almost surely.
TEST(FreePort, ABlockOnceDrawnIsNeverDrawnAgainAndItsPortsAreFree)
{
    QSet<quint16> drawn;
    for (int i = 0; i < 300; ++i) {
        const quint16 base = freeBasePort();
        ASSERT_EQ(base % 4, 0) << base;
        ASSERT_FALSE(drawn.contains(base)) << "block " << base << " drawn twice";
        drawn.insert(base);
    }
    const quint16 base = *drawn.cbegin();
    for (int k = 1; k <= 3; ++k) {
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, quint16(base + k))) << base + k;
    }
}
