// A seat's port under a flood of connections, with the host in this process and raw machines:
// a stranger from many addresses (tests/net/stranger.c, a child process) against a return
// whose line comes late, and a port whose process ran out of descriptors.
#include "net/ConnectionFixtures.h"
#include "net/Stranger.h"

#include <QElapsedTimer>

#include <algorithm>

#include <arpa/inet.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace testsupport;
using namespace testsupport::connections;

namespace {

// A stranger's addresses, and how many connections it keeps over them.
struct FloodFrom {
    const char *what;
    const char *range;
    int connections;
};

void PrintTo(const FloodFrom &flood, std::ostream *out)
{
    *out << flood.connections << " connections over " << flood.range;
}

class SeatFlood : public HostConnections, public ::testing::WithParamInterface<FloodFrom> {};

// What a return's connection heard: its answer's first line, or nothing (cut, or silent
// for 30 s).
QString answerTo(RawPeer &peer)
{
    waitUntil([&] { return peer.bytes().contains('\r') || peer.sock->state() == QAbstractSocket::UnconnectedState; },
              30000);
    return peer.bytes().contains('\r') ? peer.lines(1).value(0) : QString();
}

// Whether the port holds a connection from 127.0.0.1 (the stranger's are from 127.0.0.2 on)
// whose first line has not come.
bool holdsLocalUnread(const net::SeatListener &door)
{
    const net::PeerKey local{0, 0xffff00000000ull | 0x7f000001ull};
    return std::any_of(door.arrivals().cbegin(), door.arrivals().cend(),
                       [&](const net::Arrival &a) { return a.from == local && !a.socket; });
}

} // namespace

// Guards the fault where a small flood from many addresses, each holding one or two of the
// port's connections, cut a return that the host had taken before its line came: the
// addresses tied, and the oldest connection, the return's, gave way after kMaxArrivals newer
// ones (a couple of ms at the stranger's rate). Each of 20 returns writes its "Resume" only
// once the port has turned away kMaxArrivals connections since it took the return, so the
// return has met what would cut it however much CPU the stranger gets; a stranger that
// stops flooding leaves that wait to time out.
TEST_P(SeatFlood, AReturnWhoseLineComesLateIsServedThroughAFloodFromManyAddresses)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    const quint16 port = quint16(frmMain::BasePort + 1);
    const QByteArray resume = resumeLine(game.first->secret, kHandshakeLines);
    Stranger flood(port, QString::fromLatin1(GetParam().range), GetParam().connections);
    ASSERT_TRUE(flood.begun());
    const net::SeatListener &door = *f.netSeat(1).listener();
    std::unique_ptr<RawPeer> seatLine = std::move(game.first);
    for (int i = 0; i < 20; ++i) {
        seatLine->sock->abort();
        ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));
        auto back = std::make_unique<RawPeer>();
        back->sock->connectToHost(QHostAddress::LocalHost, port);
        auto cut = [&] { return back->sock->state() == QAbstractSocket::UnconnectedState; };
        ASSERT_TRUE(waitUntil([&] { return holdsLocalUnread(door) || cut(); }, 30000))
            << "return " << i + 1 << " was never taken by the port";
        const qint64 before = door.turnedAway();
        ASSERT_TRUE(waitUntil([&] { return door.turnedAway() - before >= net::Seat::kMaxArrivals || cut(); }, 30000))
            << "return " << i + 1 << ": the port turned away only " << door.turnedAway() - before
            << " connections in 30 s after it took the return: no flood to meet";
        back->send(resume);
        const QString answer = answerTo(*back);
        ASSERT_TRUE(answer.startsWith(QLatin1String("Resumed@")))
            << "return " << i + 1 << " of 20 heard \"" << answer.toStdString() << "\"";
        seatLine = std::move(back);
        ASSERT_TRUE(waitUntil([&] { return !f.netSeat(1).away(); }));
        EXPECT_LE(f.netSeat(1).arrivals().size(), net::Seat::kMaxArrivals);
    }
    EXPECT_TRUE(flood.running());
}

INSTANTIATE_TEST_SUITE_P(, SeatFlood,
                         ::testing::Values(FloodFrom{"SixteenAddresses", "127.0.0.2-17", 32},
                                           FloodFrom{"ManyAddresses", "127.0.0.2-200", 32}),
                         [](const ::testing::TestParamInfo<FloodFrom> &p) { return std::string(p.param.what); });

