#include "support/FreePort.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QRandomGenerator>
#include <QTcpServer>

namespace testsupport {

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
    for (;;) {
        const quint16 base = quint16(first + QRandomGenerator::global()->bounded(low - 4 - first));
        bool free = true;
        for (int k = 1; k <= 3 && free; ++k) {
            QTcpServer probe;
            free = probe.listen(QHostAddress::Any, quint16(base + k));
        }
        if (free)
            return base;
    }
}

} // namespace testsupport
