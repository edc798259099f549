#include "framework/SoundStore.h"
#include "framework/AudioOutput.h"
#include "framework/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMovie>
#include <QtEndian>

#include <map>

namespace framework {

namespace {

struct Store {
    // nullptr entries remember a file that is missing or unreadable.
    std::map<QString, std::unique_ptr<Sound>> sounds;
    std::map<QString, std::unique_ptr<QMovie>> movies;
    int lookups = 0;
    bool releaseRegistered = false;
};

Store &store()
{
    static Store s;
    return s;
}

void registerRelease()
{
    if (store().releaseRegistered)
        return;
    store().releaseRegistered = true;
    qAddPostRoutine(releaseMedia);
}

// Reads a RIFF WAV of 16-bit PCM; nullptr for anything else.
std::unique_ptr<Sound> readWav(const QString &path, const QString &fileName)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = f.readAll();
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return nullptr;
    int channels = 0, rate = 0, bits = 0, format = 0;
    QByteArray samples;
    qsizetype at = 12;
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(data.constData() + at + 4);
        const qsizetype body = at + 8;
        if (qsizetype(size) > data.size() - body)
            return nullptr;
        if (id == "fmt " && size >= 16) {
            format = qFromLittleEndian<quint16>(data.constData() + body);
            channels = qFromLittleEndian<quint16>(data.constData() + body + 2);
            rate = int(qFromLittleEndian<quint32>(data.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(data.constData() + body + 14);
        } else if (id == "data") {
            samples = data.mid(body, size);
        }
        at = body + size + (size & 1);
    }
    if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate < 1000 || rate > 192000 ||
        samples.isEmpty())
        return nullptr;
    samples.truncate(samples.size() - samples.size() % (2 * channels));
    return std::make_unique<Sound>(fileName, samples, channels, rate);
}

bool audioDisabled()
{
    // Tests and headless runs may ask for silence outright.
    static const bool disabled = qEnvironmentVariableIsSet("TALLORN_NO_AUDIO");
    return disabled;
}

} // namespace

Sound::Sound(QString fileName, QByteArray samples, int channels, int sampleRate)
    : name(std::move(fileName)), pcm(std::move(samples)), channels(channels), rate(sampleRate)
{
}

Sound::~Sound() = default;

double Sound::leftGain(qint64 pan)
{
    return pan <= 0 ? 1.0 : 1.0 - double(qMin<qint64>(pan, 100)) / 100.0;
}

double Sound::rightGain(qint64 pan)
{
    return pan >= 0 ? 1.0 : 1.0 + double(qMax<qint64>(pan, -100)) / 100.0;
}

void Sound::Play()
{
    const double left = leftGain(Pan);
    const double right = rightGain(Pan);
    // The record keeps the latest plays only, so a long run does not grow it without end.
    QList<PlayedSound> &played = playedSounds();
    if (played.size() >= 256)
        played.removeFirst();
    played.append({name, left, right});
    if (audioDisabled())
        return;
    // The audio module is normally loaded by now (once the set-up window was shown); a sound
    // before that loads it here.
    AudioOutput *output = framework::audioOutput();
    if (!output || !output->hasDevice())
        return;
    // Our own mix: the samples as stereo, each channel scaled by its gain.
    const qsizetype frames = pcm.size() / (2 * channels);
    stereo.resize(frames * 4);
    const char *in = pcm.constData();
    char *out = stereo.data();
    for (qsizetype i = 0; i < frames; ++i) {
        const qint16 l = qFromLittleEndian<qint16>(in + (i * channels) * 2);
        const qint16 r = channels == 2 ? qFromLittleEndian<qint16>(in + (i * channels + 1) * 2) : l;
        qToLittleEndian<qint16>(qint16(l * left), out + i * 4);
        qToLittleEndian<qint16>(qint16(r * right), out + i * 4 + 2);
    }
    if (!voiceTried) {
        voiceTried = true;
        voice = output->openVoice(rate);
    }
    if (voice)
        voice->play(stereo);
}

QList<PlayedSound> &playedSounds()
{
    static QList<PlayedSound> played;
    return played;
}

Sound *soundNamed(const QString &fileName)
{
    auto &sounds = store().sounds;
    auto it = sounds.find(fileName);
    if (it != sounds.end())
        return it->second.get();
    // Without an application object there is nothing to play through; answer "none" but do
    // not remember it, so the first use inside the running program still loads the file.
    if (!QCoreApplication::instance())
        return nullptr;
    registerRelease();
    ++store().lookups;
    const QString path = resourcesFolder() + QLatin1Char('/') + fileName;
    std::unique_ptr<Sound> sound;
    if (QFileInfo(path).isFile())
        sound = readWav(path, fileName);
    return sounds.emplace(fileName, std::move(sound)).first->second.get();
}

QMovie *movieNamed(const QString &fileName)
{
    auto &movies = store().movies;
    auto it = movies.find(fileName);
    if (it != movies.end())
        return it->second.get();
    if (!QCoreApplication::instance())
        return nullptr;
    registerRelease();
    ++store().lookups;
    const QString path = resourcesFolder() + QLatin1Char('/') + fileName;
    std::unique_ptr<QMovie> movie;
    if (QFileInfo(path).isFile()) {
        // The format is told from the content, so a GIF named ".mov" reads as a GIF.
        movie = std::make_unique<QMovie>(path, QByteArray());
        movie->setCacheMode(QMovie::CacheAll);
        if (!movie->isValid())
            movie.reset();
    }
    return movies.emplace(fileName, std::move(movie)).first->second.get();
}

void restMovie(QMovie *movie)
{
    if (!movie)
        return;
    movie->stop();
    // Setting the file again resets the movie's reader and empties its frame cache; the pixmap on
    // view stays, its frame number becomes -1, and the next jumpToFrame(0) reads from the start.
    movie->setFileName(movie->fileName());
}

int mediaLookups()
{
    return store().lookups;
}

void releaseMedia()
{
    store().sounds.clear();
    store().movies.clear();
    store().releaseRegistered = false;
}

} // namespace framework
