/*
 * Turns player-given text into forms that tool tips, menus, elided labels and sentences show as
 * typed.
 */
#include "framework/PlainText.h"

#include <QFontMetrics>
#include <QTextDocument>

namespace framework {

QString plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString menuCaption(const QString &text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString oneLineName(QString name, const QFontMetrics &metrics, int width)
{
    // Tabs, line feeds and other control characters, and Unicode line and paragraph separators,
    // become spaces before the text is measured.
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = u' ';
    return metrics.elidedText(name, Qt::ElideRight, width);
}

QString sentence(const QString &endingWithName)
{
    return endingWithName.endsWith(u'.') ? endingWithName : endingWithName + u'.';
}

} // namespace framework
