// Running part of a test in a child process: for what must not touch the test process
// itself (a file-size limit, a private mount) or may hang (a named pipe).
//
// The child is a fresh program: the test executable started again (fork + exec through
// QProcess) running the same test alone, told by its environment which job to do. It is
// never a bare fork of the test process, whose Qt threads would not exist in the copy while
// the locks they held at that moment stayed held. A job's folder is set up (made full, made
// read-only) in the child's main() while it has one thread, before the application object
// starts any. The test itself tells the two apart by `childJob()`:
//
//     const QString job = testsupport::childJob();
//     if (!job.isEmpty()) { ... do the job with EXPECTs ...; return; }
//     for (const testsupport::ChildOutcome &o : testsupport::runChildren(jobs))
//         EXPECT_EQ(o.describe(), "ok") << o.name;
//
// The child's verdict is its test's: it passed when every check held. A child that is still
// running at its deadline is killed and fails the test, so a hang costs time, not the suite.
#pragma once

#include <QList>
#include <QString>

namespace testsupport {

// How a child's folder is set up before the child starts any thread.
enum class ChildFolder {
    AsIs,      // left alone
    Tmpfs,     // a 64 KiB tmpfs of the child's own (a mount namespace) mounted on it, holding
               // copies of the files it held, then filled until no byte is left; where this
               // machine allows no such mount, SizeLimit stands in
    SizeLimit, // every file the child writes stops growing at 256 bytes and a write past that
               // fails as on a full disk (SIGXFSZ ignored); the folder itself is left alone
    ReadOnly,  // bound read-only onto itself in a mount namespace of the child's own (root
               // ignores permissions, a read-only mount stops it); unavailable where this
               // machine allows no such mount
};
// "a full 64 KiB tmpfs", "a file-size limit of 256 bytes", ...
QString describe(ChildFolder way);

struct ChildJob {
    QString name;                         // what the child is to do: the test's own words
    QString folder;                       // a folder of the test's the child works in
    ChildFolder setUp = ChildFolder::AsIs;
};

struct ChildOutcome {
    QString name;
    bool started = false;
    bool timedOut = false;   // killed at its deadline
    int exitCode = -1;       // its test run's exit code: 0 when its test passed
    ChildFolder used = ChildFolder::AsIs; // how its folder was set up in the end
    bool setUpFailed = false; // the set-up asked for could not be made (nothing stood in)
    QString output;          // what it printed (its test's report)
    // "ok" when the child's test passed; else why not, with what it printed.
    QString describe() const;
};

// In the test's own process: starts one child per job at once, each running the current test
// alone again with its job, and waits for all of them. A child still running
// `deadlineSeconds` after the start is killed (0: a deadline generous for a busy machine).
QList<ChildOutcome> runChildren(const QList<ChildJob> &jobs, int deadlineSeconds = 0);

// In a child: the name of its job (empty in the test's own process), its folder, and how its
// folder was set up (Tmpfs may have become SizeLimit).
QString childJob();
QString childFolder();
ChildFolder childFolderSetUp();
// In a child: how many threads it had when its folder was set up (1, or the set-up is unsafe).
int childThreadsAtSetUp();

// Called by the tests' main() first of all, while the process has one thread: in a child,
// sets its folder up as its job asks, says how on its output for the test's process, and
// arranges that the child ends with the test's process. Does nothing in the test's process.
void setUpChildBeforeThreads();

// Fills the file system that holds `folder` with a filler file until no byte is left.
void fillUp(const QString &folder);

// What a failed save must leave: `file` (in `folder`) still holding `oldBytes` and no other
// file in its folder but the filler. Empty when so, else what differs.
QString keptWhole(const QString &folder, const QString &file, const QByteArray &oldBytes);

} // namespace testsupport
