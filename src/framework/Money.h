#pragma once

#include <QString>

namespace framework {

// Whole dollars with "," between thousands, whatever the system locale: 1234567 is
// "1,234,567", 0 is "0", -2500 is "-2,500". Callers put the "$" in front.
QString money(qint64 dollars);

// The "###,###" money pattern: as money(), but 0 gives no digits at all, so "$" followed
// by it shows a zero amount as "$" alone.
QString moneyPattern(qint64 dollars);

} // namespace framework
