// Where game.ini lives, prepared once at start-up before the settings object is made:
// settings kept by older copies in the preferences folder are copied over once, the
// folder is created, and a game.ini left beside the program is moved into it.
#pragma once

#include <QString>

namespace modINICheck {

// Copies the folder `name` of the preferences folder's parent ($XDG_CONFIG_HOME) into the
// application-data folder's parent ($XDG_DATA_HOME) when the latter has no item of that
// name yet. The old folder is kept. Never reports a failure; a failed copy leaves nothing
// behind, so the next start tries again.
void CheckINILocation(const QString &name);

} // namespace modINICheck

namespace settingsfolder {

// The copy step of modINICheck::CheckINILocation on given parent folders; true when
// `newParent` holds `name` afterwards because it was copied.
bool copyOldFolder(const QString &oldParent, const QString &newParent, const QString &name);

// The move step of App::CheckINILocation on given folders: `fromFolder`/game.ini goes to
// `settingsFolder`/game.ini. A settings file already there is never replaced (the stray one
// is then left where it is), and the stray file is deleted only once its copy is whole.
void moveStraySettingsFile(const QString &fromFolder, const QString &settingsFolder);

} // namespace settingsfolder
