/*
 * Turns pointer positions into a star count and paints that count into whatever frame the owner
 * passes. Tracking and drawing both split the frame into maximumValue() equal columns, so the
 * owner must pass the same frame to both or the pointer misses the stars. The cell keeps no frame
 * and requests no repaint: the owner redraws when tracking answers true.
 */
#include "browser/controls/ZRRatingCell.h"

#include "foundation/gui/ZRImageResources.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kStarWidth = 13.0;
constexpr double kStarHeight = 16.0;

QColor colorForTint(int tint)
{
    switch (tint) {
    case ZRRatingCell::WhiteTint:
        return Qt::white;
    case ZRRatingCell::GrayTint:
        return Qt::gray;
    case ZRRatingCell::GoldenTint:
        return QColor::fromRgbF(1.0, 0.75, 0.15);
    // An invalid colour marks a tint without an image of its own; callers test isValid() to choose
    // their fallback.
    default:
        return QColor();
    }
}

// The toolkit's own star: a plain dark star path.
void drawDefaultStar(QPainter& painter, const QRectF& rect)
{
    QPainterPath star;
    const QPointF centre = rect.center();
    const double outer = std::min(rect.width(), rect.height()) * 0.45;
    // Ten corners, 36 degrees apart from the top, alternate between the outer and inner radius: in
    // a 13 x 16 place these are 13 * 0.45 = 5.85 and about 2.63.
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? outer : outer * 0.45;
        const double angle = -M_PI / 2 + point * M_PI / 5;
        const QPointF corner(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        point == 0 ? star.moveTo(corner) : star.lineTo(corner);
    }
    star.closeSubpath();
    painter.fillPath(star, QColor::fromRgbF(0.25, 0.25, 0.25));
}
} // namespace

void ZRRatingCell::setValue(int value) { m_value = std::clamp(value, 0, maximumValue()); }

// In a frame 100 wide a step is 20: an offset of 9 gives 0, 10 gives 1, 45 gives ceil(2.25) = 3,
// and 130 is clamped to 5.
int ZRRatingCell::valueAtPoint(const QPointF& point, const QRectF& frame)
{
    const double step = frame.width() / maximumValue();
    // An empty frame would otherwise lead to a division by zero below.
    if (step <= 0)
        return 0;
    const double offset = point.x() - frame.x();
    if (offset < step / 2)
        return 0;
    return std::clamp(int(std::ceil(offset / step)), 0, maximumValue());
}

bool ZRRatingCell::startTrackingAt(const QPointF& point, const QRectF& frame) { return continueTracking(point, frame); }

bool ZRRatingCell::continueTracking(const QPointF& point, const QRectF& frame)
{
    const int value = valueAtPoint(point, frame);
    if (value == m_value)
        return false;
    m_value = value;
    return true;
}

QImage ZRRatingCell::starImageForTint(int tint)
{
    static QHash<int, QImage> made;
    const QColor color = colorForTint(tint);
    if (!color.isValid())
        return QImage();
    if (!made.contains(tint)) {
        const QImage star = ZRImageNamed(QStringLiteral("ZRRatingStar"));
        const qreal ratio = 2.0;
        // 26 x 32 pixels at a ratio of 2, so the painter below works in 13 x 16 units.
        QImage tinted(QSize(int(kStarWidth * ratio), int(kStarHeight * ratio)), QImage::Format_ARGB32_Premultiplied);
        tinted.setDevicePixelRatio(ratio);
        tinted.fill(Qt::transparent);
        QPainter painter(&tinted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, kStarWidth, kStarHeight), star);
        // Source-in keeps the alpha already painted and replaces the colour, so the fill has to
        // come after the star.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, kStarWidth, kStarHeight), color);
        painter.end();
        made.insert(tint, tinted);
    }
    return made.value(tint);
}

void ZRRatingCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const double step = frame.width() / maximumValue();
    const QImage star = starImageForTint(m_tint);
    const QColor dotColor = colorForTint(m_tint).isValid() ? colorForTint(m_tint) : QColor(Qt::darkGray);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < maximumValue(); ++index) {
        // In a frame 100 wide the first star starts at (20 - 13) / 2 = 3.5; in one narrower than
        // 65 the places overlap.
        const QRectF place(frame.x() + index * step + (step - kStarWidth) / 2,
            frame.y() + (frame.height() - kStarHeight) / 2, kStarWidth, kStarHeight);
        if (index < m_value) {
            if (star.isNull())
                drawDefaultStar(painter, place);
            else
                painter.drawImage(place, star);
        } else if (m_highlighted) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(dotColor);
            painter.drawEllipse(place.center(), 1.3, 1.3);
        }
    }
    painter.restore();
}
