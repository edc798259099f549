// The desktop entry and the MIME type that make Tallorn the owner of .tallss files.
#include "framework/Paths.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The macro's text joins the literal, so the files are read from the source tree's resources
// folder rather than from an installed copy.
const QString kDesktop = QStringLiteral(TALLORN_SOURCE_DIR "/resources/desktop/");
}

TEST(DesktopFiles, TheEntryValidates)
{
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A machine without the validator skips this test instead of failing it.
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess p;
    p.start(validate, {kDesktop + "tallorn.desktop"});
    ASSERT_TRUE(p.waitForFinished());
    // Exit code 0 means the entry passed validation. On failure, the tool's output is shown with
    // the assertion.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    QFile entry(kDesktop + "tallorn.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // The newlines on both sides require a whole Exec line that hands one file path to the
    // program.
    EXPECT_TRUE(text.contains("\nExec=tallorn %f\n"));
    // The entry must list the same type name that the MIME test below expects for a .tallss file.
    EXPECT_TRUE(text.contains("MimeType=application/x-tallorn-saved-startup;"));
}

TEST(DesktopFiles, OurMimeTypeNamesTallssFiles)
{
    // The test's own data folder (XDG_DATA_HOME) stands for the installed share/ folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(QDir().mkpath(data + "/mime/packages"));
    // QFile::copy does not overwrite, so a tallorn.xml already in place makes this assertion fail.
    ASSERT_TRUE(QFile::copy(kDesktop + "tallorn-mime.xml", data + "/mime/packages/tallorn.xml"));
    // The temporary folder and the file written into it are removed when the test ends.
    QTemporaryDir files;
    const QString saved = files.filePath("Opening.tallss");
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PFRhbGxvcm4+PC9UYWxsb3JuPg==\n");
    f.close();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(saved);
    EXPECT_EQ(type.name(), "application/x-tallorn-saved-startup");
    EXPECT_EQ(type.comment(), "Tallorn saved startup");
}
