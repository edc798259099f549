#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

QString ChildOutcome::describe() const
{
    if (!finished)
        return signal == SIGALRM ? QStringLiteral("the child hung and was killed by its alarm")
                                 : QStringLiteral("the child was killed by signal %1").arg(signal);
    return report.isEmpty() ? QStringLiteral("ok") : report;
}

ChildOutcome runInChild(const std::function<QString()> &body, unsigned timeoutSeconds)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {false, 0, QStringLiteral("no pipe")};
    // Only the forking thread lives on in the child: a pooled thread the painting code
    // believes idle would never take its work there. With the pool emptied first, the
    // child starts threads of its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t pid = ::fork();
    if (pid < 0)
        return {false, 0, QStringLiteral("no fork")};
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::alarm(timeoutSeconds);
        const QByteArray report = body().toUtf8();
        qsizetype done = 0;
        while (done < report.size()) {
            const ssize_t n = ::write(pipeEnds[1], report.constData() + done, size_t(report.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        report.append(buffer, n);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildOutcome outcome;
    outcome.finished = WIFEXITED(status);
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.report = QString::fromUtf8(report);
    return outcome;
}

namespace {

bool writeText(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

} // namespace

bool mountSmallTmpfs(const QString &folder)
{
    // As root a mount namespace is enough; otherwise a user namespace of our own maps us to
    // its root (the child has one thread, as unshare requires).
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
    // Nothing mounted here may reach the machine's own mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount("none", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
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

void limitFileSize(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk makeFull(FullDisk way, const QString &folder, const QString &file, const QByteArray &oldBytes)
{
    if (way == FullDisk::Tmpfs && !mountSmallTmpfs(folder))
        way = FullDisk::SizeLimit;
    QFile old(file);
    if (old.open(QIODevice::WriteOnly | QIODevice::Truncate))
        old.write(oldBytes);
    old.close();
    if (way == FullDisk::Tmpfs)
        fillUp(folder);
    else
        limitFileSize(256);
    return way;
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
