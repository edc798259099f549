/*
 * Implements the framer's incremental cut: partial carries an unfinished line between feed calls,
 * and discarding marks an over-long line being skipped until its carriage return.
 */
#include "framework/LineFraming.h"
#include "framework/Windows1252.h"

namespace framework {

LineFramer::Result LineFramer::feed(const QByteArray &bytes)
{
    Result result;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype cr = bytes.indexOf('\r', from);
        const qsizetype end = cr < 0 ? bytes.size() : cr;
        if (!discarding) {
            // The cap counts the bytes already carried: 60 KiB held plus 5 KiB more exceeds 64
            // KiB, so the line is dropped and counted only once.
            if (partial.size() + (end - from) > kMaxLineBytes) {
                partial.clear();
                discarding = true;
                ++result.tooLong;
            } else {
                partial.append(bytes.constData() + from, end - from);
            }
        }
        if (cr < 0)
            break;
        if (!discarding)
            result.lines.append(fromWindows1252(partial));
        partial.clear();
        discarding = false;
        from = cr + 1;
    }
    return result;
}

void LineFramer::reset()
{
    partial.clear();
    discarding = false;
}

QByteArray encodeLine(const QString &text)
{
    return toWindows1252(text);
}

} // namespace framework
