/*
 * Makes, draws and saves images. Drawn copies start from a clear canvas at the source's pixel
 * ratio, with a painter on top. Scaled and cropped drawing goes through one local helper that
 * turns source rectangles from points into pixels and leaves the caller's painter as it was. The
 * file writers encode in memory first and touch the disk only once the bytes are complete. Old
 * archives are read from URL to path to bytes, one step handing on to the next. Apart from icons
 * and shadow strips built on first use, no state is kept.
 */
#include "foundation/images/ZRImageExtensions.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/images/ZRLegacyImageArchive.h"
#include "platform/ZRLog.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QSaveFile>

#include <cmath>

namespace {
constexpr qreal kLateralShadowWidth = 12.0;

QSizeF pointSize(const QImage& image)
{
    return image.deviceIndependentSize();
}

// A transparent image of the size (points) at the pixel ratio.
QImage makeCanvas(const QSizeF& size, qreal devicePixelRatio)
{
    // The small subtraction absorbs rounding noise: 100 points at ratio 1.1 come out as
    // 110.00000000000001, which would otherwise round up to 111 pixels.
    const QSize pixels(int(std::ceil(size.width() * devicePixelRatio - 1e-6)),
        int(std::ceil(size.height() * devicePixelRatio - 1e-6)));
    // At least 1 by 1 pixel, because a QImage with an empty size is null and no painter can open
    // on it.
    QImage canvas(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(devicePixelRatio);
    canvas.fill(Qt::transparent);
    return canvas;
}

// A source rectangle in points as the image's pixels; null for the whole image.
QRectF pixelRect(const QImage& image, const QRectF& fromRect)
{
    if (fromRect.isNull())
        return QRectF(QPointF(0, 0), QSizeF(image.size()));
    const qreal ratio = image.devicePixelRatio();
    // QPainter takes the source rectangle in image pixels: at ratio 2, a 20 by 20 part at (10, 5)
    // becomes 40 by 40 at (20, 10).
    return QRectF(fromRect.topLeft() * ratio, fromRect.size() * ratio);
}

void drawImage(QPainter& painter, const QImage& image, const QRectF& target, const QRectF& fromRect,
    QPainter::CompositionMode operation, qreal fraction)
{
    painter.save();
    painter.setCompositionMode(operation);
    // Multiplied rather than set, so an opacity the caller has in force still counts: 0.5 with a
    // fraction of 0.5 draws at 0.25. The restore below puts the caller's value back.
    painter.setOpacity(painter.opacity() * std::clamp(fraction, 0.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image, pixelRect(image, fromRect));
    painter.restore();
}

// Three box blurs in a row approximate a Gaussian blur of the alpha mask.
void blurAlpha(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    std::vector<int> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * width + x] = qAlpha(line[x]);
    }
    std::vector<int> scratch(alpha.size());
    // A sliding window: the sum for the next position drops the value leaving at the back and adds
    // the one entering in front, so the cost per pixel doesn't grow with the radius.
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? height : width;
        const int length = horizontal ? width : height;
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> int& {
                return horizontal ? alpha[size_t(l) * width + i] : alpha[size_t(i) * width + l];
            };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? at(i) : 0;
            for (int i = 0; i < length; ++i) {
                scratch[size_t(i)] = sum / (2 * radius + 1);
                const int out = i - radius;
                const int in = i + radius + 1;
                sum -= (out >= 0 && out < length) ? at(out) : 0;
                sum += (in >= 0 && in < length) ? at(in) : 0;
            }
            // Results go back only after the whole line is done, as the window still needs the old
            // values behind it.
            for (int i = 0; i < length; ++i)
                at(i) = scratch[size_t(i)];
        }
    };
    // The passes use scratch for a single row or column at a time, so the longer side is enough.
    scratch.resize(size_t(std::max(width, height)));
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            const int oldAlpha = qAlpha(pixel);
            const int newAlpha = alpha[size_t(y) * width + x];
            // Premultiplied: the colour channels follow the alpha value.
            const auto channel = [&](int value) { return oldAlpha ? value * newAlpha / oldAlpha : 0; };
            line[x] = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), newAlpha);
        }
    }
}

// The colour of the shadow where the image is opaque.
QImage shadowMask(const QImage& image, const QColor& color)
{
    QImage mask = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&mask);
    // Source-in replaces each pixel by the colour times the pixel's old alpha: a colour of alpha
    // 85 stays 85 on opaque pixels and drops to about 43 at alpha 128.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), pointSize(mask)), color);
    return mask;
}

