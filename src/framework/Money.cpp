#include "framework/Money.h"

namespace framework {

QString money(qint64 dollars)
{
    const bool negative = dollars < 0;
    // Work on the unsigned magnitude so the lowest qint64 does not overflow.
    quint64 magnitude = negative ? quint64(0) - quint64(dollars) : quint64(dollars);
    QString digits = QString::number(magnitude);
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, u',');
    return negative ? QStringLiteral("-") + digits : digits;
}

QString moneyPattern(qint64 dollars)
{
    return dollars == 0 ? QString() : money(dollars);
}

} // namespace framework
