// A client finds its seat. Each attempt connects to one of the host's ports (2001, 2002, 2003,
// then 2001 again, one attempt each time Timer2 fires) and speaks first: "Join@<network
// version>@". The host's first line answers it, read as it arrives, before any close that
// follows it:
//   "Version@…"   the handshake: the seat's streams begin with that line, the seat's port is
//                 this one, and the handshake goes on through the message pump
//   "SeatTaken@"  the seat plays already: the next port
//   "SeatBusy@"   another machine's handshake runs there: a failed attempt, the next port
// A refused connection, or one lost, closed or silent for 10 s (HandshakeTimer) before this
// machine has handled the host's "Secret", is a failed attempt too: what it left queued is
// dropped, so no line of it is handled later as if it came on the next connection. Once the
// last three attempts, one on each port, were all taken or refused, at least one taken, the
// host plays a game without this machine (a program restarted while its game runs on): the
// join ends with a box. A refusal counts there only once the host has answered this join: a
// joiner started before the host listens is refused on its first port and must not give up
// when the next one is taken. Three refusals in a row before any host answered tell the join
// page that nobody answers. Also the end of a game that had not begun on this machine.
#include "framework/LineSocket.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

void frmMain::joinAnswered(const QString &answer)
{
    framework::LineSocket &s = TCPSocket1(1);
    HandshakeTimer->stop();
    hostAnswered = true;
    if (answer.startsWith(QLatin1String("Version@"))) {
        ownPort = PortTry;
        NetworkGameHadConnection = true;
        lastAttempts.clear();
        s.beginStreams();
        s.receiveLine(answer);
        return;
    }
    qCInfo(lcNetMessages).noquote() << QStringLiteral("Port %1 answered the join:").arg(PortTry) << answer.left(60);
    s.Abort();
    attemptEnded(answer == QLatin1String("SeatTaken@") ? Attempt::Taken : Attempt::Failed);
}

void frmMain::attemptEnded(Attempt outcome)
{
    framework::LineSocket &s = TCPSocket1(1);
    net::Seat &seat = netSeat(1);
    HandshakeTimer->stop();
    s.Abort();
    s.clearPending();
    s.endStreams();
    seat.secret.clear();
    seat.state = net::SeatState::Empty;
    lastAttempts.append(outcome == Attempt::Refused && !hostAnswered ? Attempt::Failed : outcome);
    while (lastAttempts.size() > 3)
        lastAttempts.removeFirst();
    if (outcome == Attempt::Refused) {
        // A mistyped address must not look like a hang: after a whole cycle the join page says
        // that nobody answers, and goes on trying (a host may start late).
        if (!NetworkGameHadConnection && ++joinFailures >= 3)
            showNoHost(true);
    }
    const auto takenOrRefused = [](Attempt a) { return a == Attempt::Taken || a == Attempt::Refused; };
    if (lastAttempts.size() == 3 && std::all_of(lastAttempts.cbegin(), lastAttempts.cend(), takenOrRefused) &&
        lastAttempts.contains(Attempt::Taken)) {
        giveUpJoin();
        return;
    }
    PortTry = PortTry + 1 > BasePort + 3 ? BasePort + 1 : PortTry + 1;
    Timer2->setSingleShot(true);
    Timer2->start(5000);
}

void frmMain::endLobby(const QString &reason, qint64 icon)
{
    NetworkGameHadConnection = false;
    Timer2->stop();
    if (frmHostDropped *d = frmHostDropped::current())
        d->Close();
    // No game began: no final score, only the set-up window again.
    if (Window1 *w = Window1::current()) {
        Module1::GameOver = true;
        w->stopTimers();
        w->close();
    }
    ReEnableForm();
    show();
    Module1::ShowMessageBox(reason, icon);
}
