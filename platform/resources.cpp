#include "platform/resources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>

namespace platform {

namespace {

constexpr char kPixelsSuffix[] = ".argb32";

// The square image a resource of undecoded pixels holds, shown in place; null when the
// resource's size is not that of a square of `side`.
QImage SquareImage(const QString& path, int side) {
    const QResource resource(path);
    if (resource.compressionAlgorithm() != QResource::NoCompression || side <= 0 || side > 1024 ||
        resource.size() != qint64(side) * side * 4) {
        return {};
    }
    const auto* pixels = resource.data();
    QImage image(pixels, side, side, side * 4, QImage::Format_ARGB32_Premultiplied);
    // Pixels are read a word at a time; a resource that does not start on a word is copied.
    return reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0 ? image : image.copy();
}

}  // namespace

QIcon LoadIconResource(int id) {
    QIcon icon;
    const QDir folder(QStringLiteral(":/res/icons/%1").arg(id));
    // Names are picked by hand: a name filter would build a regular expression.
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (!name.endsWith(QLatin1String(kPixelsSuffix))) continue;
        bool isNumber = false;
        const int side =
            QStringView(name).chopped(qsizetype(sizeof kPixelsSuffix - 1)).toInt(&isNumber);
        const QImage image = isNumber ? SquareImage(folder.filePath(name), side) : QImage();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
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
