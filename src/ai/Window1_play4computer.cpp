// A computer seat's turn on the host, in its plain form: the first rack tile that may be
// played is laid, the rack is refilled and Timer1 is armed for the next turn. Mergers the
// tile causes are queued; Timer1 holds the turn until Timer3 has run them.
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/RuntimeExceptionPlus.h"

#include <QAction>

void Window1::Play4Computer()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("Window1_Play4Computer");
    OtherPlayers &seat = *gOtherPlayers[CurrentPlayer];
    for (qint64 tile : QList<qint64>(seat.myTiles)) {
        const qint64 code = CheckValidPlay(tile);
        if (code < 1 || code > 19)
            continue;
        QString line = seat.Name + QStringLiteral(" played ") + SquareToAN(tile);
        if (mnuShowTurnIndicator()->isChecked())
            line = QString::number(TurnCount) + QStringLiteral(") ") + line;
        Add2List(line, -1);
        seat.myTiles.removeAll(tile);
        PlaySquare(tile);
        SendPlayOut(tile);
        Check4NewCompany(tile, 0, 0, false);
        break;
    }
    while (seat.TileCount() < 6) {
        const qint64 tile = DrawTile();
        if (tile <= 0)
            break;
        UsedTiles.append(tile);
        seat.AddTile(tile);
    }
    ShowOtherStock();
    if (!GameOver)
        armTimer1();
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Play4Computer"));
}
