#include "support/LoopbackSeats.h"

#include "setup/frmMain.h"
#include "support/TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

LoopbackSeats::LoopbackSeats(const QList<int> &indexes) : server(new QTcpServer)
{
    ok = server->listen(QHostAddress::LocalHost, 0);
    for (int k : indexes) {
        if (!ok)
            break;
        framework::LineSocket &socket = frmMain::get().TCPSocket1(k);
        socket.Connect(QStringLiteral("127.0.0.1"), server->serverPort());
        ok = waitUntil([&] { return server->hasPendingConnections() && socket.IsConnected(); }, 5000);
        if (ok)
            peers[k] = server->nextPendingConnection();
    }
}

LoopbackSeats::~LoopbackSeats()
{
    for (auto it = peers.begin(); it != peers.end(); ++it) {
        if (frmMain::exists())
            frmMain::get().TCPSocket1(it.key()).Close();
        delete it.value();
    }
    delete server;
}

QByteArray LoopbackSeats::received(int index)
{
    QTcpSocket *peer = peers.value(index);
    if (!peer)
        return {};
    if (QTcpSocket *writer = frmMain::get().TCPSocket1(index).socket())
        writer->flush();
    // Loopback delivers promptly; a quiet spell of 100 ms means everything written is here.
    while (peer->waitForReadyRead(100))
        data[index] += peer->readAll();
    data[index] += peer->readAll();
    return data[index];
}

QStringList LoopbackSeats::lines(int index)
{
    QStringList result = QString::fromLatin1(received(index)).split(QChar(13));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace testsupport
