// Typed reading and writing of game.ini's keys through Module1::myINI: defaults for unset
// keys and ranges for numbers, so every window reads its settings the same way.
#include "app/SettingsCatalogue.h"
#include "app/iniClass.h"
#include "framework/Numeric.h"
#include "model/Module1.h"

#include <algorithm>

namespace settings {

namespace {

// Returns the stored text and reports its length through `length`; the readers below treat a
// length of 0 or less as unset.
QString lookUp(const char *section, const char *key, qint64 &length)
{
    QString value;
    length = Module1::myINI->GetPreference(QLatin1String(section), QLatin1String(key), value);
    return value;
}

void store(const char *section, const char *key, const QString &value)
{
    Module1::myINI->SetPreference(QLatin1String(section), QLatin1String(key), value);
}

// An unset key gives 0 here, not a key default; it serves the FloatLog keys read after Top.
qint64 numberOrZero(const char *section, const char *key)
{
    qint64 length = 0;
    const QString value = lookUp(section, key, length);
    return length > 0 ? framework::valInt(value) : 0;
}

} // namespace

QString companySection(qint64 company)
{
    return QStringLiteral("Company") + QString::number(company);
}

QString opponentKey(qint64 opponent)
{
    return QStringLiteral("Name") + QString::number(opponent);
}

// Unset gives the fallback; anything else is parsed and clamped, e.g. Level stored as "7" reads 3
// and "0" reads 1.
qint64 readNumber(const NumberKey &key)
{
    qint64 length = 0;
    const QString value = lookUp(key.section, key.key, length);
    if (length <= 0)
        return key.fallback;
    return std::clamp(framework::valInt(value), key.lowest, key.highest);
}

// Unlike readNumber, an out-of-range value gives the fallback instead of the nearest end: GameType
// stored as "5" reads 0, not 2.
qint64 readListIndex(const NumberKey &key)
{
    qint64 length = 0;
    const QString value = lookUp(key.section, key.key, length);
    if (length <= 0)
        return key.fallback;
    const qint64 index = framework::valInt(value);
    return index >= key.lowest && index <= key.highest ? index : key.fallback;
}

// Compared as a number rather than as text, so a stored value reads false only when framework::val
// gives 0.
bool readSwitch(const SwitchKey &key)
{
    qint64 length = 0;
    const QString value = lookUp(key.section, key.key, length);
    if (length <= 0)
        return key.fallback;
    return framework::val(value) != 0.0;
}

// The stored text comes back as it is, neither trimmed nor checked.
QString readText(const TextKey &key, const QString &fallback)
{
    qint64 length = 0;
    const QString value = lookUp(key.section, key.key, length);
    return length > 0 ? value : fallback;
}

// Stored as given; a key's range is applied only when it is read back.
void write(const NumberKey &key, qint64 value)
{
    store(key.section, key.key, QString::number(value));
}

void write(const SwitchKey &key, bool on)
{
    store(key.section, key.key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void write(const TextKey &key, const QString &value)
{
    store(key.section, key.key, value);
}

// Left, Width and Height are read only when Top is set, so a file holding Left alone still yields
// the window's own geometry. With only Top "5" stored: left 0, top raised to 20, width 0, height
// 0.
QRect readFloatLogBounds(const QRect &current)
{
    qint64 top = current.top();
    qint64 left = current.left();
    qint64 width = current.width();
    qint64 height = current.height();
    qint64 length = 0;
    const QString storedTop = lookUp("FloatLog", "Top", length);
    if (length > 0) {
        top = framework::valInt(storedTop);
        left = numberOrZero("FloatLog", "Left");
        width = numberOrZero("FloatLog", "Width");
        height = numberOrZero("FloatLog", "Height");
    }
    // Pixel values past int's range are nonsense; cap them before handing them to Qt.
    const auto toInt = [](qint64 v) { return int(std::clamp<qint64>(v, -1000000, 1000000)); };
    return QRect(toInt(std::max<qint64>(left, 0)), toInt(std::max<qint64>(top, 20)),
                 toInt(std::min<qint64>(width, 1024)), toInt(std::min<qint64>(height, 1024)));
}

// The rectangle is written unchecked; its limits are applied only on reading.
void writeFloatLogBounds(const QRect &bounds)
{
    store("FloatLog", "Top", QString::number(bounds.top()));
    store("FloatLog", "Left", QString::number(bounds.left()));
    store("FloatLog", "Width", QString::number(bounds.width()));
    store("FloatLog", "Height", QString::number(bounds.height()));
}

} // namespace settings
