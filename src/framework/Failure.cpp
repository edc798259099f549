#include "framework/Failure.h"

#include <execinfo.h>
#include <cstdlib>

namespace framework {

namespace {
QStringList captureFrames()
{
    void *addresses[48];
    const int count = backtrace(addresses, 48);
    QStringList frames;
    char **symbols = backtrace_symbols(addresses, count);
    if (!symbols)
        return frames;
    // Skip the constructor's own frames; keep the innermost frame first so the report,
    // which walks the list from its end, shows the outermost caller first.
    for (int i = 2; i < count; ++i)
        frames.append(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return frames;
}
} // namespace

RuntimeException::RuntimeException(QString message, qint64 errorNumber)
    : ErrorNumber(errorNumber), Message(std::move(message)), Stack(captureFrames())
{
}

const char *RuntimeException::what() const noexcept
{
    whatText = Message.toUtf8();
    return whatText.constData();
}

void raiseNilObject(const char *what)
{
    throw NilObjectException(what ? QString::fromLatin1(what) : QString(), kNilObjectErrorNumber);
}

void raiseOutOfBounds(qint64 index, qint64 upperBound)
{
    throw OutOfBoundsException(QStringLiteral("Index %1 is outside 0 to %2").arg(index).arg(upperBound),
                               kOutOfBoundsErrorNumber);
}

} // namespace framework
