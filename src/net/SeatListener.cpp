#include "net/SeatListener.h"

#include "framework/Guard.h"
#include "net/Seat.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {

PeerKey peerOf(qintptr descriptor)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    PeerKey key;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return key;
    auto word = [](const unsigned char *bytes) {
        quint64 w = 0;
        for (int i = 0; i < 8; ++i)
            w = (w << 8) | bytes[i];
        return w;
    };
    if (peer.ss_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(&peer);
        key.low = 0xffff00000000ull | ntohl(v4->sin_addr.s_addr);
    } else if (peer.ss_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&peer);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
            key.low = word(v6->sin6_addr.s6_addr + 8); // ::ffff:a.b.c.d, as the IPv4 key above
        else
            key.high = word(v6->sin6_addr.s6_addr);
    }
    return key;
}

const char *whyGone(SeatListener::Read read)
{
    return read == SeatListener::Read::TooLong ? "a first line too long" : "it closed";
}

} // namespace

void closeDescriptor(qintptr descriptor)
{
    if (descriptor < 0)
        return;
    const linger reset{1, 0};
    ::setsockopt(int(descriptor), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(int(descriptor));
}

SeatListener::SeatListener(qint64 index, qsizetype maxLineBytes, const int &firstLineDeadlineMs,
                           const int &answerLingerMs, QObject *parent)
    : QObject(parent), index(index), maxLineBytes(maxLineBytes), firstLineDeadlineMs(firstLineDeadlineMs),
      answerLingerMs(answerLingerMs)
{
    server = new QTcpServer(this);
    server->setListenBacklogSize(kBacklog);
    steady.start();
    epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll >= 0) {
        readable = new QSocketNotifier(epoll, QSocketNotifier::Read, this);
        connect(readable, &QSocketNotifier::activated, this, [this] { framework::guarded([&] { descriptorsReady(); }); });
    }
    deadline = new QTimer(this);
    deadline->setObjectName(QStringLiteral("Deadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] { framework::guarded([&] { deadlinesDue(); }); });
    pass = new QTimer(this);
    pass->setObjectName(QStringLiteral("Pass"));
    pass->setSingleShot(true);
    pass->setInterval(0);
    connect(pass, &QTimer::timeout, this, [this] { framework::guarded([&] { passEnded(); }); });
    acceptPause = new QTimer(this);
    acceptPause->setObjectName(QStringLiteral("AcceptPause"));
    acceptPause->setSingleShot(true);
    connect(acceptPause, &QTimer::timeout, this, [this] { framework::guarded([&] { pauseEnded(); }); });
}

SeatListener::~SeatListener()
{
    // The sockets on the list are the door's owner's children, gone with it.
    for (const Arrival &a : list)
        if (!a.socket)
            closeDescriptor(a.descriptor);
    if (epoll >= 0)
        ::close(epoll);
}

bool SeatListener::listen(const QHostAddress &address, quint16 port)
{
    close();
    if (!server->listen(address, port))
        return false;
    // Qt's own accepting stays paused: acceptReady() takes each connection.
    server->pauseAccepting();
    acceptable = new QSocketNotifier(server->socketDescriptor(), QSocketNotifier::Read, this);
    acceptable->setObjectName(QStringLiteral("Accepting"));
    connect(acceptable, &QSocketNotifier::activated, this, [this] { framework::guarded([&] { acceptReady(); }); });
    acceptable->setEnabled(!acceptPause->isActive() && acceptedThisPass < kAcceptsPerPass);
    return true;
}

void SeatListener::close()
{
    // It may be closed from inside acceptReady() (a door's answer that resets the seat).
    if (acceptable) {
        acceptable->setEnabled(false);
        acceptable->deleteLater();
        acceptable = nullptr;
    }
    server->close();
}

bool SeatListener::isListening() const
{
    return server->isListening();
}

quint16 SeatListener::serverPort() const
{
    return server->serverPort();
}

qint64 SeatListener::now() const
{
    return portClock ? portClock() : steady.elapsed();
}

void SeatListener::acceptReady()
{
    while (acceptable) {
        // No more in this pass: the next pass, after the loop's other events, goes on.
        if (acceptedThisPass >= kAcceptsPerPass) {
            acceptable->setEnabled(false);
            return;
        }
        const int descriptor = ::accept4(int(server->socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor >= 0) {
            accepted(descriptor);
            continue;
        }
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        // That connection went before it was taken: the next may be there.
        if (error == EINTR || error == ECONNABORTED || error == EPROTO || error == EPERM)
            continue;
        // Out of descriptors or memory (EMFILE, ENFILE, ENOBUFS, ENOMEM): the connections
        // wait in the kernel's queue, and the socket stays readable, so a try at once would
        // spin.
        acceptable->setEnabled(false);
        pausedAt = now();
        acceptPause->start(kAcceptPauseMs);
        Seat::logAtTheDoor(index, QStringLiteral("could not be taken (%1); the port takes connections again in %2 ms")
                                      .arg(QString::fromLocal8Bit(std::strerror(error)))
                                      .arg(kAcceptPauseMs));
        return;
    }
}

void SeatListener::pauseEnded()
{
    // Fired before its time (tests fire it after moving the port's clock): the rest is waited.
    if (const qint64 left = pausedAt + kAcceptPauseMs - now(); left > 0) {
        acceptPause->start(int(left));
        return;
    }
    if (acceptable && acceptedThisPass < kAcceptsPerPass)
        acceptable->setEnabled(true);
}

void SeatListener::accepted(qintptr descriptor)
{
    if (acceptedThisPass++ == 0)
        pass->start();
    if (epoll < 0) {
        closeDescriptor(descriptor);
        return;
    }
    QByteArray line;
    const Read read = readFirstLine(descriptor, line);
    if (read == Read::Closed || read == Read::TooLong) {
        noteTurnedAway(peerOf(descriptor));
        closeDescriptor(descriptor);
        logTurnedAway(read == Read::Closed ? "it closed" : "a first line too long");
        return;
    }
    Arrival a;
    a.descriptor = descriptor;
    a.from = peerOf(descriptor);
    a.since = now();
    list.append(a);
    if (read == Read::Line) {
        handOver(list.size() - 1, line, false);
    } else {
        epoll_event watch{};
        watch.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
        watch.data.fd = int(descriptor);
        list.last().watched = ::epoll_ctl(epoll, EPOLL_CTL_ADD, int(descriptor), &watch) == 0;
        armDeadline();
    }
    makeRoom();
}

SeatListener::Read SeatListener::readFirstLine(qintptr descriptor, QByteArray &line) const
{
    char head[1024];
    const size_t want = size_t(std::min<qsizetype>(maxLineBytes, qsizetype(sizeof head)));
    const ssize_t n = ::recv(int(descriptor), head, want, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0)
        return Read::Closed;
    if (n < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Read::Waiting : Read::Closed;
    const void *cr = std::memchr(head, '\r', size_t(n));
    if (!cr)
        return size_t(n) >= want ? Read::TooLong : Read::Waiting;
    // The line is taken off the kernel's buffer; what follows it stays there for the socket.
    const size_t length = size_t(static_cast<const char *>(cr) - head);
    if (::recv(int(descriptor), head, length + 1, MSG_DONTWAIT) != ssize_t(length + 1))
        return Read::Closed;
    line = QByteArray(head, qsizetype(length));
    return Read::Line;
}

void SeatListener::handOver(qsizetype at, const QByteArray &line, bool timedOut)
{
    const qintptr descriptor = list[at].descriptor;
    // Out of the epoll set before Qt takes it; one that was never in it has nothing to remove.
    if (list[at].watched)
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, int(descriptor), nullptr);
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        drop(at, "its connection could not be taken");
        return;
    }
    list[at].socket = socket;
    list[at].descriptor = -1;
    list[at].watched = false;
    emit arrived(socket, line, timedOut);
}

Arrival *SeatListener::arrivalOf(const QTcpSocket *socket)
{
    const qsizetype at = indexOf(socket);
    return at < 0 ? nullptr : &list[at];
}

bool SeatListener::take(const QTcpSocket *socket)
{
    const qsizetype at = indexOf(socket);
    if (at < 0)
        return false;
    list.removeAt(at);
    // Its time, if it was the next due, wakes nobody.
    armDeadline();
    return true;
}

void SeatListener::answered(QTcpSocket *socket, bool closeNow)
{
    Arrival *a = arrivalOf(socket);
    if (!a)
        return;
    a->answered = true;
    a->answeredAt = now();
    armDeadline();
    // The answer leaves now, before any turn of the loop in which a flood could cut it off.
    socket->flush();
    // A close with nothing left to write is done at once: the seat's door takes the socket
    // off the list as it reports it closed.
    if (closeNow)
        socket->disconnectFromHost();
}

qint64 SeatListener::answersOpen() const
{
    return std::count_if(list.cbegin(), list.cend(), [](const Arrival &a) {
        return a.answered && a.socket->state() != QAbstractSocket::UnconnectedState;
    });
}

void SeatListener::drop(qsizetype at, const char *why)
{
    const Arrival gone = list.takeAt(at);
    if (why) {
        noteTurnedAway(gone.from);
        logTurnedAway(why);
    }
    if (!gone.socket) {
        closeDescriptor(gone.descriptor);
        return;
    }
    gone.socket->disconnect();
    gone.socket->abort();
    gone.socket->deleteLater();
}

void SeatListener::drop(const QTcpSocket *socket, const char *why)
{
    if (const qsizetype at = indexOf(socket); at >= 0)
        drop(at, why);
}

void SeatListener::dropAll()
{
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!list[i].socket || list[i].socket->state() != QAbstractSocket::ClosingState)
            drop(i, nullptr);
    armDeadline();
}

void SeatListener::makeRoom()
{
    while (list.size() > kMaxArrivals) {
        const qsizetype at = victim();
        // An answered one goes as it is: its answer has been written.
        if (list[at].socket) {
            drop(at, "the port was full");
            continue;
        }
        // What it has sent so far is read first: a whole line is answered, never turned away.
        QByteArray line;
        const Read read = readFirstLine(list[at].descriptor, line);
        if (read == Read::Line)
            handOver(at, line, false);
        else
            drop(at, read == Read::Waiting ? "the port was full" : whyGone(read));
    }
}

qsizetype SeatListener::victim() const
{
    // An answered connection first, the one answered longest ago.
    qsizetype best = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].answered && (best < 0 || list[i].answeredAt < list[best].answeredAt))
            best = i;
    if (best >= 0)
        return best;
    // Else the oldest connection of the address with the most; between addresses that hold
    // as many, the one with more turned away of late, then the one whose oldest is older. Up
    // to kMachinesAtOneAddress an address holds as much as one connection: two joiners from
    // one home network, each connected a moment before its line, would otherwise be the
    // address with the most beside a flood that holds one connection from each of many.
    best = 0;
    qsizetype bestCount = 0;
    quint32 bestTurned = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        qsizetype count = 0;
        bool older = false;
        for (qsizetype j = 0; j < list.size(); ++j)
            if (list[j].from == list[i].from) {
                older = older || j < i;
                ++count;
            }
        if (count <= kMachinesAtOneAddress)
            count = 1;
        if (older || count < bestCount)
            continue;
        const quint32 turned = turnedAwayLately(list[i].from);
        if (count > bestCount || turned > bestTurned) {
            best = i;
            bestCount = count;
            bestTurned = turned;
        }
    }
    return best;
}

