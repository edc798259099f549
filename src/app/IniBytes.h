// The byte-level core of game.ini: parse, look up, store and write back, with no file
// access. iniClass wraps it with the file; the fuzz target drives it directly.
//
//     inibytes::Document doc = inibytes::parse(bytes);
//     QByteArray raw;
//     if (inibytes::lookUp(doc, "Game", "Level", raw)) ... inibytes::decodeValue(raw) ...
//     inibytes::store(doc, "Game", "Level", inibytes::encodeValue("3"));
//     QByteArray out = inibytes::serialize(doc);
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace inibytes {

struct Document {
    // A leading UTF-8 byte-order mark (an editor's doing): skipped when reading, kept
    // when writing back.
    bool byteOrderMark = false;
    // The lines without their ends. CR, LF and CRLF each end a line, as does the end of
    // the text; serialize() ends every line with a carriage return.
    QList<QByteArray> lines;
};

Document parse(const QByteArray &bytes);
QByteArray serialize(const Document &doc);

// The line index of `key` in `section` (names compared ignoring case; the header is a whole
// line "[Section]", the key the whole text before a line's first "="; the section runs to
// the next line beginning with "["), or -1.
qsizetype findEntry(const Document &doc, const QString &section, const QString &key);
// The raw value bytes of that entry; false when there is none.
bool lookUp(const Document &doc, const QString &section, const QString &key, QByteArray &value);
// Stores key=value: replaces an existing entry in place (keeping the key as the file
// spells it), else adds the entry at the end of its section, else appends the section and
// the entry at the end. No other line changes. `value` must hold no line end (see
// encodeValue).
void store(Document &doc, const QString &section, const QString &key, const QByteArray &value);

// Value text as stored: UTF-8, a carriage return or line feed becoming a space.
QByteArray encodeValue(const QString &value);
// Stored bytes as text: UTF-8, or Windows-1252 when they are not valid UTF-8.
QString decodeValue(const QByteArray &bytes);

} // namespace inibytes
