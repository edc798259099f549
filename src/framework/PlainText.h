// Player-given names (a company's, a player's) may hold "<", ">" or "&". Labels and message
// boxes take them with Qt::PlainText; these give the text for the two places that have no
// such switch, so a name is shown there as typed too.
#pragma once

#include <QString>

class QFontMetrics;

namespace framework {

// A tool tip reads its text as markup whenever it looks like some: such a text is handed
// over escaped, anything else as it is.
QString plainToolTip(const QString &text);

// A menu item's caption: each "&" doubled, so none marks a mnemonic and each is drawn.
QString menuCaption(const QString &text);

// A name as one line of plain text: what would break the line (a line feed from the wire, a
// tab) shows as a space, and a name wider than `width` pixels in `metrics` is elided, so that
// however another machine's player named itself the text around it stays a few lines high.
QString oneLineName(QString name, const QFontMetrics &metrics, int width);

// A sentence that ends with a name: its full stop, unless the name ends with one already
// ("Brindle Co."), which then ends the sentence too.
QString sentence(const QString &endingWithName);

} // namespace framework
