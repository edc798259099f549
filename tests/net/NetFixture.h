// Network fixtures: a game board whose set-up window has seats with known identities and
// raw peers on loopback for the members, so a test hands lines to the parser and reads the
// exact bytes each peer was sent.
#pragma once

#include "app/App.h"
#include "app/iniClass.h"
#include "framework/BevelButton.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"
#include "support/GameBoard.h"
#include "support/LoopbackSeats.h"

#include <QApplication>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace testsupport {

inline OtherPlayers &seat(qint64 s)
{
    return *Module1::gOtherPlayers[s];
}
inline Company &company(qint64 k)
{
    return *Module1::gCompanies[k];
}

// Deletes the final-score windows; a game window one of them took with it is forgotten.
inline void closeFinalScores(Window1 *&game)
{
    QPointer<Window1> kept = game;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmFinalScore"))
            top->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!kept)
        game = nullptr;
}

// The set-up window as its Start leaves it for a network game: the mode button off, so
// the window's idle refresh (ReEnableForm) keeps its hands off the connections.
inline void networkStarted()
{
    frmMain::get().BevelButton2->setEnabled(false);
}

// The host of a running network game (seat s's UID 101 × s) listening for the given remote
// seats, each named, on a free base port: raw peers then connect to BasePort + seat.
// The host's door deadlines (a first line, a handshake, a seated machine's time to name its
// player, a cancelled seat's time to listen) are out of reach: the raw peers share this
// process and its event loop with the host, so a stall of the whole process (a loaded
// machine) can pass the time between the host's accept and its read of a first line the peer
// sent at once, and the peer would be answered as a silent stranger. No test of these
// fixtures is about those deadlines.
inline constexpr int kDoorOutOfReachMs = 10 * 60 * 1000;
inline bool hostListensFor(std::initializer_list<std::pair<qint64, const char *>> remote)
{
    frmMain &f = frmMain::get();
    frmMain::candidateDeadlineMs = kDoorOutOfReachMs;
    frmMain::greetingDeadlineMs = kDoorOutOfReachMs;
    frmMain::nameDeadlineMs = kDoorOutOfReachMs;
    frmMain::cancelledListenMs = kDoorOutOfReachMs;
    Module1::isHost = true;
    Module1::GameType = 2;
    Module1::GameOver = false;
    Module1::netFlag = true;
    for (qint64 s = 1; s <= 4; ++s)
        seat(s).UID = 101 * s;
    for (const auto &[s, name] : remote) {
        seat(s).Type = 2;
        seat(s).Name = QString::fromLatin1(name);
    }
    f.isJoin = false;
    networkStarted();
    f.resetNetworkForStart();
    frmMain::BasePort = freeBasePort();
    for (const auto &[s, name] : remote)
        if (!f.ListenForSeat(s))
            return false;
    return true;
}

// The program as it starts (menus, settings, the set-up window), for tests whose game
// window starts a real game; the first-run tutorial offer is taken as already made.
inline void startProgram()
{
    // The program starts once in a process (App::Event_Open) and each test starts it afresh
    // on a reset program: a second test in the same process would find no settings and fail
    // with a bare nil reference. Say so instead.
    static int started = 0;
    if (++started > 1)
        throw std::logic_error("each network test needs a process of its own: run it alone (ctest runs each "
                               "test in a process of its own; a --gtest_filter must name one test)");
    resetModule1();
    App::instance()->Event_Open();
    Module1::myINI->SetPreference(QStringLiteral("Game"), QStringLiteral("FirstRun"), QStringLiteral("Done"));
    networkStarted();
}

// With TALLORN_SCREENSHOT_DIR set, the window as drawn; on a real display (Xvfb), as the
// screen shows it, frame and all.
inline void saveScreenshot(QWidget *window, const char *file)
{
    const QByteArray dir = qgetenv("TALLORN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    const QString path = QString::fromLocal8Bit(dir) + u'/' + QLatin1String(file);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        window->grab().save(path);
        return;
    }
    window->raise();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Taken once the screen shows what the window drew.
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage screen;
    waitUntil([&] {
        const QRect frame = window->frameGeometry();
        screen = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        const QPoint inside = window->geometry().topLeft() - frame.topLeft();
        return screen.copy(QRect(inside, drawn.size())).convertToFormat(QImage::Format_RGB32) == drawn;
    });
    screen.save(path);
}

