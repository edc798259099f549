// Whole network games over loopback, each machine a process of its own (net_machine): the
// machines of a game, started side by side and played to their ends, and what they print.
#pragma once

#include "net/Deals.h"
#include "net/NetFixture.h"
#include "setup/StartupFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

#include <sched.h>

namespace testsupport::endtoend {

// Moves this test process (and the machines it starts) into a network namespace of its own
// with only loopback, where a kernel reset of a connection (or a flood) touches nothing else.
// Once per process; false where the machine does not allow it (not root, or no namespaces).
inline bool privateNetwork()
{
    static const bool ok = [] {
        if (::unshare(CLONE_NEWNET) != 0)
            return false;
        QProcess ip;
        ip.start(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
        if (!ip.waitForFinished(30000) || ip.exitCode() != 0)
            return false;
        QProcess ss;
        ss.start(QStringLiteral("ss"), {QStringLiteral("-V")});
        if (!ss.waitForFinished(30000) || ss.exitCode() != 0)
            return false;
        qputenv("NET_MACHINE_NETNS", "1");
        return true;
    }();
    return ok;
}

// net_machine is built beside the test executable (both in the build's bin/); found from there,
// no absolute path is compiled into the tests, so a clone in another folder reuses them.
// A host stays for its clients after its game (--stay-for-clients), as a real host listens
// while its final score is open: once it has printed kStaying, its runner closes its standard
// input when every client has exited (letHostGo), and only then does it settle and exit.
inline std::unique_ptr<QProcess> machine(const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList all = args;
    if (!all.isEmpty() && all.first() == QLatin1String("host"))
        all << QStringLiteral("--stay-for-clients");
    p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/net_machine"), all);
    return p;
}

inline constexpr const char *kStaying = "staying until the clients have exited\n";

// Tells a host that stays for its clients (what it printed so far is `out`) that they have
// all exited, once it stays and they have; true once told.
inline bool letHostGo(QProcess &host, const QByteArray &out, const std::vector<const QProcess *> &clients)
{
    if (host.state() == QProcess::NotRunning || !out.contains(kStaying))
        return false;
    for (const QProcess *c : clients)
        if (c && c->state() != QProcess::NotRunning)
            return false;
    host.closeWriteChannel();
    return true;
}

// A command line's words, as a test writes them in one string.
inline QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

inline QString linesStarting(const QByteArray &state, const QString &prefix)
{
    QStringList out;
    for (const QString &line : QString::fromLatin1(state).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            out << line;
    return out.join(QLatin1Char('\n'));
}

// A dealt game's start-up file (Deals.h), written into the test's folder.
inline QString dealtStartup(QTemporaryDir &dir, Deal deal)
{
    const startupfile::Settings settings = dealSettings(deal);
    EXPECT_TRUE(startupfile::isValid(settings));
    const QString file = dir.filePath(QStringLiteral("deal%1.tallss").arg(int(deal)));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(startupfile::encode(settings));
    return file;
}

// The squares that two active companies list in the machine's state at the call.
inline QStringList listedTwice(const QByteArray &out)
{
    QStringList seen, twice;
    for (const QString &line : linesStarting(out, QStringLiteral("called company ")).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(u' ');
        if (w.size() < 9 || w[4] != QLatin1String("1"))
            continue;
        for (const QString &sq : w[8].split(u',', Qt::SkipEmptyParts))
            (seen.contains(sq) ? twice : seen) << sq;
    }
    return twice;
}

// A machine's arguments as a test writes them in one string, "FILE" standing for `file`.
inline QStringList wordsWithFile(const QString &text, const QString &file)
{
    QStringList out;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        out << (word == QLatin1String("FILE") ? file : word);
    return out;
}

struct Game {
    QByteArray host, first, second;
    quint16 base = 0;
};

// How the clients find their seats: both as the Join page does (first port 2001, then
// cycling), so which of them gets which seat is timing's; or Ann from 2001 and Bo from 2002,
// where each gets that seat at once (tests that name a seat).
enum class Ports { Join, Fixed };

// One game's three machines: a host and two clients, Ann and Bo (on seats 1 and 2 with
// Ports::Fixed).
struct Machines {
    QStringList hostArgs, annArgs, boArgs;
    Ports ports = Ports::Join;
    std::unique_ptr<QProcess> host, first, second;
    quint16 base = 0;
    // What each has printed so far.
    mutable Game seen;
    mutable bool hostLetGo = false;

    void start()
    {
        startHost();
        startClients();
    }
    // The host alone, on a free base port; true once it listens (a host that could not
    // listen ends at once).
    bool startHost()
    {
        base = freeBasePort();
        seen = Game{};
        seen.base = base;
        hostLetGo = false;
        host = machine(QStringList{QStringLiteral("host"), QString::number(base)} + hostArgs);
        EXPECT_TRUE(host->waitForStarted());
        waitUntil([&] { return printed(seen.host, "listening\n") || host->state() == QProcess::NotRunning; }, 60000);
        return printed(seen.host, "listening\n");
    }
    // Ann and Bo, once the host listens (a client whose attempt is refused moves on by
    // itself, 5 s later).
    void startClients()
    {
        const QString b = QString::number(base);
        first = machine(QStringList{QStringLiteral("client"), b, QStringLiteral("1"), QStringLiteral("2001"),
                                    QStringLiteral("Ann")} +
                        annArgs);
        second = machine(QStringList{QStringLiteral("client"), b, QStringLiteral("2"),
                                     ports == Ports::Fixed ? QStringLiteral("2002") : QStringLiteral("2001"),
                                     QStringLiteral("Bo")} +
                         boArgs);
    }
    // Takes what the machines have printed since; the host, staying, is let go once both
    // clients have exited.
    void pull() const
    {
        if (host)
            seen.host += host->readAllStandardOutput();
        if (first)
            seen.first += first->readAllStandardOutput();
        if (second)
            seen.second += second->readAllStandardOutput();
        if (host && !hostLetGo)
            hostLetGo = letHostGo(*host, seen.host, {first.get(), second.get()});
    }
    // Whether the machine whose output `out` is (a member of seen) has printed `marker`.
    bool printed(const QByteArray &out, const char *marker) const
    {
        pull();
        return out.contains(marker);
    }
    bool finished() const
    {
        pull();
        return host->state() == QProcess::NotRunning && first->state() == QProcess::NotRunning &&
               second->state() == QProcess::NotRunning;
    }
    // A seat's port was taken meanwhile: the game is started again on another base.
    bool portTaken() const { return finished() && host->exitCode() == 3; }
    Game output() const
    {
        pull();
        return seen;
    }
    ~Machines()
    {
        for (QProcess *p : {host.get(), first.get(), second.get()})
            if (p && p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
    }
};

// How long the games of one playAll may take. Four games side by side are twelve machines:
// built with the sanitizers each runs about seven times slower (147 s for the four trading
// games alone on a machine kept busy), and a loaded machine slows them further.
#ifdef TALLORN_SANITIZED
inline constexpr int kGamesDeadlineMs = 600000;
#else
inline constexpr int kGamesDeadlineMs = 150000;
#endif

// Runs the games side by side to their ends; false when one found no free base port.
inline bool playAll(std::vector<Machines> &games, std::vector<Game> &out)
{
    for (Machines &m : games)
        m.start();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool done = waitUntil(
            [&] { return std::all_of(games.begin(), games.end(), [](const Machines &m) { return m.finished(); }); },
            kGamesDeadlineMs);
        EXPECT_TRUE(done);
        bool again = false;
        for (Machines &m : games)
            if (m.portTaken()) {
                m.start();
                again = true;
            }
        if (!again) {
            out.clear();
            for (const Machines &m : games) {
                EXPECT_EQ(m.host->exitCode(), 0) << m.host->readAllStandardError().toStdString();
                out.push_back(m.output());
            }
            return true;
        }
    }
    return false;
}

// Runs a host and two clients to the end; false when no free base port could be had.
inline bool play(Game &game, const QStringList &hostArgs, const QStringList &annArgs = {}, const QStringList &boArgs = {},
                 Ports ports = Ports::Join)
{
    std::vector<Machines> games(1);
    games[0].ports = ports;
    games[0].hostArgs = hostArgs;
    games[0].annArgs = annArgs;
    games[0].boArgs = boArgs;
    std::vector<Game> out;
    if (!playAll(games, out))
        return false;
    game = out[0];
    return true;
}

// Every machine's state as the game was called, and the board and the bank after each one's
// final scoring (which sells only its own player's shares, so the seats' records part).
inline void expectAgreement(const Game &game)
{
    ASSERT_FALSE(game.host.isEmpty());
    const QString called = linesStarting(game.host, QStringLiteral("called "));
    EXPECT_TRUE(called.contains(QLatin1String("called seat "))) << game.host.toStdString();
    EXPECT_EQ(called, linesStarting(game.first, QStringLiteral("called "))) << "the first client";
    EXPECT_EQ(called, linesStarting(game.second, QStringLiteral("called "))) << "the second client";
    const QString companies = linesStarting(game.host, QStringLiteral("company"));
    EXPECT_EQ(companies, linesStarting(game.first, QStringLiteral("company")));
    EXPECT_EQ(companies, linesStarting(game.second, QStringLiteral("company")));
}

} // namespace testsupport::endtoend
