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
    // Without an application object there is nothing to play through; answer "none" but do
    // not remember it, so the first use inside the running program still loads the file.
    if (!QCoreApplication::instance())
        return nullptr;
    Sound *sound = nullptr;
    const QString path = resourcesFolder() + QLatin1Char('/') + fileName;
    if (QFileInfo(path).isFile()) {
        auto *effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
        sound = new Sound(effect);
    }
    loaded.insert(fileName, sound);
    return sound;
}

} // namespace framework
