#include "framework/LineSocket.h"
#include "framework/Guard.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcLineSocket, "tallorn.net.socket")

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
    // Qt reads no further ahead of us than this, so a flood waits in the kernel, not here.
    sock->setReadBufferSize(256 * 1024);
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
    if (!IsConnected() && !keeping)
        return;
    writeBytes(encodeLine(text));
}

void LineSocket::writeBytes(const QByteArray &bytes)
{
    if (!IsConnected()) {
        if (!keeping || keptFull)
            return;
        if (kept.size() + bytes.size() > kMaxPendingBytes) {
            if (!keptFull)
                qCWarning(lcLineSocket).noquote()
                    << objectName() << ": more than" << kMaxPendingBytes
                    << "bytes kept for the peer's return; it gets what was kept before";
            keptFull = true;
            return;
        }
        kept += bytes;
        return;
    }
    if (sock->bytesToWrite() + bytes.size() > kMaxPendingBytes) {
        qCWarning(lcLineSocket).noquote() << objectName() << ": the peer has left" << sock->bytesToWrite()
                                          << "bytes unread; dropped";
        overflow(true);
        return;
    }
    sock->write(bytes);
}

qsizetype LineSocket::pendingBytes() const
{
    return IsConnected() ? qsizetype(sock->bytesToWrite()) : kept.size();
}

void LineSocket::keepWhileAway(bool on)
{
    keeping = on;
    if (!on) {
        kept.clear();
        keptFull = false;
    }
}

QByteArray LineSocket::takeKept()
{
    keptFull = false;
    return std::exchange(kept, QByteArray());
}

void LineSocket::clearPending()
{
    lines.clear();
    queuedBytes = 0;
    framer.reset();
}

void LineSocket::overflow(bool queued)
{
    lines.clear();
    queuedBytes = 0;
    framer.reset();
    sock->abort();
    // A write comes from inside the game's own work (a receiver, a relay to every seat):
    // the seat's loss is handled once that has finished, and what it still writes is kept
    // for the seat's return like any line written while it is away.
    if (queued)
        QMetaObject::invokeMethod(this, [this] { emit protocolError(); }, Qt::QueuedConnection);
    else
        emit protocolError();
}

void LineSocket::readAvailable()
{
    bool any = false;
    while (sock->bytesAvailable() > 0) {
        const LineFramer::Result got = framer.feed(sock->readAll());
        for (int i = 0; i < got.tooLong; ++i)
            emit lineTooLong();
        for (const QString &line : got.lines) {
            if (lines.size() >= kMaxQueuedLines || queuedBytes + line.size() > kMaxQueuedBytes) {
                // Far more than any game sends ahead of being read: a flood. The peer is
                // dropped; its seat is handled as a lost connection.
                qCWarning(lcLineSocket).noquote()
                    << objectName() << ":" << lines.size() << "lines," << queuedBytes << "bytes waiting; dropped";
                overflow(false);
                return;
            }
            lines.enqueue(line);
            queuedBytes += line.size();
            any = true;
        }
        if (queuedLineBytes() > kMaxQueuedBytes) {
            qCWarning(lcLineSocket).noquote() << objectName() << ":" << queuedLineBytes() << "bytes waiting; dropped";
            overflow(false);
            return;
        }
    }
    if (any)
        emit lineReceived();
}

} // namespace framework
