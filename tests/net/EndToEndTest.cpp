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

QString linesStarting(const QByteArray &state, const QString &prefix)
{
    QStringList out;
    for (const QString &line : QString::fromLatin1(state).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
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
        // As the game is called: the board, the bank, and every seat's cash and holdings.
        const QString called = linesStarting(h, QStringLiteral("called "));
        EXPECT_TRUE(called.contains(QLatin1String("called seat "))) << h.toStdString();
        EXPECT_EQ(called, linesStarting(a, QStringLiteral("called "))) << "the first client";
        EXPECT_EQ(called, linesStarting(b, QStringLiteral("called "))) << "the second client";
        // After each machine's final scoring the board and the bank still agree. (The scoring
        // sells only the local player's shares into its cash, so the seats' records part.)
        EXPECT_EQ(linesStarting(h, QStringLiteral("company")), linesStarting(a, QStringLiteral("company")));
        EXPECT_EQ(linesStarting(h, QStringLiteral("company")), linesStarting(b, QStringLiteral("company")));
        return;
    }
    FAIL() << "no free base port";
}
