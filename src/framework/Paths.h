// Where the program keeps and finds its files on Linux.
#pragma once

#include <QString>

namespace framework {

// $XDG_DATA_HOME/Tallorn (default ~/.local/share/Tallorn): game.ini and log.wri.
QString appDataFolder();
// $XDG_CONFIG_HOME/Tallorn (default ~/.config/Tallorn): where older copies kept their settings.
QString preferencesFolder();
// The folder of the running executable.
QString executableFolder();
// Resources/ in the parent of the executable's folder: sounds, movies and help pages.
QString resourcesFolder();

// Makes executableFolder() (and so resourcesFolder()) answer this folder instead, so a test
// can lay out its own help/ and Resources/ without touching the build tree. Empty restores.
void overrideExecutableFolder(const QString &folder);

} // namespace framework
