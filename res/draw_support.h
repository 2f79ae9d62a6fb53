// Shared by the tools that draw the program's pictures at build time: the palette, so that
// the icon and the banner show the same calendar page; that page's frame, which both draw
// at their own sizes; and the tools' command line and saving.
#pragma once

#include <QColor>
#include <QRectF>
#include <array>
#include <functional>

class QImage;
class QPainter;
class QString;

inline const QColor kOutline(0x3c, 0x41, 0x4a);
inline const QColor kHeader(0xd6, 0x45, 0x36);
inline const QColor kCell(0xc9, 0xce, 0xd6);
inline const QColor kLeave(0x2f, 0x9e, 0x5a);

// A calendar page without its days: a white sheet with rounded corners, a red band across
// its top, the outline, and two binding rings standing over the band.
struct PageFrame {
    QRectF page;
    double corner;        // the radius of the sheet's corners
    double bandHeight;    // the red band's
    double outlineWidth;  // the pen's
    std::array<QRectF, 2> rings;
    double ringCorner;
};

// Leaves the painter with no pen.
void DrawPageFrame(QPainter& p, const PageFrame& frame);

// Saves the image as PNG at `path`, making its folder first.
bool SavePng(const QImage& image, const QString& path);

// Saves the image's pixels as they lie in memory for the program to show without decoding
// them (platform/resources.h): premultiplied ARGB, 32 bits a pixel in the machine's byte
// order, row after row; the size is the resource's name. Makes the folder first.
bool SaveRawPixels(const QImage& image, const QString& path);

// A drawing tool's main(): takes the folder to write into as its one argument and hands it
// to `write`, which says whether everything was written; `what` names the pictures in the
// message when it was not.
int RunDrawingTool(int argc, char** argv, const char* what,
                   const std::function<bool(const QString& folder)>& write);
