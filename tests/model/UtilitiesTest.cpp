// The module utilities: one XML element, seat identities, colours, transparency, the help
// pages and the error box when they cannot be shown.
#include "framework/Paths.h"
#include "model/Module1.h"
#include "support/TestSupport.h"
#include "support/UrlRecorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(GetXMLData, ReadsTheFirstElementByPlainTextSearch)
{
    struct Row {
        const char *text;
        const char *tag;
        const char *expected;
    } rows[] = {
        {"<Columns>14</Columns><Urban>3</Urban>", "Urban", "3"},
        {"<Urban>3</Urban>", "Urban", "3"},
        {"<Urban> 3 </Urban>", "Urban", " 3 "},
        {"<Urban>1</Urban><Urban>2</Urban>", "Urban", "1"},
        {"<Urban></Urban>", "Urban", ""},
        {"<Columns>14</Columns>", "Urban", ""},
        {"no tags at all", "Urban", ""},
        {"", "Urban", ""},
        {"<Game><Urban>@12@40@</Urban></Game>", "Urban", "@12@40@"},
        {"<urban>3</urban>", "Urban", ""},
        // Fault guarded: a missing opening or closing tag used to yield some stretch of
        // unrelated text instead of nothing.
        {"<Columns>14</Columns>x</Urban>", "Urban", ""},
        {"<Urban>3", "Urban", ""},
        {"</Urban>3<Urban>", "Urban", ""},
        {"Urban>3</Urban>", "Urban", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Module1::GetXMLData(QString::fromLatin1(r.text), QString::fromLatin1(r.tag)),
                  QString::fromLatin1(r.expected))
            << r.text;
}

TEST(UID2OPIndex, NewIdentitiesFillTheHighestFreeSeatAndRepeatsFindTheirSeat)
{
    testsupport::resetModule1();
    auto uids = [] {
        QList<qint64> u;
        for (int seat = 1; seat <= 4; ++seat)
            u.append(Module1::gOtherPlayers[seat]->UID);
        return u;
    };
    EXPECT_EQ(Module1::UID2OPIndex(0), 0);
    EXPECT_EQ(Module1::UID2OPIndex(17), 4);
    EXPECT_EQ(Module1::UID2OPIndex(42), 3);
    EXPECT_EQ(Module1::UID2OPIndex(17), 4);
    EXPECT_EQ(uids(), (QList<qint64>{0, 0, 42, 17}));
    EXPECT_EQ(Module1::UID2OPIndex(5), 2);
    EXPECT_EQ(Module1::UID2OPIndex(6), 1);
    EXPECT_EQ(Module1::UID2OPIndex(7), 0) << "every seat taken";
    EXPECT_EQ(uids(), (QList<qint64>{6, 5, 42, 17}));

    Module1::gOtherPlayers[2]->UID = 900;
    Module1::gOtherPlayers[3]->UID = 900;
    EXPECT_EQ(Module1::UID2OPIndex(900), 2) << "the lowest seat holding it wins";

    Module1::gOtherPlayers[1].reset();
    EXPECT_THROW(Module1::UID2OPIndex(31), framework::NilObjectException);
}

TEST(DrawSeatUID, NeverZeroAndNeverAnIdentityAnotherSeatHolds)
{
    // Fault guarded: the draw could give 0 (which marks a free seat) or repeat a seat's UID.
    testsupport::resetModule1();
    framework::Random zeroFirst(1745476); // this seed's first draw is below 1 / 2000000
    EXPECT_EQ(qint64(framework::Random(1745476).Number() * 2000000.0), 0);
    const qint64 uid = Module1::DrawSeatUID(zeroFirst);
    EXPECT_GT(uid, 0);
    EXPECT_LT(uid, 2000000);

    framework::Random probe(99);
    const qint64 firstDraw = qint64(probe.Number() * 2000000.0);
    ASSERT_GT(firstDraw, 0);
    Module1::gOtherPlayers[2]->UID = firstDraw;
    framework::Random same(99);
    const qint64 drawn = Module1::DrawSeatUID(same);
    EXPECT_NE(drawn, firstDraw);
    EXPECT_GT(drawn, 0);
}

TEST(LightenColor, AddsToEachChannelUpTo255AndIsOpaque)
{
    EXPECT_EQ(Module1::LightenColor(QColor(100, 240, 250), 25), QColor(125, 255, 255));
    EXPECT_EQ(Module1::LightenColor(QColor(255, 255, 255), 25), QColor(255, 255, 255));
    EXPECT_EQ(Module1::LightenColor(QColor(0, 0, 0), 25), QColor(25, 25, 25));
    EXPECT_EQ(Module1::LightenColor(QColor(10, 20, 30, 100), 25), QColor(35, 45, 55, 255));
    const QColor darker = Module1::LightenColor(QColor(10, 20, 30), -25);
    EXPECT_TRUE(darker.isValid());
    EXPECT_EQ(darker, QColor(0, 0, 5));
}

TEST(Transparent, OnlyExactWhiteBecomesTransparent)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(1, 0, qRgb(254, 255, 255));
    picture.setPixel(2, 1, qRgb(10, 20, 30));
    const QImage before = picture.copy();
    const QImage out = Module1::Transparent(picture);
    ASSERT_EQ(out.size(), picture.size());
    EXPECT_TRUE(out.hasAlphaChannel());
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
    EXPECT_EQ(out.pixel(1, 0), qRgb(254, 255, 255));
    EXPECT_EQ(out.pixel(2, 1), qRgb(10, 20, 30));
    EXPECT_EQ(picture, before) << "the picture passed in is not changed";

    QImage white(4, 4, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage clear = Module1::Transparent(white);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(qAlpha(clear.pixel(x, y)), 0);
}

namespace {
// A program folder of the test's own: <tmp>/bin, and its data folder <tmp>/share/tallorn.
class HelpPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetModule1();
        ASSERT_TRUE(dir.isValid());
        framework::overrideExecutableFolder(dir.path() + QStringLiteral("/bin"));
    }
    void TearDown() override
    {
        framework::overrideExecutableFolder(QString());
    }
    QString place(const QString &relative)
    {
        const QString path = dir.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        return path;
    }
    QTemporaryDir dir;
    testsupport::UrlRecorder desktop;
};
} // namespace

