// The saved start-up file's pure encoding and checking.
#include "setup/StartupFile.h"

#include "framework/Numeric.h"
#include "model/Module1_xml.h"

#include <QStringList>
#include <vector>

namespace startupfile {

namespace {

// Wraps the value in an opening and closing tag, so element("Urban", "5") gives <Urban>5</Urban>.
QString element(const char *tag, const QString &value)
{
    const QString name = QLatin1String(tag);
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name + QLatin1Char('>');
}

QString element(const char *tag, qint64 value)
{
    return element(tag, QString::number(value));
}

// The number an element holds by the leading-number rule, or nothing when the element is
// missing or empty.
std::optional<qint64> number(const QString &doc, const char *tag)
{
    const QString text = Module1::GetXMLData(doc, QLatin1String(tag));
    if (text.isEmpty())
        return std::nullopt;
    return framework::valInt(text);
}

bool inRange(qint64 v, qint64 low, qint64 high)
{
    return v >= low && v <= high;
}

// Exactly the squares 1 to `squares`, each once, written as plain decimal numbers.
bool isWholeBoard(const QString &list, qint64 squares)
{
    const QStringList parts = list.split(QLatin1Char(','));
    // The count must match before anything else: 12 columns make 96 squares, so exactly 96
    // comma-separated entries.
    if (parts.size() != squares)
        return false;
    // Indexed by square number, 1 to `squares`; slot 0 is never set.
    std::vector<bool> seen(size_t(squares) + 1, false);
    for (const QString &part : parts) {
        // The longest board, 24 columns, has 192 squares, so no good entry is longer than three
        // digits.
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        const qint64 square = part.toLongLong();
        // The round trip through QString::number rejects leading zeros, so "07" fails even though
        // it reads as 7; a repeat fails on `seen`.
        if (square < 1 || square > squares || seen[size_t(square)] || QString::number(square) != part)
            return false;
        seen[size_t(square)] = true;
    }
    return true;
}

} // namespace

QString document(const Settings &s)
{
    return QStringLiteral("<Tallorn><SavedStartup>") + element("Version", 1) + QStringLiteral("<Settings>") +
           element("ComputerPlayers", s.computerPlayers) + element("Urban", s.urban) + element("Safety", s.safety) +
           element("Defunct", s.defunct) + element("Zoning", s.zoning) + element("FirstPlayer", s.firstPlayer) +
           element("PreDraw", s.preDraw) + element("Columns", s.columns) +
           QStringLiteral("</Settings></SavedStartup></Tallorn>");
}

QByteArray encode(const Settings &settings)
{
    const QByteArray encoded = document(settings).toLatin1().toBase64();
    QByteArray out;
    // Two bytes of CR LF for each full line, plus two for a shorter last line. With 200 encoded
    // characters, the loop runs at 0, 76 and 152, giving 3 lines and 206 bytes.
    out.reserve(encoded.size() + encoded.size() / kLineLength * 2 + 2);
    for (qsizetype from = 0; from < encoded.size(); from += kLineLength) {
        out.append(encoded.mid(from, kLineLength));
        // Every line, the last and shorter one included, ends with CR LF.
        out.append("\r\n");
    }
    return out;
}

bool isValid(const Settings &s)
{
    if (!inRange(s.computerPlayers, 0, 1) || !inRange(s.urban, 0, 40) || !inRange(s.safety, 0, 20) ||
        !inRange(s.defunct, 0, 5) || !inRange(s.zoning, 4, 10) || !inRange(s.columns, 12, 24))
        return false;
    // Seat 3 takes no part in a game against two computer players.
    if (!inRange(s.firstPlayer, 1, 4) || (s.firstPlayer == 3 && s.computerPlayers == 0))
        return false;
    // The board has 8 rows, so its square count is 8 times the column count.
    return isWholeBoard(s.preDraw, 8 * s.columns);
}

std::optional<Settings> decode(const QByteArray &fileBytes, Refusal *why)
{
    // Each early return below reports NotOurs; only the version check changes it to Newer.
    if (why)
        *why = Refusal::NotOurs;
    if (fileBytes.size() > kMaxFileBytes)
        return std::nullopt;
    QByteArray encoded = fileBytes;
    // Line breaks are removed before decoding, because AbortOnBase64DecodingErrors would otherwise
    // reject the CR LF that encode puts after every line.
    encoded.removeIf([](char c) { return c == '\r' || c == '\n'; });
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QString doc = QString::fromLatin1(*decoded);
    // A later version may give a known element another meaning: none of it is applied.
    if (framework::val(Module1::GetXMLData(doc, QStringLiteral("Version"))) > double(kVersion)) {
        if (why)
            *why = Refusal::Newer;
        return std::nullopt;
    }
    Settings s;
    const auto players = number(doc, "ComputerPlayers");
    const auto urban = number(doc, "Urban");
    const auto safety = number(doc, "Safety");
    const auto defunct = number(doc, "Defunct");
    const auto zoning = number(doc, "Zoning");
    const auto first = number(doc, "FirstPlayer");
    const auto columns = number(doc, "Columns");
    s.preDraw = Module1::GetXMLData(doc, QStringLiteral("PreDraw"));
    // All seven numbers and a non-empty drawing order are required; Version alone may be missing.
    if (!players || !urban || !safety || !defunct || !zoning || !first || !columns || s.preDraw.isEmpty())
        return std::nullopt;
    s.computerPlayers = *players;
    s.urban = *urban;
    s.safety = *safety;
    s.defunct = *defunct;
    s.zoning = *zoning;
    s.firstPlayer = *first;
    s.columns = *columns;
    // The ranges are checked only after every element has parsed, through the same isValid that
    // callers use on settings they already hold.
    if (!isValid(s))
        return std::nullopt;
    return s;
}

} // namespace startupfile
