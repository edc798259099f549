// The line protocol over a real loopback connection: lines cut at carriage returns,
// Windows-1252 both ways, a capped buffer, writes dropped while disconnected, and a close that
// drops what the peer still sends while reading it to the end.
#include "framework/LineSocket.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
class LineSocketLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
        ASSERT_TRUE(testsupport::waitUntil([this] { return client.IsConnected() && server.hasPendingConnections(); }));
        peer = server.nextPendingConnection();
        ASSERT_NE(peer, nullptr);
    }

    // Reads every line the client has received until `count` are there.
    QStringList receive(int count)
    {
        QStringList got;
        testsupport::waitUntil([&] {
            while (client.hasLine())
                got.append(client.takeLine());
            return got.size() >= count;
        });
        return got;
    }

    QTcpServer server;
    framework::LineSocket client;
    QTcpSocket *peer = nullptr;
};
} // namespace

TEST_F(LineSocketLoopback, LinesAreCutAtCarriageReturnsAndALineFeedStaysWithTheNextLine)
{
    peer->write("one\rtwo\r\nthree\r");
    peer->flush();
    EXPECT_EQ(receive(3), (QStringList{"one", "two", "\nthree"}));

    // A line that arrives in pieces is delivered whole, once its carriage return is there.
    peer->write("par");
    peer->flush();
    testsupport::waitUntil([] { return false; }, 50);
    EXPECT_FALSE(client.hasLine());
    peer->write("tial@5@\r");
    peer->flush();
    EXPECT_EQ(receive(1), QStringList{"partial@5@"});
}

TEST_F(LineSocketLoopback, AnOverlongLineIsDroppedAndTheNextOneKept)
{
    int tooLong = 0;
    QObject::connect(&client, &framework::LineSocket::lineTooLong, [&] { ++tooLong; });
    peer->write(QByteArray(framework::LineSocket::kMaxLineBytes + 10, 'x'));
    peer->write("\rnext\r");
    peer->flush();
    EXPECT_EQ(receive(1), QStringList{"next"});
    EXPECT_FALSE(client.hasLine());
    EXPECT_EQ(tooLong, 1);
}

TEST_F(LineSocketLoopback, TextTravelsAsWindows1252BothWays)
{
    peer->write("\x80uro caf\xE9\r");
    peer->flush();
    EXPECT_EQ(receive(1), QStringList{QStringView(u"\u20ACuro caf\u00E9").toString()});

    client.Write(QStringView(u"TextOut@\u20AC5@\r").toString());
    QByteArray got;
    testsupport::waitUntil([&] {
        got += peer->readAll();
        return got.endsWith('\r');
    });
    EXPECT_EQ(got, QByteArray("TextOut@\x80" "5@\r"));
}

TEST(LineSocket, WriteWhileDisconnectedIsDropped)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    framework::LineSocket client;
    client.Write(QStringLiteral("lost\r")); // never connected: dropped, no failure
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(testsupport::waitUntil([&] { return client.IsConnected() && server.hasPendingConnections(); }));
    QTcpSocket *peer = server.nextPendingConnection();
    client.Write(QStringLiteral("kept\r"));
    QByteArray got;
    testsupport::waitUntil([&] {
        got += peer->readAll();
        return got.endsWith('\r');
    });
    EXPECT_EQ(got, QByteArray("kept\r"));

    // After the peer goes away the socket reports it and drops what is written.
    peer->disconnectFromHost();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !client.IsConnected(); }));
    client.Write(QStringLiteral("after\r"));
    EXPECT_FALSE(client.IsConnected());
}

TEST(LineSocket, AnAcceptedConnectionReadsLinesToo)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QTcpSocket raw;
    raw.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.hasPendingConnections(); }));
    framework::LineSocket host(server.nextPendingConnection());
    EXPECT_TRUE(host.IsConnected());
    int received = 0;
    QObject::connect(&host, &framework::LineSocket::lineReceived, [&] { ++received; });
    raw.write("Ask4Merger@17@30@3@5\r");
    ASSERT_TRUE(testsupport::waitUntil([&] { return host.hasLine(); }));
    EXPECT_EQ(host.takeLine(), QStringLiteral("Ask4Merger@17@30@3@5"));
    EXPECT_GE(received, 1);
}

