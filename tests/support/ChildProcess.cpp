#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The child's environment: its job, its folder, how to set the folder up.
constexpr char jobVariable[] = "TALLORN_TEST_CHILD";
constexpr char folderVariable[] = "TALLORN_TEST_CHILD_FOLDER";
constexpr char setUpVariable[] = "TALLORN_TEST_CHILD_SETUP";
// The line by which a child tells the test's process how its folder was set up.
constexpr char setUpLine[] = "tallorn-child-folder: ";
constexpr char setUpFailedWord[] = "failed";

// A child ends with this code when the set-up its job asked for could not be made.
constexpr int setUpFailedCode = 3;

ChildFolder usedSetUp = ChildFolder::AsIs;
int threadsAtSetUp = 0;

int threadsNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

const char *word(ChildFolder way)
{
    switch (way) {
    case ChildFolder::AsIs:
        return "as-is";
    case ChildFolder::Tmpfs:
        return "tmpfs";
    case ChildFolder::SizeLimit:
        return "size-limit";
    case ChildFolder::ReadOnly:
        return "read-only";
    }
    return "as-is";
}

bool fromWord(const QString &text, ChildFolder *way)
{
    for (ChildFolder w : {ChildFolder::AsIs, ChildFolder::Tmpfs, ChildFolder::SizeLimit, ChildFolder::ReadOnly})
        if (text == QLatin1String(word(w))) {
            *way = w;
            return true;
        }
    return false;
}

// The deadline of a child when its test names none: long enough for a child that starts Qt
// and does one save on a machine whose cores are all busy, several times over.
int defaultDeadlineSeconds()
{
#ifdef TALLORN_SANITIZED
    return 300;
#else
    return 90;
#endif
}

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of this process's own whose mounts never reach the machine's. As root a
// mount namespace is enough; otherwise a user namespace of our own maps us to its root (this
// needs a process of one thread).
bool privateMounts()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1") ||
            !writeText("/proc/self/gid_map", QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A small tmpfs over `folder`, holding copies of the files the folder held.
bool mountFullTmpfs(const QString &folder)
{
    QList<std::pair<QString, QByteArray>> kept;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        kept.append({name, f.readAll()});
    }
    if (!privateMounts() || ::mount("none", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        return false;
    for (const auto &[name, bytes] : kept) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    fillUp(folder);
    return true;
}

bool bindReadOnly(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    return privateMounts() && ::mount(path.constData(), path.constData(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
           ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

void limitFileSize(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

QString currentTest()
{
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? QStringLiteral("%1.%2").arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))
                : QString();
}

} // namespace

QString describe(ChildFolder way)
{
    switch (way) {
    case ChildFolder::AsIs:
        return QStringLiteral("the folder as it is");
    case ChildFolder::Tmpfs:
        return QStringLiteral("a full 64 KiB tmpfs");
    case ChildFolder::SizeLimit:
        return QStringLiteral("a file-size limit of 256 bytes");
    case ChildFolder::ReadOnly:
        return QStringLiteral("a read-only bind mount");
    }
    return {};
}

QString ChildOutcome::describe() const
{
    // The end of what it printed is where its test said what failed.
    const QString printed = QStringLiteral("\n--- the child printed:\n") + output.right(6000);
    if (!started)
        return QStringLiteral("the child could not be started");
    if (timedOut)
        return QStringLiteral("the child hung: it was still running at its deadline and was killed") + printed;
    if (setUpFailed)
        return QStringLiteral("the child's folder could not be set up as %1 here").arg(testsupport::describe(used));
    if (exitCode != 0)
        return QStringLiteral("the child's test failed (exit code %1)").arg(exitCode) + printed;
    return QStringLiteral("ok");
}

QList<ChildOutcome> runChildren(const QList<ChildJob> &jobs, int deadlineSeconds)
{
    const QString test = currentTest();
    QTemporaryDir outputs;
    std::vector<std::unique_ptr<QProcess>> children;
    QList<ChildOutcome> outcomes;
    // All start at once: each spends most of its time starting Qt, which they can do side
    // by side, and one that hangs makes the others wait no longer than their own deadline.
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const ChildJob &job = jobs[i];
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(jobVariable), job.name);
        environment.insert(QLatin1String(folderVariable), job.folder);
        environment.insert(QLatin1String(setUpVariable), QLatin1String(word(job.setUp)));
        auto child = std::make_unique<QProcess>();
        child->setProgram(QCoreApplication::applicationFilePath());
        child->setArguments({QStringLiteral("--gtest_filter=") + test});
        child->setProcessEnvironment(environment);
        // To a file, not a pipe: a child whose output nobody reads yet never blocks on it.
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->setStandardOutputFile(outputs.filePath(QString::number(i)));
        child->setStandardInputFile(QProcess::nullDevice());
        child->start();
        ChildOutcome outcome;
        outcome.name = job.name;
        outcome.used = job.setUp;
        outcome.started = child->waitForStarted(30000);
        outcomes.append(outcome);
        children.push_back(std::move(child));
    }
    const QDeadlineTimer deadline(std::chrono::seconds(deadlineSeconds > 0 ? deadlineSeconds : defaultDeadlineSeconds()));
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        QProcess &child = *children[size_t(i)];
        ChildOutcome &outcome = outcomes[i];
        if (!outcome.started)
            continue;
        if (!child.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            outcome.timedOut = true;
            child.kill();
            child.waitForFinished(-1);
        }
        if (!outcome.timedOut)
            outcome.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        QFile printed(outputs.filePath(QString::number(i)));
        if (printed.open(QIODevice::ReadOnly))
            outcome.output = QString::fromUtf8(printed.readAll());
        for (const QString &line : outcome.output.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String(setUpLine)))
                continue;
            const QString said = line.mid(qsizetype(sizeof setUpLine - 1)).trimmed();
            if (said == QLatin1String(setUpFailedWord))
                outcome.setUpFailed = outcome.exitCode == setUpFailedCode;
            else
                fromWord(said, &outcome.used);
        }
    }
    return outcomes;
}