// The lines of the host's handshake to a seat: Version, Secret, SliderValues, four SetUID
// and NumberOfPlayers.
constexpr int kHandshakeLines = 8;

// The far end of a connection, as a raw socket: what it is sent, byte for byte. It can
// answer every "DoMerger" with "TradeDone", as a remote player without shares does.
class RawPeer {
public:
    RawPeer() : sock(std::make_unique<QTcpSocket>()) { attach(); }
    explicit RawPeer(QTcpSocket *accepted) : sock(accepted) { attach(); }
    bool connectTo(quint16 port)
    {
        sock->connectToHost(QStringLiteral("127.0.0.1"), port);
        return waitUntil([&] { return sock->state() == QAbstractSocket::ConnectedState; });
    }
    // Connects to a seat's port as a joining machine of this version does: its first line
    // asks for a seat.
    bool joinSeat(quint16 port)
    {
        if (!connectTo(port))
            return false;
        send(QStringLiteral("Join@%1@\r").arg(frmMain::get().NetworkVersion).toLatin1());
        return true;
    }
    void send(const QByteArray &bytes)
    {
        sock->write(bytes);
        sock->flush();
    }
    // Waits until n whole lines have arrived (or 30 s: a busy machine) and answers every line so far.
    QStringList lines(int n)
    {
        waitUntil([&] { return data.count('\r') >= n; }, 30000);
        return all();
    }
    // Every whole line so far, once at least `atLeast` have arrived (as lines()) and a quiet
    // spell of 250 ms has followed. The lines a test expects are waited for; the quiet spell
    // only gives a line that should not come at all its chance to show.
    QStringList settled(int atLeast = 0)
    {
        waitUntil([&] { return data.count('\r') >= atLeast; }, 30000);
        int seen = -1;
        while (seen != data.size()) {
            seen = int(data.size());
            // Long enough that a loaded machine (the sanitizer build, parallel tests) does not
            // take a late delivery for the end.
            waitUntil([] { return false; }, 250);
        }
        return all();
    }
    // Reads the host's handshake to seat k and answers its secret as a copy of this version
    // does; returns the handshake's lines once the host holds the answer.
    QStringList handshake(qint64 k)
    {
        const QStringList got = lines(kHandshakeLines);
        for (const QString &line : got)
            if (line.startsWith(QLatin1String("Secret@")))
                secret = line.section(u'@', 1, 1);
        send(QStringLiteral("SecretAck@%1@\r").arg(frmMain::get().NetworkVersion).toLatin1());
        frmMain &f = frmMain::get();
        waitUntil([&] {
            // The pump may be off in a fixture: the answer is then handed over here.
            if (!f.pumpOn && !f.netSeat(k).holdsSecret() && f.TCPSocket1(k).hasLine())
                f.ExtractIt(f.TCPSocket1(k).takeLine(), k);
            return f.netSeat(k).holdsSecret();
        });
        return got.mid(0, kHandshakeLines);
    }
    QByteArray bytes() const { return data; }
    // Forgets the first n whole lines received, as if they had never come (a client's
    // "Join", which a test of what follows it has checked already).
    void skipLines(int n)
    {
        for (int i = 0; i < n; ++i) {
            const qsizetype cr = data.indexOf('\r');
            if (cr < 0)
                return;
            data.remove(0, cr + 1);
        }
    }
    bool answerDoMerger = false;
    QString secret; // the seat's secret, once handshake() has read it
    std::unique_ptr<QTcpSocket> sock;

private:
    void attach()
    {
        QObject::connect(sock.get(), &QTcpSocket::readyRead, sock.get(), [this] { readSome(); });
        // An accepted connection may have brought bytes before this peer was made.
        QMetaObject::invokeMethod(sock.get(), [this] { readSome(); }, Qt::QueuedConnection);
    }
    void readSome()
    {
        const QByteArray chunk = sock->readAll();
        data += chunk;
        unread += chunk;
        qsizetype cr;
        while ((cr = unread.indexOf('\r')) >= 0) {
            if (answerDoMerger && unread.startsWith("DoMerger@"))
                send("TradeDone@\r");
            unread.remove(0, cr + 1);
        }
    }
    QStringList all() const
    {
        QStringList out = QString::fromLatin1(data).split(QChar(13));
        out.removeLast();
        return out;
    }
    QByteArray data;
    QByteArray unread;
};

