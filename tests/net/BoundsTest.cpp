// What a peer can make the host hold and show, and a seat's return: received texts cut to
// their longest, a bound on the log lines a seat adds in a turn, a seat that stops reading
// dropped as lost and caught up on its return, and the client's answers to what a return
// names again.
#include "model/GameMessages.h"
#include "net/NetFixture.h"
#include "net/frmDropped.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>

using namespace testsupport;

namespace {

const qsizetype kLongest = 1024;

QString letters(qsizetype n, char16_t c)
{
    return QString(n, QChar(c));
}

} // namespace

// Guards the fault where a 65,000-character log line or name was kept, shown and relayed
// whole: each text field is cut to its longest on receipt, and the line still applies and
// is relayed as cut.
TEST_F(HostNet, LongTextsAreCutOnReceiptAndRelayedAsCut)
{
    const QString text = letters(5000, u't');
    frmMain::get().ExtractIt(QStringLiteral("TextOut@") + text + QStringLiteral("@"), 1);
    ASSERT_FALSE(w->GameLog.isEmpty());
    EXPECT_EQ(w->GameLog.last(), text.left(kLongest));

    const QString name = letters(3000, u'n');
    frmMain::get().ExtractIt(QStringLiteral("Name@") + name + QStringLiteral("@"), 1);
    EXPECT_EQ(seat(1).Name, name.left(kLongest));

    EXPECT_EQ(seats->lines(3), (QStringList{QStringLiteral("TextOut@") + text.left(kLongest) + QStringLiteral("@"),
                                            QStringLiteral("Name@101@") + name.left(kLongest) + QStringLiteral("@")}));
}

TEST_F(ClientNet, ANameFromTheHostIsCutToo)
{
    extract(qPrintable(QStringLiteral("Name@303@") + letters(1500, u'c') + QStringLiteral("@")));
    EXPECT_EQ(seat(3).Name, letters(kLongest, u'c'));
}

// Guards the fault where a seat's log lines, one per pump tick, grew the host's log (and
// every client's) without end: a seat adds at most 100 lines a turn; the next turn it may
// add as many again.
TEST_F(HostNet, ASeatAddsABoundedNumberOfLogLinesATurn)
{
    Module1::CurrentPlayer = 1;
    const QString line = QStringLiteral("TextOut@") + letters(kLongest, u'l') + QStringLiteral("@");
    for (int i = 0; i < 150; ++i) {
        frmMain::get().ExtractIt(line, 1);
        frmMain::get().ExtractIt(QStringLiteral("TextOut@from Cy@"), 3); // another seat's count is its own
    }
    EXPECT_EQ(w->GameLog.count(line.mid(8).chopped(1)), 100);
    EXPECT_EQ(w->GameLog.count(QStringLiteral("from Cy")), 100);
    EXPECT_EQ(seats->lines(3).size(), 100);
    ++w->turnSerial;
    frmMain::get().ExtractIt(line, 1);
    EXPECT_EQ(w->GameLog.count(line.mid(8).chopped(1)), 101);
}

namespace {

// The host with seats 1 and 3 real machines on loopback that had their handshakes, in a
// running game whose window the test drives.
class HostSeats : public ::testing::Test {
protected:
    std::unique_ptr<RawPeer> first, third;
    Window1 *w = nullptr;

