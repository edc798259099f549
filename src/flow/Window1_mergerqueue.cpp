// The merger queue: each merger a laid tile causes is appended as one record and executed
// later by Timer3 (started here), one record per tick, only while no merger or trade phase runs
// (NetThreadIsUp 1 or 2) and no remote stock decision is awaited (netFlag false). A game
// that is over runs no record: its final score has seen the board as it is.
#include "flow/MergerWait.h"
#include "framework/Guard.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

void Window1::QueueMerger(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork)
try {
    Module1::GlobalErrorLocation = QStringLiteral("frmMain_QueueMerger");
    // Records also come from the network (Ask4Merger, DoMerger): one naming no company, the
    // same company twice or a square off the board is not queued.
    if (!PlacementRules::isValidMerger(Square, KeepCompany, DeadCompany, Module1::BoardColumnCount))
        return;
    Mergers.append(PlacementRules::mergerRecordText({Square, KeepCompany, DeadCompany, UID, FromNetwork}, Module1::sep));
    // The record runs on Timer3's next tick, a millisecond from now.
    kickTimer3();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.QueueMerger"));
}

void Window1::runQueuedMergersNow()
{
    using namespace Module1;
    for (int i = 0; i < 10 && !Mergers.isEmpty() && NetThreadIsUp != 1 && NetThreadIsUp != 2; ++i)
        RunNextQueuedMerger();
}

void Window1::RunNextQueuedMerger()
{
    using namespace Module1;
    if (finished() || NetThreadIsUp == 1 || NetThreadIsUp == 2 || !netFlag)
        return;
    if (Mergers.isEmpty()) {
        NetThreadIsUp = 0;
        return;
    }
    const PlacementRules::MergerRecord record = PlacementRules::parseMergerRecord(Mergers.takeFirst(), sep);
    try {
        DoMerger(record.square, record.keep, record.dead, record.uid, record.fromNetwork);
    } catch (framework::RuntimeException &e) {
        // A failed merger is reported like any failure of Timer3, but must not freeze the
        // game: once the report is read the pipeline counts as finished (what was done
        // stays done), so the next record and the turn can go on.
        RuntimeExceptionPlus::setStackTrace(
            e, RuntimeExceptionPlus::stackTrace(e) + RuntimeExceptionPlus::lineEnd + QStringLiteral("Window1.Timer3"));
        framework::reportUnhandled(e);
        NetThreadIsUp = isHost ? 3 : 0;
        StopPlay = false;
    } catch (const std::exception &ex) {
        framework::RuntimeException e(QString::fromLocal8Bit(ex.what()));
        framework::reportUnhandled(e);
        NetThreadIsUp = isHost ? 3 : 0;
        StopPlay = false;
    }
    // A client's queue holds only the host's mergers: one more of those it asked for has run.
    // The host's "StartPlay" may have come before: the turn's buttons are set again now.
    if (!isHost && MergerWait::ran(*this)) {
        SetBuyStockButton();
        SetGetTileButton();
    }
    if (Canvas1)
        Canvas1->update();
}
