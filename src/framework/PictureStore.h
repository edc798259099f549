// The game's own pictures, looked up by their exact name among the images compiled into
// the program (":/images/<name>.png"). A picture found once is kept for the rest of the
// run; a missing one is looked for again at the next call.
#pragma once

#include <QImage>
#include <QString>

namespace framework {

// The picture of that name, or a null QImage when the program has none of that name.
QImage pictureNamed(const QString &name);

} // namespace framework
