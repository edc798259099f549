// What a freshly laid tile does to the companies: nothing, found one, grow one, or merge
// two to four. Ties are answered in the frmCompanyPicker / frmMultiMerge dialogs, by the
// computer, or by a value received from the network; mergers go to the queue (Timer3 runs
// them) on the host and are asked of the host with "Ask4Merger" on a client.
//
// Between the choice and the queued merger's execution the board is half-finished: the
// survivor already lists the tile's neighbour squares, among them one square of each
// dissolved company that company still lists too; the laid tile belongs to nobody until
// DoMerger moves it.
#include "board/BoardSounds.h"
#include "flow/MergerWait.h"
#include "framework/Numeric.h"
#include "gamewindow/Window1.h"
#include "infodialogs/frmNewCompany.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"
#include "stockdialogs/frmCompanyPicker.h"
#include "stockdialogs/frmMultiMerge.h"

#include <QAction>
#include <QPointer>
#include <algorithm>

using PlacementRules::company;
using PlacementRules::seat;

namespace {

QString label(const char *suffix)
{
    return QStringLiteral("frmMain_Check4NewCompany") + QString::fromLatin1(suffix);
}

void setLabel(const char *suffix)
{
    Module1::GlobalErrorLocation = label(suffix);
}

QString foundCompanyMessage(qint64 k, qint64 square)
{
    return PlacementRules::message(QStringLiteral("FoundCompany"), {k, square}, Module1::sep);
}

QString setSquareMessage(qint64 k, qint64 square)
{
    return PlacementRules::message(QStringLiteral("SetSquare2Company"), {k, square}, Module1::sep);
}

void repaint(Window1 &w)
{
    if (w.Canvas1)
        w.Canvas1->update();
}

struct Placement {
    Window1 &w;
    qint64 square;
    qint64 netCompany;
    qint64 netChoice;
    bool fromNetwork;
    const PlacementRules::Neighbourhood &list;

