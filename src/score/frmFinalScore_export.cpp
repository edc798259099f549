// The export button: the final board as a PNG picture, or the game log as plain text or
// as an HTML page, each written to a file the player picks. A cancelled dialog writes
// nothing; a file that cannot be written is reported and any file already there is left
// as it was (every file is written whole or not at all, framework::safeSave).
#include "score/frmFinalScore.h"
#include "app/FileTypes.h"
#include "framework/BevelButton.h"
#include "framework/SafeFile.h"
#include "gamewindow/Window1.h"
#include "model/Module1.h"
#include "score/FinalScoreRules.h"

#include <QBuffer>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

std::function<QString()> frmFinalScore::shortDateNow = [] {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
};

namespace {

void reportUnsaved(const QString &path)
{
    Module1::ShowMessageBox(QStringLiteral("The file \"") + QFileInfo(path).fileName() +
                                QStringLiteral("\" could not be saved."),
                            2);
}

} // namespace

void frmFinalScore::btnExport_Action()
{
    // The caption tells the view: the board picture from the game view, else the log.
    if (btnExport->text().compare(QLatin1String("Save Picture"), Qt::CaseInsensitive) == 0)
        savePicture();
    else
        saveLog(Module1::SaveLogsAsHTML);
}

QString frmFinalScore::askForFile(const QString &typeName, const QString &defaultName)
{
    const FileTypes::FileType *type = FileTypes::named(typeName);
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (type) {
        dialog.setNameFilter(type->filter());
        dialog.setDefaultSuffix(type->Extensions.mid(1));
    }
    dialog.selectFile(defaultName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void frmFinalScore::savePicture()
{
    const QString path = askForFile(QStringLiteral("PICT"), QStringLiteral("Tallorn Game Picture"));
    if (path.isEmpty())
        return;
    // The finished game's window draws the board afresh, free squares named; once that
    // window is gone, the same picture made during the scoring serves.
    QImage picture(int(Module1::BoardColumnCount * 50), 400, QImage::Format_RGB32);
    if (game) {
        QPainter g(&picture);
        game->DrawBoard(&g, true, false);
    } else {
        picture = pNamed;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || !framework::safeSave(path, png).ok)
        reportUnsaved(path);
}

void frmFinalScore::saveLog(bool html)
{
    QString text;
    QString path;
    if (html) {
        const QString date = shortDateNow();
        path = askForFile(QStringLiteral("HTML"), QStringLiteral("Tallorn Game Log.html"));
        if (path.isEmpty())
            return;
        const std::array<QString, 3> names{Module1::OpponentName(1), Module1::OpponentName(2),
                                           Module1::OpponentName(3)};
        text = FinalScoreRules::htmlPage(logCopy, FinalScoreRules::pageTitle(QFileInfo(path).fileName()), date, names);
    } else {
        path = askForFile(QStringLiteral("text"), QStringLiteral("Tallorn Game Log"));
        if (path.isEmpty())
            return;
        // A text file for reading with the desktop's tools (cat, less, an editor), so each of
        // the log's carriage-return line ends becomes a line feed. Nothing reads it back.
        text = logCopy;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (!framework::safeSave(path, text.toUtf8()).ok)
        reportUnsaved(path);
}