// The side shadows of trimmed pictures: a soft edge that darkens toward the picture.
QImage lateralShadowImage(bool left)
{
    // The gradient runs sideways only, so the strip can be stretched from 64 to the height of the
    // picture without changing its look.
    QImage shadow = makeCanvas(QSizeF(kLateralShadowWidth, 64), 1.0);
    QPainter painter(&shadow);
    QLinearGradient gradient(0, 0, kLateralShadowWidth, 0);
    const QColor dark(0, 0, 0, 110);
    const QColor clear(0, 0, 0, 0);
    gradient.setColorAt(0, left ? clear : dark);
    gradient.setColorAt(1, left ? dark : clear);
    painter.fillRect(shadow.rect(), gradient);
    return shadow;
}

QImage themeIcon(const QString& name, const QString& fallbackName, bool folder)
{
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QIcon::fromTheme(fallbackName);
    QImage image;
    if (!icon.isNull())
        image = icon.pixmap(QSize(32, 32)).toImage();
    // Tests the image, not the icon, since an icon can exist and still give no pixmap.
    if (image.isNull()) {
        // No icon theme: a plain pictogram of the same size.
        image = makeCanvas(QSizeF(32, 32), 1.0);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(60, 60, 60), 1.5));
        if (folder) {
            painter.setBrush(QColor(120, 160, 210));
            QPainterPath path;
            path.moveTo(2, 8);
            path.lineTo(12, 8);
            path.lineTo(15, 11);
            path.lineTo(30, 11);
            path.lineTo(30, 28);
            path.lineTo(2, 28);
            path.closeSubpath();
            painter.drawPath(path);
        } else {
            painter.setBrush(QColor(200, 200, 200));
            painter.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
            painter.setBrush(QColor(90, 120, 180));
            painter.drawEllipse(QRectF(10, 10, 12, 12));
        }
    }
    return imageWithMaximumSize(image, QSizeF(16, 16));
}

// QSaveFile writes to a temporary file and swaps it in on commit. A failed open or short write
// stops the chain before the commit, and the destructor then drops the temporary file.
bool writeAtomically(const QByteArray& data, const QString& path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// A negative quality or compression leaves the format's default. Failure, such as a missing plugin
// for the format, gives empty data, which the callers take as their error sign.
QByteArray encode(const QImage& image, const char* format, int quality, int compression)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        return {};
    return data;
}
} // namespace

// --- Shared icons ------------------------------------------------------------------

QImage folderImage()
{
    // A local static is initialised once even when threads race for it. The returned copy shares
    // its pixels until someone changes it, so the kept icon can't be altered from outside.
    static const QImage image = themeIcon(QStringLiteral("folder"), QStringLiteral("inode-directory"), true);
    return image;
}

QImage genericApplicationImage()
{
    static const QImage image
        = themeIcon(QStringLiteral("application-x-executable"), QStringLiteral("application-x-generic"), false);
    return image;
}

// --- Derived copies ----------------------------------------------------------------

QImage flippedImage(const QImage& image)
{
    // The size is in points, so a single pixel at ratio 2 measures 0.5 and gives null.
    const QSizeF size = pointSize(image);
    if (image.isNull() || size.width() < 1.0 || size.height() < 1.0)
        return {};
    return image.mirrored(false, true);
}

// The fill covers clear areas as well, and the operation decides whether colour appears there:
// source-over colours them, source-atop doesn't.
QImage imageTintedWithColor(const QImage& image, const QColor& color, QPainter::CompositionMode operation)
{
    if (image.isNull())
        return {};
    QImage tinted = makeCanvas(pointSize(image), image.devicePixelRatio());
    QPainter painter(&tinted);
    painter.drawImage(QPointF(0, 0), image);
    painter.setCompositionMode(operation);
    painter.fillRect(QRectF(QPointF(0, 0), pointSize(image)), color);
    return tinted;
}

QImage imageDarkenedWithColor(const QImage& image, const QColor& color)
{
    return imageTintedWithColor(image, color, QPainter::CompositionMode_SourceAtop);
}

