// Icons and bitmaps by resource number, from the program's Qt resources: an icon is a
// folder of square sizes, ":/res/icons/<number>/<side>.argb32", each the pixels undecoded
// (premultiplied ARGB, 32 bits a pixel in the machine's byte order, row after row, stored
// uncompressed); a bitmap is ":/res/bitmaps/<number>.png" with an optional
// "<number>@2x.png" for screens at double scale.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace platform {

// A null icon when the resource is missing.
QIcon LoadIconResource(int id);

// The bitmap at its own size for the given scale; a null pixmap when it is missing.
QPixmap LoadBitmapResource(int id, qreal devicePixelRatio);

}  // namespace platform
