// The settings file's folder, prepared at start-up (copying older settings once, moving a
// game.ini left beside the program), and the company names loaded from game.ini.
#include "app/App.h"
#include "app/SettingsCatalogue.h"
#include "app/SettingsFolder.h"
#include "app/iniClass.h"
#include "framework/Paths.h"
#include "framework/SafeFile.h"
#include "model/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

const QString kSettingsFile = QStringLiteral("game.ini");

// The parent of our own folder: the platform folder in which `Tallorn` is one item.
QString parentOf(const QString &folder)
{
    return QFileInfo(folder).path();
}

bool copyFolderContents(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    const auto entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // Our folder holds only files; a linked folder is not followed.
            if (!entry.isSymLink() && !copyFolderContents(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

QByteArray wholeFile(const QString &path, bool &ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        return {};
    QByteArray bytes = file.readAll();
    ok = file.error() == QFileDevice::NoError;
    return bytes;
}

} // namespace

namespace settingsfolder {

bool copyOldFolder(const QString &oldParent, const QString &newParent, const QString &name)
{
    const QString newFolder = newParent + QLatin1Char('/') + name;
    if (QFileInfo::exists(newFolder) || QFileInfo(newFolder).isSymLink())
        return false;
    const QString oldFolder = oldParent + QLatin1Char('/') + name;
    if (!QFileInfo(oldFolder).isDir())
        return false;
    if (!QDir().mkpath(newParent))
        return false;
    // Copied under a hidden name and renamed when whole: a half-done copy must not count
    // as "the new folder exists" at the next start.
    const QString partial = newParent + QStringLiteral("/.") + name + QStringLiteral(".copying");
    QDir(partial).removeRecursively();
    if (!copyFolderContents(oldFolder, partial) || !QDir().rename(partial, newFolder)) {
        QDir(partial).removeRecursively();
        return false;
    }
    return true;
}

void moveStraySettingsFile(const QString &fromFolder, const QString &settingsFolder)
{
    const QString stray = fromFolder + QLatin1Char('/') + kSettingsFile;
    const QString target = settingsFolder + QLatin1Char('/') + kSettingsFile;
    if (!QFileInfo(stray).isFile())
        return;
    // The settings folder's own file wins; the stray one stays untouched so nothing is lost.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return;
    if (!QFile::copy(stray, target))
        return;
    bool readStray = false;
    bool readCopy = false;
    const QByteArray original = wholeFile(stray, readStray);
    const QByteArray copy = wholeFile(target, readCopy);
    if (readStray && readCopy && original == copy)
        QFile::remove(stray);
    else
        QFile::remove(target); // a damaged copy: keep the original where it was
}

} // namespace settingsfolder

namespace modINICheck {

void CheckINILocation(const QString &name)
{
    settingsfolder::copyOldFolder(parentOf(framework::preferencesFolder()), parentOf(framework::appDataFolder()),
                                  name);
}

} // namespace modINICheck

void App::CheckINILocation()
{
    const QString folder = framework::appDataFolder();
    if (const QString error = framework::makeFolder(folder); !error.isEmpty()) {
        qCWarning(lcSettings).noquote() << "settings folder" << folder << ": cannot be created (" + error +
                                               "); settings will not be kept";
        return;
    }
    if (!QFileInfo(folder).isWritable())
        qCWarning(lcSettings).noquote() << "settings folder" << folder
                                        << ": cannot be written; settings will not be kept";
    settingsfolder::moveStraySettingsFile(framework::executableFolder(), folder);
}

void App::LoadCompaniesFromINI()
{
    for (qint64 n = 1; n <= 10; ++n) {
        QString value;
        if (Module1::myINI->GetPreference(settings::companySection(n), QStringLiteral("Name"), value) != 0)
            Module1::gCompanies[n]->Name = value; // untrimmed: the name is shown as typed
    }
}

bool App::HideTheme()
{
    if (!Module1::myINI)
        return false;
    // Every themed repaint asks; the file is read again only when it has changed. Each
    // store renames a new file into place, so a new inode (or size or time) marks a change
    // even within one clock tick.
    struct Seen {
        const iniClass *ini = nullptr;
        QString path;
        bool exists = false;
        struct stat st {};
        bool hide = false;
    };
    static Seen seen;
    struct stat st {};
    const QByteArray path = QFile::encodeName(Module1::myINI->iniFileName);
    const bool exists = ::stat(path.constData(), &st) == 0;
    if (seen.ini == Module1::myINI.get() && seen.path == Module1::myINI->iniFileName && seen.exists == exists &&
        (!exists || (seen.st.st_ino == st.st_ino && seen.st.st_dev == st.st_dev && seen.st.st_size == st.st_size &&
                     seen.st.st_mtim.tv_sec == st.st_mtim.tv_sec && seen.st.st_mtim.tv_nsec == st.st_mtim.tv_nsec)))
        return seen.hide;
    const bool hide = settings::readSwitch(settings::ThemeHide);
    seen = Seen{Module1::myINI.get(), Module1::myINI->iniFileName, exists, st, hide};
    return hide;
}

void App::setHideTheme(bool hide)
{
    settings::write(settings::ThemeHide, hide);
}
