// The audio module is found from the program's folder like the data, loaded at the first sound
// when nothing loaded it before, and its absence silences the sounds without stopping them
// being recorded.
#include "board/BoardSounds.h"
#include "framework/AudioOutput.h"
#include "framework/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
} // namespace

TEST(AudioOutput, TheFirstSoundLoadsTheModuleFoundBesideTheProgram)
{
    qunsetenv("TALLORN_NO_AUDIO");
    EXPECT_FALSE(framework::audioModuleTried());
    EXPECT_FALSE(mapped("libQt6Multimedia"));
    EXPECT_TRUE(QFileInfo(framework::audioModulePath()).isFile()) << framework::audioModulePath().toStdString();

    framework::playedSounds().clear();
    framework::Sound *sound = boom();
    ASSERT_NE(sound, nullptr);
    sound->Play();
    EXPECT_TRUE(framework::audioModuleTried());
    EXPECT_NE(framework::audioOutput(), nullptr);
    EXPECT_TRUE(mapped("tallorn_audio.so"));
    ASSERT_EQ(framework::playedSounds().size(), 1);
    EXPECT_EQ(framework::playedSounds()[0].fileName, QStringLiteral("boom.wav"));
    framework::releaseMedia();
}

TEST(AudioOutput, WithoutTheModuleSoundsAreSilentButStillRecorded)
{
    qunsetenv("TALLORN_NO_AUDIO");
    // A program folder with the data beside it but no audio module.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QDir(dir.path()).mkpath(QStringLiteral("share/tallorn"));
    const QString realData = framework::resourcesFolder();
    ASSERT_TRUE(QFile::copy(realData + QStringLiteral("/Build1w.wav"),
                            dir.path() + QStringLiteral("/share/tallorn/Build1w.wav")));
    framework::overrideExecutableFolder(dir.path() + QStringLiteral("/bin"));
    framework::playedSounds().clear();

    Build1w()->Play();
    Build1w()->Play();
    EXPECT_EQ(framework::audioOutput(), nullptr);
    EXPECT_FALSE(mapped("libQt6Multimedia"));
    EXPECT_EQ(framework::playedSounds().size(), 2);

    framework::overrideExecutableFolder(QString());
    framework::releaseMedia();
}
