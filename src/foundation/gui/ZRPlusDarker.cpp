/*
 * Darkens the pixels of an image with a colour: each channel becomes the destination plus the
 * alpha-weighted source minus one, clamped to 0 to 1, while the destination's alpha stays.
 */
#include "foundation/gui/ZRPlusDarker.h"

#include <QImage>

#include <algorithm>

namespace {
int plusDarkerChannel(int destination, double source, double alpha)
{
    // Alpha 0 gives 1.0 and leaves the destination unchanged. Destination 200 with source 0.5 and
    // alpha 0.5 gives 0.75 here, then about 0.534, stored as 136.
    const double neutralised = 1.0 - alpha * (1.0 - source);
    const double result = std::clamp(neutralised + destination / 255.0 - 1.0, 0.0, 1.0);
    return int(result * 255.0 + 0.5);
}
} // namespace

QRgb ZRPlusDarkerPixel(QRgb destination, const QColor& source)
{
    const double alpha = source.alphaF();
    return qRgba(plusDarkerChannel(qRed(destination), source.redF(), alpha),
        plusDarkerChannel(qGreen(destination), source.greenF(), alpha),
        plusDarkerChannel(qBlue(destination), source.blueF(), alpha), qAlpha(destination));
}

void ZRFillPlusDarker(QImage& image, const QRect& rect, const QColor& source)
{
    // The loop below treats scan lines as QRgb values, so other formats are converted first, which
    // changes the caller's image format.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_ARGB32);
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = ZRPlusDarkerPixel(line[x], source);
    }
}
