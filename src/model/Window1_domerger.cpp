// Executing one queued merger (called by the queue reader of Timer3): the dissolved
// company's squares and the laid tile move into the survivor; on the host its holders are
// paid their bonuses and run the trade phase; then the dissolved company leaves the board.
#include "gamewindow/Window1.h"
#include "framework/Numeric.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

#include <algorithm>

void Window1::DoMerger(qint64 Square, qint64 KeepCompany, qint64 DeadCompany, qint64 UID, bool FromNetwork)
try {
    using namespace Module1;
    // A survivor equal to the dissolved company would lose all its squares in the last
    // step; such a merger (or one outside the board) is not carried out at all.
    if (!PlacementRules::isValidMerger(Square, KeepCompany, DeadCompany, BoardColumnCount))
        return;
    // A game that is over keeps the board its final score saw.
    if (finished())
        return;
    Company &keep = PlacementRules::company(KeepCompany);
    Company &dead = PlacementRules::company(DeadCompany);

    GlobalErrorLocation = QStringLiteral("Window1_DoMerger");
    NetThreadIsUp = 1;
    GlobalErrorLocation = QStringLiteral("Window1_DoMerger.0");

    GlobalErrorLocation = FromNetwork ? QStringLiteral("Window1_DoMerger.0.1") : QStringLiteral("Window1_DoMerger.0.2");
    Add2List(dead.Name + QStringLiteral(" is being merged into ") + keep.Name, FromNetwork ? CurrentPlayer : -1);

    GlobalErrorLocation = QStringLiteral("Window1_DoMerger.0.3");
    // The dissolved company is priced and paid at its size before the tile: a client's
    // unequal merger reaches the host after SetSquare2Company took its neighbour square
    // away (SetSquare keeps that size in OldSize), the host's own merger took nothing.
    struct SizeFloor {
        Company &c;
        ~SizeFloor() { c.sizeFloor = 0; }
    } floor{dead};
    if (isHost)
        dead.sizeFloor = std::max<qint64>(dead.mySquares.size(), dead.OldSize);
    dead.OldCost = dead.TotalCost();
    dead.OldSize = dead.SquareCount();

    GlobalErrorLocation = QStringLiteral("Window1_DoMerger.0.4");
    QString squares = dead.GetAllSquares();

    GlobalErrorLocation = QStringLiteral("Window1_DoMerger.1");
    while (!squares.isEmpty()) {
        keep.AddSquare(framework::valInt(squares));
        const qsizetype comma = squares.indexOf(u',');
        squares = comma < 0 ? QString() : squares.mid(comma + 1);
    }
    // A client's tile: the survivor also takes the laid squares beside it that no company
    // lists, as the tile's own machine and every other client give them to it.
    if (isHost && FromNetwork) {
        const PlacementRules::Neighbourhood beside =
            PlacementRules::neighbourList(Square, BoardColumnCount, BuiltSquares, gCompanies);
        for (int j = 0; j < beside.count; ++j) {
            const qint64 s = beside.entries[size_t(j)];
            bool listed = false;
            for (qint64 k = 1; k <= 10; ++k)
                listed = listed || PlacementRules::company(k).ContainsSquare(s);
            if (!listed)
                keep.AddSquare(s);
        }
    }
    keep.AddSquare(Square);
    keep.OldCost = keep.TotalCost();

    if (isHost) {
        GlobalErrorLocation = QStringLiteral("Window1_DoMerger.2");
        ShowFinalScoreFlag = false;
        BonusPayout(DeadCompany);
        dead.sizeFloor = 0;
        TradeStock(Square, KeepCompany, DeadCompany, UID, FromNetwork);
        // Every call of the game waits for the phase and its merger to end, the host's
        // lost-connection window's End Game too; a game found finished here has been scored
        // already, and keeps the board its score saw.
        if (finished())
            return;
    } else {
        GlobalErrorLocation = QStringLiteral("Window1_DoMerger.3");
        dead.HomeSquare = 0;
        NetThreadIsUp = 0;
    }

    GlobalErrorLocation = QStringLiteral("Window1_DoMerger.4");
    dead.OldSize = dead.SquareCount();
    dead.RemoveAllSquares();
    dead.isActive = false;
    // The company list shows the dissolved company inactive at once, not at the next turn.
    ShowHumanStock();
} catch (framework::RuntimeException &e) {
    // The trace names the step that failed, as the last stored label tells it.
    const QString where = Module1::GlobalErrorLocation;
    RuntimeExceptionPlus::Cascade(e, where);
}
