// Small utilities of the module: the one-button message box, the help pages, transparent
// copies of pictures, quitting, one XML element, lightening a colour, seat identities.
#include "framework/MessageBoxes.h"
#include "framework/Paths.h"
#include "model/Module1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace Module1 {

void ShowMessageBox(const QString &message, qint64 iconKind)
{
    const auto icon = iconKind == 1   ? framework::AlertIcon::Caution
                      : iconKind == 2 ? framework::AlertIcon::Stop
                                      : framework::AlertIcon::Note;
    framework::closeMessageBox(message, icon);
}

QString HelpPageCannotOpenMessage(const QString &path)
{
    return QStringLiteral("No program to open the help page was found: ") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

namespace {
// Opens the help page from the "help" folder beside the program, else from the data folder's.
// A page found in neither place gets the page's own error box; a page that is there but
// that the desktop will not open (no program for it) gets one that names the file, so the
// player can open it by hand.
void openHelpPage(const QString &fileName, const QString &missingMessage)
{
    const QStringList places = {
        framework::executableFolder() + QStringLiteral("/help/") + fileName,
        framework::resourcesFolder() + QStringLiteral("/help/") + fileName,
    };
    for (const QString &path : places) {
        if (QFileInfo(path).isFile()) {
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                ShowMessageBox(HelpPageCannotOpenMessage(path), 2);
            return;
        }
    }
    ShowMessageBox(missingMessage, 2);
}
} // namespace

void ShowTutorial()
{
    openHelpPage(QStringLiteral("Tutorial.html"), QStringLiteral("Error finding Tutorial file."));
}

void ShowHelp()
{
    openHelpPage(QStringLiteral("index.html"), QStringLiteral("Error finding help file."));
}

QImage Transparent(const QImage &picture)
{
    QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            if (in[x] != 0xFFFFFFFFu)
                out[x] = in[x];
    }
    return result;
}

void AppQuit()
{
    // Windows close first so their Close events (settings, sockets) run, then the loop ends.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

QColor LightenColor(const QColor &colour, qint64 amount)
{
    // Callers only lighten; a darkening amount stops at 0 rather than making an invalid colour.
    auto channel = [amount](int v) { return int(qBound<qint64>(qint64(0), v + amount, qint64(255))); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

qint64 UID2OPIndex(qint64 uid)
{
    if (uid == 0)
        return 0;
    qint64 found = 0;
    for (qint64 seat = 4; seat >= 1; --seat)
        if (gOtherPlayers[seat]->UID == uid)
            found = seat;
    if (found != 0)
        return found;
    for (qint64 seat = 4; seat >= 1; --seat) {
        if (gOtherPlayers[seat]->UID == 0) {
            gOtherPlayers[seat]->UID = uid;
            return seat;
        }
    }
    return 0;
}

qint64 DrawSeatUID(framework::Random &random)
{
    return DrawSeatUID([&random] { return random.Number(); });
}

qint64 DrawSeatUID(const std::function<double()> &fraction)
{
    for (;;) {
        const qint64 uid = qint64(fraction() * 2000000.0);
        if (uid == 0)
            continue;
        bool taken = false;
        for (qint64 seat = 1; seat <= 4; ++seat)
            if (gOtherPlayers[seat] && gOtherPlayers[seat]->UID == uid)
                taken = true;
        if (!taken)
            return uid;
    }
}

} // namespace Module1
