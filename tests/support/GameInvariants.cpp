#include "support/GameInvariants.h"

#include "gamewindow/Window1.h"
#include "model/Module1.h"

namespace testsupport {

namespace {

// Seat 4's holdings and cash live with the game window's local player, not in its seat.
qint64 holding(const Window1 &w, qint64 seat, qint64 company)
{
    return seat == 4 ? w.human->StockOwned[company] : Module1::gOtherPlayers[seat]->StockOwned[company];
}

qint64 cash(const Window1 &w, qint64 seat)
{
    return seat == 4 ? w.human->Cash : Module1::gOtherPlayers[seat]->Cash;
}

QString squareList(const QList<qint64> &squares)
{
    QStringList parts;
    for (qint64 s : squares)
        parts << QString::number(s);
    return parts.join(u',');
}

} // namespace

QStringList brokenInvariants(const Window1 &w, InvariantSide side)
{
    using namespace Module1;
    const bool host = side == InvariantSide::Host;
    QStringList broken;

    // Squares: one owner each and only laid squares listed, on the host.
    const qint64 squares = 8 * BoardColumnCount;
    for (qint64 s = 1; s <= squares; ++s) {
        QList<qint64> owners;
        for (qint64 k = 1; k <= 10; ++k)
            if (gCompanies[k]->mySquares.contains(s))
                owners << k;
        // A client takes its host's word on which company a square goes to: a lying host's
        // merger or replay ("DoMerger" of a company away from the tile, "SetSquare2Company"
        // lines sent only in part) can leave a square listed twice there. An honest host's
        // replay moves squares before its "DoMerger", so a client cannot tell the lie.
        if (owners.size() > 1 && host)
            broken << QStringLiteral("one owner: square %1 listed by companies %2").arg(s).arg(squareList(owners));
        if (host && !owners.isEmpty() && !w.IsPlayedSquare(s))
            broken << QStringLiteral("laid: square %1 listed by company %2 but not laid").arg(s).arg(owners.first());
    }
    for (qint64 k = 1; k <= 10; ++k)
        for (qint64 s : gCompanies[k]->mySquares)
            if (s < 1 || s > squares)
                broken << QStringLiteral("one owner: company %1 lists square %2, off the board").arg(k).arg(s);

    // Shares: within 0 to 25 (a client's holdings at most 25), and on the host exactly 25 of
    // each company.
    for (qint64 k = 1; k <= qMin<qint64>(10, gZoningLimit); ++k) {
        const qint64 bank = gCompanies[k]->RemainingStock;
        qint64 total = bank;
        if (bank < 0 || bank > 25)
            broken << QStringLiteral("share range: company %1 has %2 shares in the bank").arg(k).arg(bank);
        for (qint64 seat = 1; seat <= 4; ++seat) {
            const qint64 n = holding(w, seat, k);
            total += n;
            // A client shows the "has negative stock" box when a host's sale takes a holding
            // below nothing, and keeps the holding: below 0 is the host's lie, told to the player.
            if ((host && n < 0) || n > 25)
                broken << QStringLiteral("share range: seat %1 holds %2 of company %3").arg(seat).arg(n).arg(k);
        }
        if (host && total != 25)
            broken << QStringLiteral("share total: company %1 has %2 shares in all").arg(k).arg(total);
    }

    if (host)
        for (qint64 seat = 1; seat <= 4; ++seat)
            if (cash(w, seat) < 0)
                broken << QStringLiteral("cash: seat %1 has %2").arg(seat).arg(cash(w, seat));

    // Racks: the local one and every one kept for another seat.
    auto checkRack = [&](const QString &whose, const QList<qint64> &tiles) {
        if (tiles.size() > 6)
            broken << QStringLiteral("rack size: %1 holds %2 tiles").arg(whose).arg(tiles.size());
        for (qint64 t : tiles)
            if (w.IsPlayedSquare(t))
                broken << QStringLiteral("rack laid: %1 holds laid square %2").arg(whose).arg(t);
    };
    checkRack(QStringLiteral("the local rack"), w.human->Tiles);
    for (qint64 seat = 1; seat <= 3; ++seat)
        checkRack(QStringLiteral("seat %1's kept rack").arg(seat), gOtherPlayers[seat]->myTiles);
    return broken;
}

QString invariantRule(const QString &brokenLine)
{
    return brokenLine.section(u':', 0, 0);
}

} // namespace testsupport
