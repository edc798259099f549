#include "framework/DebugLog.h"

#include "framework/Paths.h"

#include <QDir>
#include <QFile>

namespace framework {

QString debugLogPath()
{
    return appDataFolder() + QStringLiteral("/log.wri");
}

bool appendToDebugLog(const QString &text)
{
    QDir().mkpath(appDataFolder());
    QFile file(debugLogPath());
    // Appending in place: the earlier content is never read, rewritten or put at risk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = text.toUtf8();
    const bool ok = file.write(bytes) == bytes.size();
    return file.flush() && ok;
}

} // namespace framework
