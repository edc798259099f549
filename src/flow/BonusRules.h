// Who is paid how much of a company's majority and minority bonuses, from the holdings of
// seats 1 to 4. Window1::BonusPayout pays them; tests call it directly.
#pragma once

#include <QList>
#include <array>

namespace BonusRules {

struct Payment {
    int seat = 0;
    qint64 amount = 0;
    bool majority = true;
};

// holdings[1..4] are the seats' shares (index 0 unused). Majority payments come first,
// each pass in seat order; a split is truncated and its remainder paid to nobody.
QList<Payment> bonusPayments(const std::array<qint64, 5> &holdings, qint64 totalMajor, qint64 totalMinor);

} // namespace BonusRules
