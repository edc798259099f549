#include "infodialogs/DialogTheme.h"
#include "app/SettingsCatalogue.h"
#include "model/Module1.h"

#include <QApplication>
#include <QWidget>

namespace DialogTheme {

bool HideTheme()
{
    if (!Module1::myINI)
        return false;
    return settings::readSwitch(settings::ThemeHide);
}

void setBackColor(QWidget *window, const QColor &colour, bool on)
{
    QPalette palette = QApplication::palette(window);
    if (on)
        palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(on);
}

} // namespace DialogTheme
