#include "framework/AudioOutput.h"
#include "framework/Paths.h"

#include <QDir>
#include <QEvent>
#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifndef TALLORN_AUDIO_FROM_PROGRAM
#error "TALLORN_AUDIO_FROM_PROGRAM (the way from the program's folder to its audio module) comes from CMake"
#endif

namespace framework {

namespace {

bool tried = false;
AudioOutput *output = nullptr;

// Waits for the window's first paint, then queues the load behind it.
class LoadAfterPaint : public QObject {
public:
    explicit LoadAfterPaint(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the paint reaches the screen before the loader takes its time.
            QTimer::singleShot(0, [] { audioOutput(); });
            deleteLater();
        }
        return false;
    }
};

} // namespace

QString audioModulePath()
{
    return QDir::cleanPath(executableFolder() + QStringLiteral("/" TALLORN_AUDIO_FROM_PROGRAM "/tallorn_audio.so"));
}

AudioOutput *audioOutput()
{
    if (tried)
        return output;
    tried = true;
    // Never unloaded: the voices it makes live until the program's media are released.
    QLibrary module(audioModulePath());
    const auto entry = reinterpret_cast<AudioOutputEntry>(module.resolve(kAudioOutputEntry));
    if (entry)
        output = entry();
    if (!output)
        qWarning().noquote() << "Tallorn plays no sounds: its audio module could not be loaded:" << module.errorString();
    return output;
}

bool audioModuleTried()
{
    return tried;
}

void loadAudioOnceShown(QWidget *window)
{
    if (!tried && window)
        new LoadAfterPaint(window);
}

} // namespace framework
