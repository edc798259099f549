// A seat's return to a running game on the host. While the seat was away its member kept,
// in order, every line the host wrote to it (LineSocket::keepWhileAway); its new connection
// is written those first. Lines written in the moment its connection broke, before the host
// heard of the loss, are gone with it: so a turn that is the seat's and a trade decision it
// is awaited for are named once more, unless the kept lines name them already. A machine
// that had them already changes nothing on the second: its own "NextTurn" while its turn
// runs, and a "DoMerger" for a merger it has applied (answered with "TradeDone").
#include "framework/LineFraming.h"
#include "model/Module1.h"
#include "setup/frmMain.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcNetMessages)

void frmMain::catchUpSeat(qint64 index, const QByteArray &kept)
{
    using namespace Module1;
    framework::LineSocket &s = TCPSocket1(index);
    qCInfo(lcNetMessages) << "Seat" << index << "is back:" << kept.size() << "bytes kept for it";
    s.writeBytes(kept);
    if (!isHost)
        return;
    if (CurrentPlayer == index) {
        const QString turn = QStringLiteral("NextTurn") + sep + QString::number(gOtherPlayers[index]->UID) + EOL;
        if (!kept.contains(framework::encodeLine(turn)))
            s.Write(turn);
    }
    if (awaitedSeat == index && !awaitedDoMerger.isEmpty() && !kept.contains(framework::encodeLine(awaitedDoMerger)))
        s.Write(awaitedDoMerger);
}
