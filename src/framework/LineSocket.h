// One TCP connection that speaks the game's line protocol: lines end with a carriage
// return, text is Windows-1252. Received bytes are cut into lines by LineFramer, with a
// capped line length, and both what waits to be read and what waits to be sent are capped
// in bytes, so a peer can make us hold no more than a bounded amount: one that goes over
// either cap is dropped (protocolError()).
//
// Once a game's streams begin (beginStreams()), the member numbers the lines of both
// directions and keeps a log of the newest lines it has written, so a connection that
// breaks can be replaced by another without a line lost or repeated: the new connection
// says how many lines each side has received, and each side sends again, from its log,
// what the other lacks. The member stays the same object across connections (the host
// hands it each new connection, adopt()), so its counts, its log and the received lines
// still waiting for the reader outlive any one connection.
#pragma once

#include "framework/LineFraming.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <deque>

class QTcpSocket;
class QTimer;

namespace framework {

// Turns on the system's TCP keep-alive with short times (LineSocket::kKeepAlive...), so a
// connection whose peer has vanished is noticed within about half a minute. The probes are
// the kernel's own: nothing new goes on the wire, and a player who thinks for minutes is
// answered for by its machine.
void setKeepAlive(QTcpSocket *socket);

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
    // Bytes that may wait to be sent to the peer in Qt's write buffer. A peer that stops
    // reading is dropped once it is this far behind.
    static constexpr qsizetype kMaxPendingBytes = 2 * 1024 * 1024;
    // The log of written lines keeps the newest this many lines and bytes. What a return
    // re-sends comes from it, and lands on top of what the receiver may still hold unread,
    // so log plus the largest honest backlog must stay under the receiver's caps above. A
    // whole 12-column game with two trading clients (95 tiles drawn) wrote 431 lines to one
    // seat; a 24-column game draws twice the tiles, so under 1,000 lines: the log holds about
    // a whole game, and an honest backlog (one round, a few hundred lines, some 0.3 MB at
    // most) fits beside it within 2,000 lines and 2 MiB.
    static constexpr qsizetype kLogLines = 1000;
    static constexpr qsizetype kLogBytes = 512 * 1024;
    // A connection closed with closeDropping() whose peer has not closed its side within
    // this time is aborted (tests shorten it).
    static inline int drainMs = 10000;
    // An attempt to connect that is not answered within this time is given up.
    static constexpr int kConnectTimeoutMs = 5000;
    // The answer to a return is one short line; a longer one is no answer.
    static constexpr qsizetype kMaxAnswerBytes = 256;
    // Keep-alive: first probe after this many idle seconds, then one every interval; the
    // connection is given up after this many unanswered probes (10 + 4 x 5 = 30 s).
    static constexpr int kKeepAliveIdleS = 10;
    static constexpr int kKeepAliveIntervalS = 5;
    static constexpr int kKeepAliveCount = 4;

    explicit LineSocket(QObject *parent = nullptr);
    // Takes ownership of an already connected socket (the host's accepted connections).
    explicit LineSocket(QTcpSocket *connected, QObject *parent = nullptr);
    ~LineSocket() override;

    // Drops whatever connection or attempt there is, then tries to connect.
    void Connect(const QString &address, quint16 port);
    // Ends the connection, sending what is still queued first.
    void Close();
    // Ends the connection at once, dropping what is still queued.
    void Abort();
    // Ends the connection without handing the reader another line: the received lines still
    // waiting and every line the peer sends from now on are only counted, never queued,
    // while what was written leaves first. The peer is then read to its own close (at most
    // drainMs), so the close stays a graceful one: a socket closed with received bytes it
    // never read is reset, and a reset may cost the peer the last lines written to it.
    // droppedUnread() follows once the connection has gone. Call hold() first, so nothing
    // more is written.
    void closeDropping();
    bool dropping() const { return draining; }
    bool IsConnected() const;
    // Takes a newly accepted connection in place of the current one, which is aborted (one
    // still flushing a last line is left to finish). Counts, log and waiting lines stay.
    void adopt(QTcpSocket *connected);