QImage imageWithShadow(const QImage& image, const std::optional<ZRShadow>& shadow)
{
    if (!shadow || image.isNull())
        return image;
    const qreal blur = std::max<qreal>(shadow->blurRadius, 0.0);
    const qreal ratio = image.devicePixelRatio();
    const QSizeF size = pointSize(image);
    QImage result = makeCanvas(size + QSizeF(2 * blur, 2 * blur), ratio);
    // The shadow always lands at (blur, blur) and the image moves instead. With blur 4 and offset
    // (0, 2), a 20 by 20 image gives a 28 by 28 canvas, the shadow at (4, 4) and the image at (4,
    // 2).
    const QPointF imageOrigin(blur - shadow->offset.x(), blur - shadow->offset.y());

    QImage shadowLayer = makeCanvas(pointSize(result), ratio);
    {
        // This painter must end before the blur works on the layer's pixels directly.
        QPainter painter(&shadowLayer);
        painter.drawImage(imageOrigin + shadow->offset, shadowMask(image, shadow->color));
    }
    // The radius is halved and turned into pixels: blur 4 gives a box radius of 2 at ratio 1 and 4
    // at ratio 2.
    blurAlpha(shadowLayer, int(std::lround(blur * ratio / 2.0)));

    QPainter painter(&result);
    painter.drawImage(QPointF(0, 0), shadowLayer);
    painter.drawImage(imageOrigin, image);
    return result;
}

QImage imageWithAlpha(const QImage& image, qreal fraction)
{
    if (image.isNull())
        return {};
    QImage result = makeCanvas(pointSize(image), image.devicePixelRatio());
    QPainter painter(&result);
    painter.setOpacity(std::clamp(fraction, 0.0, 1.0));
    painter.drawImage(QPointF(0, 0), image);
    return result;
}

QImage imageWithMaximumSize(const QImage& image, const QSizeF& maximumSize, qreal fraction, bool snug)
{
    if (image.isNull() || maximumSize.width() <= 0 || maximumSize.height() <= 0)
        return image;
    const QSizeF size = pointSize(image);
    const qreal rw = size.width() / maximumSize.width();
    const qreal rh = size.height() / maximumSize.height();
    const auto unscaled = [&] { return fraction >= 0.99 ? image : imageWithAlpha(image, fraction); };
    if (rw <= 1.0 && rh <= 1.0)
        return unscaled();
    QSizeF newSize;
    // The side that exceeds its limit more sets the scale, and the other is rounded down to whole
    // points. 400 by 200 into 100 by 100 has ratios 4 and 2, so it becomes 100 by 50.
    if (rw > rh)
        newSize = QSizeF(maximumSize.width(), std::floor(size.height() / rw));
    else
        newSize = QSizeF(std::floor(size.width() / rh), maximumSize.height());
    // A very long, thin image would vanish: 1000 by 5 into 100 by 100 leaves a height of 0. It
    // then keeps its full size, so the result can exceed the maximum.
    if (newSize.width() < 1.0 || newSize.height() < 1.0)
        return unscaled();

    QImage result = makeCanvas(snug ? newSize : maximumSize, image.devicePixelRatio());
    // When not snug, a 100 by 50 picture in a 100 by 100 canvas sits at (0, 25).
    const QPointF origin = snug ? QPointF(0, 0)
                                : QPointF(std::floor((maximumSize.width() - newSize.width()) / 2),
                                      std::floor((maximumSize.height() - newSize.height()) / 2));
    QPainter painter(&result);
    drawImage(painter, image, QRectF(origin, newSize), QRectF(), QPainter::CompositionMode_SourceOver, fraction);
    return result;
}

QImage imageWithMaximumSize(const QImage& image, const QSizeF& maximumSize)
{
    return imageWithMaximumSize(image, maximumSize, 1.0, false);
}

// --- Drawing -----------------------------------------------------------------------

void drawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect, const QRectF& fromRect, qreal fraction)
{
    if (image.isNull())
        return;
    drawImage(painter, image, rect, fromRect, QPainter::CompositionMode_SourceOver, fraction);
}

void fitAndDrawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect, qreal fraction)
{
    const QSizeF size = pointSize(image);
    if (image.isNull() || size.height() <= 0 || rect.height() <= 0 || rect.width() <= 0)
        return;
    QRectF fitted = rect;
    // A picture no wider in proportion than the rectangle takes its full height, a wider one its
    // full width: 200 by 100 in 100 by 100 becomes 100 by 50, moved down by 25.
    if (size.width() / size.height() <= rect.width() / rect.height()) {
        fitted.setWidth(std::floor(size.width() * rect.height() / size.height()));
        fitted.moveLeft(rect.x() + std::floor((rect.width() - fitted.width()) / 2));
    } else {
        fitted.setHeight(std::floor(size.height() * rect.width() / size.width()));
        fitted.moveTop(rect.y() + std::floor((rect.height() - fitted.height()) / 2));
    }
    drawFlippedInRect(painter, image, fitted, QRectF(), fraction);
}

void trimAndDrawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect, bool drawLateralShadows, qreal fraction)
{
    const QSizeF size = pointSize(image);
    if (image.isNull() || size.width() <= 0 || size.height() <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    // The strips lie outside the rectangle, so a painter clipped to the rectangle would not show
    // them.
    if (drawLateralShadows) {
        static const QImage rightShadow = lateralShadowImage(false);
        static const QImage leftShadow = lateralShadowImage(true);
        const QSizeF shadowSize(kLateralShadowWidth, rect.height());
        // Placed as the older call placed them: lower-left corners at the bottom edge.
        drawImage(painter, rightShadow, QRectF(QPointF(rect.right(), rect.bottom() - shadowSize.height()), shadowSize),
            QRectF(), QPainter::CompositionMode_SourceOver, fraction);
        drawImage(painter, leftShadow,
            QRectF(QPointF(rect.left() - kLateralShadowWidth, rect.bottom() - shadowSize.height()), shadowSize), QRectF(),
            QPainter::CompositionMode_SourceOver, fraction);
    }
    QRectF source(QPointF(0, 0), size);
    // The reverse of fitting: the surplus is cut. 400 by 200 into 100 by 100 gives sx = 100 and
    // keeps the middle 200 by 200. Cuts are whole points, so a surplus under 2 points can remain
    // and is squeezed in.
    if (size.width() / size.height() <= rect.width() / rect.height()) {
        const qreal sy = std::floor((size.height() - size.width() * rect.height() / rect.width()) / 2);
        source = QRectF(0, sy, size.width(), size.height() - 2 * sy);
    } else {
        const qreal sx = std::floor((size.width() - size.height() * rect.width() / rect.height()) / 2);
        source = QRectF(sx, 0, size.width() - 2 * sx, size.height());
    }
    drawFlippedInRect(painter, image, rect, source, fraction);
}

void drawAsSquareInRect(QPainter& painter, const QImage& image, const QRectF& rect, QPainter::CompositionMode operation,
    qreal scalingFactor, qreal maximumEdgeLength, qreal fraction, QRectF* square)
{
    // A 60 by 40 rectangle with factor 0.8 and maximum 48 gives an edge of 32, placed 14 from the
    // left and 4 from the top.
    const qreal edge = std::min(maximumEdgeLength, std::floor(scalingFactor * std::min(rect.width(), rect.height())));
    const QRectF result(rect.x() + std::floor((rect.width() - edge) / 2), rect.y() + std::floor((rect.height() - edge) / 2),
        edge, edge);
    if (!image.isNull())
        drawImage(painter, image, result, QRectF(), operation, fraction);
    if (square)
        *square = result;
}

void drawInRect(QPainter& painter, const QImage& image, const QRectF& rect, const std::optional<QColor>& color, qreal fraction)
{
    if (image.isNull())
        return;
    if (!color) {
        drawImage(painter, image, rect, QRectF(), QPainter::CompositionMode_SourceOver, fraction);
        return;
    }
    // A layer of the colour, kept only where the image is opaque, then drawn at
    // the fraction (masking at the fraction would keep some colour where the
    // image is clear).
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Made at the target device's pixel ratio, since a layer at ratio 1 would look coarse on a
    // high-density screen.
    QImage layer = makeCanvas(rect.size(), ratio);
    {
        QPainter layerPainter(&layer);
        const QRectF bounds(QPointF(0, 0), rect.size());
        layerPainter.fillRect(bounds, *color);
        // Destination-in keeps the colour already there in proportion to the image's alpha; the
        // image's own colours play no part.
        drawImage(layerPainter, image, bounds, QRectF(), QPainter::CompositionMode_DestinationIn, 1.0);
    }
    drawImage(painter, layer, QRectF(rect.topLeft(), rect.size()), QRectF(), QPainter::CompositionMode_SourceOver, fraction);
}

void deprecatedCompositeToPoint(QPainter& painter, const QImage& image, const QPointF& point, const QRectF& fromRect,
    QPainter::CompositionMode operation, qreal fraction)
{
    if (image.isNull())
        return;
    // Target and source share this size in points, so nothing is scaled. A 30 by 20 image at (10,
    // 50) covers x from 10 to 40 and y from 30 to 50.
    const QSizeF size = fromRect.isNull() ? pointSize(image) : fromRect.size();
    // The point is the lower-left corner; the painter's y grows downward.
    drawImage(painter, image, QRectF(QPointF(point.x(), point.y() - size.height()), size), fromRect, operation, fraction);
}

void deprecatedCompositeToPoint(QPainter& painter, const QImage& image, const QPointF& point, QPainter::CompositionMode operation)
{
    deprecatedCompositeToPoint(painter, image, point, QRectF(), operation, 1.0);
}

void deprecatedDissolveToPoint(QPainter& painter, const QImage& image, const QPointF& point, qreal fraction)
{
    deprecatedCompositeToPoint(painter, image, point, QRectF(), QPainter::CompositionMode_SourceOver, fraction);
}

// --- Bitmaps and files -------------------------------------------------------------

QImage bitmapImageRep(const QImage& image)
{
    const QSizeF size = pointSize(image);
    if (image.isNull() || size.width() < 1.0 || size.height() < 1.0)
        return {};
    return image;
}

bool writeToJPEGFile(const QImage& image, const QString& path, qreal compressionFactor)
{
    const QImage bitmap = bitmapImageRep(image);
    if (bitmap.isNull())
        return false;
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would otherwise
    // become 28.
    const int quality = int(std::lround(std::clamp(compressionFactor, 0.0, 1.0) * 100));
    const QByteArray data = encode(bitmap, "jpeg", quality, -1);
    return !data.isEmpty() && writeAtomically(data, path);
}

bool writeToTIFFFile(const QImage& image, const QString& path)
{
    const QImage bitmap = bitmapImageRep(image);
    if (bitmap.isNull())
        return false;
    const QByteArray data = encode(bitmap, "tiff", -1, 1); // 1: LZW
    return !data.isEmpty() && writeAtomically(data, path);
}

bool writeToPNGFile(const QImage& image, const QString& path)
{
    // Too small an image and a failed encoding both end as empty data, and so share one log
    // message.
    const QByteArray data = bitmapImageRep(image).isNull() ? QByteArray() : encode(image, "png", -1, -1);
    if (data.isEmpty()) {
        ZRLog(QStringLiteral("no PNG data"));
        return false;
    }
    if (!writeAtomically(data, path)) {
        ZRLog(QStringLiteral("cannot write PNG data to <%1>").arg(path));
        return false;
    }
    return true;
}

// Encodes once, then looks for a name. The commit in writeAtomically would replace a file that
// appeared in the meantime, so this opens the file itself.
QString writeToNewPNGFile(const QImage& image, const QString& path)
{
    const QByteArray data = bitmapImageRep(image).isNull() ? QByteArray() : encode(image, "png", -1, -1);
    if (data.isEmpty()) {
        ZRLog(QStringLiteral("no PNG data"));
        return {};
    }
    // Opening with NewOnly fails when a file is there: a name taken between the
    // look for a free one and the opening is simply skipped.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = availablePath(path);
        if (candidate.isEmpty())
            break;
        QFile file(candidate);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A file there now means another writer won the name, so the search starts again.
            // Other failures, such as a missing folder, would only repeat and end the loop.
            if (QFileInfo::exists(candidate))
                continue;
            break;
        }
        // Writing may only fill a buffer, so a full disk can show up as late as the flush.
        if (file.write(data) == data.size() && file.flush()) {
            file.close();
            return candidate;
        }
        // Removes the partial file. The open above created it, so nothing older is lost.
        file.remove();
        break;
    }
    ZRLog(QStringLiteral("cannot write PNG data to <%1>").arg(path));
    return {};
}

