#include "framework/LineSocket.h"
#include "framework/Guard.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace framework {

LineSocket::LineSocket(QObject *parent) : QObject(parent), sock(new QTcpSocket(this))
{
    attach();
}

LineSocket::LineSocket(QTcpSocket *connectedSocket, QObject *parent) : QObject(parent), sock(connectedSocket)
{
    sock->setParent(this);
    attach();
}

LineSocket::~LineSocket() = default;

void LineSocket::attach()
{
    connect(sock, &QTcpSocket::readyRead, this, [this] { guarded([this] { readAvailable(); }); });
    connect(sock, &QTcpSocket::connected, this, [this] {
        if (connectTimer)
            connectTimer->stop();
        // A new connection is a new stream: what an earlier one left unfinished is no line.
        framer.reset();
        emit connected();
    });
    connect(sock, &QTcpSocket::disconnected, this, &LineSocket::disconnected);
    connect(sock, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (connectTimer)
            connectTimer->stop();
        emit errorOccurred(int(e));
    });
}

void LineSocket::Connect(const QString &address, quint16 port)
{
    framer.reset();
    sock->abort();
    if (!connectTimer) {
        connectTimer = new QTimer(this);
        connectTimer->setSingleShot(true);
        connectTimer->setInterval(kConnectTimeoutMs);
        connect(connectTimer, &QTimer::timeout, this, [this] { guarded([this] { connectTimedOut(); }); });
    }
    connectTimer->start();
    sock->connectToHost(address, port);
}

void LineSocket::connectTimedOut()
{
    if (connectTimer)
        connectTimer->stop();
    if (sock->state() == QAbstractSocket::ConnectedState || sock->state() == QAbstractSocket::UnconnectedState)
        return;
    sock->abort();
    emit errorOccurred(int(QAbstractSocket::SocketTimeoutError));
}

void LineSocket::Close()
{
    if (connectTimer)
        connectTimer->stop();
    // A flush, not an abort: lines written just before (the call of the game) still go.
    // A second close while that flush runs leaves it be.
    if (sock->state() == QAbstractSocket::ConnectedState)
        sock->disconnectFromHost();
    else if (sock->state() != QAbstractSocket::ClosingState)
        sock->abort();
}

bool LineSocket::IsConnected() const
{
    return sock->state() == QAbstractSocket::ConnectedState;
}

void LineSocket::Write(const QString &text)
{
    if (!IsConnected())
        return;
    sock->write(encodeLine(text));
}

void LineSocket::clearPending()
{
    lines.clear();
    framer.reset();
}

void LineSocket::readAvailable()
{
    bool any = false;
    while (sock->bytesAvailable() > 0) {
        const LineFramer::Result got = framer.feed(sock->readAll());
        for (int i = 0; i < got.tooLong; ++i)
            emit lineTooLong();
        for (const QString &line : got.lines) {
            if (lines.size() >= kMaxQueuedLines) {
                // Far more than any game sends ahead of being read: a flood. The peer is
                // dropped; its seat is handled as a lost connection.
                lines.clear();
                framer.reset();
                sock->abort();
                emit protocolError();
                return;
            }
            lines.enqueue(line);
            any = true;
        }
    }
    if (any)
        emit lineReceived();
}

} // namespace framework