// Guards the fault where a line cut off by a lost connection was glued to the first line of
// the next connection: every connection starts with nothing pending.
TEST_F(LineSocketLoopback, AReconnectionDropsThePartialLineOfTheLastConnection)
{
    peer->write("half a li");
    peer->flush();
    testsupport::waitUntil([] { return false; }, 50);
    EXPECT_FALSE(client.hasLine());
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(testsupport::waitUntil([this] { return client.IsConnected() && server.hasPendingConnections(); }));
    QTcpSocket *second = server.nextPendingConnection();
    ASSERT_NE(second, nullptr);
    second->write("Name@Ann@\r");
    second->flush();
    EXPECT_EQ(receive(1), QStringList{"Name@Ann@"});
}

// Guards the fault where a peer that stopped reading had everything written to it pile up
// without bound: once more than the cap waits to be sent, the peer is dropped.
TEST_F(LineSocketLoopback, APeerThatStopsReadingIsDroppedOnceTheCapWaits)
{
    int protocolErrors = 0;
    QObject::connect(&client, &framework::LineSocket::protocolError, [&] { ++protocolErrors; });
    // The peer reads nothing; the kernel's buffers fill first, then the socket's own.
    const QString line = QStringLiteral("TextOut@") + QString(1024, u'y') + QStringLiteral("@\r");
    qint64 written = 0;
    while (protocolErrors == 0 && written < 256 * 1024 * 1024) {
        for (int i = 0; i < 256 && client.IsConnected(); ++i) {
            client.Write(line);
            written += line.size();
            ASSERT_LE(client.pendingBytes(), framework::LineSocket::kMaxPendingBytes);
        }
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(protocolErrors, 1);
    EXPECT_FALSE(client.IsConnected());
}

// Once the streams begin, every written line is numbered and logged, whole lines only, and
// the log keeps the newest lines within its caps; while held, lines go only into the log,
// and a resend gives the peer exactly the lines after its count.
TEST_F(LineSocketLoopback, TheLogNumbersWholeLinesKeepsTheNewestAndResendsAfterACount)
{
    client.beginStreams();
    client.Write(QStringLiteral("one\rtw"));
    client.Write(QStringLiteral("o\r"));
    EXPECT_EQ(client.linesSent(), 2);
    client.hold();
    client.Write(QStringView(u"caf\u00E9\r").toString());
    client.Write(QStringLiteral("four\r"));
    testsupport::waitUntil([&] { return peer->bytesAvailable() >= 8; });
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(peer->readAll(), QByteArray("one\rtwo\r"));
    EXPECT_TRUE(client.logHoldsAfter(1));
    EXPECT_TRUE(client.resendAfter(1));
    EXPECT_TRUE(testsupport::waitUntil([&] { return peer->bytesAvailable() >= 14; }));
    EXPECT_EQ(peer->readAll(), QByteArray("two\rcaf\xE9\rfour\r"));

    // Past the line cap the oldest lines go: a count before them cannot be served.
    client.hold();
    for (int i = 0; i < framework::LineSocket::kLogLines; ++i)
        client.Write(QStringLiteral("x\r"));
    EXPECT_EQ(client.linesSent(), 4 + framework::LineSocket::kLogLines);
    EXPECT_EQ(client.oldestLogged(), 5);
    EXPECT_FALSE(client.logHoldsAfter(3));
    EXPECT_TRUE(client.logHoldsAfter(4));
    EXPECT_FALSE(client.logHoldsAfter(client.linesSent() + 1));
    // And past the byte cap.
    client.Write(QString(framework::LineSocket::kLogBytes - 10, u'y') + QStringLiteral("\r"));
    EXPECT_EQ(client.oldestLogged(), client.linesSent() - 4); // four 2-byte lines fit beside it
    // A count the log cannot serve is refused: nothing is sent and the member keeps holding.
    EXPECT_FALSE(client.resendAfter(3));
    EXPECT_TRUE(client.holding());
    client.Write(QStringLiteral("held\r"));
    testsupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(peer->bytesAvailable(), 0);
}

// Received lines are counted as framed, handled ones as taken; a line cut by the end of a
// connection is not counted, and the counts outlive the connection.
TEST_F(LineSocketLoopback, ReceivedLinesAreCountedAsFramedAndHandledAsTaken)
{
    client.beginStreams();
    peer->write("a\rb\rhalf");
    peer->flush();
    ASSERT_TRUE(testsupport::waitUntil([&] { return client.linesReceived() == 2; }));
    EXPECT_EQ(client.takeLine(), QStringLiteral("a"));
    EXPECT_EQ(client.linesHandled(), 1);
    peer->abort();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !client.IsConnected(); }));
    client.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(testsupport::waitUntil([&] { return client.IsConnected() && server.hasPendingConnections(); }));
    peer = server.nextPendingConnection();
    peer->write("c\r");
    peer->flush();
    ASSERT_TRUE(testsupport::waitUntil([&] { return client.linesReceived() == 3; }));
    EXPECT_EQ(client.takeLine(), QStringLiteral("b"));
    EXPECT_EQ(client.takeLine(), QStringLiteral("c"));
    EXPECT_EQ(client.linesHandled(), 3);
}

