#include "framework/Numeric.h"

#include <cmath>
#include <limits>

namespace framework {

double val(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype digitsStart = i;
    // isDigit also accepts other scripts' digits; the unicode() check keeps to 0-9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    bool anyDigits = i > digitsStart;
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        // A point counts only beside a digit: "-.5" reads as -0.5, while "." alone leaves no
        // digits.
        if (j > i + 1 || anyDigits) {
            anyDigits = anyDigits || j > i + 1;
            i = j;
        }
    }
    if (!anyDigits)
        return 0.0;
    // An exponent counts only when digits follow it ("2e" is 2, "2e3" is 2000).
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        const qsizetype expDigits = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > expDigits)
            i = j;
    }
    bool ok = false;
    const double v = text.mid(start, i - start).toString().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 truncToInteger(double value)
{
    const double v = std::trunc(value);
    if (std::isnan(v))
        return 0;
    // The limits sit just inside qint64's range, so the cast below never overflows; infinities
    // land here too.
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

qint64 valInt(QStringView text)
{
    return truncToInteger(val(text));
}

} // namespace framework
