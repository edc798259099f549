// What one tick of the set-up window's 10 ms message pump costs: idle (nothing received on
// any member) and with one line waiting on member 1 (a "Name", parsed and applied). The
// pump runs a hundred times a second for the whole of a network game.
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

void setUp()
{
    Module1::sep = QStringLiteral("@");
    Module1::EOL = QStringLiteral("\r");
    Module1::CreateCompanies();
    frmMain::get();
    Module1::isHost = false;
    Module1::gOtherPlayers[2]->UID = 202;
}

void BM_PumpTickIdle(benchmark::State &state)
{
    setUp();
    frmMain &f = frmMain::get();
    for (auto _ : state)
        f.Timer3_Action();
}
BENCHMARK(BM_PumpTickIdle);

void BM_PumpTickOneLine(benchmark::State &state)
{
    setUp();
    frmMain &f = frmMain::get();
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    framework::LineSocket &member = f.TCPSocket1(1);
    member.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
    QEventLoop loop;
    while (!(member.IsConnected() && server.hasPendingConnections()))
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    QTcpSocket *peer = server.nextPendingConnection();
    const int batch = 1000;
    const QByteArray lines = QByteArray("Name@202@Bo@\r").repeated(batch);
    for (auto _ : state) {
        if (!member.hasLine()) {
            state.PauseTiming();
            peer->write(lines);
            peer->flush();
            while (member.pendingLines() < batch)
                loop.processEvents(QEventLoop::WaitForMoreEvents);
            state.ResumeTiming();
        }
        f.Timer3_Action();
    }
    member.Close();
}
BENCHMARK(BM_PumpTickOneLine);

} // namespace
