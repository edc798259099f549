/*
 * Builds the program's folders from XDG variables, the home folder and the executable's folder.
 */
#include "framework/Paths.h"

#include <QCoreApplication>
#include <QDir>

#ifndef TALLORN_DATA_FROM_PROGRAM
#error "TALLORN_DATA_FROM_PROGRAM (the way from the program's folder to its data) comes from CMake"
#endif

namespace framework {

namespace {
QString executableFolderOverride;

QString xdgFolder(const char *variable, const char *fallbackUnderHome)
{
    QString base = qEnvironmentVariable(variable);
    // An unset, empty or relative variable falls back to the home folder: with XDG_DATA_HOME unset
    // the data folder is ~/.local/share/Tallorn.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    return QDir::cleanPath(base + QStringLiteral("/Tallorn"));
}
} // namespace

QString appDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

QString preferencesFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

QString executableFolder()
{
    if (!executableFolderOverride.isEmpty())
        return executableFolderOverride;
    // applicationDirPath needs the application object; before it exists the current folder
    // answers.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void overrideExecutableFolder(const QString &folder)
{
    executableFolderOverride = folder;
}

QString resourcesFolder()
{
    // cleanPath folds the "..": "/usr/bin" with "../share/tallorn" gives "/usr/share/tallorn".
    return QDir::cleanPath(executableFolder() + QStringLiteral("/" TALLORN_DATA_FROM_PROGRAM));
}

} // namespace framework