void SeatListener::noteTurnedAway(const PeerKey &from)
{
    ++turnedAwayCount;
    constexpr qint64 seconds = kHistoryMs / 1000;
    const qint64 at = now();
    const qint64 second = at / 1000;
    Turned *slot = nullptr;
    for (Turned &t : history)
        if (t.last >= 0 && t.from == from) {
            slot = &t;
            break;
        }
    if (!slot) {
        // A new address takes the place of the least recently turned away (or a free one).
        slot = &history[0];
        for (Turned &t : history)
            if (t.last < slot->last)
                slot = &t;
        *slot = Turned{};
        slot->from = from;
    } else {
        // The seconds since its last are emptied; so is the whole ring after a long quiet.
        const qint64 lastSecond = slot->last / 1000;
        for (qint64 s = lastSecond + 1; s <= second && s <= lastSecond + seconds; ++s)
            slot->perSecond[size_t(s % seconds)] = 0;
    }
    ++slot->perSecond[size_t(second % seconds)];
    slot->last = at;
}

quint32 SeatListener::turnedAwayLately(const PeerKey &from) const
{
    const qint64 second = now() / 1000;
    constexpr qint64 seconds = kHistoryMs / 1000;
    for (const Turned &t : history) {
        if (t.last < 0 || !(t.from == from))
            continue;
        // The ring holds the seconds up to its last; those still within the window count.
        const qint64 lastSecond = t.last / 1000;
        quint32 sum = 0;
        for (qint64 s = std::max({qint64(0), lastSecond - seconds + 1, second - seconds + 1}); s <= lastSecond; ++s)
            sum += t.perSecond[size_t(s % seconds)];
        return sum;
    }
    return 0;
}

