// Remote seats on loopback: a local server to which the set-up window's sockets
// (frmMain::TCPSocket1(k)) connect, so a test can read exactly what each seat was sent.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

class LoopbackSeats {
public:
    // Connects frmMain::TCPSocket1(k) for each listed index to a fresh server on 127.0.0.1, as
    // seats already in the game (their connections get no handshake, and their lines are not
    // numbered: no return is tried for them).
    explicit LoopbackSeats(const QList<int> &indexes);
    ~LoopbackSeats();

    bool allConnected() const { return ok; }
    // From now on each far end answers every "DoMerger" it receives with "TradeDone", and
    // the set-up window's message pump runs, as a remote player with no shares would.
    void answerTradePhases();
    // The far end of socket k sends these bytes (whole lines end with a carriage return);
    // the set-up window's message pump must run for the game to hear them.
    void send(int index, const QByteArray &bytes);
    // Every byte the far end of socket k has received so far, in order (it waits until the
    // writes in flight have arrived).
    QByteArray received(int index);
    // The same cut into lines at carriage returns (each line without it).
    QStringList lines(int index);

private:
    QTcpServer *server = nullptr;
    QMap<int, QTcpSocket *> peers;
    QMap<int, QByteArray> data;
    QMap<int, QByteArray> unanswered; // received text not yet looked at for "DoMerger"
    bool ok = true;
};

} // namespace testsupport
