#include "framework/LineSocket.h"
#include "framework/Guard.h"
#include "framework/Windows1252.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcLineSocket, "tallorn.net.socket")

namespace framework {

namespace {

constexpr quint64 kFnvOffset = 14695981039346656037ULL;
constexpr quint64 kFnvPrime = 1099511628211ULL;

quint64 fnv1a(quint64 hash, const QByteArray &bytes)
{
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= kFnvPrime;
    }
    return hash;
}

} // namespace

void setKeepAlive(QTcpSocket *socket)
{
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return;
    const int on = 1;
    const int idle = LineSocket::kKeepAliveIdleS;
    const int interval = LineSocket::kKeepAliveIntervalS;
    const int count = LineSocket::kKeepAliveCount;
    const bool ok = setsockopt(int(fd), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
                    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
                    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 &&
                    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count) == 0;
    if (!ok)
        qCWarning(lcLineSocket) << "TCP keep-alive could not be set; a vanished peer is noticed only by the system's defaults";
}

LineSocket::LineSocket(QObject *parent) : QObject(parent), sock(new QTcpSocket(this))
{
    attach();
}

LineSocket::LineSocket(QTcpSocket *connectedSocket, QObject *parent) : QObject(parent), sock(connectedSocket)
{
    sock->setParent(this);
    attach();
    setKeepAlive(sock);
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
        setKeepAlive(sock);
        emit connected();
    });
    connect(sock, &QTcpSocket::disconnected, this, [this] {
        // The peer's own close ends a drop's reading, as does any break.
        guarded([this] { endDropping(false); });
        emit disconnected();
    });
    connect(sock, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (connectTimer)
            connectTimer->stop();
        emit errorOccurred(int(e));
    });
    // What was written before closeDropping has left: the write side may close.
    connect(sock, &QTcpSocket::bytesWritten, this, [this] {
        if (draining)
            shutWritingWhenFlushed();
    });
}

void LineSocket::adopt(QTcpSocket *connectedSocket)
{
    endDropping(false);
    QTcpSocket *old = sock;
    old->disconnect(this);
    if (old->state() == QAbstractSocket::ClosingState) {
        // Its last lines (a refusal) still go; it goes once they have.
        connect(old, &QTcpSocket::disconnected, old, &QObject::deleteLater);
    } else {
        old->abort();
        old->deleteLater();
    }
    sock = connectedSocket;
    sock->setParent(this);
    framer.reset();
    attach();
    setKeepAlive(sock);
    if (sock->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, [this] { guarded([this] { readAvailable(); }); }, Qt::QueuedConnection);
}

void LineSocket::Connect(const QString &address, quint16 port)
{
    endDropping(false);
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
    // A drop under way has already sent what was written: the close needs no flush.
    if (draining) {
        endDropping(false);
        return;
    }
    // A flush, not an abort: lines written just before (the call of the game) still go.
    // A second close while that flush runs leaves it be.
    if (sock->state() == QAbstractSocket::ConnectedState)
        sock->disconnectFromHost();
    else if (sock->state() != QAbstractSocket::ClosingState)
        sock->abort();
}

void LineSocket::Abort()
{
    if (connectTimer)
        connectTimer->stop();
    sock->abort();
    endDropping(false);
}

void LineSocket::closeDropping()
{
    if (draining)
        return;
    if (connectTimer)
        connectTimer->stop();
    // The lines waiting are dropped; an unfinished one counts once its carriage return comes.
    droppedCount = lines.size();
    lines.clear();
    queuedBytes = 0;
    draining = true;
    writingShut = false;
    if (sock->state() != QAbstractSocket::ConnectedState) {
        endDropping(false);
        return;
    }
    if (!drainTimer) {
        drainTimer = new QTimer(this);
        drainTimer->setObjectName(QStringLiteral("DrainTimer"));
        drainTimer->setSingleShot(true);
        connect(drainTimer, &QTimer::timeout, this, [this] { guarded([this] { endDropping(true); }); });
    }
    drainTimer->start(drainMs);
    shutWritingWhenFlushed();
    // What Qt has read already and not yet handed over is dropped too.
    if (sock->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, [this] { guarded([this] { readAvailable(); }); }, Qt::QueuedConnection);
}

void LineSocket::shutWritingWhenFlushed()
{
    if (!draining || writingShut || sock->state() != QAbstractSocket::ConnectedState || sock->bytesToWrite() > 0)
        return;
    const qintptr fd = sock->socketDescriptor();
    // The peer reads what was written, then the end of the stream: its side closes, and so
    // ends this connection's reading without a reset.
    if (fd >= 0 && ::shutdown(int(fd), SHUT_WR) == 0) {
        writingShut = true;
        return;
    }
    // No half-close to be had: a plain close, what is written having left.
    endDropping(false);
}

void LineSocket::endDropping(bool timedOut)
{
    if (!draining)
        return;
    draining = false;
    if (drainTimer)
        drainTimer->stop();
    if (timedOut) {
        qCWarning(lcLineSocket).noquote() << objectName() << ": the peer did not close within" << drainMs
                                          << "ms of this side's close; aborted";
        sock->abort();
    } else if (sock->state() == QAbstractSocket::ConnectedState) {
        sock->disconnectFromHost();
    }
    framer.reset();
    emit droppedUnread(droppedCount);
}

