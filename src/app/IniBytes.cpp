/*
 * Reads and rewrites INI text as raw byte lines: parse splits the bytes at any line end and
 * remembers a leading UTF-8 mark, lookUp and store find an entry by a case-insensitive section
 * header and key, and serialize writes the lines back with the mark. Names in the file are
 * compared through decodeValue, so UTF-8 and Windows-1252 text both match. Values go in as UTF-8
 * with their line ends flattened and come out through the same decoding. Every other line is
 * carried through untouched, in its place.
 */
#include "app/IniBytes.h"
#include "framework/Windows1252.h"

#include <QStringDecoder>

namespace inibytes {

namespace {

// The file's bytes are decoded as a value would be, so a header written in Windows-1252 still
// matches its name.
bool sameName(const QByteArray &inFile, const QString &wanted)
{
    return decodeValue(inFile).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The header must be the whole line, so "[Game]" inside a value is never taken for one
// and "[Company1]" never matches "[Company10]".
qsizetype findHeader(const Document &doc, const QString &section)
{
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const QByteArray &line = doc.lines[i];
        if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']') &&
            sameName(line.mid(1, line.size() - 2), section))
            return i;
    }
    return -1;
}

// A section runs to the next line beginning with "[" or to the document's end; for the lines
// "[A]", "x=1", "[B]" the end of A is 2.
qsizetype sectionEnd(const Document &doc, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < doc.lines.size() && !doc.lines[i].startsWith('['))
        ++i;
    return i;
}

// A key is the whole text before a line's first "=": a value holding "AP2=" can never be
// taken for key "P2".
qsizetype findKey(const Document &doc, qsizetype from, qsizetype to, const QString &key)
{
    for (qsizetype i = from; i < to; ++i) {
        const qsizetype eq = doc.lines[i].indexOf('=');
        if (eq >= 0 && sameName(doc.lines[i].left(eq), key))
            return i;
    }
    return -1;
}

} // namespace

Document parse(const QByteArray &bytes)
{
    Document doc;
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.byteOrderMark = true;
        start = 3;
    }
    const qsizetype n = bytes.size();
    // A lone CR, a lone LF and a CR LF pair each end one line: "a\r\nb\nc" gives the lines "a",
    // "b", "c"; "\r\r" gives two empty lines.
    for (qsizetype i = start; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        doc.lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line with no line end is kept; a file ending in a line end adds no empty line.
    if (start < n)
        doc.lines.append(bytes.mid(start));
    return doc;
}

QByteArray serialize(const Document &doc)
{
    QByteArray text;
    if (doc.byteOrderMark)
        text += "\xEF\xBB\xBF";
    for (const QByteArray &line : doc.lines) {
        // Every line is written with CR, whatever ended it when read.
        text += line;
        text += '\r';
    }
    return text;
}

qsizetype findEntry(const Document &doc, const QString &section, const QString &key)
{
    const qsizetype header = findHeader(doc, section);
    if (header < 0)
        return -1;
    return findKey(doc, header + 1, sectionEnd(doc, header), key);
}

bool lookUp(const Document &doc, const QString &section, const QString &key, QByteArray &value)
{
    value.clear();
    const qsizetype entry = findEntry(doc, section, key);
    if (entry < 0)
        return false;
    const QByteArray &line = doc.lines[entry];
    // Everything after the first "=" is the value, spaces included; a line "Name= Foo" gives "
    // Foo".
    value = line.mid(line.indexOf('=') + 1);
    return true;
}

void store(Document &doc, const QString &section, const QString &key, const QByteArray &value)
{
    const qsizetype header = findHeader(doc, section);
    if (header < 0) {
        // A missing section is added at the document's end with just this entry.
        doc.lines.append('[' + section.toUtf8() + ']');
        doc.lines.append(key.toUtf8() + '=' + value);
        return;
    }
    const qsizetype end = sectionEnd(doc, header);
    const qsizetype entry = findKey(doc, header + 1, end, key);
    if (entry >= 0) {
        QByteArray &line = doc.lines[entry];
        // The key's text stays as it is in the file, case included; only what follows "=" changes.
        line = line.left(line.indexOf('=') + 1) + value;
    } else {
        // A new key goes just before the next section's header, after any blank lines at the end
        // of this section.
        doc.lines.insert(end, key.toUtf8() + '=' + value);
    }
}

QByteArray encodeValue(const QString &value)
{
    // A line end inside a value would split the entry and leave the rest as a stray line.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return oneLine.toUtf8();
}

QString decodeValue(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read again whole as Windows-1252, so an older file's
    // accented names still load.
    if (utf8.hasError())
        return framework::fromWindows1252(bytes);
    return text;
}

} // namespace inibytes
