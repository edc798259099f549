// The final score's rules that need no window: the ranking's order, the breakdown's cell
// texts, and the exported log's HTML page.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace FinalScoreRules {

struct Ranked {
    QString name;
    qint64 score = 0;
};
// Puts the player below every better or equal score already ranked: before the first entry
// whose score is strictly smaller, else at the end. Taking the local player first and then
// seats 1, 2, 3 therefore ranks ties in that order.
void insertRanked(QList<Ranked> &ranking, const QString &name, qint64 score);

// A breakdown cell of a seat for one company: "0" without shares; the share count alone
// for a company no longer on the board; else the count, " - $" and what the shares sold
// for plus the final bonus ("5 - $6,000").
QString breakdownCell(qint64 shares, qint64 price, double bonus, bool active);

// The page's title: the file name up to its first "." (the whole name without one).
QString pageTitle(const QString &fileName);

// The address the page's footer links to.
inline const QString kMakerPage = QStringLiteral("https://tallorn.invalid/");

// The game log (lines ended by carriage returns) as an HTML page with one coloured line per
// log line. A line's class is decided on its raw text, case-blind: the opponents' configured
// names in order 1, 2, 3 and then "You" (its first three characters), the last match
// winning; the local player's lines get no colour, a line of nobody's "#008080". Lines and
// title are escaped, so a "<" in a name cannot break the page. No line ends in the page.
QString htmlPage(const QString &logText, const QString &title, const QString &date,
                 const std::array<QString, 3> &opponentNames);

} // namespace FinalScoreRules