QString childJob()
{
    return qEnvironmentVariable(jobVariable);
}

QString childFolder()
{
    return qEnvironmentVariable(folderVariable);
}

ChildFolder childFolderSetUp()
{
    return usedSetUp;
}

int childThreadsAtSetUp()
{
    return threadsAtSetUp;
}

void setUpChildBeforeThreads()
{
    if (qEnvironmentVariableIsEmpty(jobVariable))
        return;
    // A child outlives no test: when the test's process ends (killed by its own time limit),
    // so does the child.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    threadsAtSetUp = threadsNow();
    ChildFolder asked = ChildFolder::AsIs;
    fromWord(qEnvironmentVariable(setUpVariable), &asked);
    const QString folder = childFolder();
    bool made = true;
    usedSetUp = asked;
    switch (asked) {
    case ChildFolder::AsIs:
        break;
    case ChildFolder::Tmpfs:
        if (!mountFullTmpfs(folder)) {
            usedSetUp = ChildFolder::SizeLimit;
            limitFileSize(256);
        }
        break;
    case ChildFolder::SizeLimit:
        limitFileSize(256);
        break;
    case ChildFolder::ReadOnly:
        made = bindReadOnly(folder);
        break;
    }
    std::printf("%s%s\n", setUpLine, made ? word(usedSetUp) : setUpFailedWord);
    std::fflush(stdout);
    if (!made)
        ::_exit(setUpFailedCode);
}

void fillUp(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

QString keptWhole(const QString &folder, const QString &file, const QByteArray &oldBytes)
{
    QStringList problems;
    QFile old(file);
    if (!old.open(QIODevice::ReadOnly))
        problems.append(QStringLiteral("the old file is gone"));
    else if (const QByteArray now = old.readAll(); now != oldBytes)
        problems.append(QStringLiteral("the old file changed (%1 bytes, was %2)").arg(now.size()).arg(oldBytes.size()));
    QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    others.removeAll(QFileInfo(file).fileName());
    others.removeAll(QStringLiteral("filler"));
    if (!others.isEmpty())
        problems.append(QStringLiteral("left behind: ") + others.join(QStringLiteral(", ")));
    return problems.join(QStringLiteral("; "));
}

} // namespace testsupport
