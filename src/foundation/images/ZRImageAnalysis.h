#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// Grey renderings of images and the raster signature: the image scaled to 10 pixels
// wide with each pixel's brightness as one digit 0...9 relative to the brightest
// pixel, so that the same picture at other sizes or in other file formats gives
// the same string. Pure image work: safe on any thread.
class ZRImageAnalysis {
public:
    // The image drawn in grey into a new image of the size (truncated to whole
    // pixels; null when either side is 0). With rasterString given, it also gets the
    // digits of this rendering, row by row from the top, unless every pixel is black
    // (then it is left untouched).
    static QImage grayScaleImageWithSize(const QImage& image, const QSizeF& size, QString* rasterString = nullptr);
    static QImage grayScaleImage(const QImage& image);
    // The signature: the rendering 10 pixels wide and 10 / width x height high; a
    // null string for an all-black image or one more than ten times wider than high.
    static QString grayScaleRasterString(const QImage& image);
};
