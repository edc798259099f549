// Square labels: the column number followed by the row letter ("1A" top left, "12H"
// bottom right of a 12-column board).
#include "framework/Numeric.h"
#include "model/Module1.h"


namespace Module1 {

QString SquareToAN(qint64 square)
{
    const qint64 C = BoardColumnCount;
    static const char letters[] = "ABCDEFGH";
    for (qint64 r = 0; r < 8; ++r) {
        const bool matches = r == 0 ? square < C + 1 : (r * C < square && square < (r + 1) * C + 1);
        if (matches)
            return QString::number(square - r * C) + QLatin1Char(letters[r]);
    }
    return QString();
}

qint64 ANtoSquare(const QString &label)
{
    const qint64 C = BoardColumnCount;
    const QString row = label.right(1);
    qint64 offset = 0;
    static const QString letters = QStringLiteral("ABCDEFGH");
    const qsizetype r = row.isEmpty() ? -1 : letters.indexOf(row);
    if (r > 0)
        offset = r * C;
    return framework::truncToInteger(double(offset) + framework::val(label));
}

} // namespace Module1