namespace {

// The CPU time this thread has used, in ms.
double threadCpuMs()
{
    rusage used{};
    ::getrusage(RUSAGE_THREAD, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000.0 +
           double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000.0;
}

} // namespace

// Guards the fault where a port whose process had run out of descriptors kept its host's loop
// spinning: the listening socket stays readable while no connection can be taken, and each
// turn of the loop tried again at once. With the process's limit of open files lowered, the
// loop stays mostly idle (it tries again after a pause); once the limit is raised again, the
// port takes connections again and the seat's return gets through.
TEST_F(HostConnections, APortOutOfDescriptorsPausesAndThenTakesConnectionsAgain)
{
    RunningGame game = runningGameWithSeatsOneAndThree();
    ASSERT_FALSE(HasFailure());
    frmMain &f = frmMain::get();
    const quint16 port = quint16(frmMain::BasePort + 1);
    game.first->sock->abort();
    ASSERT_TRUE(waitUntil([&] { return f.netSeat(1).away(); }));

    // Connections the kernel makes at once: they wait in the listener's queue.
    std::vector<int> queued;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in there{};
        there.sin_family = AF_INET;
        there.sin_port = htons(port);
        there.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr *>(&there), sizeof there), 0);
        queued.push_back(fd);
    }
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    {
        // No descriptor can be made while the limit stands at the lowest free one.
        const int lowestFree = ::dup(0);
        ASSERT_GE(lowestFree, 0);
        ::close(lowestFree);
        const rlimit none{rlim_t(lowestFree), was.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        // Half a second of the loop with the connections queued and none to be had.
        QElapsedTimer wall;
        wall.start();
        const double before = threadCpuMs();
        waitUntil([] { return false; }, 500);
        const double used = threadCpuMs() - before;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &was), 0);
        EXPECT_LT(used, 0.25 * double(wall.elapsed())) << "the loop's CPU in ms over " << wall.elapsed() << " ms";
        EXPECT_TRUE(f.netSeat(1).arrivals().isEmpty()) << "no connection could be taken";
    }

    RawPeer back;
    ASSERT_TRUE(back.connectTo(port));
    back.send(resumeLine(game.first->secret, kHandshakeLines));
    EXPECT_EQ(back.lines(1), QStringList{"Resumed@1@"});
    EXPECT_TRUE(waitUntil([&] { return !f.netSeat(1).away(); }));
    EXPECT_TRUE(waitUntil([&] { return f.netSeat(1).arrivals().size() == qsizetype(queued.size()); }))
        << "the queued connections were taken too";
    for (int fd : queued)
        ::close(fd);
}

// Guards the fault where two joiners from one address (two machines behind one home
// network), each taken by the port a moment before its "Join" came, made their address the
// one that held the most beside strangers holding one connection from each of many: the first
// joiner gave way to the second, and the count its address then had cost the second its place
// to the next stranger. With a stranger's connection from each of 15 addresses on the port,
// both joiners' connections are taken before either line, so one connection must give way:
// a stranger's, and each joiner is answered.
TEST_F(HostConnections, TwoJoinersFromOneAddressKeepTheirPlacesBesideStrangersFromManyAddresses)
{
    seat(1).Type = 2;
    frmMain &f = frmMain::get();
    ASSERT_TRUE(f.ListenForSeat(1));
    const quint16 port = quint16(frmMain::BasePort + 1);
    const net::SeatListener &door = *f.netSeat(1).listener();
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (int i = 0; i < net::Seat::kMaxArrivals - 1; ++i) {
        strangers.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(strangers.back()->sock->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i))));
        ASSERT_TRUE(strangers.back()->connectTo(port));
        strangers.back()->send("R");
    }
    ASSERT_TRUE(waitUntil([&] { return door.arrivals().size() == net::Seat::kMaxArrivals - 1; }));
    ASSERT_EQ(door.turnedAway(), 0);

    RawPeer ann, bo;
    for (RawPeer *joiner : {&ann, &bo})
        joiner->sock->connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitUntil([&] { return door.turnedAway() >= 1; })) << "the port took both joiners";
    const QByteArray join = QStringLiteral("Join@%1@\r").arg(f.NetworkVersion).toLatin1();
    for (RawPeer *joiner : {&ann, &bo})
        joiner->send(join);
    // One is greeted, the other told the seat is busy (its handshake runs); "" is a cut.
    QStringList answers{answerTo(ann), answerTo(bo)};
    answers.sort();
    EXPECT_EQ(answers.join(QLatin1String(" | ")).toStdString(),
              QStringLiteral("SeatBusy@ | Version@%1@").arg(f.NetworkVersion).toStdString());
    EXPECT_EQ(std::count_if(strangers.cbegin(), strangers.cend(),
                            [](const auto &s) { return s->sock->state() == QAbstractSocket::UnconnectedState; }),
              1)
        << "a stranger's connection gave way";
}
