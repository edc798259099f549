// The lobby's ends, before a network game begins: on the host, a handshake refused (its box, one
// at a time and at most one a minute) and the host's Cancel; on a client, its game ended before
// it began (no final score: the set-up window comes back with one box) and a join given up;
// the rates of what strangers at the seats' ports make the host write start afresh here.
#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace {

// A minute between two boxes about refused handshakes, from the close of the first.
constexpr qint64 kRefusalBoxGapMs = 60000;

qint64 refusalNow()
{
    static const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return frmMain::refusalClock ? frmMain::refusalClock() : steady.elapsed();
}

} // namespace

void frmMain::refuseHandshake(qint64 index, const QString &firstLine)
{
    netSeat(index).refuse(firstLine);
    // One box at a time, never inside the message pump (the other seats' lines go on while it
    // is open), and a minute at least between the close of one and the next: a machine that
    // answers wrongly again and again must leave the host's player the window, its Cancel
    // included. The rest are counted, and the next box says how many.
    if (handshakeBoxOpen || (handshakeBoxClosedAt >= 0 && refusalNow() - handshakeBoxClosedAt < kRefusalBoxGapMs)) {
        ++refusedSinceBox;
        return;
    }
    handshakeBoxOpen = true;
    const qint64 port = BasePort + index;
    const qint64 more = std::exchange(refusedSinceBox, 0);
    // Only a "SecretAck" of another network version says the machine runs another version;
    // any other answer came from something that does not join as a copy of this one does,
    // and a player told "another version" would look for a mismatch that is not there.
    bool numbered = false;
    const bool acknowledgement = firstLine.section(u'@', 0, 0) == QLatin1String("SecretAck");
    firstLine.section(u'@', 1, 1).toLongLong(&numbered);
    const QString why = acknowledgement && numbered
                            ? QStringLiteral("it runs another version of Tallorn. Every machine in a game needs the "
                                             "same version.")
                            : QStringLiteral("it did not answer the way this version of Tallorn joins.");
    QTimer::singleShot(0, this, [this, port, more, why] {
        struct Closed {
            frmMain &f;
            ~Closed()
            {
                f.handshakeBoxOpen = false;
                f.handshakeBoxClosedAt = refusalNow();
            }
        } closed{*this};
        framework::guarded([&] {
            const QString since = more > 0 ? QStringLiteral(", and %1 more since").arg(more) : QString();
            Module1::ShowMessageBox(
                QStringLiteral("The machine that joined on port %1 was refused%2: %3").arg(port).arg(since, why), 1);
        });
    });
}

void frmMain::cancelLobby()
{
    if (!Module1::isHost || !seatsAwaited)
        return;
    qCInfo(lcNetMessages).noquote() << "The host cancelled the game before it began";
    for (qint64 k = 1; k <= 3; ++k)
        if (Module1::gOtherPlayers[k]->Type == 2)
            netSeat(k).cancel();
}

void frmMain::resetLogRates()
{
    doorLog.reset();
    refusalLog.reset();
    skipLog.reset();
    for (qint64 k = 1; k <= 3; ++k)
        netSeat(k).resetLogRates();
}

qint64 frmMain::answersInFlight() const
{
    return netSeat(1).answersInFlight() + netSeat(2).answersInFlight() + netSeat(3).answersInFlight();
}

void frmMain::giveUpJoin()
{
    // The reset comes first, so no line the host sends meanwhile is acted on under the box.
    ReEnableForm();
    Module1::ShowMessageBox(QStringLiteral("The host did not start a game with you: it may be playing a game this "
                                           "program was closed in."),
                            1);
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
