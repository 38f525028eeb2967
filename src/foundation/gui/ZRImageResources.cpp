/*
 * Answers images from a hash that lives as long as the process and fills it on the first request
 * for a name. The search prefers an SVG, then a double-size PNG, then a plain PNG.
 */
#include "foundation/gui/ZRImageResources.h"

#include "platform/ZRLog.h"
#include "platform/ZRResources.h"

#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <cmath>

namespace {
QImage readSVG(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    const qreal ratio = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    // The size in pixels grows with the ratio and the image is then marked with it: 16 x 16 at
    // ratio 2 is rendered as 32 x 32 and still measures 16 points.
    reader.setScaledSize(QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))));
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage readImage(const QString& name)
{
    const QString svg = ZRPathForResource(name, QStringLiteral("svg"));
    if (!svg.isEmpty())
        return readSVG(svg);
    const QString doubled = ZRPathForResource(name + QStringLiteral("@2x"), QStringLiteral("png"));
    if (!doubled.isEmpty()) {
        QImage image(doubled);
        image.setDevicePixelRatio(2.0);
        return image;
    }
    const QString png = ZRPathForResource(name, QStringLiteral("png"));
    return png.isEmpty() ? QImage() : QImage(png);
}
} // namespace

QImage ZRImageNamed(const QString& name)
{
    static QHash<QString, QImage> images;
    const auto found = images.constFind(name);
    if (found != images.constEnd())
        return *found;
    QImage image = readImage(name);
    if (image.isNull())
        ZRLog(QStringLiteral("cannot load image <%1>").arg(name));
    // Null images are stored too, so a missing name is searched and logged once.
    images.insert(name, image);
    return image;
}
