// The plain-text element search, kept apart from the rest of Module1 so the saved start-up
// file's reader and its fuzz target need nothing but Qt Core.
#include "model/Module1_xml.h"

namespace Module1 {

QString GetXMLData(const QString &text, const QString &tag)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    // Both tags must be there, the closing one after the opening one; anything else reads
    // as a missing element rather than as some stretch of unrelated text.
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype contentStart = start + open.size();
    const qsizetype end = text.indexOf(close, contentStart);
    if (end < 0)
        return QString();
    return text.mid(contentStart, end - contentStart);
}

} // namespace Module1
