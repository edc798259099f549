// game.ini, read whole at every look-up and rewritten whole at every store, through the
// byte-level core of IniBytes.h. A file that cannot be read or kept is never lost in
// silence: the first time each case is met it is logged (category "tallorn.settings") with
// the file and the reason, and the first store that fails in a run tells the player.
#include "app/iniClass.h"
#include "app/IniBytes.h"
#include "framework/MessageBoxes.h"
#include "framework/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcSettings, "tallorn.settings")

namespace {

// The file holds a few dozen short lines; anything far larger is not ours to parse on
// every repaint, and is never rewritten either.
constexpr qint64 kLargestSettingsFile = 1 << 20;

enum class ReadResult { Missing, Unreadable, Read };

// Each (file, reason) is logged once per run, so a themed window that reads its switch at
// every repaint does not flood the log.
void logOnce(const QString &path, const QString &reason)
{
    static QSet<QString> logged;
    const QString key = path + QLatin1Char('\n') + reason;
    if (logged.contains(key))
        return;
    logged.insert(key);
    qCWarning(lcSettings).noquote() << "settings file" << path << ":" << reason;
}

bool &storeFailureShown()
{
    static bool shown = false;
    return shown;
}

void storeFailed(const QString &path, const QString &reason)
{
    logOnce(path, QStringLiteral("not saved: ") + reason);
    if (storeFailureShown())
        return;
    storeFailureShown() = true;
    framework::closeMessageBox(QStringLiteral("Tallorn could not save its settings (") + reason +
                                   QStringLiteral("): ") + path +
                                   QStringLiteral("\n\nChanges to your settings will be lost when Tallorn quits."),
                               framework::AlertIcon::Caution);
}

ReadResult readFile(const QString &path, inibytes::Document &doc, QString &reason)
{
    doc = {};
    if (path.isEmpty()) {
        reason = QStringLiteral("no settings folder");
        return ReadResult::Unreadable;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? (reason = QStringLiteral("a broken link"), ReadResult::Unreadable)
                                : ReadResult::Missing;
    if (info.isDir()) {
        reason = QStringLiteral("a folder stands in its place");
        return ReadResult::Unreadable;
    }
    if (!info.isFile()) {
        reason = QStringLiteral("not a regular file");
        return ReadResult::Unreadable;
    }
    if (info.size() > kLargestSettingsFile) {
        reason = QStringLiteral("larger than 1 MiB (%1 bytes)").arg(info.size());
        return ReadResult::Unreadable;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("cannot be read: ") + file.errorString();
        return ReadResult::Unreadable;
    }
    // readAll sizes its buffer from the file, so a look-up costs what the file holds.
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = QStringLiteral("cannot be read: ") + file.errorString();
        return ReadResult::Unreadable;
    }
    if (text.size() > kLargestSettingsFile) {
        reason = QStringLiteral("larger than 1 MiB");
        return ReadResult::Unreadable;
    }
    doc = inibytes::parse(text);
    return ReadResult::Read;
}

} // namespace

iniClass::iniClass(QString file) : iniFileName(std::move(file)) {}

qint64 iniClass::GetPreference(const QString &section, const QString &key, QString &value) const
{
    value.clear();
    inibytes::Document doc;
    QString reason;
    // A file that cannot be read counts as missing: the defaults apply (and the reason is
    // logged once).
    switch (readFile(iniFileName, doc, reason)) {
    case ReadResult::Missing:
        return 0;
    case ReadResult::Unreadable:
        logOnce(iniFileName, reason + QStringLiteral("; the defaults apply"));
        return 0;
    case ReadResult::Read:
        break;
    }
    QByteArray raw;
    if (!inibytes::lookUp(doc, section, key, raw))
        return 0;
    value = inibytes::decodeValue(raw);
    return value.size();
}

void iniClass::SetPreference(const QString &section, const QString &key, const QString &value) const
{
    inibytes::Document doc;
    QString reason;
    if (readFile(iniFileName, doc, reason) == ReadResult::Unreadable) {
        // Never replace settings we could not read.
        storeFailed(iniFileName, reason);
        return;
    }
    inibytes::store(doc, section, key, inibytes::encodeValue(value));
    const QByteArray text = inibytes::serialize(doc);

    // A settings folder that could not be made would only show as a missing file: its own
    // reason is the one to give.
    const QString folder = QFileInfo(iniFileName).path();
    if (!QFileInfo(folder).isDir()) {
        const QString folderError = framework::makeFolder(folder);
        if (!folderError.isEmpty()) {
            storeFailed(iniFileName, folderError);
            return;
        }
    }
    // Written whole or not at all, so a crash or a full disk leaves the previous settings
    // whole.
    const framework::SaveResult saved = framework::safeSave(iniFileName, text);
    if (!saved.ok)
        storeFailed(iniFileName, saved.error);
}

void iniClass::resetStoreFailureNoteForTests()
{
    storeFailureShown() = false;
}
