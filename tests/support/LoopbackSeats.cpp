/*
 * Stands in for remote players on loopback. The constructor listens on a local port and connects
 * each listed set-up socket to it, keeping the accepted far end per index. Tests then write
 * through send, read back what the game wrote through received and lines, or let answerTradePhases
 * reply to mergers. data collects every byte per index for both the reader and the trade answerer.
 * The destructor closes the game's sockets before deleting the far ends and the server.
 */
#include "support/LoopbackSeats.h"

#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QSignalBlocker>
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>

namespace testsupport {

LoopbackSeats::LoopbackSeats(const QList<int> &indexes) : server(new QTcpServer)
{
    // Port 0 lets the system choose the port. A failed listen leaves ok false, so no seat is
    // connected.
    ok = server->listen(QHostAddress::LocalHost, 0);
    for (int k : indexes) {
        if (!ok)
            break;
        frmMain &f = frmMain::get();
        framework::LineSocket &socket = f.TCPSocket1(k);
        // A seat already in the game: its connection is no new player (no handshake). It
        // speaks plainly, without numbered streams or a secret, whatever an earlier test left.
        socket.endStreams();
        f.netSeat(k).placeForTest(net::SeatState::Empty, QString());
        // The socket's signals are blocked while it connects, so the connection reaches none of
        // the game's handlers during set-up.
        const QSignalBlocker quiet(&socket);
        socket.Connect(QStringLiteral("127.0.0.1"), server->serverPort());
        // Both ends must be ready: the server has the connection queued and the game's socket
        // reports it is connected. A seat that fails within five seconds stops the loop, and ok
        // stays false.
        ok = waitUntil([&] { return server->hasPendingConnections() && socket.IsConnected(); }, 5000);
        if (ok)
            peers[k] = server->nextPendingConnection();
    }
}

LoopbackSeats::~LoopbackSeats()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        // The set-up window may already be gone when this object outlives it; only then is its
        // socket left alone.
        if (frmMain::exists())
            frmMain::get().TCPSocket1(it.key()).Close();
        delete it.value();
    }
    delete server;
}

void LoopbackSeats::answerTradePhases()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        const int k = it.key();
        QTcpSocket *peer = it.value();
        // Each chunk goes both to data, so received still returns it, and to unanswered, which is
        // scanned line by line. A line starting with DoMerger@ gets TradeDone@ back. Every
        // complete line is dropped, and a partial line waits for the next chunk.
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, k, peer] {
            const QByteArray chunk = peer->readAll();
            data[k] += chunk;
            unanswered[k] += chunk;
            qsizetype cr;
            while ((cr = unanswered[k].indexOf('\r')) >= 0) {
                if (unanswered[k].startsWith("DoMerger@"))
                    peer->write("TradeDone@\r");
                unanswered[k].remove(0, cr + 1);
            }
        });
    }
    // Timer3 drives the set-up window's message pump, which must run for the game to read these
    // replies.
    frmMain::get().Timer3->start();
}

void LoopbackSeats::send(int index, const QByteArray &bytes)
{
    if (QTcpSocket *peer = peers.value(index)) {
        peer->write(bytes);
        peer->flush();
    }
}

QByteArray LoopbackSeats::received(int index)
{
    QTcpSocket *peer = peers.value(index);
    if (!peer)
        return {};
    // The game's side is flushed first, so bytes still buffered on its socket go out before the
    // wait.
    if (QTcpSocket *writer = frmMain::get().TCPSocket1(index).socket())
        writer->flush();
    // Loopback delivers promptly; a quiet spell of 100 ms means everything written is here.
    while (peer->waitForReadyRead(100))
        data[index] += peer->readAll();
    // A last readAll picks up anything buffered when the final wait timed out.
    data[index] += peer->readAll();
    return data[index];
}

QStringList LoopbackSeats::lines(int index)
{
    // For example, "A@\rB@\r" splits into A@, B@ and an empty piece, and the empty trailing piece
    // is dropped.
    QStringList result = QString::fromLatin1(received(index)).split(QChar(13));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace testsupport
