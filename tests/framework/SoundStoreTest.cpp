// Sounds and movies by file name from the data folder: loaded once, a missing file means none
// and is not looked for again; the store owns what it loaded and lets it go before the
// application object does. Each test starts from an empty store, whatever ran before it.
#include "board/BoardSounds.h"
#include "framework/Paths.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A short 8 kHz mono 16-bit WAV of a ramp.
void writeWav(const QString &path, quint16 format = 1)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const quint32 samples = 800;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << format << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(i * 10);
}

class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        framework::releaseMedia();
        framework::playedSounds().clear();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        QDir(dir.path()).mkpath(QStringLiteral("share/tallorn"));
        framework::overrideExecutableFolder(dir.path() + QStringLiteral("/bin"));
    }
    void TearDown() override
    {
        framework::overrideExecutableFolder(QString());
        framework::releaseMedia();
        framework::playedSounds().clear();
    }
    // The data folder of the test's own program folder <tmp>/bin.
    QString resources() const { return dir.path() + QStringLiteral("/share/tallorn/"); }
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
    ASSERT_EQ(framework::playedSounds().size(), 1);
    EXPECT_EQ(framework::playedSounds()[0].fileName, QStringLiteral("Build1w.wav"));
}

TEST_F(SoundFolder, AMissingSoundIsNoneAndLookedForOnlyOnce)
{
    const int before = framework::mediaLookups();
    EXPECT_EQ(Build1w(), nullptr);
    writeWav(resources() + QStringLiteral("Build1w.wav"));
    EXPECT_EQ(Build1w(), nullptr);
    EXPECT_EQ(framework::mediaLookups(), before + 1);
    // Each sound is looked up by its own file name, spelled as the game spells it.
    for (const char *name : {"Build2w.wav", "Payoutw.wav", "bird1.wav", "bird2.wav", "bird3.wav", "boom.wav"})
        writeWav(resources() + QString::fromLatin1(name));
    EXPECT_NE(Build2w(), nullptr);
    EXPECT_NE(payoutw(), nullptr);
    EXPECT_NE(bird1(), nullptr);
    EXPECT_NE(bird2(), nullptr);
    EXPECT_NE(bird3(), nullptr);
    EXPECT_NE(boom(), nullptr);
    // A file that is not 16-bit PCM is no sound either.
    framework::releaseMedia();
    writeWav(resources() + QStringLiteral("boom.wav"), 3);
    EXPECT_EQ(boom(), nullptr);
}

TEST_F(SoundFolder, APanStaysOnTheSharedSoundAndBecomesChannelGains)
{
    writeWav(resources() + QStringLiteral("bird2.wav"));
    bird2()->Pan = -40;
    EXPECT_EQ(bird2()->Pan, -40) << "the next caller sees it";
    bird2()->Play();
    bird2()->Pan = 100;
    bird2()->Play();
    ASSERT_EQ(framework::playedSounds().size(), 2);
    EXPECT_DOUBLE_EQ(framework::playedSounds()[0].left, 1.0);
    EXPECT_DOUBLE_EQ(framework::playedSounds()[0].right, 0.6);
    EXPECT_DOUBLE_EQ(framework::playedSounds()[1].left, 0.0);
    EXPECT_DOUBLE_EQ(framework::playedSounds()[1].right, 1.0);
}

TEST_F(SoundFolder, AMovieIsOneSharedQMovieCachingItsFramesAndAMissingOneIsNone)
{
    EXPECT_EQ(mTails(), nullptr);
    // Our own coin flip, from the build's data folder: a GIF under a ".mov" name.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tallorn/mHeads.mov");
    ASSERT_TRUE(QFile::copy(built, resources() + QStringLiteral("mHeads.mov")));
    QMovie *heads = mHeads();
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(mHeads(), heads);
    EXPECT_EQ(heads->cacheMode(), QMovie::CacheAll);
    EXPECT_EQ(heads->frameCount(), 25);
    EXPECT_EQ(heads->loopCount(), 0) << "played once";
    ASSERT_TRUE(heads->jumpToFrame(0));
    EXPECT_EQ(heads->currentImage().size(), QSize(192, 192));
    // The frames' own delays, read from the file: QMovie's nextFrameDelay() takes off the time
    // it spent decoding, so under load it answers less.
    QImageReader frames(resources() + QStringLiteral("mHeads.mov"), "gif");
    int total = 0;
    while (!frames.read().isNull())
        total += frames.nextImageDelay();
    EXPECT_NEAR(total, 2500, 100);
    // From 2.0 s the coin lies still: the frames from there on are the same picture.
    ASSERT_TRUE(heads->jumpToFrame(20));
    const QImage rest = heads->currentImage();
    ASSERT_TRUE(heads->jumpToFrame(24));
    EXPECT_EQ(heads->currentImage(), rest);
    ASSERT_TRUE(heads->jumpToFrame(10));
    EXPECT_FALSE(heads->currentImage() == rest);
}

TEST_F(SoundFolder, ReleasedMediaAreLoadedAfreshAndNothingIsLeftBehind)
{
    writeWav(resources() + QStringLiteral("boom.wav"));
    ASSERT_NE(boom(), nullptr);
    framework::releaseMedia();
    QFile::remove(resources() + QStringLiteral("boom.wav"));
    EXPECT_EQ(boom(), nullptr);
}