TEST_F(HelpPages, TheHelpFolderBesideTheProgramComesFirst)
{
    const QString beside = place(QStringLiteral("bin/help/index.html"));
    place(QStringLiteral("share/tallorn/help/index.html"));
    Module1::ShowHelp();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(beside)});
}

TEST_F(HelpPages, TheDataFolderIsTheSecondPlace)
{
    const QString inData = place(QStringLiteral("share/tallorn/help/Tutorial.html"));
    place(QStringLiteral("bin/help/index.html")); // the other page does not count
    Module1::ShowTutorial();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(inData)});
}

TEST_F(HelpPages, AMissingPageGetsTheErrorBox)
{
    // Fault guarded: a folder that exists without the page used to count as found, so
    // nothing opened and nothing was said.
    QDir().mkpath(dir.path() + QStringLiteral("/bin/help"));
    testsupport::MessageBoxRecorder boxes;
    Module1::ShowHelp();
    Module1::ShowTutorial();
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Error finding help file."),
                                          QStringLiteral("Error finding Tutorial file.")}));
    EXPECT_EQ(boxes.buttons().value(0), QStringList{QStringLiteral("Close Message")});
}

TEST_F(HelpPages, APageTheSystemCannotOpenGetsTheErrorBox)
{
    // The page is there, so "Error finding help file." would send the player looking for a
    // file that exists: the box says what is missing and where the page is.
    const QString rules = place(QStringLiteral("bin/help/index.html"));
    const QString tutorial = place(QStringLiteral("share/tallorn/help/Tutorial.html"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file")); // offscreen: no desktop to open it
    testsupport::MessageBoxRecorder boxes;
    Module1::ShowHelp();
    Module1::ShowTutorial();
    EXPECT_EQ(boxes.texts(), (QStringList{"No program to open the help page was found: " + rules,
                                          "No program to open the help page was found: " + tutorial}));
    EXPECT_EQ(boxes.icons(), (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Critical}));
}