    // Writes the text's lines. Before the streams begin it goes straight to the connection
    // (dropped while not connected). Once they have begun every line is numbered and logged;
    // it goes on the wire only while the member is live and connected. A write that would
    // leave more than kMaxPendingBytes waiting drops the peer: the connection is aborted and
    // protocolError() follows from the event loop; the line stays in the log.
    void Write(const QString &text);
    void writeBytes(const QByteArray &bytes);
    // A line of the return's own (not numbered, not logged), written at once.
    void writeUnnumbered(const QString &line);
    // What waits in Qt's write buffer.
    qsizetype pendingBytes() const;

    // ---- the game's two streams ----
    // Counts zero, log empty, live: the first connection of a seat in a game.
    void beginStreams();
    // Back to no streams (a seat lost before the game, a game's end).
    void endStreams();
    bool streaming() const { return streams; }
    // The connection is gone or not yet answered: lines written go only into the log.
    void hold() { live = false; }
    bool holding() const { return streams && !live; }
    // The peer has received `count` lines: whether the log still holds every line after it.
    bool logHoldsAfter(qint64 count) const;
    // The number of the oldest line still in the log (linesSent() + 1 when it is empty).
    qint64 oldestLogged() const { return sent - qint64(log.size()) + 1; }
    // Sends the logged lines after `count` and goes live; false, still holding and sending
    // nothing, when the log no longer holds them (logHoldsAfter(count) is false).
    bool resendAfter(qint64 count);
    // The next connection's first received line answers a return: it is not numbered and
    // is handed to answerReceived(), not queued.
    void awaitAnswer() { answerAwaited = true; }
    bool awaitsAnswer() const { return answerAwaited; }

    qint64 linesSent() const { return sent; }
    qint64 linesReceived() const { return received; }
    qint64 linesHandled() const { return handled; }
    quint64 sentDigest() const { return sentHash; }
    quint64 handledDigest() const { return handledHash; }

    // Received whole lines (without their carriage return), oldest first.
    bool hasLine() const { return !lines.isEmpty(); }
    QString takeLine();
    // A line that came otherwise (the first line of a connection that awaited an answer) is
    // queued as if just received: a joining client's streams begin with the host's "Version".
    void receiveLine(const QString &line);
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
    // The first line of a connection that awaited an answer (awaitAnswer()), without its
    // carriage return; empty when more than kMaxAnswerBytes came without one.
    void answerReceived(const QString &line);
    // The peer sent more than may wait, or left more than may wait unread: its connection
    // has been aborted.
    void protocolError();
    // A QAbstractSocket::SocketError; a close asked for here reports none.
    void errorOccurred(int code);
    // The connection closed with closeDropping() has gone: `lines` received lines were
    // dropped, those waiting at the close and those that came after it. Emitted once per
    // such close.
    void droppedUnread(qint64 lines);

private:
    void attach();
    void readAvailable();
    void writeLine(const QByteArray &line);
    void sendNow(const QByteArray &bytes);
    // Over a cap: the peer is dropped. `writing`: a write would leave too much unsent (the
    // received lines stay); otherwise the peer sent too much (they go).
    void overflow(bool writing);
    // closeDropping's steps: the write side shut once what was written has left, and the
    // end, once the peer has closed, the time has run out (timedOut: aborted) or the
    // connection was replaced or closed here.
    void shutWritingWhenFlushed();
    void endDropping(bool timedOut);

    QTcpSocket *sock = nullptr;
    QTimer *connectTimer = nullptr;
    // closeDropping's time for the peer to close (DrainTimer).
    QTimer *drainTimer = nullptr;
    bool draining = false;
    bool writingShut = false;
    qint64 droppedCount = 0;
    LineFramer framer;
    QQueue<QString> lines;
    qsizetype queuedBytes = 0;

    bool streams = false;
    bool live = true;
    bool answerAwaited = false;
    QByteArray unfinishedWrite; // written text after its last carriage return
    std::deque<QByteArray> log; // the newest lines written, each with its carriage return
    qsizetype logBytes = 0;
    qint64 sent = 0;
    qint64 received = 0;
    qint64 handled = 0;
    quint64 sentHash = 0;
    quint64 handledHash = 0;
};

} // namespace framework
