/*
 * Switches the whole application's font to Liberation Sans, keeping its size and style, only when
 * that family is installed.
 */
#include "framework/GameFont.h"

#include <QApplication>
#include <QFontDatabase>

namespace framework {

void useGameFont()
{
    const QString family = QStringLiteral("Liberation Sans");
    if (!QFontDatabase::families().contains(family))
        return;
    QFont font = QApplication::font();
    font.setFamily(family);
    QApplication::setFont(font);
}

} // namespace framework
