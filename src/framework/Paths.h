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
// The program's data folder, where its sounds, movies and help pages are: share/tallorn under
// the install prefix (build/share/tallorn in the build tree). It is found from the
// executable's folder by the relative path fixed when the build was configured (by default
// ../share/tallorn), so an installed copy works under whatever prefix it was installed to.
QString resourcesFolder();

// Makes executableFolder() (and so resourcesFolder()) answer this folder instead, so a test
// can lay out its own help/ and data folder without touching the build tree. Empty restores.
void overrideExecutableFolder(const QString &folder);

} // namespace framework
