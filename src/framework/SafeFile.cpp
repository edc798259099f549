#include "framework/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace framework {

SaveResult safeSave(const QString &path, const QByteArray &bytes)
{
    // Buffered, a short write would only show at the flush inside commit(), which does
    // not report it, and the cut-short file would be renamed into place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    const auto fail = [&file] {
        const QString error = file.errorString();
        file.cancelWriting();
        return SaveResult{false, error};
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail();
        done += n;
    }
    if (!file.flush())
        return fail();
    if (!file.commit())
        return {false, file.errorString()};
    return {true, QString()};
}

QString makeFolder(const QString &folder)
{
    // The missing folders, innermost first, up to the first one that is there.
    QStringList missing;
    QString at = QDir::cleanPath(QDir(folder).absolutePath());
    struct stat info {};
    while (::stat(QFile::encodeName(at).constData(), &info) != 0) {
        if (errno != ENOENT)
            return qt_error_string(errno);
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    if (missing.isEmpty() && !S_ISDIR(info.st_mode))
        return qt_error_string(ENOTDIR);
    for (const QString &path : missing)
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
            return qt_error_string(errno);
    return QString();
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace framework
