// One TCP connection that speaks the game's line protocol: lines end with a carriage
// return, text is Windows-1252. Received bytes are cut into lines by LineFramer, with a
// capped line length, and both what waits to be read and what waits to be sent are capped
// in bytes, so a peer can make us hold no more than a bounded amount: one that goes over
// either cap is dropped (protocolError()).
#pragma once

#include "framework/LineFraming.h"

#include <QObject>
#include <QQueue>
#include <QString>

class QTcpSocket;
class QTimer;

namespace framework {

class LineSocket : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxLineBytes = LineFramer::kMaxLineBytes;
    // Received lines that may wait for the reader, and their bytes (with the unfinished
    // line); a peer that sends more than this ahead of the game is dropped (protocolError()).
    // The byte cap holds what an honest host sends a client whose pump is held by a window
    // a line opened: the host goes on only until the turn or trade phase comes to that
    // client, a round of at most three other seats' turns of at most a few hundred lines,
    // some 0.3 MB even with every log line at its longest; 2 MiB leaves a margin of six.
    static constexpr qsizetype kMaxQueuedLines = 2000;
    static constexpr qsizetype kMaxQueuedBytes = 2 * 1024 * 1024;
    // Bytes that may wait to be sent to the peer: Qt's write buffer, or while away what is
    // kept for its return. A peer that stops reading is dropped once it is this far behind.
    static constexpr qsizetype kMaxPendingBytes = 2 * 1024 * 1024;
    // An attempt to connect that is not answered within this time is given up.
    static constexpr int kConnectTimeoutMs = 5000;

    explicit LineSocket(QObject *parent = nullptr);
    // Takes ownership of an already connected socket (the host's accepted connections).
    explicit LineSocket(QTcpSocket *connected, QObject *parent = nullptr);
    ~LineSocket() override;

    // Drops whatever connection or attempt there is, then tries to connect.
    void Connect(const QString &address, quint16 port);
    // Ends the connection, sending what is still queued first.
    void Close();
    bool IsConnected() const;

    // Queues the text for sending and returns at once. Text written while the socket is
    // not connected is dropped, unless it keeps lines while away (below). A write that
    // would leave more than kMaxPendingBytes waiting drops the peer: the connection is
    // aborted and protocolError() follows from the event loop; later writes are kept or
    // dropped as for any lost connection.
    void Write(const QString &text);

    // While on, text written while not connected is kept, in order, up to kMaxPendingBytes
    // (from the first line that would go beyond, nothing more is kept, so what is kept is
    // always the stream as written up to a point; logged), for the member that serves the
    // seat's return (takeKept()).
    void keepWhileAway(bool on);
    bool keepsWhileAway() const { return keeping; }
    QByteArray takeKept();
    // Sends bytes already encoded (a return's kept lines), under the same cap.
    void writeBytes(const QByteArray &bytes);
    // What waits to be sent: Qt's write buffer while connected, else the kept lines.
    qsizetype pendingBytes() const;

    // Received whole lines (without their carriage return), oldest first.
    bool hasLine() const { return !lines.isEmpty(); }
    QString takeLine()
    {
        queuedBytes -= lines.head().size();
        return lines.dequeue();
    }
    qsizetype pendingLines() const { return lines.size(); }
    // The received lines waiting for the reader, oldest first.
    const QQueue<QString> &queuedLines() const { return lines; }
    // The received bytes waiting for the reader: whole lines and the unfinished one.
    qsizetype queuedLineBytes() const { return queuedBytes + framer.partialSize(); }
    // Forgets every received line and the unfinished one.
    void clearPending();

    // The attempt's time-out (a test calls it instead of waiting): an attempt still not
    // connected is aborted and reported as SocketTimeoutError.
    void connectTimedOut();

    QTcpSocket *socket() const { return sock; }

signals:
    void connected();
    void disconnected();
    void lineReceived();
    void lineTooLong();
    // The peer sent more than may wait, or left more than may wait unread: its connection
    // has been aborted.
    void protocolError();
    // A QAbstractSocket::SocketError; a close asked for here reports none.
    void errorOccurred(int code);

private:
    void attach();
    void readAvailable();
    // Over a cap: the peer is dropped.
    void overflow(bool queued);

    QTcpSocket *sock = nullptr;
    QTimer *connectTimer = nullptr;
    LineFramer framer;
    QQueue<QString> lines;
    qsizetype queuedBytes = 0;
    bool keeping = false;
    bool keptFull = false;
    QByteArray kept;
};

} // namespace framework
