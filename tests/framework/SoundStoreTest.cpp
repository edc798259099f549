// Sounds by file name from Resources/: loaded once, a missing file means no sound and is
// not looked for again.
#include "board/BoardSounds.h"
#include "framework/Paths.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A short silent 8 kHz mono 16-bit WAV.
void writeWav(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const quint32 samples = 800;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("Resources"));
        framework::overrideExecutableFolder(dir.path() + QStringLiteral("/bin"));
    }
    void TearDown() override { framework::overrideExecutableFolder(QString()); }
    QString resources() const { return dir.path() + QStringLiteral("/Resources/"); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(SoundFolder, Build1wIsLoadedOnceAndKept)
{
    writeWav(resources() + QStringLiteral("Build1w.wav"));
    framework::Sound *first = Build1w();
    ASSERT_NE(first, nullptr);
    QFile::remove(resources() + QStringLiteral("Build1w.wav"));
    EXPECT_EQ(Build1w(), first) << "the sound is kept for the rest of the run";
    first->Play(); // no audio device offscreen: playing must still be harmless
}

TEST_F(SoundFolder, AMissingSoundIsNoneAndNotTriedAgain)
{
    EXPECT_EQ(Build1w(), nullptr);
    writeWav(resources() + QStringLiteral("Build1w.wav"));
    EXPECT_EQ(Build1w(), nullptr);
    // Each sound is looked up by its own file name.
    writeWav(resources() + QStringLiteral("Build2w.wav"));
    EXPECT_NE(Build2w(), nullptr);
}
