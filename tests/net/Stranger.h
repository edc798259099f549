// The stranger (tests/net/stranger.c, built beside the test executables in the build's bin/)
// as a child process of a test: it keeps connections on one port and makes each again the
// moment it is cut, from the test's start until its end.
#pragma once

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

class Stranger {
public:
    // `from`: an address or a range of them ("127.0.0.2-17"); `texts`: what each connection
    // writes once made (by default one byte of a line, never its end).
    Stranger(quint16 port, const QString &from, int connections, const QStringList &texts = {})
        : connections(connections)
    {
        QStringList args{QStringLiteral("--port"), QString::number(port), QStringLiteral("--bind"), from,
                         QStringLiteral("--connections"), QString::number(connections), QStringLiteral("--quiet")};
        for (const QString &text : texts)
            args << QStringLiteral("--byte") << text;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/stranger"), args);
    }
    ~Stranger()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    const int connections;
    // As many connections have been made as it keeps.
    bool begun()
    {
        return waitUntil(
                   [&] {
                       out += process.readAllStandardOutput();
                       return out.contains("flooding\n") || process.state() == QProcess::NotRunning;
                   },
                   30000) &&
               out.contains("flooding\n");
    }
    bool running() const { return process.state() == QProcess::Running; }
    // Ends it; the connections the host cut in all, -1 if it did not say.
    qint64 end()
    {
        process.terminate();
        process.waitForFinished(10000);
        out += process.readAllStandardOutput();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("ended open \\d+ made \\d+ cut (\\d+)"))
                                              .match(QString::fromLatin1(out));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

private:
    QProcess process;
    QByteArray out;
};

} // namespace testsupport