namespace {

// The far end as a bare socket, so that how its connection ended (the end of the stream, or a
// reset) is read as the system reports it.
class BarePeer {
public:
    explicit BarePeer(quint16 port) : fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
    }
    ~BarePeer() { close(); }
    void send(const char *bytes) { EXPECT_EQ(::send(fd, bytes, std::strlen(bytes), 0), ssize_t(std::strlen(bytes))); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Reads until the connection ends: 0 for the end of the stream, else the error (a reset
    // is ECONNRESET); what came before it is kept in `got`.
    int readToTheEnd()
    {
        int end = 1;
        testsupport::waitUntil([&] {
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                got.append(buffer, n);
            else if (n == 0)
                end = 0;
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                end = errno;
            return end != 1;
        });
        return end;
    }
    int fd;
    bool connected = false;
    QByteArray got;
};

// A member on the host's side of a bare peer's connection, and what it said of its drop.
struct DroppingMember {
    QTcpServer server;
    std::unique_ptr<BarePeer> peer;
    std::unique_ptr<framework::LineSocket> member;
    int ends = 0;
    qint64 dropped = -1;

    bool open()
    {
        if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0))
            return false;
        peer = std::make_unique<BarePeer>(server.serverPort());
        if (!peer->connected || !testsupport::waitUntil([&] { return server.hasPendingConnections(); }))
            return false;
        member = std::make_unique<framework::LineSocket>(server.nextPendingConnection());
        QObject::connect(member.get(), &framework::LineSocket::droppedUnread, [this](qint64 lines) {
            ++ends;
            dropped = lines;
        });
        return true;
    }
};

} // namespace

// A seat given up: the lines it sent that wait unread, and those it sends after the close, are
// dropped and counted; what was written to it arrives, followed by the end of the stream and
// not a reset, although it goes on sending after the close. Guards the fault where the close
// left received bytes unread, so the system reset the connection and the peer could lose the
// last line written to it.
TEST(LineSocketDropping, ItsLinesAreDroppedAndItsPeerReadsTheLastLineThenAnOrderlyEnd)
{
    DroppingMember m;
    ASSERT_TRUE(m.open());
    int received = 0;
    QObject::connect(m.member.get(), &framework::LineSocket::lineReceived, [&] { ++received; });
    m.peer->send("one@\rtwo@\rthree@\r");
    ASSERT_TRUE(testsupport::waitUntil([&] { return m.member->pendingLines() == 3; }));
    received = 0;

    m.member->Write(QStringLiteral("Last@\r"));
    m.member->closeDropping();
    EXPECT_FALSE(m.member->hasLine());
    m.peer->send("four@\rfive@\r");
    EXPECT_EQ(m.peer->readToTheEnd(), 0) << std::strerror(m.peer->readToTheEnd());
    EXPECT_EQ(m.peer->got, QByteArray("Last@\r"));
    EXPECT_EQ(m.ends, 0) << "said once the peer has closed its side";

    m.peer->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return m.ends > 0; }));
    EXPECT_EQ(m.dropped, 5);
    EXPECT_FALSE(m.member->hasLine());
    EXPECT_EQ(received, 0) << "no line handed to the reader after the close";
    // Said once.
    testsupport::waitUntil([] { return false; }, 50);
    EXPECT_EQ(m.ends, 1);
}

// A peer that never closes its side is cut off once the drain's time has passed, and the
// lines it sent are still counted.
TEST(LineSocketDropping, APeerThatNeverClosesIsCutOffAfterTheDrainTime)
{
    const int kept = framework::LineSocket::drainMs;
    framework::LineSocket::drainMs = 100;
    DroppingMember m;
    ASSERT_TRUE(m.open());
    m.member->closeDropping();
    m.peer->send("late@\r");
    ASSERT_TRUE(testsupport::waitUntil([&] { return m.ends > 0; }, 10000));
    framework::LineSocket::drainMs = kept;
    EXPECT_EQ(m.dropped, 1);
    EXPECT_FALSE(m.member->IsConnected());
}
