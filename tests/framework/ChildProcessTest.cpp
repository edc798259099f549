// The child processes a test starts: fresh programs that run the same test again with their
// job, whose folder is set up before they start any thread, whose failed checks fail the test
// that started them, and whose hang fails it at their deadline.
#include "support/ChildProcess.h"
#include "support/GameBoard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

using testsupport::ChildFolder;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// True when `bytes` could be written whole to a new file in `folder`.
bool fits(const QString &folder, const QByteArray &bytes)
{
    QFile f(folder + QStringLiteral("/new"));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

TEST(ChildProcess, EachChildHasItsFolderSetUpBeforeAnyThreadAndItsVerdictReachesTheTest)
{
    const QByteArray old("the file that was there\n");
    if (const QString job = testsupport::childJob(); !job.isEmpty()) {
        EXPECT_EQ(testsupport::childThreadsAtSetUp(), 1);
        const QString folder = testsupport::childFolder();
        EXPECT_EQ(readAll(folder + QStringLiteral("/old")), old) << "the folder's file is there";
        if (job == QLatin1String("full")) {
            EXPECT_FALSE(fits(folder, QByteArray(1000, 'x'))) << "a full disk took 1000 bytes";
        } else if (job == QLatin1String("read-only")) {
            QFile f(folder + QStringLiteral("/new"));
            EXPECT_FALSE(f.open(QIODevice::WriteOnly));
            QFile again(folder + QStringLiteral("/old"));
            EXPECT_FALSE(again.open(QIODevice::Append));
        } else if (job == QLatin1String("as it is")) {
            EXPECT_TRUE(fits(folder, QByteArray(100000, 'x')));
        } else if (job == QLatin1String("a failed check")) {
            ADD_FAILURE() << "the child's own check";
        } else if (job == QLatin1String("a hang")) {
            for (;;)
                testsupport::waitUntil([] { return false; }, 60000);
        }
        return;
    }

    QTemporaryDir root;
    auto folderWithOldFile = [&](const QString &name) {
        const QString folder = root.filePath(name);
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/old"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        return folder;
    };
    const QList<testsupport::ChildJob> jobs = {
        {QStringLiteral("full"), folderWithOldFile(QStringLiteral("tmpfs")), ChildFolder::Tmpfs},
        {QStringLiteral("full"), folderWithOldFile(QStringLiteral("limit")), ChildFolder::SizeLimit},
        {QStringLiteral("read-only"), folderWithOldFile(QStringLiteral("ro")), ChildFolder::ReadOnly},
        {QStringLiteral("as it is"), folderWithOldFile(QStringLiteral("plain")), ChildFolder::AsIs},
        {QStringLiteral("a failed check"), folderWithOldFile(QStringLiteral("failing")), ChildFolder::AsIs},
    };
    const QList<testsupport::ChildOutcome> outcomes = testsupport::runChildren(jobs);
    ASSERT_EQ(outcomes.size(), jobs.size());
    for (qsizetype i = 0; i < 4; ++i) {
        const testsupport::ChildOutcome &o = outcomes[i];
        std::printf("%s (%s): %s\n", qPrintable(o.name), qPrintable(testsupport::describe(jobs[i].setUp)),
                    qPrintable(o.setUpFailed ? QStringLiteral("not allowed here") : testsupport::describe(o.used)));
        if (jobs[i].setUp == ChildFolder::ReadOnly && o.setUpFailed)
            continue; // this machine allows no such mount
        EXPECT_EQ(o.describe(), QStringLiteral("ok")) << o.name.toStdString();
    }
    EXPECT_TRUE(outcomes[1].used == ChildFolder::SizeLimit);
    EXPECT_TRUE(outcomes[0].used == ChildFolder::Tmpfs || outcomes[0].used == ChildFolder::SizeLimit);
    // The tmpfs and the read-only mount were the children's own: the test's folders are as
    // they were (the limited child wrote its cut-short file in the real folder).
    for (const char *name : {"tmpfs", "ro"})
        EXPECT_EQ(QDir(root.filePath(QLatin1String(name))).entryList(QDir::Files), QStringList{QStringLiteral("old")}) << name;

    EXPECT_TRUE(outcomes[4].describe().startsWith(QStringLiteral("the child's test failed")));
    EXPECT_TRUE(outcomes[4].describe().contains(QStringLiteral("the child's own check"))) << outcomes[4].describe().toStdString();

    // A child that hangs is killed at its deadline, which is short here only because this one
    // hangs for certain.
    const QList<testsupport::ChildOutcome> hung =
        testsupport::runChildren({{QStringLiteral("a hang"), folderWithOldFile(QStringLiteral("hang"))}}, 2);
    ASSERT_EQ(hung.size(), 1);
    EXPECT_TRUE(hung[0].timedOut);
    EXPECT_TRUE(hung[0].describe().startsWith(QStringLiteral("the child hung")));
}
