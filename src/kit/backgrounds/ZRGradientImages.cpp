/*
 * Makes the gradient images and brushes on first use and keeps them in function-local statics.
 * Callers get QImage and QBrush values, which share their data until changed, so returning them is
 * cheap.
 */
#include "kit/backgrounds/ZRGradientImages.h"

#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "platform/ZRResources.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QColor white(float level)
{
    return QColor::fromRgbF(level, level, level, 1.0f);
}

QImage loadResourceImage(const QString& name)
{
    // An svg is preferred to a png. The first path found ends the search, even if its image does
    // not load; without a path the image is null.
    for (const QString& type : {QStringLiteral("svg"), QStringLiteral("png")}) {
        const QString path = ZRPathForResource(name, type);
        if (!path.isEmpty())
            return QImage(path);
    }
    return {};
}

} // namespace

QImage ZRGradientImages::resourceImage(Resource resource)
{
    // The order must match the Resource enum, whose value is the index. The first call loads all
    // four.
    static const QImage images[] = {
        loadResourceImage(QStringLiteral("ZRBlackGradient")),
        loadResourceImage(QStringLiteral("ZRDarkGradient")),
        loadResourceImage(QStringLiteral("ZRLightGradient")),
        loadResourceImage(QStringLiteral("ZRInverseGrayGradient")),
    };
    return images[resource];
}

QImage ZRGradientImages::blackImage()
{
    static const QImage image = [] {
        // Tested once only: a later change of the drawing mode leaves this image as it is.
        if (!ZRDrawFlatUserInterface())
            return resourceImage(Black);
        QImage made(10, 200, QImage::Format_RGB32);
        QPainter painter(&made);
        painter.fillRect(made.rect(), verticalGradient(white(0.25f), white(0.1f)));
        return made;
    }();
    return image;
}

QBrush ZRGradientImages::flatGradient(bool black)
{
    static const QBrush blackGradient = verticalGradient(white(0.18f), white(0.13f));
    static const QBrush lightGradient = verticalGradient(white(0.98f), white(0.93f));
    return black ? blackGradient : lightGradient;
}

QBrush ZRGradientImages::verticalGradient(const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    // Coordinates run from 0 to 1 across the filled shape, so one brush fits any height; from 0.25
    // to 0.1, the middle is about 0.175.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return QBrush(gradient);
}
