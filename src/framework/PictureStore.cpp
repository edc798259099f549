/*
 * Caches pictures from the program's resources in one hash and keeps test replacements in another
 * that always wins the lookup; a counter tells those who cut pieces when a replacement changed
 * what a name gives.
 */
#include "framework/PictureStore.h"

#include <QHash>

namespace framework {

namespace {
QHash<QString, QImage> &foundPictures()
{
    static QHash<QString, QImage> found;
    return found;
}
QHash<QString, QImage> &replacedPictures()
{
    static QHash<QString, QImage> replaced;
    return replaced;
}
int replacements = 0;
} // namespace

void replacePicture(const QString &name, const QImage &picture)
{
    // The found copy is dropped so that, once restored, the name is read from the resources again.
    foundPictures().remove(name);
    replacedPictures().insert(name, picture);
    ++replacements;
}

void restorePictures()
{
    // Restoring with nothing replaced changes nothing, so the counter stays put.
    if (replacedPictures().isEmpty())
        return;
    replacedPictures().clear();
    ++replacements;
}

int pictureReplacements()
{
    return replacements;
}

void releasePicture(const QString &name)
{
    foundPictures().remove(name);
}

bool pictureKept(const QString &name)
{
    return foundPictures().contains(name) || replacedPictures().contains(name);
}

QImage pictureNamed(const QString &name)
{
    QHash<QString, QImage> &found = foundPictures();
    auto replaced = replacedPictures().constFind(name);
    // A null replacement is returned as is, so the name reads as missing.
    if (replaced != replacedPictures().constEnd())
        return replaced.value();
    auto it = found.constFind(name);
    if (it != found.constEnd())
        return it.value();
    QImage picture(QStringLiteral(":/images/") + name + QStringLiteral(".png"));
    if (!picture.isNull())
        found.insert(name, picture);
    return picture;
}

} // namespace framework
