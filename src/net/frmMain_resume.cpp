// A seat's return. Each network seat has two streams of lines, host to seat and seat to
// host. Both sides number them from the seat's handshake and keep a log of the newest lines
// they wrote (framework::LineSocket). The host gives each seat a secret of its own in the
// handshake ("Secret"), which the seat acknowledges with its network version ("SecretAck").
//
// A seat whose connection breaks once its machine has the secret is away: whatever either
// side writes goes only into its log. The client connects again to its own seat's port only,
// and its first line is "Resume@<secret>@<host lines received>@<oldest line its log holds>@".
// The host's seat reads it as it reads every new connection's first line (net/Seat_door.cpp,
// net/Seat_return.cpp); only the seat's secret on the seat's port makes the new connection
// the seat's, and the old one (even one the host still believed alive) is aborted. The host answers
// "Resumed@<seat lines received>@" and, in the same handler, sends again what the seat has
// not received; the seat, on that answer, sends again what the host has not. Play goes on
// exactly where it broke; a drop during this starts it again from the counts as they stand.
// The seat is held from the moment its secret is written, so a handshake broken before its
// answer is resumed the same way. A return that cannot be served is answered
// "ResumeRefused@<reason>@" and closed: the logs no longer hold what one side missed, a new
// machine took the seat before the game began, the host cancelled the game before it began,
// or the host holds no such secret (it is not playing that game any more). The seat's game
// ends with the reason: before the game began its window simply closes. The client's side is
// net/Join.cpp's. This file holds what both sides share: the streams' counts, the secret's
// drawing, and the windows of a loss and a return.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// 128 bits from the system's random source, as 32 lowercase hex digits.
QString drawSecret()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString out;
    for (quint32 w : words)
        out += QStringLiteral("%1").arg(w, 8, 16, QChar(u'0'));
    return out;
}

const framework::LineSocket *memberOf(const std::array<net::Seat, 4> &seats, qint64 k)
{
    return k >= 1 && k <= 3 ? seats[size_t(k)].member() : nullptr;
}

} // namespace

qint64 frmMain::linesSent(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->linesSent() : 0;
}

qint64 frmMain::linesReceived(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->linesReceived() : 0;
}

qint64 frmMain::linesHandled(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->linesHandled() : 0;
}

quint64 frmMain::sentDigest(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->sentDigest() : 0;
}

quint64 frmMain::handledDigest(qint64 k) const
{
    const framework::LineSocket *s = memberOf(seats, k);
    return s ? s->handledDigest() : 0;
}

QString frmMain::newSeatSecret()
{
    return drawSecret();
}

void frmMain::connectionLost()
{
    using namespace Module1;
    // After the call the game window shows the final score: a seat away then still
    // returns, to hear the call, but nobody is stopped for it.
    Window1 *w = Window1::current();
    // A seat that goes away while the host's lost-connection window's End Game waits is given
    // up too: the call does not wait for it.
    if (w && isHost)
        w->giveUpAwaySeats();
    // A question about a seat that has just gone asks about a wait that no longer is.
    if (w && isHost)
        w->closeOutlivedQuestion();
    // Once the host's player has chosen to end the game now, a seat that goes is given up at
    // once: nobody waits for it, so no window says it is awaited.
    if (w && isHost && w->callForced() && !frmClientDropped::current())
        return;
    if (w && !GameOver) {
        w->hide();
        if (isHost)
            frmClientDropped::get()->raise();
        else
            frmHostDropped::get()->raise();
    }
}

void frmMain::seatBack(bool wasAway)
{
    if (!wasAway || anySeatAway())
        return;
    if (Module1::isHost) {
        if (frmClientDropped *d = frmClientDropped::current())
            d->Close();
    } else if (frmHostDropped *d = frmHostDropped::current()) {
        d->Close();
    }
    if (Window1 *w = Window1::current())
        w->show();
}

void frmMain::returnRefused(const QString &reason)
{
    if (Window1::current() && !Module1::GameOver) {
        frmClientDropped *d = frmClientDropped::get();
        d->StaticText1->setText(QStringLiteral("The game cannot resume: ") + reason + QStringLiteral("."));
        d->raise();
    }
}

void frmMain::newProgramKnocked()
{
    Window1 *w = Window1::current();
    if (!w || Module1::GameOver)
        return;
    // The seats the host's player gave up are awaited by nobody.
    QStringList away;
    for (qint64 k = 1; k <= 3; ++k)
        if (netSeat(k).away() && !w->seatGivenUp(k))
            away << Module1::gOtherPlayers[k]->Name;
    if (away.isEmpty())
        return;
    frmClientDropped *d = frmClientDropped::get();
    // The host's own log only, and only a new text: a program that knocks again and again
    // (it tries every 5 s) costs neither a line nor a layout.
    if (d->noteKnock(away))
        w->appendLogLine(d->note()->text());
}

void frmMain::endGameRefused(const QString &reason)
{
    const QString text = QStringLiteral("The game cannot resume: ") + reason + QStringLiteral(".");
    if (netStage() != net::Stage::Lobby) {
        refusalAfterLines.clear();
        if (pumpOn && pumpTicksRunning == 0 && TCPSocket1(1).hasLine()) {
            refusalAfterLines = reason;
            kickPump();
            return;
        }
    }
    const bool cancelled = reason == QLatin1String(net::kCancelledRefusal);
    if (endGameAlone(text, cancelled ? QStringLiteral("The host cancelled the game.") : text, cancelled ? 1 : 2))
        Module1::ShowMessageBox(text, 2);
}
