// A client that ends its game here and now, on its own: its host lost for good (the End Game
// of its lost-host window) or its return refused (the host ended the game, or can no longer
// piece it together). One routine does it on both roads, in one order: the merger this
// machine was paid for and has not run is carried out, the game is called on the board as it
// stands, and every game window still open closes as in an ended game, so no dialog stands
// over the final score and none acts for the player on its way out.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/PlayRules.h"
#include "net/frmDropped.h"
#include "setup/frmMain.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

namespace {

// The laid squares beside a square.
QList<qint64> laidBeside(const Window1 &w, qint64 square)
{
    qint64 laid[4];
    const int n = PlayRules::laidNeighbours(square, Module1::BoardColumnCount, w.BuiltSquares, laid);
    return QList<qint64>(laid, laid + n);
}

// What this machine knows of the merger of the tile on `square`: the laid squares beside it,
// the company that took it (the company the tile went to, as an unequal merger's squares are
// told; else the one that took most of those squares, as this seat's own tile gives them all
// to it; else the largest, else the first), and the other active companies that merge into it:
// those listing a square beside the tile, or beside such a square the survivor took from them.
struct TileMerger {
    QList<qint64> beside;
    qint64 survivor = 0;
    QList<qint64> dissolved;
};

TileMerger tileMerger(const Window1 &w, qint64 square)
{
    using namespace Module1;
    TileMerger t;
    t.beside = laidBeside(w, square);
    auto listed = [&](qint64 c) {
        qsizetype n = 0;
        for (qint64 e : t.beside)
            n += gCompanies[c]->ContainsSquare(e) ? 1 : 0;
        return n;
    };
    QList<qint64> touching;
    for (qint64 c = 1; c <= 10; ++c)
        if (gCompanies[c]->isActive && listed(c) > 0)
            touching.append(c);
    if (touching.isEmpty())
        return t;
    t.survivor = w.GetCompanyFromSquare(square);
    if (!touching.contains(t.survivor)) {
        t.survivor = touching.first();
        for (qint64 c : touching)
            if (listed(c) > listed(t.survivor) ||
                (listed(c) == listed(t.survivor) && gCompanies[c]->SquareCount() > gCompanies[t.survivor]->SquareCount()))
                t.survivor = c;
    }
    const Company &keep = *gCompanies[t.survivor];
    for (qint64 c = 1; c <= 10; ++c) {
        if (c == t.survivor || !gCompanies[c]->isActive)
            continue;
        bool merges = touching.contains(c);
        for (qint64 e : t.beside)
            if (!merges && keep.ContainsSquare(e))
                for (qint64 b : laidBeside(w, e))
                    merges = merges || gCompanies[c]->ContainsSquare(b);
        if (merges)
            t.dissolved.append(c);
    }
    return t;
}

// The merger of the tile in play as far as this machine knows its companies: play stopped
// for a trade phase this machine was never asked about.
void carryOutUnaskedMerger(Window1 &w)
{
    using namespace Module1;
    const qint64 tileInPlay = w.tileInPlay;
    const TileMerger t = tileMerger(w, tileInPlay);
    if (t.dissolved.isEmpty())
        return;
    const qint64 keep = t.survivor;
    const qint64 dead = t.dissolved.first();
    // The laid squares beside the tile that no company lists join the survivor, as on the host.
    for (qint64 e : t.beside)
        if (w.GetCompanyFromSquare(e) == 0)
            gCompanies[keep]->AddSquare(e);
    qCInfo(lcNetMessages).noquote() << "The game ends here during a merger not yet asked of this seat:" << dead << "into"
                                    << keep << "on square" << tileInPlay;
    w.DoMerger(tileInPlay, keep, dead, 0, true);
}

// A client whose game ends here first runs the host's mergers it holds and carries out the
// merger of a trade phase whose bonuses the host has paid (play stopped for it) but that this
// machine has not decided about (not yet asked, or its Stock Trade dialog still open), its
// undecided seat keeping its shares: its final score then pays each company once. Each
// merger runs once: one decided here is queued and run, not carried out again.
void finishMergersHere(Window1 &w)
{
    using namespace Module1;
    if (isHost || w.finished())
        return;
    const qint64 tileInPlay = w.tileInPlay;
    // The host's mergers this machine was told of run first, as they do before a received call.
    w.runQueuedMergersNow();
    // Play stopped for a trade phase whose bonuses are paid ("PayOut" comes before "StopPlay")
    // and whose merger has not run here, so its dissolved company still lists its squares: its
    // "DoMerger" came but the Stock Trade dialog it opened has not returned (the merger named
    // runs as that dialog's Done would have run it, the shares not sold or traded kept), or it
    // has not come at all (the merger of the tile as this board knows it).
    using Step = Referee::GameRecord::PhaseHere::Step;
    const Referee::GameRecord::PhaseHere phase = w.referee.phaseHere;
    if (StopPlay && phase.step == Step::Asked) {
        qCInfo(lcNetMessages).noquote() << "The game ends here before this seat decided about" << phase.dead
                                        << "merging into" << phase.keep << ": the merger is carried out";
        w.referee.phaseHere.step = Step::Decided;
        w.Check4NewCompany(phase.square, phase.keep, phase.dead, true);
        w.QueueMerger(phase.square, phase.keep, phase.dead, gOtherPlayers[4]->UID, true);
        w.runQueuedMergersNow();
    }
    if (!PlacementRules::isSquare(tileInPlay, BoardColumnCount))
        return;
    if (StopPlay && phase.step == Step::NotAsked)
        carryOutUnaskedMerger(w);
    // Mergers of the tile that never came here: the survivor already lists the squares
    // beside the tile that a company still to be dissolved lists too. They stay that
    // company's, so no square counts for two companies.
    const TileMerger t = tileMerger(w, tileInPlay);
    for (qint64 e : t.beside)
        for (qint64 c : t.dissolved)
            if (gCompanies[c]->ContainsSquare(e)) {
                gCompanies[t.survivor]->RemoveSquare(e);
                break;
            }
}

} // namespace

bool frmMain::endGameAlone(const QString &line, const QString &lobbyReason, qint64 lobbyIcon)
{
    // Nothing is decided or sent for the player on the way out: each window closed here
    // returns into an ended game (a finished window changes, logs and sends nothing), and
    // only closes.
    if (netStage() == net::Stage::Lobby) {
        // A game not yet begun has nothing to score: its windows simply close.
        net::closeGameWindows(true);
        endLobby(lobbyReason, lobbyIcon);
        return false;
    }
    NetworkGameHadConnection = false;
    Timer2->stop();
    if (Window1 *w = Window1::current()) {
        if (!line.isEmpty())
            w->Add2List(line, -1);
        // The merger of a Stock Trade dialog still open is carried out here, as its Done would
        // have carried it out; the dialog, closed below, then returns into the ended game.
        finishMergersHere(*w);
        w->CallGame(false);
    }
    net::closeGameWindows(true);
    ReEnableForm();
    if (frmHostDropped *d = frmHostDropped::current())
        d->Close();
    return true;
}
