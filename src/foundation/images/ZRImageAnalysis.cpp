/*
 * Draws an image scaled into a fresh bitmap, turns that bitmap grey in place and, on request,
 * condenses the greys into a string of digits. The two shorter entry points both go through the
 * sized one: one with the image's own size in points, the other with a width of 10 and a string to
 * fill. Nothing is kept between calls.
 */
#include "foundation/images/ZRImageAnalysis.h"

#include <QPainter>

QImage ZRImageAnalysis::grayScaleImageWithSize(const QImage& image, const QSizeF& size, QString* rasterString)
{
    const int width = int(size.width());
    const int height = int(size.height());
    if (width <= 0 || height <= 0 || image.isNull())
        return {};
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QRectF(0, 0, width, height), image);
    }

    QList<int> grays;
    if (rasterString)
        grays.reserve(qsizetype(width) * height);
    int largest = 0;
    for (int row = 0; row < height; ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(bitmap.scanLine(row));
        for (int column = 0; column < width; ++column) {
            const QRgb pixel = pixels[column];
            // Premultiplied components, weighted in this order in double precision.
            const int gray = int((0.59 * qGreen(pixel) + 0.3 * qRed(pixel)) + 0.11 * qBlue(pixel));
            // The grey comes from premultiplied components, so a clear pixel counts as 0 in the
            // digits, like black.
            pixels[column] = qRgba(gray, gray, gray, qAlpha(pixel));
            if (rasterString) {
                grays.append(gray);
                largest = qMax(largest, gray);
            }
        }
    }
    if (rasterString && largest > 0) {
        QString digits;
        digits.reserve(grays.size());
        // With a largest grey of 200, a grey of 128 gives 1152 / 200 = 5, and only 200 itself
        // gives 9.
        for (const int gray : grays)
            digits.append(QChar(u'0' + unsigned(gray) * 9u / unsigned(largest)));
        *rasterString = digits;
    }
    return bitmap;
}

QImage ZRImageAnalysis::grayScaleImage(const QImage& image)
{
    return grayScaleImageWithSize(image, image.deviceIndependentSize());
}

QString ZRImageAnalysis::grayScaleRasterString(const QImage& image)
{
    const QSizeF size = image.deviceIndependentSize();
    if (size.width() <= 0)
        return {};
    QString rasterString;
    // A 400 by 300 image asks for a height of 7.5, cut to 7 rows, so 70 digits.
    grayScaleImageWithSize(image, QSizeF(10, float(10.0f / float(size.width()) * float(size.height()))), &rasterString);
    return rasterString;
}
