// A computer seat's choices inside the placement rules: the company it founds and its
// answer in a merger tie (in a two-way tie the company to dissolve, in a larger tie the
// survivor). Both run on the machine that runs the game.
#include "ai/ComputerRules.h"
#include "framework/Numeric.h"
#include "framework/Random.h"

#include <algorithm>
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

using PlacementRules::company;
using PlacementRules::seat;

void Window1::ChooseNewCompany4Computer()
try {
    using namespace Module1;
    SelectedCompany = 0;
    ComputerRules::FoundingView view;
    view.zoningLimit = gZoningLimit;
    view.level = GameLevel;
    view.seat = CurrentPlayer;
    view.cash = seat(CurrentPlayer).Cash;
    const qint64 Z = std::min<qint64>(gZoningLimit, 10);
    for (qint64 c = 1; c <= Z; ++c) {
        view.active[c] = company(c).isActive;
        // At level 3 seat 4's record is brought in line with the local player's holding
        // of every candidate before it is weighed.
        if (!view.active[c] && GameLevel > 2)
            seat(4).StockOwned[c] = human->StockOwned[c];
    }
    for (qint64 j = 1; j <= 4; ++j) {
        view.type[j] = seat(j).Type;
        for (qint64 c = 1; c <= 10; ++c)
            view.owned[j][c] = seat(j).StockOwned[c];
    }
    SelectedCompany = ComputerRules::chooseFounding(view);
    if (SelectedCompany == 0)
        ShowMessageBox(QStringLiteral("Error choosing company for computer"), 2);
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.ChooseNewCompany4Computer"));
}

void Window1::ChooseDesolve4Computer()
try {
    using namespace Module1;
    GlobalErrorLocation = QStringLiteral("Window1_ChooseDissolve4Computer");
    const qint64 a = framework::valInt(Desolve);
    const qsizetype comma = Desolve.indexOf(u',');
    const qint64 b = framework::valInt(comma < 0 ? QStringView(Desolve) : QStringView(Desolve).mid(comma + 1));
    GlobalErrorLocation = QStringLiteral("Window1_ChooseDissolve4Computer.1");

    qint64 answer = a;
    bool early = false;
    if (GameLevel == 3) {
        GlobalErrorLocation = QStringLiteral("Window1_ChooseDissolve4Computer.5");
        early = BuiltSquares.size() <= 41;
    }
    if (early) {
        GlobalErrorLocation = QStringLiteral("Window1_ChooseDissolve4Computer.8");
        framework::Random draw;
        answer = draw.InRange(1, 10) < 5 ? a : b;
    } else {
        const bool late3 = GameLevel == 3;
        GlobalErrorLocation = late3 ? QStringLiteral("Window1_ChooseDissolve4Computer.6")
                                    : QStringLiteral("Window1_ChooseDissolve4Computer.2");
        const OtherPlayers &deciding = seat(CurrentPlayer);
        if (deciding.Cash <= 1000) {
            if (!late3)
                GlobalErrorLocation = QStringLiteral("Window1_ChooseDissolve4Computer.3");
        } else {
            GlobalErrorLocation = late3 ? QStringLiteral("Window1_ChooseDissolve4Computer.7")
                                        : QStringLiteral("Window1_ChooseDissolve4Computer.4");
        }
        answer = ComputerRules::tieAnswerByStake(a, b, deciding.Cash, deciding.StockOwned[a], deciding.StockOwned[b],
                                                 company(a).TotalCost(), company(b).TotalCost());
    }
    Desolve = QString::number(answer);
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.ChooseDesolve4Computer"));
}
