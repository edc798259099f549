#include "infodialogs/DialogTheme.h"

#include <QApplication>
#include <QWidget>

namespace DialogTheme {

void setBackColor(QWidget *window, const QColor &colour, bool on)
{
    QPalette palette = QApplication::palette(window);
    if (on)
        palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(on);
}

} // namespace DialogTheme