// The decoded image is thrown away and the original bytes are written, so nothing is lost to
// re-encoding. The format is found from the bytes, not from the path's suffix.
bool writeImageDataToFile(const QByteArray& data, const QString& path)
{
    if (data.isEmpty() || QImage::fromData(data).isNull())
        return false;
    return writeAtomically(data, path);
}

// --- Old archives ------------------------------------------------------------------

QImage unarchivedImageFromData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QString failure;
    const QImage image = ZRLegacyImageArchive::imageFromData(data, &failure);
    // The failure text, not a null image, decides whether to log. Empty data has already returned
    // above without an entry.
    if (!failure.isEmpty())
        ZRLog(QStringLiteral("ignoring legacy image unarchiving exception: %1 (reason: %2) <= %3")
                  .arg(QStringLiteral("ZRLegacyImageArchiveInconsistency"), failure, ZRCallStackDescription()));
    return image;
}

QImage unarchivedImageFromURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return unarchivedImageFromPath(url.toLocalFile());
}

QImage unarchivedImageFromPath(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives a null image without a log entry.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return unarchivedImageFromData(file.readAll());
}

// Copies painted onto a new canvas, such as tinted or scaled ones, don't take over the text, so
// their name is empty until set again.
QString imageName(const QImage& image)
{
    return image.text(QStringLiteral("ZRImageName"));
}

void setImageName(QImage& image, const QString& name)
{
    // The text change detaches this image first, so other QImages sharing its pixels keep their
    // old name.
    image.setText(QStringLiteral("ZRImageName"), name);
}
