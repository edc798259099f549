// Sounds and movies loaded by file name from the program's data folder on first use and kept
// for the rest of the run. One that could not be opened is remembered as missing and never
// retried.
// The store owns what it loads and releases it while the application object still exists
// (a post routine of QCoreApplication), so nothing outlives the program's Qt objects.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QMovie;

namespace framework {

class AudioVoice;

class Sound {
public:
    Sound(QString fileName, QByteArray samples, int channels, int sampleRate);
    ~Sound();
    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    // Stereo position from -100 (left) to 100 (right). Kept on the sound until changed, so
    // the next caller of the same sound sees it.
    qint64 Pan = 0;
    // Starts the sound (it is not waited for), with the pan applied as per-channel gains.
    // Without an audio device it stays silent; playedSounds() records it either way.
    void Play();

    const QString &fileName() const { return name; }
    // The gains the pan gives each channel: the far side fades, the near side stays full.
    static double leftGain(qint64 pan);
    static double rightGain(qint64 pan);

private:
    QString name;
    QByteArray pcm; // 16-bit little-endian samples, `channels` interleaved
    int channels;
    int rate;
    QByteArray stereo;
    std::unique_ptr<AudioVoice> voice; // opened at the first play that reaches a device
    bool voiceTried = false;
};

// One play of a sound as Play() gave it: the file name and the channel gains.
struct PlayedSound {
    QString fileName;
    double left;
    double right;
};
// The plays of this run, oldest first (what a listener would have heard); the latest 256.
QList<PlayedSound> &playedSounds();

// The sound of that file name in the data folder (resourcesFolder()), or nullptr when it is
// missing or not a 16-bit PCM WAV file.
Sound *soundNamed(const QString &fileName);
// The movie of that file name in the data folder (any format QMovie reads, whatever the file's
// suffix), caching all its frames, or nullptr when it is missing or unreadable.
QMovie *movieNamed(const QString &fileName);
// Puts a movie that has played to rest: stops it and drops the frames it cached while it played,
// keeping only the frame on view (currentPixmap) until it is played again, which reads its
// frames anew from the start. Nothing for nullptr.
void restMovie(QMovie *movie);
// How many files the store has tried to open so far (found or not).
int mediaLookups();

// Releases every kept sound and movie. Runs by itself when the application object goes.
void releaseMedia();

} // namespace framework
