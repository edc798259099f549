// The computer opponents' display names, as the player set them in the preferences.
#include "app/SettingsCatalogue.h"
#include "app/iniClass.h"
#include "model/Module1.h"

namespace Module1 {

QString OpponentName(qint64 n)
{
    if (n < 1 || n > 3)
        return QString();
    QString value;
    const qint64 length = myINI->GetPreference(QStringLiteral("Opponents"), settings::opponentKey(n), value);
    const QString name = value.trimmed();
    if (length == 0 || name.isEmpty())
        return QStringLiteral("Computer #") + QString::number(n);
    return name;
}

} // namespace Module1