bool LineSocket::IsConnected() const
{
    return sock->state() == QAbstractSocket::ConnectedState;
}

void LineSocket::Write(const QString &text)
{
    writeBytes(encodeLine(text));
}

void LineSocket::writeBytes(const QByteArray &bytes)
{
    if (!streams) {
        if (IsConnected())
            sendNow(bytes);
        return;
    }
    // Whole lines only are numbered, logged and sent; a write without its carriage return
    // waits for the rest of its line.
    unfinishedWrite += bytes;
    qsizetype from = 0;
    for (qsizetype cr; (cr = unfinishedWrite.indexOf('\r', from)) >= 0; from = cr + 1)
        writeLine(unfinishedWrite.mid(from, cr + 1 - from));
    unfinishedWrite.remove(0, from);
}

void LineSocket::writeLine(const QByteArray &line)
{
    ++sent;
    sentHash = fnv1a(sentHash, line);
    log.push_back(line);
    logBytes += line.size();
    while (qsizetype(log.size()) > kLogLines || logBytes > kLogBytes) {
        logBytes -= log.front().size();
        log.pop_front();
    }
    if (live && IsConnected())
        sendNow(line);
}

void LineSocket::sendNow(const QByteArray &bytes)
{
    if (sock->bytesToWrite() + bytes.size() > kMaxPendingBytes) {
        qCWarning(lcLineSocket).noquote() << objectName() << ": the peer has left" << sock->bytesToWrite()
                                          << "bytes unread; dropped";
        overflow(true);
        return;
    }
    sock->write(bytes);
}

void LineSocket::writeUnnumbered(const QString &line)
{
    if (IsConnected())
        sendNow(encodeLine(line));
}

qsizetype LineSocket::pendingBytes() const
{
    return IsConnected() ? qsizetype(sock->bytesToWrite()) : 0;
}

void LineSocket::beginStreams()
{
    endStreams();
    streams = true;
}

void LineSocket::endStreams()
{
    streams = false;
    live = true;
    answerAwaited = false;
    unfinishedWrite.clear();
    log.clear();
    logBytes = 0;
    sent = received = handled = 0;
    sentHash = handledHash = kFnvOffset;
}

bool LineSocket::logHoldsAfter(qint64 count) const
{
    return count >= 0 && count <= sent && count + 1 >= oldestLogged();
}

bool LineSocket::resendAfter(qint64 count)
{
    // A count the log cannot serve leaves the member holding: going live would put later
    // lines on the wire after a gap the peer can never fill.
    if (!logHoldsAfter(count))
        return false;
    live = true;
    for (auto it = log.begin() + qsizetype(count + 1 - oldestLogged()); it != log.end(); ++it)
        if (IsConnected())
            sendNow(*it);
    return true;
}

QString LineSocket::takeLine()
{
    QString line = lines.dequeue();
    queuedBytes -= line.size();
    if (streams) {
        ++handled;
        handledHash = fnv1a(fnv1a(handledHash, toWindows1252(line)), QByteArray(1, '\r'));
    }
    return line;
}

void LineSocket::receiveLine(const QString &line)
{
    lines.enqueue(line);
    queuedBytes += line.size();
    if (streams)
        ++received;
    emit lineReceived();
}

void LineSocket::clearPending()
{
    lines.clear();
    queuedBytes = 0;
    framer.reset();
}

void LineSocket::overflow(bool writing)
{
    // A flood is no game's: what it left waiting goes (counted as received, so a return
    // does not bring it back). A peer dropped because it stopped reading sent the lines
    // waiting here as the game's: they stay for the reader, as after any other loss.
    if (!writing) {
        lines.clear();
        queuedBytes = 0;
    }
    framer.reset();
    sock->abort();
    // A write comes from inside the game's own work (a receiver, a relay to every seat):
    // the seat's loss is handled once that has finished, and what it still writes goes into
    // the log like any line written while it is away.
    if (writing)
        QMetaObject::invokeMethod(this, [this] { emit protocolError(); }, Qt::QueuedConnection);
    else
        emit protocolError();
}

void LineSocket::readAvailable()
{
    if (answerAwaited) {
        const QByteArray head = sock->peek(kMaxAnswerBytes);
        const qsizetype cr = head.indexOf('\r');
        if (cr < 0) {
            if (head.size() < kMaxAnswerBytes)
                return;
            answerAwaited = false;
            sock->abort();
            emit answerReceived(QString());
            return;
        }
        const QByteArray answer = sock->read(cr + 1);
        answerAwaited = false;
        framer.reset();
        emit answerReceived(fromWindows1252(answer.left(cr)));
        // The answer's handler may have ended the connection.
        if (!IsConnected())
            return;
    }
    // A connection closed with closeDropping is read to its end, and nothing of it queued.
    if (draining) {
        while (sock->bytesAvailable() > 0) {
            const LineFramer::Result got = framer.feed(sock->readAll());
            droppedCount += qint64(got.lines.size()) + got.tooLong;
        }
        return;
    }
    bool any = false;
    while (sock->bytesAvailable() > 0) {
        const LineFramer::Result got = framer.feed(sock->readAll());
        if (streams)
            received += got.tooLong;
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
            if (streams)
                ++received;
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
