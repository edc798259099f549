// The line protocol over a real loopback connection: lines cut at carriage returns,
// Windows-1252 both ways, a capped buffer, and writes dropped while disconnected.
#include "framework/LineSocket.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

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
