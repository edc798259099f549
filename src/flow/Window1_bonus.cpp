// Majority and minority bonuses of one company, paid to the holders of its shares: after a
// merger (from DoMerger, for the dissolved company) and at the end of the game.
#include "board/BoardSounds.h"
#include "flow/BonusRules.h"
#include "framework/Money.h"
#include "gamewindow/Window1.h"
#include "model/GameMessages.h"
#include "model/Module1.h"
#include "model/PlacementRules.h"
#include "model/RuntimeExceptionPlus.h"

#include <QAction>

void Window1::BonusPayout(qint64 company)
try {
    using namespace Module1;
    using PlacementRules::seat;
    // Seat 4's record follows the local player's own holding, so the loops over seats see it.
    seat(4).StockOwned[company] = human->StockOwned[company];
    GlobalErrorLocation = QStringLiteral("frmFinalScore_Close");

    const Company &paying = PlacementRules::company(company);
    std::array<qint64, 5> holdings{};
    for (int s = 1; s <= 4; ++s)
        holdings[s] = seat(s).StockOwned[company];

    for (const BonusRules::Payment &p : BonusRules::bonusPayments(holdings, paying.TotalMajor(), paying.TotalMinor())) {
        OtherPlayers &payee = seat(p.seat);
        if (p.seat == 4) {
            human->Cash += p.amount;
            human->StockBonus[company] += double(p.amount);
            if (mnuUseSounds()->isChecked())
                if (framework::Sound *s = payoutw())
                    s->Play();
        } else {
            payee.Cash += p.amount;
            payee.StockBonus[company] += double(p.amount);
        }

        const QString kind = p.majority ? QStringLiteral(" majority") : QStringLiteral(" minority");
        const QString occasion = GameOver ? QStringLiteral(" for the sale of ") : QStringLiteral(" for the merger of ");
        Add2List(payee.Name + QStringLiteral(" got $") + framework::money(p.amount) + kind + occasion + paying.Name +
                     QStringLiteral(" with ") + QString::number(payee.StockOwned[company]) +
                     QStringLiteral(" shares of stock."),
                 -1);

        if (isHost && !ShowFinalScoreFlag)
            GameMessages::sendToRemoteSeats(
                PlacementRules::message(QStringLiteral("PayOut"), {payee.UID, p.amount}, sep));
    }
} catch (framework::RuntimeException &e) {
    RuntimeExceptionPlus::Cascade(e, QStringLiteral("Window1.BonusPayout"));
}
