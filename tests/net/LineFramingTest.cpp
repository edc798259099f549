// The line framing on its own (as every member and the fuzz targets use it) and the
// receive queue's cap over a real loopback connection.
#include "framework/LineFraming.h"
#include "framework/LineSocket.h"
#include "support/TestSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using framework::LineFramer;

TEST(LineFraming, CarriageReturnsCutLinesAndEverythingElseStays)
{
    struct Case {
        QList<QByteArray> pieces;
        QStringList lines;
    };
    const Case cases[] = {
        {{"Version@6@\rSliderValues@10@12@6000@\r"}, {"Version@6@", "SliderValues@10@12@6000@"}},
        {{"PlaySq", "uare@17@\r"}, {"PlaySquare@17@"}},
        {{"a\r\rb\r"}, {"a", "", "b"}},
        {{"a\r\nb\r"}, {"a", "\nb"}},
        {{"caf\xE9 \x80\r"}, {QString::fromUtf8("caf\u00E9 \u20AC")}},
        {{"no end"}, {}},
        {{" Name @x\t\r"}, {" Name @x\t"}},
    };
    for (const Case &c : cases) {
        LineFramer framer;
        QStringList got;
        for (const QByteArray &piece : c.pieces)
            got += framer.feed(piece).lines;
        EXPECT_EQ(got, c.lines) << c.pieces.join("|").toStdString();
    }
}

TEST(LineFraming, AnOverlongLineIsDroppedWholeAndTheNextKept)
{
    LineFramer framer;
    const QByteArray big(LineFramer::kMaxLineBytes, 'x');
    // Exactly the cap is kept.
    EXPECT_EQ(framer.feed(big + "\r").lines, QStringList{QString::fromLatin1(big)});
    // One byte more, over three pieces, is dropped once; the line after it is whole.
    LineFramer::Result a = framer.feed(big);
    LineFramer::Result b = framer.feed("yy");
    LineFramer::Result c = framer.feed(QByteArray(100, 'z') + "\rnext\r");
    EXPECT_EQ(a.tooLong + b.tooLong + c.tooLong, 1);
    EXPECT_TRUE(a.lines.isEmpty() && b.lines.isEmpty());
    EXPECT_EQ(c.lines, QStringList{"next"});
    EXPECT_LE(framer.partialSize(), LineFramer::kMaxLineBytes);
}

TEST(LineFraming, TextIsSentAsWindows1252)
{
    EXPECT_EQ(framework::encodeLine(QString::fromUtf8("TextOut@\u00A9 caf\u00E9 \u20AC@\r")),
              QByteArray("TextOut@\xA9 caf\xE9 \x80@\r"));
}

TEST(LineSocketQueue, APeerFloodingLinesIsDroppedAsAProtocolError)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    framework::LineSocket member;
    int protocolErrors = 0;
    QObject::connect(&member, &framework::LineSocket::protocolError, [&] { ++protocolErrors; });
    member.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(testsupport::waitUntil([&] { return member.IsConnected() && server.hasPendingConnections(); }));
    QTcpSocket *peer = server.nextPendingConnection();
    // Up to the cap the lines wait for the reader.
    peer->write(QByteArray("TextOut@x@\r").repeated(framework::LineSocket::kMaxQueuedLines));
    ASSERT_TRUE(testsupport::waitUntil([&] { return member.pendingLines() == framework::LineSocket::kMaxQueuedLines; }));
    EXPECT_TRUE(member.IsConnected());
    peer->write("TextOut@one too many@\r");
    ASSERT_TRUE(testsupport::waitUntil([&] { return protocolErrors == 1; }));
    EXPECT_FALSE(member.IsConnected());
    EXPECT_EQ(member.pendingLines(), 0);
}

// Guards the fault where only the count of waiting lines was capped, so lines just under the
// length cap could pile up some 260 MB per member: the waiting bytes are capped too.
TEST(LineSocketQueue, APeerFloodingLongLinesIsDroppedOnceTheirBytesPassTheCap)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    framework::LineSocket member;
    int protocolErrors = 0;
    QObject::connect(&member, &framework::LineSocket::protocolError, [&] { ++protocolErrors; });
    member.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(testsupport::waitUntil([&] { return member.IsConnected() && server.hasPendingConnections(); }));
    QTcpSocket *peer = server.nextPendingConnection();
    // Lines of the longest length kept, as many as fit under the byte cap with one to spare:
    // they wait.
    const QByteArray line = "TextOut@" + QByteArray(framework::LineSocket::kMaxLineBytes - 10, 'x') + "@\r";
    const qsizetype fit = framework::LineSocket::kMaxQueuedBytes / (line.size() - 1) - 1;
    peer->write(line.repeated(fit));
    ASSERT_TRUE(testsupport::waitUntil([&] { return member.pendingLines() == fit; }));
    EXPECT_EQ(member.queuedLineBytes(), fit * (line.size() - 1));
    EXPECT_TRUE(member.IsConnected());
    EXPECT_EQ(protocolErrors, 0);
    peer->write(line.repeated(2));
    ASSERT_TRUE(testsupport::waitUntil([&] { return protocolErrors == 1; }));
    EXPECT_FALSE(member.IsConnected());
    EXPECT_EQ(member.pendingLines(), 0);
}
