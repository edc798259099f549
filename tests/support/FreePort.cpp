#include "support/FreePort.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QRandomGenerator>
#include <QTcpServer>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Takes the block of four ports at base for this process: a Unix socket bound to a name in
// the abstract namespace, which belongs to the network namespace as the ports do, and which
// the kernel frees when the process ends, however it ends. The socket is never closed.
bool reserve(quint16 base)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // no way to reserve: the probe alone decides, as before
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    char name[64];
    const int length = std::snprintf(name, sizeof name, "tallorn-test-ports-%u", unsigned(base));
    // A leading NUL puts the name in the abstract namespace.
    std::memcpy(address.sun_path + 1, name, size_t(length));
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), size) == 0)
        return true;
    ::close(fd);
    return false;
}

} // namespace

quint16 freeBasePort()
{
    // The ephemeral range, as the kernel gives it (Linux's default when it cannot be read).
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = range.readAll().simplified().split(' ');
        if (fields.size() == 2 && fields[0].toInt() > 2000)
            low = fields[0].toInt();
    }
    const int first = 10000 < low - 100 ? 10000 : 1100;
    const int blocks = (low - first) / 4;
    for (;;) {
        const quint16 base = quint16(first + 4 * QRandomGenerator::global()->bounded(blocks));
        if (!reserve(base))
            continue; // another test process holds it
        bool free = true;
        for (int k = 1; k <= 3 && free; ++k) {
            QTcpServer probe;
            free = probe.listen(QHostAddress::Any, quint16(base + k));
        }
        // A block whose ports another program holds stays reserved, so it is not drawn again.
        if (free)
            return base;
    }
}

} // namespace testsupport
