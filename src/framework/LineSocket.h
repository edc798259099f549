// One TCP connection that speaks the game's line protocol: lines end with a carriage
// return, text is Windows-1252. Received bytes are cut into lines here (QIODevice::readLine
// splits on line feeds), with a capped buffer so a peer that never ends its line cannot
// make us grow without limit.
#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

class QTcpSocket;

namespace framework {

class LineSocket : public QObject {
    Q_OBJECT
public:
    // Longest line we keep; a longer one is dropped whole and reported with lineTooLong().
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    explicit LineSocket(QObject *parent = nullptr);
    // Takes ownership of an already connected socket (the host's accepted connections).
    explicit LineSocket(QTcpSocket *connected, QObject *parent = nullptr);
    ~LineSocket() override;

    void Connect(const QString &address, quint16 port);
    void Close();
    bool IsConnected() const;

    // Queues the text for sending and returns at once. Text written while the socket is
    // not connected is dropped: the game goes on and the peer is told again on reconnect.
    void Write(const QString &text);

    // Received whole lines (without their carriage return), oldest first.
    bool hasLine() const { return !lines.isEmpty(); }
    QString takeLine() { return lines.dequeue(); }
    qsizetype pendingLines() const { return lines.size(); }

    QTcpSocket *socket() const { return sock; }

signals:
    void connected();
    void disconnected();
    void lineReceived();
    void lineTooLong();
    void errorOccurred(int code);

private:
    void attach();
    void readAvailable();

    QTcpSocket *sock = nullptr;
    QByteArray partial;
    bool discardingLongLine = false;
    QQueue<QString> lines;
};

} // namespace framework