    void found();
    void growAlone();
    void growAbsorb();
    void mergeTwo(const PlacementRules::Census &census);
    void mergeMany(const PlacementRules::Census &census);
    void mergeTiedLargest(const PlacementRules::Census &census, qint64 largest);
    void giveListTo(qint64 survivor);
    // The host queues the merger (records carry seat 4's UID and a false network flag);
    // a client asks the host for it, unless it is replaying one the host sent, which its
    // message handler queues itself.
    void queueOrAsk(qint64 survivor, qint64 dissolved);
};

void Placement::found()
{
    using namespace Module1;
    qint64 chosen = 0;
    // The local player chooses only for his own tile: a founding that arrives from the
    // network founds the company it names, whoever's turn this machine thinks it is.
    if (CurrentPlayer == 4 && !fromNetwork) {
        setLabel(".6");
        QPointer<Window1> window = &w;
        frmNewCompany::ShowModal();
        if (!window || w.finished())
            return;
        chosen = w.SelectedCompany;
        if (!PlacementRules::isCompany(chosen))
            return;
        w.Add2List(seat(4).Name + QStringLiteral(" founded ") + company(chosen).Name, -1);
        GameMessages::sendGameMessage(foundCompanyMessage(chosen, square));
    } else {
        setLabel(".7");
        if (isHost && netCompany < 1) {
            setLabel(".7.1");
            w.ChooseNewCompany4Computer();
            chosen = w.SelectedCompany;
            // The chooser leaves 0 when no company is free: then nothing is founded.
            if (!PlacementRules::isCompany(chosen))
                return;
            setLabel(".7.2");
            w.Add2List(seat(CurrentPlayer).Name + QStringLiteral(" founded ") + company(chosen).Name, -1);
            setLabel(".7.3");
            GameMessages::sendToRemoteSeats(foundCompanyMessage(chosen, square));
            setLabel(".7.4");
        } else {
            setLabel(".7.5");
            if (!PlacementRules::isCompany(netCompany))
                return;
            w.SelectedCompany = netCompany;
            chosen = netCompany;
        }
    }

    Company &founded = company(chosen);
    setLabel(".7.6");
    // A new life: no size from an earlier one enters its later mergers.
    founded.OldSize = 0;
    founded.isActive = true;
    founded.HomeSquare = square;
    setLabel(".7.7");
    for (int j = 0; j < list.count; ++j)
        founded.AddSquare(list.entries[j]);
    setLabel(".8");
    founded.AddSquare(square);
    repaint(w);
    if (w.mnuUseSounds()->isChecked())
        if (framework::Sound *s = Build2w())
            s->Play();
    if (founded.RemainingStock > 0) {
        founded.RemainingStock -= 1;
        if (CurrentPlayer == 4) {
            w.human->StockOwned[chosen] += 1;
            w.ShowHumanStock();
        } else {
            seat(CurrentPlayer).StockOwned[chosen] += 1;
            w.ShowOtherStock();
        }
    }
}

void Placement::growAlone()
{
    using namespace Module1;
    qint64 grown = 0;
    for (qint64 c = 1; c <= 10; ++c) {
        if (company(c).ContainsSquare(list.entries[0])) {
            company(c).AddSquare(square);
            if (grown == 0)
                grown = c;
        }
    }
    setLabel(".9");
    repaint(w);
    if (grown == 0)
        return;
    // A received growth has already been relayed by the host's receiver.
    if (isHost && !fromNetwork)
        GameMessages::sendToRemoteSeats(foundCompanyMessage(grown, square));
    else if (!isHost && netCompany < 1 && !fromNetwork)
        GameMessages::sendToHost(foundCompanyMessage(grown, square));
}

void Placement::growAbsorb()
{
    for (qint64 c = 1; c <= 10; ++c)
        for (int j = 0; j < list.count; ++j)
            if (company(c).ContainsSquare(list.entries[j]))
                w.SelectedCompany = c;
    const qint64 grown = w.SelectedCompany;
    if (!PlacementRules::isCompany(grown))
        return;
    // A replay of another machine's tile sends nothing: that machine told everyone.
    for (int j = 0; j < list.count; ++j) {
        company(grown).AddSquare(list.entries[j]);
        if (!fromNetwork)
            GameMessages::sendGameMessage(setSquareMessage(grown, list.entries[j]));
    }
    setLabel(".19");
    company(grown).AddSquare(square);
    repaint(w);
    if (!fromNetwork)
        GameMessages::sendGameMessage(setSquareMessage(grown, square));
}

void Placement::giveListTo(qint64 survivor)
{
    for (int j = 0; j < list.count; ++j)
        company(survivor).AddSquare(list.entries[j]);
}

void Placement::queueOrAsk(qint64 survivor, qint64 dissolved)
{
    using namespace Module1;
    if (isHost) {
        w.QueueMerger(square, survivor, dissolved, seat(4).UID, false);
    } else if (!fromNetwork) {
        MergerWait::asked(w);
        GameMessages::sendToHost(PlacementRules::message(QStringLiteral("Ask4Merger"),
                                                         {seat(4).UID, square, survivor, dissolved}, sep, false));
    }
}

void Placement::mergeTwo(const PlacementRules::Census &census)
{
    using namespace Module1;
    const qint64 A = census.company[0];
    const qint64 B = census.company[1];
    const qint64 a = census.size[0];
    const qint64 b = census.size[1];

    if (a == b) {
        w.Desolve = QString::number(A) + QStringLiteral(",") + QString::number(B);
        // A replay of the local player's own merger brings its answer in netChoice; the
        // player is not asked a second time.
        QPointer<Window1> window = &w;
        if (CurrentPlayer == 4 && !fromNetwork) {
            frmCompanyPicker::ShowModal();
            if (!window || w.finished())
                return;
        } else if (isHost && !fromNetwork)
            w.ChooseDesolve4Computer();
        else
            w.Desolve = QString::number(netChoice);
        const qint64 x = framework::valInt(w.Desolve);
        const qint64 survivor = x == A ? B : A;
        const qint64 dissolved = x == A ? A : B;
        giveListTo(survivor);
        setLabel(".11");
        if (!fromNetwork)
            queueOrAsk(survivor, dissolved);
        return;
    }

    const qint64 survivor = PlacementRules::survivorBySize(A, a, B, b);
    const qint64 dissolved = survivor == A ? B : A;
    for (int j = 0; j < list.count; ++j) {
        company(survivor).AddSquare(list.entries[j]);
        if (isHost) {
            if (!fromNetwork) {
                GameMessages::sendToRemoteSeats(setSquareMessage(survivor, list.entries[j]));
                setLabel(".12");
            }
        } else if (!fromNetwork) {
            // A client's replay of the host's merger sends nothing: arriving late, its
            // squares could take a square from a later holder on every other machine.
            GameMessages::sendToHost(setSquareMessage(survivor, list.entries[j]));
        }
    }
    if (!fromNetwork)
        GameMessages::sendGameMessage(setSquareMessage(survivor, square));
    setLabel(".13");
    if (!fromNetwork)
        queueOrAsk(survivor, dissolved);
}

void Placement::mergeMany(const PlacementRules::Census &census)
{
    using namespace Module1;
    const int k = census.count;
    bool allTied = true;
    for (int i = 1; i < k; ++i)
        allTied = allTied && company(census.company[i]).SquareCount() == company(census.company[0]).SquareCount();

    if (allTied) {
        w.Desolve.clear();
        for (int i = 0; i < k; ++i)
            w.Desolve += QString::number(census.company[i]) + QStringLiteral(",");
        setLabel(".14");
        QPointer<Window1> window = &w;
        if (CurrentPlayer == 4 && !fromNetwork) {
            frmMultiMerge::ShowModal();
            if (!window || w.finished())
                return;
        } else if (isHost && !fromNetwork) {
            w.ChooseDesolve4Computer();
        } else {
            w.Desolve = QString::number(netChoice);
        }
        const qint64 survivor = framework::valInt(w.Desolve);
        // Only a replay on a client can name a company that does not touch the tile (the
        // machines disagree about the board); it then changes nothing here.
        bool touching = false;
        for (int i = 0; i < k; ++i)
            touching = touching || census.company[i] == survivor;
        if (!touching)
            return;
        giveListTo(survivor);
        for (int i = 0; i < k; ++i)
            if (census.company[i] != survivor)
                queueOrAsk(survivor, census.company[i]);
        return;
    }

    setLabel(".15");
    qint64 largest = 0;
    for (int i = 0; i < k; ++i)
        largest = std::max(largest, company(census.company[i]).SquareCount());
    int m = 0;
    qint64 survivor = 0;
    for (int i = 0; i < k; ++i) {
        if (company(census.company[i]).SquareCount() == largest) {
            ++m;
            survivor = census.company[i];
        }
    }
    if (m >= 2) {
        mergeTiedLargest(census, largest);
        return;
    }
    giveListTo(survivor);
    setLabel(".16");
    for (int i = 0; i < k; ++i)
        if (census.company[i] != survivor)
            queueOrAsk(survivor, census.company[i]);
}

void Placement::mergeTiedLargest(const PlacementRules::Census &census, qint64 largest)
{
    using namespace Module1;
    const int k = census.count;
    w.Desolve.clear();
    for (int i = 0; i < k; ++i)
        if (company(census.company[i]).SquareCount() == largest)
            w.Desolve += QString::number(census.company[i]) + QStringLiteral(",");

    QPointer<Window1> window = &w;
    if (CurrentPlayer == 4 && !fromNetwork) {
        frmMultiMerge::ShowModal();
        if (!window || w.finished())
            return;
    } else if (isHost && !fromNetwork) {
        w.ChooseDesolve4Computer();
    } else {
        w.Desolve = QString::number(netChoice);
    }
    setLabel(".17");

    const qint64 x = framework::valInt(w.Desolve);
    int survivorIndex = -1;
    for (int i = 0; i < k; ++i)
        if (census.company[i] == x)
            survivorIndex = i;
    // An answer naming no touching company (a replay on a client whose board differs from
    // the host's) changes nothing: no company, least of all the placeholder 0, gets squares.
    if (survivorIndex < 0)
        return;
    const qint64 survivor = census.company[survivorIndex];
    giveListTo(survivor);
    for (int i = 0; i < k; ++i)
        if (i != survivorIndex)
            queueOrAsk(survivor, census.company[i]);
}

} // namespace

