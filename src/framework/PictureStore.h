// The game's own pictures, looked up by their exact name among the images compiled into
// the program (":/images/<name>.png"). A picture found once is kept until it is released
// (the strips whose users keep only pieces cut from them); a missing or released one is looked
// for again at the next call.
#pragma once

#include <QImage>
#include <QString>

namespace framework {

// The picture of that name, or a null QImage when the program has none of that name.
QImage pictureNamed(const QString &name);
// Puts `picture` in the place of the picture of that name for the rest of the run; a null
// picture makes it missing. For tests that need a picture absent or different.
void replacePicture(const QString &name, const QImage &picture);
// Gives every replaced picture back its own.
void restorePictures();
// Counts the changes made through replacePicture and restorePictures, so whoever keeps pieces
// cut from a picture knows when to cut them again.
int pictureReplacements();
// Forgets the picture of that name (a replaced one stays replaced); the next call looks it up
// again.
void releasePicture(const QString &name);
// Whether the store holds the picture of that name (found and not released, or replaced).
bool pictureKept(const QString &name);

} // namespace framework