// A raw machine that has joined the host's seat k (listened for) and answered its handshake;
// null, with the failure reported, when it could not.
inline std::unique_ptr<RawPeer> seatedPeer(qint64 k)
{
    auto peer = std::make_unique<RawPeer>();
    const bool joined = peer->joinSeat(quint16(frmMain::BasePort + k));
    EXPECT_TRUE(joined);
    if (!joined)
        return nullptr;
    const int lines = int(peer->handshake(k).size());
    EXPECT_EQ(lines, kHandshakeLines);
    return lines == kHandshakeLines ? std::move(peer) : nullptr;
}

// The raw machine's connection breaks: the host's lost-connection window shows (null when it
// did not in time).
inline frmClientDropped *loseSeat(RawPeer &peer)
{
    peer.sock->abort();
    waitUntil([] { return frmClientDropped::current() != nullptr; });
    return frmClientDropped::current();
}

// Seat identities on the host: seat k holds 100 * k + k (101, 202, 303, 404).
class HostNet : public GameBoard {
protected:
    std::unique_ptr<LoopbackSeats> seats;

    void SetUp() override
    {
        GameBoard::SetUp();
        Module1::isHost = true;
        remoteSeats13();
        for (qint64 s = 1; s <= 4; ++s)
            Module1::gOtherPlayers[s]->UID = 101 * s;
        Module1::gOtherPlayers[1]->Name = QStringLiteral("Ann");
        Module1::gOtherPlayers[3]->Name = QStringLiteral("Cy");
        Module1::netFlag = true;
        networkStarted();
        seats = std::make_unique<LoopbackSeats>(QList<int>{1, 3});
        ASSERT_TRUE(seats->allConnected());
    }
    void TearDown() override
    {
        seats.reset();
        GameBoard::TearDown();
    }
    static void extract(const char *line, qint64 from) { frmMain::get().ExtractIt(QString::fromLatin1(line), from); }
};

// A client: seat 4 is 404 here, the host's own player sits on seat 1 (101) and the other
// client on seat 3 (303); member 1 is the connection to the host.
class ClientNet : public GameBoard {
protected:
    std::unique_ptr<LoopbackSeats> host;

    void SetUp() override
    {
        GameBoard::SetUp();
        Module1::isHost = false;
        Module1::GameType = 2;
        for (qint64 s = 1; s <= 4; ++s) {
            Module1::gOtherPlayers[s]->UID = 101 * s;
            if (s < 4)
                Module1::gOtherPlayers[s]->Type = 2;
        }
        frmMain::get().isJoin = true;
        networkStarted();
        host = std::make_unique<LoopbackSeats>(QList<int>{1});
        ASSERT_TRUE(host->allConnected());
    }
    void TearDown() override
    {
        host.reset();
        GameBoard::TearDown();
    }
    static void extract(const char *line) { frmMain::get().ExtractIt(QString::fromLatin1(line), 1); }
};

// A client whose game has begun, shown, with its message pump running.
class ClientInGame : public ClientNet {
protected:
    void SetUp() override
    {
        ClientNet::SetUp();
        Module1::GameOver = false;
        Module1::netFlag = true;
        w->firstPlayerKnown = true;
        w->show();
        frmMain::get().Timer3->start();
    }
    void TearDown() override
    {
        closeFinalScores(w);
        ClientNet::TearDown();
    }
};

} // namespace testsupport
