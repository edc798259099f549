// The audio output, kept out of the program's start-up: the audio stack (Qt Multimedia and
// the sound server's client libraries, a dozen shared libraries) lives in a module of its own,
// tallorn_audio, loaded once the set-up window is on screen, or at the first sound if that
// comes first. The module is installed beside the program like its data, at a path relative
// to the program's folder fixed when the build was configured.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QWidget;

namespace framework {

// One voice of the output: plays 16-bit little-endian stereo samples at the rate it was opened
// with, cutting off what it played before.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void play(const QByteArray &stereo) = 0;
};

// What the module offers. Made inside the module; lives until the program ends.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when the machine has no audio output device.
    virtual bool hasDevice() = 0;
    // A voice for 16-bit stereo at that rate, or nullptr when the device refuses the format.
    virtual std::unique_ptr<AudioVoice> openVoice(int sampleRate) = 0;
};

// The symbol the module exports (extern "C"): the output, made on its first call.
using AudioOutputEntry = AudioOutput *(*)();
inline constexpr char kAudioOutputEntry[] = "tallorn_audio_output";

// The module's file: tallorn_audio.so in the program's library folder (lib/tallorn under the
// install prefix, build/lib/tallorn in the build tree), found from executableFolder().
QString audioModulePath();

// The output, loading the module on the first call; nullptr when the module cannot be loaded
// (a warning says why, once) and from then on.
AudioOutput *audioOutput();
// Whether the module has been loaded (or tried) in this run.
bool audioModuleTried();

// Loads the module once `window` has first been painted, after that paint's events, unless a
// sound has loaded it first.
void loadAudioOnceShown(QWidget *window);

} // namespace framework
