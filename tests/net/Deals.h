// The dealt network games: start-up files whose drawing order puts a chosen merger or tie in
// a chosen player's turn. Shared by the end-to-end tests (EndToEnd.h) and by net_machine's
// --deal, so scripts/drop-games plays the very deals the tests play.
#pragma once

#include "setup/StartupFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <iterator>

namespace testsupport::endtoend {

// A square of the 12-column board by its label ("4D").
inline qint64 square(const char *label)
{
    const QString l = QString::fromLatin1(label);
    return (l.back().unicode() - 'A') * 12 + l.chopped(1).toLongLong();
}

// A game's drawing order as a start-up file holds it, from the squares in the order they are
// drawn: tiles are drawn from the end, so the squares never drawn come first.
inline QString drawingOrder(const QList<qint64> &draws)
{
    QStringList order;
    for (qint64 s = 1; s <= 96; ++s)
        if (!draws.contains(s))
            order << QString::number(s);
    for (auto it = draws.crbegin(); it != draws.crend(); ++it)
        order << QString::number(*it);
    return order.join(QLatin1Char(','));
}

// The drawing order of a game whose first merger joins three companies on 4D, laid by the
// host (seat 4, first player seat 1, then 2, 3 and 4): Ann (seat 1) founds a company on 6D
// and 5D, Bo (seat 2) one on 4B and 4C, the host one on 1D and 2D that grows to 3D. Each
// machine plays its first playable rack tile, so its rack's first four tiles are its four
// turns. Every other tile, the computer's and the refills included, lies on a chequerboard
// away from those squares and touches no other tile: it founds nothing. With byAnn the host
// and Ann swap their first tiles: Ann's 4D joins her company of three squares and the two
// of two.
inline QString threeCompanyMergerOrder(bool byAnn = false)
{
    const char *apart[] = {"1F", "3F", "5F", "7F", "9F", "11F", "2G", "4G", "6G", "8G", "10G",
                           "12G", "1H", "3H", "5H", "7H", "9H", "11H", "8A", "10A", "12A", "9B",
                           "11B", "8C", "10C", "12C", "9D", "11D", "8E", "10E", "12E"};
    int next = 0;
    QList<qint64> draws;
    auto rack = [&](std::initializer_list<const char *> first) {
        for (const char *l : first)
            draws << square(l);
        for (size_t n = first.size(); n < 6; ++n)
            draws << square(apart[next++]);
    };
    const std::initializer_list<const char *> merging{"1D", "2D", "3D", "4D"};
    const std::initializer_list<const char *> founding{"6D", "5D"};
    rack(byAnn ? founding : merging); // the host, dealt first
    rack(byAnn ? merging : founding); // Ann
    rack({"4B", "4C"});             // Bo
    rack({});                       // the computer
    while (next < int(std::size(apart)))
        draws << square(apart[next++]); // the refills, in turn order
    return drawingOrder(draws);
}

// How a game is dealt: a seeded game, or one of the start-up files.
enum class Deal { Seeded, MergerByHost, MergerByAnn, TieByAnn };

// The drawing order of a game in which Ann's fourth tile, 4D, joins her company on 6D and 5D
// with Bo's on 4B and 4C, two squares each: a tie, whose survivor she chooses in a dialog.
// Every other tile lies on a chequerboard away from them and touches nothing. Ann plays
// first, then Bo, the computer and the host.
inline QString tieByAnnOrder()
{
    const char *apart[] = {"1F", "3F", "5F", "7F", "9F", "11F", "2G", "4G", "6G", "8G", "10G",
                           "12G", "1H", "3H", "5H", "7H", "9H", "11H", "8A", "10A", "12A", "9B",
                           "11B", "8C", "10C", "12C", "9D", "11D", "8E", "10E", "12E"};
    int next = 0;
    QList<qint64> draws;
    for (int i = 0; i < 6; ++i)
        draws << square(apart[next++]); // the host, dealt first
    for (const char *l : {"6D", "5D", apart[next++], "4D", apart[next++], apart[next++]})
        draws << square(l); // Ann
    for (const char *l : {"4B", "4C"})
        draws << square(l); // Bo
    for (int i = 0; i < 4; ++i)
        draws << square(apart[next++]);
    while (next < int(std::size(apart)))
        draws << square(apart[next++]); // the computer, then the refills
    return drawingOrder(draws);
}

// The start-up settings of a dealt game: a first merger that joins three companies on 4D,
// laid by the host on its fourth turn (Ann and Bo are asked about their founders' shares),
// or by Ann on hers (the host is asked about its own), or in which Ann's 4D joins two of a
// size. One computer opponent, Ann plays first.
inline startupfile::Settings dealSettings(Deal deal)
{
    startupfile::Settings settings;
    settings.computerPlayers = 1;
    settings.firstPlayer = 1;
    settings.preDraw = deal == Deal::TieByAnn ? tieByAnnOrder() : threeCompanyMergerOrder(deal == Deal::MergerByAnn);
    return settings;
}

} // namespace testsupport::endtoend
