#pragma once

// Operations on images: shared small icons, derived copies, drawing into views
// (fitted, trimmed, as a square, as a template filled with a colour), the older
// point-based drawing calls, and writing JPEG, TIFF and PNG files atomically.
//
// Sizes are in points (device-independent pixels); new images keep the device
// pixel ratio of the image they come from. Qt's painters draw top-down, as the
// original's flipped views did, so "flipped" drawing here draws the image upright
// with its source rectangle in the image's own top-down coordinates. Derived
// copies and files are safe on any thread; drawing happens in the caller's
// painter.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

// The name an image carries (such as the "_<ID>_ARD_" of a poster read from a
// legacy archive), kept in the image's text under "ZRImageName"; empty for none.
QString imageName(const QImage& image);
void setImageName(QImage& image, const QString& name);

// A drop shadow: offset in the painter's top-down coordinates, blur radius, colour.
struct ZRShadow {
    QPointF offset;
    qreal blurRadius = 0.0;
    QColor color = QColor(0, 0, 0, 85);
};

// Shared icons, made once and kept: 16 by 16 points.
QImage folderImage();
QImage genericApplicationImage();

// Derived copies.
// Mirrored top to bottom; null when either side is below 1 point.
QImage flippedImage(const QImage& image);
// Drawn as it is, then its whole rectangle filled with the colour by the operation.
QImage imageTintedWithColor(const QImage& image, const QColor& color, QPainter::CompositionMode operation);
// Tinted with source-atop: the colour only where the image is opaque (pressed buttons).
QImage imageDarkenedWithColor(const QImage& image, const QColor& color);
// Without a shadow the image itself; otherwise larger by the blur radius on every
// side, the image drawn at (blur - offset x, blur - offset y) with its shadow.
QImage imageWithShadow(const QImage& image, const std::optional<ZRShadow>& shadow);
QImage imageWithAlpha(const QImage& image, qreal fraction);
// Scaled down proportionally to fit the maximum size, at the fraction's opacity:
// snug, exactly the scaled size; otherwise centred in a canvas of the maximum size.
// An image that fits already is answered itself (fraction 0.99 and above) or
// drawn at the fraction.
QImage imageWithMaximumSize(const QImage& image, const QSizeF& maximumSize, qreal fraction, bool snug);
QImage imageWithMaximumSize(const QImage& image, const QSizeF& maximumSize);

// Drawing. A null source rectangle stands for the whole image.
void drawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect, const QRectF& fromRect, qreal fraction);
// The whole image, fitted proportionally and centred in the rectangle.
void fitAndDrawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect, qreal fraction);
// Fills the rectangle, cropping the image evenly to its proportions; optionally
// with shadows 12 points wide just outside its left and right edges.
void trimAndDrawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect, bool drawLateralShadows, qreal fraction);
// The whole image stretched into a square centred in the rectangle, whose edge is
// the smaller of the maximum and the factor times the rectangle's shorter side.
void drawAsSquareInRect(QPainter& painter, const QImage& image, const QRectF& rect, QPainter::CompositionMode operation,
    qreal scalingFactor, qreal maximumEdgeLength, qreal fraction, QRectF* square = nullptr);
// With a colour: the image as a mask filled with the colour (the template look);
// without: the image itself, at the fraction.
void drawInRect(QPainter& painter, const QImage& image, const QRectF& rect, const std::optional<QColor>& color, qreal fraction);
// The older compositing calls: the source part at its own size with its
// lower-left corner at the point.
void deprecatedCompositeToPoint(QPainter& painter, const QImage& image, const QPointF& point, const QRectF& fromRect,
    QPainter::CompositionMode operation, qreal fraction);
void deprecatedCompositeToPoint(QPainter& painter, const QImage& image, const QPointF& point, QPainter::CompositionMode operation);
void deprecatedDissolveToPoint(QPainter& painter, const QImage& image, const QPointF& point, qreal fraction);

// Bitmaps and files; every file is written atomically (the old file stays whole
// until the new one is complete).
// The image's bitmap; null for an image smaller than 1 by 1 point.
QImage bitmapImageRep(const QImage& image);
bool writeToJPEGFile(const QImage& image, const QString& path, qreal compressionFactor = 0.95);
// LZW-compressed.
bool writeToTIFFFile(const QImage& image, const QString& path);
// Logs "no PNG data" or "cannot write PNG data to <path>" on failure.
bool writeToPNGFile(const QImage& image, const QString& path);
// Writes a new PNG file at the path or, when that is taken, at its first free
// numbered variant (see availablePath); never replaces a file, even one made by
// someone else meanwhile. Answers the path written, or empty (logged) on failure.
QString writeToNewPNGFile(const QImage& image, const QString& path);
// Writes encoded image data as it is, but only data that decodes as an image:
// data from outside (downloads, old archives) never lands on disk unchecked.
bool writeImageDataToFile(const QByteArray& data, const QString& path);

// Images of the old platform's archives (see ZRLegacyImageArchive). An archive
// that is damaged or no archive logs "ignoring legacy image unarchiving
// exception: ..." and gives a null image.
QImage unarchivedImageFromData(const QByteArray& data);
QImage unarchivedImageFromURL(const QUrl& url);
QImage unarchivedImageFromPath(const QString& path);
