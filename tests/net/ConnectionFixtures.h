// The fixtures of the connection tests over loopback with raw peers: a host whose seats a
// test's raw machines join, and a client whose raw host a test plays, each with the program
// started as for a network game.
#pragma once

#include "infodialogs/frmCoinFlip.h"
#include "model/GameMessages.h"
#include "net/NetFixture.h"
#include "net/frmDropped.h"
#include "score/frmFinalScore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace testsupport::connections {

// Ends every first-player announcement as soon as it shows, as its own 5 s would (it takes no
// close: a close, like Esc, is ignored).
class CoinFlipClicker {
public:
    CoinFlipClicker()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto *flip = qobject_cast<frmCoinFlip *>(QApplication::activeModalWidget()))
                flip->Timer2_Action();
        });
        timer.start(5);
    }

private:
    QTimer timer;
};

// A handshake with its secret shown as "*".
inline QStringList masked(QStringList lines)
{
    for (QString &line : lines)
        if (line.startsWith(QLatin1String("Secret@")))
            line = QStringLiteral("Secret@*@");
    return lines;
}

// The first line of a return, as a copy of this version writes it.
inline QByteArray resumeLine(const QString &secret, qint64 received, qint64 oldest = 1)
{
    return QStringLiteral("Resume@%1@%2@%3@\r").arg(secret).arg(received).arg(oldest).toLatin1();
}

// The keep-alive times set on a connected socket: idle, interval, count (0 when off).
inline std::array<int, 3> keepAliveOf(const QTcpSocket *socket)
{
    const int fd = int(socket->socketDescriptor());
    int on = 0;
    std::array<int, 3> times{};
    socklen_t size = sizeof(int);
    getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, &size);
    if (!on)
        return times;
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &times[0], &size);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &times[1], &size);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &times[2], &size);
    return times;
}

inline void closeFinalScores()
{
    Window1 *game = Window1::current();
    testsupport::closeFinalScores(game);
}

// The events a rate's written lines account for: each line is one, and its "(and N more
// since)" N more.
inline qint64 accountedFor(const QStringList &lines)
{
    static const QRegularExpression more(QStringLiteral("\\(and (\\d+) more since\\)$"));
    qint64 events = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = more.match(line);
        events += 1 + (m.hasMatch() ? m.captured(1).toLongLong() : 0);
    }
    return events;
}

// The network log's lines while it lives.
class NetLog {
public:
    NetLog()
    {
        current = this;
        previous = qInstallMessageHandler(record);
    }
    ~NetLog()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    NetLog(const NetLog &) = delete;
    NetLog &operator=(const NetLog &) = delete;
    QStringList with(const QString &part) const { return lines.filter(part); }
    QStringList lines;

private:
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (current)
            current->lines.append(text);
        previous(type, context, text);
    }
    static inline NetLog *current = nullptr;
    static inline QtMessageHandler previous = nullptr;
};

class HostConnections : public ::testing::Test {
protected:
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
        seat(4).Name = QStringLiteral("Hostess");
        f.isJoin = false;
        f.NetworkGameHadConnection = false;
        f.resetNetworkForStart();
        frmMain::BasePort = freeBasePort();
        // The host's own times are out of reach: the raw machines share this process and its
        // event loop with the host, so a starved process can pass any short time between the
        // host's accept (or handshake) and its read of what an honest machine sent at once,
        // and that machine would be taken for a silent one. A test of a connection that says
        // nothing in time sets a short first-line deadline just before making it (it is read
        // as the host accepts); a test of the seat's own time fires the seat's timer.
        frmMain::candidateDeadlineMs = kOutOfReachMs;
        frmMain::greetingDeadlineMs = kOutOfReachMs;
        frmMain::nameDeadlineMs = kOutOfReachMs;
        frmMain::cancelledListenMs = kOutOfReachMs;
    }
    // Longer than any test may run.
    static constexpr int kOutOfReachMs = 10 * 60 * 1000;
    // A first-line deadline that a connection saying nothing reaches soon.
    static constexpr int kSilenceMs = 500;
    // The seat's timer (its handshake's time, a cancelled seat's time to listen) runs out now;
    // a seated machine's time to name its player is the seat's nameTimer().
    static void seatTimeRunsOut(qint64 k)
    {
        QTimer *timer = frmMain::get().netSeat(k).timer();
        EXPECT_TRUE(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
    }
    void TearDown() override
    {
        frmMain::candidateDeadlineMs = 3000;
        frmMain::greetingDeadlineMs = net::Seat::kGreetingMs;
        frmMain::nameDeadlineMs = net::Seat::kNameMs;
        frmMain::cancelledListenMs = 60000;
        frmMain::refusalClock = nullptr;
        frmMain::listenPauseMs = 1000;
        net::LogRate::secondMs = 1000;
        frmMain::get().ReEnableForm();
        closeFinalScores();
        if (Window1 *w = Window1::current())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Seat k becomes a network seat whose member listens; a raw machine connects to it.
    std::unique_ptr<RawPeer> join(qint64 k)
    {
        seat(k).Type = 2;
        EXPECT_TRUE(frmMain::get().ListenForSeat(k));
        auto peer = std::make_unique<RawPeer>();
        EXPECT_TRUE(peer->joinSeat(quint16(frmMain::BasePort + k)));
        return peer;
    }
    // Seats 1 and 3 joined and had their handshakes, and the game window is up, with no new
    // game started behind the test's back.
    struct RunningGame {
        std::unique_ptr<RawPeer> first, third;
        Window1 *w = nullptr;
    };
    RunningGame runningGameWithSeatsOneAndThree()
    {
        RunningGame game{join(1), join(3)};
        EXPECT_EQ(game.first->handshake(1).size(), kHandshakeLines);
        EXPECT_EQ(game.third->handshake(3).size(), kHandshakeLines);
        Module1::GameOver = false;
        game.w = Window1::create();
        game.w->Timer2->stop();
        return game;
    }
    static QStringList handshake(qint64 k, std::initializer_list<qint64> uids, qint64 players = 4)
    {
        const frmMain &f = frmMain::get();
        QStringList out{QStringLiteral("Version@%1@").arg(f.NetworkVersion), "Secret@*@", QStringLiteral("SliderValues@%1@%2@%3@")
                                          .arg(f.Slider4->value())
                                          .arg(f.Slider5->value())
                                          .arg(f.Slider6->value())};
        for (qint64 uid : uids)
            out << QStringLiteral("SetUID@%1@").arg(uid);
        out << QStringLiteral("NumberOfPlayers@%1@1003@").arg(players);
        Q_UNUSED(k);
        return out;
    }
};

// The final-score window on screen, or nullptr.
inline frmFinalScore *finalScoreShown()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *score = qobject_cast<frmFinalScore *>(top); score && score->isVisible())
            return score;
    return nullptr;
}