qsizetype SeatListener::indexOf(const QTcpSocket *socket) const
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].socket == socket)
            return i;
    return -1;
}

qsizetype SeatListener::indexOf(qintptr descriptor) const
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!list[i].socket && list[i].descriptor == descriptor)
            return i;
    return -1;
}

void SeatListener::descriptorsReady()
{
    epoll_event events[32];
    for (;;) {
        const int n = ::epoll_wait(epoll, events, int(std::size(events)), 0);
        for (int k = 0; k < n; ++k) {
            const qsizetype at = indexOf(events[k].data.fd);
            if (at < 0)
                continue;
            QByteArray line;
            Read read = readFirstLine(list[at].descriptor, line);
            // A connection closed (or half closed) before its line was whole never completes it.
            if (read == Read::Waiting && (events[k].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
                read = Read::Closed;
            if (read == Read::Line)
                handOver(at, line, false);
            else if (read != Read::Waiting)
                drop(at, whyGone(read));
        }
        if (n < int(std::size(events)))
            return;
    }
}

void SeatListener::deadlinesDue()
{
    const qint64 at = now();
    for (qsizetype i = 0; i < list.size();) {
        const Arrival &a = list[i];
        if (a.answered) {
            // Its machine has not closed in time, or its answer could not be written.
            if (at - a.answeredAt >= answerLingerMs)
                drop(i, nullptr);
            else
                ++i;
            continue;
        }
        if (a.socket || at - a.since < firstLineDeadlineMs) {
            ++i;
            continue;
        }
        // A last look: a line that came just now is still a line.
        QByteArray line;
        const Read read = readFirstLine(a.descriptor, line);
        if (read == Read::Closed || read == Read::TooLong) {
            drop(i, whyGone(read));
            continue;
        }
        const qsizetype before = list.size();
        handOver(i, line, read == Read::Waiting);
        // The door may have taken it off the list, or left it there answered.
        if (list.size() == before)
            ++i;
    }
    armDeadline();
}

void SeatListener::armDeadline()
{
    // The earliest time due on the port (each read as it stands, so a shorter one set since
    // may bring the timer forward).
    qint64 due = -1;
    for (const Arrival &a : list) {
        const qint64 at = a.answered ? a.answeredAt + answerLingerMs : a.socket ? -1 : a.since + firstLineDeadlineMs;
        if (at >= 0 && (due < 0 || at < due))
            due = at;
    }
    if (due < 0) {
        deadline->stop();
        return;
    }
    const int in = int(std::max<qint64>(0, due - now()));
    if (!deadline->isActive() || deadline->remainingTime() > in)
        deadline->start(in);
}

void SeatListener::passEnded()
{
    acceptedThisPass = 0;
    if (acceptable && !acceptPause->isActive())
        acceptable->setEnabled(true);
}

void SeatListener::logTurnedAway(const char *why) const
{
    Seat::logAtTheDoor(index, QStringLiteral("turned away: %1").arg(QLatin1String(why)));
}

} // namespace net
