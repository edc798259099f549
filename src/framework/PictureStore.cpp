#include "framework/PictureStore.h"

#include <QHash>

namespace framework {

QImage pictureNamed(const QString &name)
{
    static QHash<QString, QImage> found;
    auto it = found.constFind(name);
    if (it != found.constEnd())
        return it.value();
    QImage picture(QStringLiteral(":/images/") + name + QStringLiteral(".png"));
    if (!picture.isNull())
        found.insert(name, picture);
    return picture;
}

} // namespace framework
