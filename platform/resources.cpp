#include "platform/resources.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace platform {

QIcon LoadIconResource(int id) {
    QIcon icon;
    const QDir folder(QStringLiteral(":/res/icons/%1").arg(id));
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        icon.addFile(folder.filePath(name));
    }
    return icon;
}

QPixmap LoadBitmapResource(int id, qreal devicePixelRatio) {
    const QString plain = QStringLiteral(":/res/bitmaps/%1.png").arg(id);
    const QString doubled = QStringLiteral(":/res/bitmaps/%1@2x.png").arg(id);
    // The bitmap's own size is that of the plain file; the doubled one only adds detail.
    const QSize size = QImageReader(plain).size();
    if (!size.isValid()) return {};
    const bool useDoubled = devicePixelRatio > 1.0 && QFile::exists(doubled);
    QPixmap pixmap(useDoubled ? doubled : plain);
    if (useDoubled) pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

}  // namespace platform
