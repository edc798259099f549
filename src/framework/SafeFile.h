// Files the player names: a save is written whole or not at all, and a read takes only a
// regular file. Both report a failure to the caller, which words the message.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace framework {

struct SaveResult {
    bool ok = false;
    QString error; // why it failed (empty when ok)
};

// Writes `bytes` to `path`, replacing any file there, whole or not at all: into a
// temporary beside it, unbuffered so that every write's count shows a full disk or a
// file-size limit at once, then flushed and renamed over the old file. On any failure
// the temporary is removed and a file already at `path` is left exactly as it was.
SaveResult safeSave(const QString &path, const QByteArray &bytes);

// Makes `folder` and every missing folder above it. Empty when it is a folder now, else the
// system's reason ("Read-only file system", "Permission denied", ...) for the first one that
// could not be made.
QString makeFolder(const QString &folder);

// The first `maxBytes` bytes of a regular file (fewer when it is shorter), or nothing when
// `path` cannot be opened or is no regular file. A named pipe, a device or a folder is
// refused at once: it is opened without blocking and checked before anything is read.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

} // namespace framework
