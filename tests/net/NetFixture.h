// Network fixtures: a game board whose set-up window has seats with known identities and
// raw peers on loopback for the members, so a test hands lines to the parser and reads the
// exact bytes each peer was sent.
#pragma once

#include "setup/frmMain.h"
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"

#include <memory>

namespace testsupport {

// Seat identities on the host: seat k holds 100 * k + k (101, 202, 303, 404).
class HostNet : public GameBoard {
protected:
    std::unique_ptr<LoopbackSeats> seats;

    void SetUp() override
    {
        GameBoard::SetUp();
        Module1::isHost = true;
        remoteSeats13();
        for (qint64 s = 1; s <= 4; ++s)
            Module1::gOtherPlayers[s]->UID = 101 * s;
        Module1::gOtherPlayers[1]->Name = QStringLiteral("Ann");
        Module1::gOtherPlayers[3]->Name = QStringLiteral("Cy");
        Module1::netFlag = true;
        seats = std::make_unique<LoopbackSeats>(QList<int>{1, 3});
        ASSERT_TRUE(seats->allConnected());
    }
    void TearDown() override
    {
        seats.reset();
        GameBoard::TearDown();
    }
    static void extract(const char *line, qint64 from) { frmMain::get().ExtractIt(QString::fromLatin1(line), from); }
};

// A client: seat 4 is 404 here, the host's own player sits on seat 1 (101) and the other
// client on seat 3 (303); member 1 is the connection to the host.
class ClientNet : public GameBoard {
protected:
    std::unique_ptr<LoopbackSeats> host;

    void SetUp() override
    {
        GameBoard::SetUp();
        Module1::isHost = false;
        Module1::GameType = 2;
        for (qint64 s = 1; s <= 4; ++s) {
            Module1::gOtherPlayers[s]->UID = 101 * s;
            if (s < 4)
                Module1::gOtherPlayers[s]->Type = 2;
        }
        frmMain::get().isJoin = true;
        host = std::make_unique<LoopbackSeats>(QList<int>{1});
        ASSERT_TRUE(host->allConnected());
    }
    void TearDown() override
    {
        host.reset();
        GameBoard::TearDown();
    }
    static void extract(const char *line) { frmMain::get().ExtractIt(QString::fromLatin1(line), 1); }
};

} // namespace testsupport
