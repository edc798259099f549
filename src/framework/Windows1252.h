// Text on the wire is Windows-1252 both ways; Qt 6.4 has no codec for it, so we keep the table.
#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// Characters that Windows-1252 cannot hold become "?".
QByteArray toWindows1252(QStringView text);
QString fromWindows1252(const QByteArray &bytes);

} // namespace framework
