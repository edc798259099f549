// libFuzzer target for game.ini's byte-level core: any bytes parse without harm, and a
// store reads back while every other line stays as it was.
//
// Input: the first byte picks the section, the second the key, the third the value's
// length (taken from the end); the rest is the file.
#include "app/IniBytes.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const kSections[] = {"Game", "Options", "Theme", "Opponents", "Company1", "Company10", "Other", "X y 1"};
const char *const kKeys[] = {"Level", "Sounds", "Hide", "Name1", "Name", "ShowPlays", "UseTimeStamps", "P2"};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const QString section = QString::fromLatin1(kSections[data[0] % 8]);
    const QString key = QString::fromLatin1(kKeys[data[1] % 8]);
    size_t valueLength = data[2];
    QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    valueLength = std::min<size_t>(valueLength, size_t(rest.size()));
    const QByteArray valueBytes = rest.right(qsizetype(valueLength));
    const QByteArray file = rest.left(rest.size() - qsizetype(valueLength));

    const inibytes::Document before = inibytes::parse(file);
    // Writing back what was read changes nothing.
    check(inibytes::parse(inibytes::serialize(before)).lines == before.lines);
    QByteArray old;
    const bool had = inibytes::lookUp(before, section, key, old);
    const qsizetype oldEntry = inibytes::findEntry(before, section, key);
    check(had == (oldEntry >= 0));

    const QByteArray value = inibytes::encodeValue(QString::fromUtf8(valueBytes));
    check(!value.contains('\r') && !value.contains('\n'));
    inibytes::Document after = before;
    inibytes::store(after, section, key, value);
    const inibytes::Document reread = inibytes::parse(inibytes::serialize(after));
    check(reread.byteOrderMark == before.byteOrderMark);

    QByteArray back;
    check(inibytes::lookUp(reread, section, key, back));
    check(back == value);

    // Every other line is untouched: the entry replaced in place, or one line inserted, or
    // a header and an entry appended.
    const qsizetype entry = inibytes::findEntry(reread, section, key);
    const auto &a = before.lines;
    const auto &b = reread.lines;
    if (had) {
        check(b.size() == a.size() && entry == oldEntry);
        for (qsizetype i = 0; i < a.size(); ++i)
            check(i == entry || a[i] == b[i]);
    } else {
        const qsizetype added = b.size() - a.size();
        check(added == 1 || added == 2);
        const qsizetype firstNew = added == 1 ? entry : entry - 1;
        for (qsizetype i = 0; i < firstNew; ++i)
            check(a[i] == b[i]);
        for (qsizetype i = firstNew; i < a.size(); ++i)
            check(a[i] == b[i + added]);
    }
    (void)inibytes::decodeValue(back);
    return 0;
}
