// Saving and opening start-up files through the file dialogs. The file format itself and
// its checks are StartupFile's; here are the draws (first player, drawing order), the
// dialogs, the file access and what an open applies to the window.
#include "setup/frmMain.h"

#include "app/FileTypes.h"
#include "framework/MessageBoxes.h"
#include "framework/Random.h"
#include "framework/SafeFile.h"
#include "model/Module1.h"
#include "setup/StartupFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QSlider>
#include <vector>

namespace {

QString startupFilter()
{
    const FileTypes::FileType *type = FileTypes::TallornSavedStartup();
    return type ? type->filter() : QStringLiteral("Tallorn Saved Startup (*.tallss)");
}

// The chosen file, or empty when the dialog was cancelled.
QString askForFile(QWidget *parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("StartupFileDialog"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(startupFilter());
    if (mode == QFileDialog::AcceptSave)
        dialog.selectFile(QStringLiteral("Tallorn Saved Startup.tallss"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Every square of the board once, in a random order of a generator of its own, so saving
// shifts no draw of the game's.
QString shuffledSquares(qint64 columns)
{
    std::vector<qint64> squares;
    for (qint64 s = 1; s <= 8 * columns; ++s)
        squares.push_back(s);
    framework::Random shuffle;
    for (qint64 i = qint64(squares.size()) - 1; i > 0; --i)
        std::swap(squares[size_t(i)], squares[size_t(shuffle.InRange(0, i))]);
    QStringList texts;
    for (qint64 s : squares)
        texts.append(QString::number(s));
    return texts.join(QLatin1Char(','));
}

} // namespace

void frmMain::SaveGameStartupPostions()
{
    const QString path = askForFile(this, QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    startupfile::Settings s;
    s.computerPlayers = PopupMenu5->currentIndex();
    s.urban = Slider1->value();
    s.safety = Slider2->value();
    s.defunct = Slider3->value();
    s.zoning = Slider4->value();
    s.columns = Slider5->value();
    s.preDraw = shuffledSquares(s.columns);
    // Any seat that plays, each as likely: seat 3 sits out against two computer players.
    const std::vector<qint64> seats = s.computerPlayers == 0 ? std::vector<qint64>{1, 2, 4}
                                                             : std::vector<qint64>{1, 2, 3, 4};
    s.firstPlayer = seats[size_t(Module1::r->InRange(0, qint64(seats.size()) - 1))];
    // Written whole or not at all: a failed save leaves a file that was there as it was.
    if (!framework::safeSave(path, startupfile::encode(s)).ok)
        Module1::ShowMessageBox(QStringLiteral("Error saving file."), 2);
}

void frmMain::OpenGameStartupPositions(const QString &given)
{
    Module1::gSavedFirstPlayer = -1;
    const QString path = given.isEmpty() ? askForFile(this, QFileDialog::AcceptOpen) : given;
    if (path.isEmpty())
        return;
    // Only a regular file is read: a named pipe or a device given on the command line or
    // in the dialog is refused at once instead of waiting for ever. One byte past the limit
    // is enough to know the file is too large.
    const std::optional<QByteArray> bytes = framework::readRegularFile(path, startupfile::kMaxFileBytes + 1);
    if (!bytes) {
        Module1::ShowMessageBox(QStringLiteral("Error opening file."), 2);
        return;
    }
    startupfile::Refusal why = startupfile::Refusal::NotOurs;
    const std::optional<startupfile::Settings> s = startupfile::decode(*bytes, &why);
    if (!s) {
        framework::plainMessageBox(why == startupfile::Refusal::Newer
                                       ? QStringLiteral("This set-up was saved by a newer version of Tallorn.")
                                       : QStringLiteral("Unknown error opening file."));
        return;
    }
    PopupMenu5->setCurrentIndex(int(s->computerPlayers));
    Slider1->setValue(int(s->urban));
    Slider2->setValue(int(s->safety));
    Slider3->setValue(int(s->defunct));
    Slider4->setValue(int(s->zoning));
    Slider5->setValue(int(s->columns));
    Module1::BoardColumnCount = Slider5->value();
    Module1::gSavedPreDraw = s->preDraw;
    Module1::gSavedFirstPlayer = s->firstPlayer;
}
