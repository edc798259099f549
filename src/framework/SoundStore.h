// Sounds loaded by file name from Resources/ on first use and kept for the rest of the
// run. A sound that could not be opened is remembered as missing and never retried.
#pragma once

#include <QString>

class QSoundEffect;

namespace framework {

class Sound {
public:
    explicit Sound(QSoundEffect *effect) : effect(effect) {}
    // Starts the sound; left and right are per-channel gains from 0 to 1 (a stereo pan).
    void Play(double left = 1.0, double right = 1.0);

private:
    QSoundEffect *effect;
};

// The sound of that file name in Resources/, or nullptr when the file is missing.
Sound *soundNamed(const QString &fileName);

} // namespace framework
