#include "framework/LineSocket.h"
#include "framework/Guard.h"
#include "framework/Windows1252.h"

#include <QTcpSocket>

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
    connect(sock, &QTcpSocket::connected, this, &LineSocket::connected);
    connect(sock, &QTcpSocket::disconnected, this, &LineSocket::disconnected);
    connect(sock, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { emit errorOccurred(int(e)); });
}

void LineSocket::Connect(const QString &address, quint16 port)
{
    partial.clear();
    discardingLongLine = false;
    sock->abort();
    sock->connectToHost(address, port);
}

void LineSocket::Close()
{
    sock->close();
}

bool LineSocket::IsConnected() const
{
    return sock->state() == QAbstractSocket::ConnectedState;
}

void LineSocket::Write(const QString &text)
{
    if (!IsConnected())
        return;
    sock->write(toWindows1252(text));
}

void LineSocket::readAvailable()
{
    bool any = false;
    while (sock->bytesAvailable() > 0) {
        const QByteArray chunk = sock->readAll();
        qsizetype from = 0;
        while (from < chunk.size()) {
            const qsizetype cr = chunk.indexOf('\r', from);
            const qsizetype end = cr < 0 ? chunk.size() : cr;
            if (!discardingLongLine)
                partial.append(chunk.constData() + from, end - from);
            if (partial.size() > kMaxLineBytes) {
                partial.clear();
                discardingLongLine = true;
                emit lineTooLong();
            }
            if (cr < 0)
                break;
            if (!discardingLongLine) {
                // A peer that ends lines with CR LF leaves a line feed at the start of the next line.
                if (partial.startsWith('\n'))
                    partial.remove(0, 1);
                lines.enqueue(fromWindows1252(partial));
                any = true;
            }
            partial.clear();
            discardingLongLine = false;
            from = cr + 1;
        }
    }
    if (any)
        emit lineReceived();
}

} // namespace framework