class ClientConnections : public ::testing::Test {
protected:
    void SetUp() override
    {
        startProgram();
        frmMain &f = frmMain::get();
        Module1::isHost = false;
        Module1::GameType = 2;
        Module1::GameOver = true;
        for (qint64 s = 1; s <= 3; ++s)
            seat(s).Type = 2;
        seat(4).Name = QStringLiteral("Zed@Home");
        f.isJoin = true;
        frmMain::BasePort = freeBasePort();
        f.PortTry = frmMain::BasePort + 1;
        f.EditField2->setText(QStringLiteral("127.0.0.1"));
        f.NetworkGameHadConnection = false;
        f.resetNetworkForStart();
        f.Timer3->start();
    }
    void TearDown() override
    {
        frmMain::get().ReEnableForm();
        closeFinalScores();
        if (Window1 *w = Window1::current())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The raw host listens on its seat k's port; the client's attempt is taken there, and its
    // first line, the join of this version, is read.
    std::unique_ptr<RawPeer> hostAccepts(QTcpServer &server)
    {
        frmMain::get().Timer2_Action();
        if (!waitUntil([&] { return server.hasPendingConnections(); }))
            return nullptr;
        auto peer = std::make_unique<RawPeer>(server.nextPendingConnection());
        waitUntil([] { return frmMain::get().TCPSocket1(1).IsConnected(); });
        const QStringList first = peer->lines(1);
        EXPECT_EQ(first.value(0), QStringLiteral("Join@%1@").arg(frmMain::get().NetworkVersion));
        peer->skipLines(1);
        return peer;
    }
    static constexpr char kSecret[] = "0123456789abcdef0123456789abcdef";
    // The host's handshake for a client on host seat 2 of four players.
    static QByteArray handshakeFromHost(qint64 version = 0)
    {
        if (version == 0)
            version = frmMain::get().NetworkVersion;
        return QStringLiteral("Version@%1@\rSecret@%2@\rSliderValues@7@12@6000@\rSetUID@502@\rSetUID@503@\r"
                              "SetUID@504@\rSetUID@501@\rNumberOfPlayers@4@503@\r")
            .arg(version)
            .arg(QLatin1String(kSecret))
            .toLatin1();
    }
    // A client in a running game with the raw host on the given port: it has answered the
    // secret and sent its name, and the host has named the first player.
    // With begun false the first player is not yet named: the client is in the lobby, its game
    // window open from the handshake.
    std::unique_ptr<RawPeer> clientInGame(QTcpServer &server, Window1 *&w, bool begun = true)
    {
        auto host = hostAccepts(server);
        if (!host)
            return nullptr;
        host->send(handshakeFromHost());
        if (!waitUntil([] { return Window1::current() != nullptr; }) || host->lines(2).size() != 2)
            return nullptr;
        w = Window1::current();
        w->Timer2->stop();
        // The host has named the first player: the game has begun.
        w->firstPlayerKnown = begun;
        Module1::GameOver = false;
        w->show();
        return host;
    }
};

inline const QString kNoGameFromHost =
    QStringLiteral("The host did not start a game with you: it may be playing a game this program was closed in.");

// The join's wait for the host's "Version", fired at once instead of 10 s later.
inline QTimer *handshakeTimer()
{
    return frmMain::get().findChild<QTimer *>(QStringLiteral("HandshakeTimer"));
}
inline void fireHandshakeTimeOut()
{
    QMetaObject::invokeMethod(handshakeTimer(), "timeout");
}

} // namespace testsupport::connections
