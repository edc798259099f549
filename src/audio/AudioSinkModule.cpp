// The audio output module (see framework/AudioOutput.h): Qt Multimedia's audio sink behind the
// program's own small interface, so that only this module links the audio stack.
#include "framework/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace {

class SinkVoice : public framework::AudioVoice {
public:
    SinkVoice(const QAudioDevice &device, const QAudioFormat &format) : sink(device, format) {}
    ~SinkVoice() override { sink.stop(); }
    void play(const QByteArray &stereo) override
    {
        sink.stop();
        buffer.close();
        buffer.setData(stereo);
        buffer.open(QIODevice::ReadOnly);
        sink.start(&buffer);
    }

private:
    QBuffer buffer;
    QAudioSink sink;
};

class SinkOutput : public framework::AudioOutput {
public:
    bool hasDevice() override { return !device().isNull(); }
    std::unique_ptr<framework::AudioVoice> openVoice(int sampleRate) override
    {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device().isNull() || !device().isFormatSupported(format))
            return nullptr;
        return std::make_unique<SinkVoice>(device(), format);
    }

private:
    // Looked for once; a null device means the machine has none.
    const QAudioDevice &device()
    {
        if (!looked) {
            looked = true;
            output = QMediaDevices::defaultAudioOutput();
        }
        return output;
    }
    bool looked = false;
    QAudioDevice output;
};

} // namespace

extern "C" Q_DECL_EXPORT framework::AudioOutput *tallorn_audio_output()
{
    static SinkOutput output;
    return &output;
}
