// game.ini, read whole at every look-up and rewritten whole at every store.
// The file is handled as bytes so a store changes only the one entry it writes: lines typed
// by hand in another encoding, or left without their final carriage return, survive it.
#include "app/iniClass.h"
#include "framework/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The file holds a few dozen short lines; anything far larger is not ours to parse on
// every repaint, and is never rewritten either.
constexpr qint64 kLargestSettingsFile = 1 << 20;

using Lines = QList<QByteArray>;

enum class ReadResult { Missing, Unreadable, Read };

ReadResult readLines(const QString &path, Lines &lines)
{
    lines.clear();
    if (path.isEmpty())
        return ReadResult::Missing;
    const QFileInfo info(path);
    if (!info.exists())
        return ReadResult::Missing;
    if (!info.isFile() || info.size() > kLargestSettingsFile)
        return ReadResult::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QByteArray text = file.read(kLargestSettingsFile + 1);
    if (file.error() != QFileDevice::NoError || text.size() > kLargestSettingsFile)
        return ReadResult::Unreadable;

    // Our own lines end with a carriage return; a hand-edited file may use line feeds or
    // both. Every kind counts as one line end, so a rewrite neither joins nor loses a line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return ReadResult::Read;
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return framework::fromWindows1252(bytes);
    return text;
}

bool sameName(const QByteArray &inFile, const QString &wanted)
{
    return decodeText(inFile).compare(wanted, Qt::CaseInsensitive) == 0;
}

bool startsSection(const QByteArray &line)
{
    return line.startsWith('[');
}

// The header must be the whole line, so "[Game]" inside a value is never taken for one
// and "[Company1]" never matches "[Company10]".
qsizetype findHeader(const Lines &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']') &&
            sameName(line.mid(1, line.size() - 2), section))
            return i;
    }
    return -1;
}

// The section's body runs from the line after its header to the next line that begins
// with "[" (or the end of the file).
qsizetype sectionEnd(const Lines &lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && !startsSection(lines[i]))
        ++i;
    return i;
}

// A key is the whole text before a line's first "=": a user's value holding "AP2=" can
// never be taken for key "P2".
qsizetype findEntry(const Lines &lines, qsizetype from, qsizetype to, const QString &key)
{
    for (qsizetype i = from; i < to; ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        if (eq >= 0 && sameName(lines[i].left(eq), key))
            return i;
    }
    return -1;
}

QByteArray entryLine(const QString &key, const QByteArray &value)
{
    return key.toUtf8() + '=' + value;
}

QByteArray headerLine(const QString &section)
{
    return '[' + section.toUtf8() + ']';
}

void writeLines(const QString &path, const Lines &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines) {
        text += line;
        text += '\r';
    }
    // Written beside the old file and renamed over it, so a crash or a full disk leaves
    // the previous settings whole.
    // Unbuffered, so a short write shows here: a failure found only at commit() would
    // still put the cut-short file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

iniClass::iniClass(QString file) : iniFileName(std::move(file)) {}

qint64 iniClass::GetPreference(const QString &section, const QString &key, QString &value) const
{
    value.clear();
    Lines lines;
    // A file that cannot be read counts as missing: the defaults apply, and a themed
    // window reading its switch at every repaint does not raise an error each time.
    if (readLines(iniFileName, lines) != ReadResult::Read)
        return 0;
    const qsizetype header = findHeader(lines, section);
    if (header < 0)
        return 0;
    const qsizetype entry = findEntry(lines, header + 1, sectionEnd(lines, header), key);
    if (entry < 0)
        return 0;
    const QByteArray &line = lines[entry];
    value = decodeText(line.mid(line.indexOf('=') + 1));
    return value.size();
}

void iniClass::SetPreference(const QString &section, const QString &key, const QString &value) const
{
    if (iniFileName.isEmpty())
        return;
    // A line end inside a value would split the entry and leave the rest as a stray line.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray stored = oneLine.toUtf8();

    Lines lines;
    switch (readLines(iniFileName, lines)) {
    case ReadResult::Unreadable:
        return; // never replace settings we could not read
    case ReadResult::Missing:
    case ReadResult::Read:
        break;
    }

    const qsizetype header = findHeader(lines, section);
    if (header < 0) {
        lines.append(headerLine(section));
        lines.append(entryLine(key, stored));
    } else {
        const qsizetype end = sectionEnd(lines, header);
        const qsizetype entry = findEntry(lines, header + 1, end, key);
        if (entry >= 0) {
            QByteArray &line = lines[entry];
            line = line.left(line.indexOf('=') + 1) + stored; // keeps the key as the file spells it
        } else {
            lines.insert(end, entryLine(key, stored));
        }
    }
    writeLines(iniFileName, lines);
}
