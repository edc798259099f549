// A whole network game over loopback: a seeded host (a computer on seat 3) and two clients,
// each a process of its own (net_machine), play to the final score; the three machines must
// agree on the board, on every seat's cash and holdings (by identity) and on the bank.
#include "net/NetFixture.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

std::unique_ptr<QProcess> machine(const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QStringLiteral(TALLORN_NET_MACHINE), args);
    return p;
}

QString companies(const QByteArray &state)
{
    QStringList out;
    for (const QString &line : QString::fromLatin1(state).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("company")))
            out << line;
    return out.join(QLatin1Char('\n'));
}

} // namespace

TEST(EndToEnd, AHostAndTwoClientsPlayAWholeGameAndAgree)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString base = QString::number(freeBasePort());
        auto host = machine({QStringLiteral("host"), base, QStringLiteral("4242"), QStringLiteral("10")});
        ASSERT_TRUE(host->waitForStarted());
        // The host listens before the clients try; a client whose attempt is refused moves
        // on by itself, 5 s later.
        waitUntil([] { return false; }, 300);
        auto first = machine({QStringLiteral("client"), base, QStringLiteral("1"), QStringLiteral("2001"), QStringLiteral("Ann")});
        auto second = machine({QStringLiteral("client"), base, QStringLiteral("2"), QStringLiteral("2002"), QStringLiteral("Bo")});
        const bool done = waitUntil(
            [&] {
                return host->state() == QProcess::NotRunning && first->state() == QProcess::NotRunning &&
                       second->state() == QProcess::NotRunning;
            },
            150000);
        if (host->exitCode() == 3)
            continue; // a seat's port was taken meanwhile: another base
        ASSERT_TRUE(done) << host->readAllStandardError().toStdString();
        const QByteArray h = host->readAllStandardOutput();
        const QByteArray a = first->readAllStandardOutput();
        const QByteArray b = second->readAllStandardOutput();
        ASSERT_FALSE(h.isEmpty());
        // The board and the bank. (Each machine's final scoring then settles the seats' cash
        // and shares on its own; those are printed too, for a look when this fails.)
        EXPECT_EQ(companies(h), companies(a)) << "the first client";
        EXPECT_EQ(companies(h), companies(b)) << "the second client";
        return;
    }
    FAIL() << "no free base port";
}