void Window1::Check4NewCompany(qint64 square, qint64 netCompany, qint64 netChoice, bool fromNetwork)
try {
    using namespace Module1;
    // Numbers from another machine are checked before anything changes: a bad message is
    // dropped whole.
    if (fromNetwork && !PlacementRules::isValidNetworkPlacement(square, netCompany, netChoice, BoardColumnCount))
        return;
    setLabel("");
    setLabel(".1");
    const PlacementRules::Neighbourhood list =
        PlacementRules::neighbourList(square, BoardColumnCount, BuiltSquares, gCompanies);
    setLabel(".2");
    if (list.laidCount == 0)
        return;
    setLabel(".3");
    setLabel(".4");
    setLabel(".5");
    Placement placement{*this, square, netCompany, netChoice, fromNetwork, list};
    if (list.noneOwned) {
        placement.found();
        return;
    }
    if (list.count == 1) {
        placement.growAlone();
        return;
    }
    const PlacementRules::Census census = PlacementRules::census(list, gCompanies);
    setLabel(".10");
    switch (PlacementRules::classify(list, census)) {
    case PlacementRules::TileCase::GrowAbsorb:
        setLabel(".18");
        placement.growAbsorb();
        break;
    case PlacementRules::TileCase::MergeTwo:
        placement.mergeTwo(census);
        break;
    case PlacementRules::TileCase::MergeMany:
        placement.mergeMany(census);
        break;
    default:
        break;
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.Check4NewCompany"));
}
