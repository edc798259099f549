// Run by check-install.sh against an installed copy: with the executable's folder pointed at
// <prefix>/bin, every sound, both coin-flip movies and both help pages are found in the
// installed data folder, <prefix>/share/tallorn, and the audio module is loaded from
// <prefix>/lib/tallorn.
#include "board/BoardSounds.h"
#include "framework/AudioOutput.h"
#include "framework/Paths.h"
#include "model/Module1.h"
#include "support/TestSupport.h"
#include "support/UrlRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <gtest/gtest.h>

namespace {

class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        programFolder = qEnvironmentVariable("TALLORN_INSTALLED_PROGRAM_FOLDER");
        dataFolder = qEnvironmentVariable("TALLORN_INSTALLED_DATA_FOLDER");
        audioModule = qEnvironmentVariable("TALLORN_INSTALLED_AUDIO_MODULE");
        ASSERT_FALSE(programFolder.isEmpty() || dataFolder.isEmpty() || audioModule.isEmpty())
            << "started by tests/install/check-install.sh (ctest -L install), which installs first";
        testsupport::resetModule1();
        framework::releaseMedia();
        framework::overrideExecutableFolder(programFolder);
    }
    void TearDown() override
    {
        framework::overrideExecutableFolder(QString());
        framework::releaseMedia();
    }
    QString inData(const QString &name) const { return QDir::cleanPath(dataFolder + QLatin1Char('/') + name); }

    QString programFolder;
    QString dataFolder;
    QString audioModule;
};

} // namespace

TEST_F(InstalledLayout, TheProgramFindsEverySoundBothMoviesAndBothHelpPages)
{
    EXPECT_EQ(framework::resourcesFolder().toStdString(), QDir::cleanPath(dataFolder).toStdString());

    const std::pair<framework::Sound *(*)(), const char *> sounds[] = {
        {Build1w, "Build1w.wav"}, {Build2w, "Build2w.wav"}, {payoutw, "Payoutw.wav"}, {bird1, "bird1.wav"},
        {bird2, "bird2.wav"},     {bird3, "bird3.wav"},     {boom, "boom.wav"},
    };
    for (const auto &[accessor, file] : sounds) {
        framework::Sound *sound = accessor();
        ASSERT_NE(sound, nullptr) << file;
        EXPECT_EQ(sound->fileName(), QLatin1String(file));
        EXPECT_TRUE(QFileInfo(inData(QLatin1String(file))).isFile()) << file;
    }
    // The installed module is the one loaded.
    EXPECT_EQ(framework::audioModulePath().toStdString(), QDir::cleanPath(audioModule).toStdString());
    EXPECT_NE(framework::audioOutput(), nullptr);

    for (QMovie *movie : {mHeads(), mTails()}) {
        ASSERT_NE(movie, nullptr);
        EXPECT_TRUE(movie->isValid());
        EXPECT_EQ(movie->frameCount(), 25);
    }

    // No help/ beside an installed program: both pages come from the data folder.
    ASSERT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("/help")));
    testsupport::UrlRecorder desktop;
    testsupport::MessageBoxRecorder boxes;
    Module1::ShowHelp();
    Module1::ShowTutorial();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl::fromLocalFile(inData(QStringLiteral("help/index.html"))),
                                          QUrl::fromLocalFile(inData(QStringLiteral("help/Tutorial.html")))}));
}
