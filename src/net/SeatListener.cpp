#include "net/SeatListener.h"

#include "framework/Guard.h"
#include "net/Seat.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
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

SeatListener::SeatListener(qint64 index, qsizetype maxLineBytes, const int &firstLineDeadlineMs, QObject *parent)
    : QTcpServer(parent), index(index), maxLineBytes(maxLineBytes),
      firstLineDeadlineMs(firstLineDeadlineMs)
{
    setListenBacklogSize(kBacklog);
    // Nothing waits on Qt's own list: each connection is taken by incomingConnection().
    setMaxPendingConnections(kAcceptsPerPass);
    clock.start();
    epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll >= 0) {
        readable = new QSocketNotifier(epoll, QSocketNotifier::Read, this);
        connect(readable, &QSocketNotifier::activated, this, [this] { framework::guarded([&] { descriptorsReady(); }); });
    }
    deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] { framework::guarded([&] { deadlinesDue(); }); });
    pass = new QTimer(this);
    pass->setSingleShot(true);
    pass->setInterval(0);
    connect(pass, &QTimer::timeout, this, [this] { framework::guarded([&] { passEnded(); }); });
}

SeatListener::~SeatListener()
{
    if (epoll >= 0)
        ::close(epoll);
}

void SeatListener::incomingConnection(qintptr descriptor)
{
    // Qt takes no more connections in this pass once the bound is reached (it stops at the
    // pending-connection bound); the next pass, after the loop's other events, goes on.
    if (acceptedThisPass++ == 0)
        pass->start();
    if (acceptedThisPass >= kAcceptsPerPass)
        setMaxPendingConnections(0);
    if (epoll < 0) {
        closeDescriptor(descriptor);
        return;
    }
    QByteArray line;
    const Read read = readFirstLine(descriptor, line);
    if (read == Read::Closed || read == Read::TooLong) {
        closeDescriptor(descriptor);
        logTurnedAway(read == Read::Closed ? "it closed" : "a first line too long");
        return;
    }
    Arrival a;
    a.descriptor = descriptor;
    a.from = peerOf(descriptor);
    a.since = clock.elapsed();
    list.append(a);
    if (read == Read::Line) {
        handOver(list.size() - 1, line, false);
    } else {
        epoll_event watch{};
        watch.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
        watch.data.fd = int(descriptor);
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, int(descriptor), &watch);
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
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, int(descriptor), nullptr);
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        drop(at, "its connection could not be taken");
        return;
    }
    list[at].socket = socket;
    list[at].descriptor = -1;
    emit arrived(socket, line, timedOut);
}

Arrival *SeatListener::arrivalOf(const QTcpSocket *socket)
{
    for (Arrival &a : list)
        if (a.socket == socket)
            return &a;
    return nullptr;
}

bool SeatListener::take(const QTcpSocket *socket)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].socket == socket) {
            list.removeAt(i);
            return true;
        }
    return false;
}

void SeatListener::drop(qsizetype at, const char *why)
{
    const Arrival gone = list.takeAt(at);
    if (why)
        logTurnedAway(why);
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
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].socket == socket)
            return drop(i, why);
}

void SeatListener::dropAll()
{
    while (!list.isEmpty())
        drop(list.size() - 1, nullptr);
}

void SeatListener::makeRoom()
{
    while (list.size() > kMaxArrivals) {
        const qsizetype at = victim();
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
    // The oldest connection of the address with the most; between addresses that hold as
    // many, the one whose oldest is older.
    qsizetype best = 0;
    qsizetype bestCount = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        qsizetype count = 0;
        bool older = false;
        for (qsizetype j = 0; j < list.size(); ++j)
            if (list[j].from == list[i].from) {
                older = older || j < i;
                ++count;
            }
        if (!older && count > bestCount) {
            best = i;
            bestCount = count;
        }
    }
    return best;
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
    const qint64 now = clock.elapsed();
    for (qsizetype i = 0; i < list.size();) {
        const Arrival &a = list[i];
        if (a.socket || now - a.since < firstLineDeadlineMs) {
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
    // The list is in the order the connections came: the first bare one is due first (the
    // time is read as it stands, so a shorter one set since may bring the timer forward).
    for (const Arrival &a : list)
        if (!a.socket) {
            const int in = int(std::max<qint64>(0, a.since + firstLineDeadlineMs - clock.elapsed()));
            if (!deadline->isActive() || deadline->remainingTime() > in)
                deadline->start(in);
            return;
        }
    deadline->stop();
}

void SeatListener::passEnded()
{
    acceptedThisPass = 0;
    if (maxPendingConnections() == 0) {
        setMaxPendingConnections(kAcceptsPerPass);
        if (isListening())
            resumeAccepting();
    }
}

void SeatListener::logTurnedAway(const char *why) const
{
    Seat::logAtTheDoor(index, QStringLiteral("turned away: %1").arg(QLatin1String(why)));
}

} // namespace net