    void SetUp() override
    {
        startProgram();
        frmMain &f = frmMain::get();
        Module1::isHost = true;
        Module1::GameType = 2;
        Module1::GameOver = true;
        Module1::NumberOfPlayers = 4;
        for (qint64 s = 1; s <= 4; ++s)
            seat(s).UID = 1000 + s;
        f.isJoin = false;
        f.NetworkGameHadConnection = false;
        f.resetNetworkForStart();
        frmMain::BasePort = freeBasePort();
        for (qint64 k : {1, 3}) {
            seat(k).Type = 2;
            ASSERT_TRUE(f.ListenForSeat(k));
        }
        first = std::make_unique<RawPeer>();
        third = std::make_unique<RawPeer>();
        ASSERT_TRUE(first->joinSeat(quint16(frmMain::BasePort + 1)));
        ASSERT_TRUE(third->joinSeat(quint16(frmMain::BasePort + 3)));
        ASSERT_EQ(first->handshake(1).size(), kHandshakeLines);
        ASSERT_EQ(third->handshake(3).size(), kHandshakeLines);
        Module1::GameOver = false;
        w = Window1::create();
        w->Timer2->stop();
        Module1::CurrentPlayer = 4;
    }
    void TearDown() override
    {
        frmMain::get().ReEnableForm();
        Window1 *game = Window1::current();
        closeFinalScores(game);
        if (game)
            game->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Guards the fault where a seat that stopped reading grew the host without bound: the seat
// is dropped as lost once its unread lines pass the cap (and listened for again only after
// a pause), the other seat plays on. Its return then asks for more than the host's log
// holds: it is refused with the reason, on the wire and in the host's lost-connection window.
// The lines it sent before, received and not yet handled, are the game's: they are handled
// still, once, and relayed.
TEST_F(HostSeats, ASeatThatStopsReadingIsDroppedAsLostAndItsReturnPastTheLogIsRefused)
{
    frmMain &f = frmMain::get();
    ASSERT_FALSE(f.pumpOn);
    first->send("TextOut@one@\rTextOut@two@\r");
    ASSERT_TRUE(waitUntil([&] { return f.linesReceived(1) == f.linesHandled(1) + 2; }));
    // Seat 1's machine reads nothing more.
    QObject::disconnect(first->sock.get(), &QTcpSocket::readyRead, nullptr, nullptr);
    first->sock->setReadBufferSize(1);
    const QString text = letters(kLongest, u'r');
    int sent = 0;
    while (!frmMain::get().netSeat(1).away() && sent < 100000) {
        GameMessages::sendToSeat(1, QStringLiteral("TextOut@") + text + QStringLiteral("@\r"));
        ++sent;
        ASSERT_LE(frmMain::get().TCPSocket1(1).pendingBytes(), framework::LineSocket::kMaxPendingBytes);
        if (sent % 64 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(frmMain::get().netSeat(1).away()) << sent << " lines written";
    EXPECT_NE(frmClientDropped::current(), nullptr);
    EXPECT_FALSE(frmMain::get().netSeat(3).away());

    w->Add2List(QStringLiteral("while away"), -1);
    EXPECT_EQ(third->lines(kHandshakeLines + 1).value(kHandshakeLines), QStringLiteral("TextOut@while away@"));
    // The seat is listened for again after a pause, not at once: fired here directly.
    EXPECT_FALSE(frmMain::get().listenerOf(1)->isListening());
    ASSERT_TRUE(frmMain::get().ListenForSeat(1));
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(QStringLiteral("Resume@%1@%2@1@\r").arg(first->secret).arg(kHandshakeLines).toLatin1());
    const QString refusal = QStringLiteral("the host no longer holds the lines this player missed");
    EXPECT_EQ(back.lines(1), QStringList{"ResumeRefused@" + refusal + "@"});
    EXPECT_TRUE(waitUntil([&] { return back.sock->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_NE(frmClientDropped::current(), nullptr);
    EXPECT_TRUE(frmClientDropped::current()->StaticText1->text().contains(refusal));
    EXPECT_TRUE(frmMain::get().netSeat(1).away());

    f.startPump();
    EXPECT_TRUE(waitUntil([&] { return f.linesHandled(1) == f.linesReceived(1); }));
    for (const char *text : {"one", "two"})
        EXPECT_EQ(w->GameLog.count(QString::fromLatin1(text)), 1) << text;
    const QStringList toThird = third->settled(kHandshakeLines + 3);
    EXPECT_EQ(toThird.count(QStringLiteral("TextOut@one@")), 1);
    EXPECT_EQ(toThird.count(QStringLiteral("TextOut@two@")), 1);
}

// Guards the fault where a seat dropped for leaving too much unsent also lost the lines it
// had sent that the host had received and not yet handled: they were counted as received,
// so its return did not bring them again. They stay queued and are handled once, and the
// return brings the game back exact both ways. The backlog is put straight into the seat's
// socket: a seat that stops reading leaves more unsent than the log holds, so its return is
// refused (above), while this one lacks only the line that went over and can be served.
TEST_F(HostSeats, ASeatDroppedForTooMuchUnsentKeepsItsReceivedLinesAndItsReturnIsExact)
{
    frmMain &f = frmMain::get();
    ASSERT_FALSE(f.pumpOn);
    first->send("TextOut@one@\rTextOut@two@\r");
    ASSERT_TRUE(waitUntil([&] { return f.linesReceived(1) == f.linesHandled(1) + 2; }));
    const qint64 received = f.linesReceived(1);
    const qint64 heard = first->lines(int(f.linesSent(1))).size();
    ASSERT_EQ(heard, f.linesSent(1));

    // The next line would leave more than the cap unsent: the seat is dropped as lost.
    f.TCPSocket1(1).socket()->write(QByteArray(framework::LineSocket::kMaxPendingBytes, 'x'));
    w->Add2List(QStringLiteral("over the cap"), -1);
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
    EXPECT_EQ(f.linesReceived(1), received);
    EXPECT_EQ(f.TCPSocket1(1).pendingLines(), 2);

    ASSERT_TRUE(f.ListenForSeat(1));
    RawPeer back;
    ASSERT_TRUE(back.connectTo(quint16(frmMain::BasePort + 1)));
    back.send(QStringLiteral("Resume@%1@%2@1@\r").arg(first->secret).arg(heard).toLatin1());
    EXPECT_EQ(back.lines(2), (QStringList{QStringLiteral("Resumed@%1@").arg(received), "TextOut@over the cap@"}));
    ASSERT_TRUE(waitUntil([&] { return !f.netSeat(1).away(); }));

    f.startPump();
    ASSERT_TRUE(waitUntil([&] { return f.linesHandled(1) == received; })) << f.linesHandled(1);
    for (const char *text : {"one", "two"})
        EXPECT_EQ(w->GameLog.count(QString::fromLatin1(text)), 1) << text;
    EXPECT_EQ(third->settled(kHandshakeLines + 3).mid(kHandshakeLines),
              (QStringList{"TextOut@over the cap@", "TextOut@one@", "TextOut@two@"}));
    // From here on each side's lines go once, in order.
    back.send("TextOut@three@\r");
    ASSERT_TRUE(waitUntil([&] { return w->GameLog.count(QStringLiteral("three")) == 1; }));
    w->Add2List(QStringLiteral("after the return"), -1);
    EXPECT_EQ(back.settled(3), (QStringList{QStringLiteral("Resumed@%1@").arg(received), "TextOut@over the cap@",
                                            "TextOut@after the return@"}));
    EXPECT_EQ(f.linesSent(1), heard + 2);
}

