// The set-up window's seats' connections: the host's one listener per network seat, the
// sockets' events and the network timers. What the messages do is network play's to fill
// in; for now a connection is made and held, and nothing is sent or read.
#include "framework/Failure.h"
#include "framework/Guard.h"
#include "setup/frmMain.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

framework::LineSocket &frmMain::TCPSocket1(qint64 index)
{
    if (index < 1 || index > 3 || !sockets[size_t(index)])
        framework::raiseNilObject("TCPSocket1");
    return *sockets[size_t(index)];
}

QTcpServer *frmMain::listenerOf(qint64 index) const
{
    return index >= 1 && index <= 3 ? listeners[size_t(index)] : nullptr;
}

void frmMain::WireSocket(qint64 index)
{
    framework::LineSocket *s = sockets[size_t(index)];
    s->setObjectName(QStringLiteral("TCPSocket1_%1").arg(index));
    connect(s, &framework::LineSocket::errorOccurred, this,
            [this, index](int code) { framework::guarded([&] { TCPSocket1_Error(index, code); }); });
    connect(s, &framework::LineSocket::lineReceived, this,
            [this, index] { framework::guarded([&] { TCPSocket1_DataAvailable(index); }); });
    connect(s, &framework::LineSocket::connected, this,
            [this, index] { framework::guarded([&] { TCPSocket1_Connected(index); }); });
}

bool frmMain::ListenForSeat(qint64 index)
{
    if (index < 1 || index > 3)
        return false;
    QTcpServer *&server = listeners[size_t(index)];
    if (!server) {
        server = new QTcpServer(this);
        server->setObjectName(QStringLiteral("Listener%1").arg(index));
        server->setMaxPendingConnections(1);
        connect(server, &QTcpServer::newConnection, this, [this, index] { framework::guarded([&] { AcceptSeat(index); }); });
    }
    server->close();
    if (!server->listen(QHostAddress::Any, quint16(BasePort + index))) {
        TCPSocket1_Error(index, int(server->serverError()));
        return false;
    }
    return true;
}

void frmMain::AcceptSeat(qint64 index)
{
    QTcpServer *server = listeners[size_t(index)];
    QTcpSocket *first = server->nextPendingConnection();
    // A seat takes one player: the listener closes at once and any other caller is turned away.
    server->close();
    while (QTcpSocket *extra = server->nextPendingConnection()) {
        extra->abort();
        extra->deleteLater();
    }
    if (!first)
        return;
    framework::LineSocket *old = sockets[size_t(index)];
    old->Close();
    old->deleteLater();
    sockets[size_t(index)] = new framework::LineSocket(first, this);
    WireSocket(index);
    TCPSocket1_Connected(index);
}

void frmMain::CloseSockets()
{
    for (size_t k = 1; k <= 3; ++k) {
        if (sockets[k])
            sockets[k]->Close();
        if (listeners[k])
            listeners[k]->close();
    }
}

void frmMain::TCPSocket1_Connected(qint64 index)
{
    Q_UNUSED(index);
}

void frmMain::TCPSocket1_DataAvailable(qint64 index)
{
    Q_UNUSED(index);
}

void frmMain::TCPSocket1_Error(qint64 index, int code)
{
    Q_UNUSED(index);
    Q_UNUSED(code);
}

void frmMain::Timer1_Action() {}

void frmMain::Timer2_Action() {}

void frmMain::Timer3_Action() {}

void frmMain::ExtractIt(const QString &message, qint64 index)
{
    Q_UNUSED(message);
    Q_UNUSED(index);
}
