#include "framework/SoundStore.h"
#include "framework/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace framework {

void Sound::Play(double left, double right)
{
    if (!effect)
        return;
    // QSoundEffect has no pan; the louder channel sets the volume.
    effect->setVolume(float(qBound(0.0, qMax(left, right), 1.0)));
    effect->play();
}

Sound *soundNamed(const QString &fileName)
{
    static QHash<QString, Sound *> loaded; // nullptr entries remember a missing file
    auto it = loaded.constFind(fileName);
    if (it != loaded.constEnd())
        return it.value();
    Sound *sound = nullptr;
    const QString path = resourcesFolder() + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(path) && QCoreApplication::instance()) {
        auto *effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
        sound = new Sound(effect);
    }
    loaded.insert(fileName, sound);
    return sound;
}

} // namespace framework
