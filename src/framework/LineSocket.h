// One TCP connection that speaks the game's line protocol: lines end with a carriage
// return, text is Windows-1252. Received bytes are cut into lines by LineFramer, with a
// capped line length and a capped number of waiting lines, so a peer can make us hold no
// more than a bounded amount.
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
    // Received lines that may wait for the reader; a peer that sends more than this ahead
    // of the game is dropped (protocolError()).
    static constexpr qsizetype kMaxQueuedLines = 2000;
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
    // not connected is dropped: nothing is kept to be sent later.
    void Write(const QString &text);

    // Received whole lines (without their carriage return), oldest first.
    bool hasLine() const { return !lines.isEmpty(); }
    QString takeLine() { return lines.dequeue(); }
    qsizetype pendingLines() const { return lines.size(); }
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
    // The peer sent more lines than may wait: its connection has been aborted.
    void protocolError();
    // A QAbstractSocket::SocketError; a close asked for here reports none.
    void errorOccurred(int code);

private:
    void attach();
    void readAvailable();

    QTcpSocket *sock = nullptr;
    QTimer *connectTimer = nullptr;
    LineFramer framer;
    QQueue<QString> lines;
};

} // namespace framework
