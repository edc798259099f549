// Running part of a test in a forked child process: for what must not touch the test
// process itself (a file-size limit, a private mount) or may hang (a named pipe). The child
// is killed by an alarm when it outlives its time, so a hang fails the test instead of
// stopping the suite.
#pragma once

#include <QString>
#include <functional>

namespace testsupport {

struct ChildOutcome {
    bool finished = false; // ended by returning from its body (not killed by a signal)
    int signal = 0;        // the signal that killed it (SIGALRM: it outlived its time)
    QString report;        // what the body returned: empty when all its checks held
    QString describe() const;
};

// Forks; the child runs `body` and ends at once with what it returned (no destructor or
// exit handler of the test process runs in the child). Waits for the child. The global
// thread pool is emptied first (its threads would not exist in the child).
ChildOutcome runInChild(const std::function<QString()> &body, unsigned timeoutSeconds = 20);

// In a child only. Mounts a 64 KiB tmpfs on the existing folder `folder` in a mount
// namespace of the child's own; false when this machine does not allow it.
bool mountSmallTmpfs(const QString &folder);
// Fills the file system that holds `folder` with a filler file until no byte is left.
void fillUp(const QString &folder);
// In a child only. Every file this process writes stops growing at `bytes`, and a write
// past that fails (SIGXFSZ ignored) as it would on a full disk.
void limitFileSize(qint64 bytes);

// In a child only: `file` (in `folder`) holds `oldBytes`, and nothing more fits in the
// folder. Tmpfs mounts a small tmpfs there and fills it, falling back to a file-size limit
// of 256 bytes where mounting is not allowed (the returned way is the one used).
enum class FullDisk { Tmpfs, SizeLimit };
FullDisk makeFull(FullDisk way, const QString &folder, const QString &file, const QByteArray &oldBytes);
// What a failed save must leave: `file` still holding `oldBytes` and no other file in its
// folder but the filler. Empty when so, else what differs.
QString keptWhole(const QString &folder, const QString &file, const QByteArray &oldBytes);

} // namespace testsupport
