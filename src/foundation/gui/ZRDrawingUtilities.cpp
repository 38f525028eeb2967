/*
 * Builds rounded-rectangle paths and paints them as filled, stroked or dashed shapes. The drawing
 * functions with separate or equal radii both end in ZRDrawBezel, which gets its outline from
 * ZRBezel. The dashed placeholder uses the same outline but keeps the last path between calls.
 */
#include "foundation/gui/ZRDrawingUtilities.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

QPainterPath ZRBezel(const QRectF& rect, double radiusTopLeft, double radiusTopRight, double radiusBottomLeft,
    double radiusBottomRight)
{
    const double minX = rect.left();
    const double maxX = rect.right();
    const double minY = rect.top();
    const double maxY = rect.bottom();
    // The square around a corner's circle, as arcTo expects it. Radii are used as given, without
    // being limited to the rectangle.
    auto corner = [](double cx, double cy, double r) { return QRectF(cx - r, cy - r, 2 * r, 2 * r); };
    QPainterPath path;
    // The path runs from the top right corner to the left, down, and back along the bottom. Qt
    // measures arc angles counterclockwise from three o'clock, hence the starts 0, 90, 180 and
    // 270. For a 100 by 50 rectangle at the origin with radius 10, it starts at (100, 10) and
    // curves to (90, 0).
    if (radiusTopRight < 1) {
        path.moveTo(maxX, minY);
    } else {
        const double r = radiusTopRight;
        path.moveTo(maxX, minY + r);
        path.arcTo(corner(maxX - r, minY + r, r), 0, 90);
    }
    if (radiusTopLeft < 1)
        path.lineTo(minX, minY);
    else
        path.arcTo(corner(minX + radiusTopLeft, minY + radiusTopLeft, radiusTopLeft), 90, 90);
    if (radiusBottomLeft < 1)
        path.lineTo(minX, maxY);
    else
        path.arcTo(corner(minX + radiusBottomLeft, maxY - radiusBottomLeft, radiusBottomLeft), 180, 90);
    if (radiusBottomRight < 1)
        path.lineTo(maxX, maxY);
    else
        path.arcTo(corner(maxX - radiusBottomRight, maxY - radiusBottomRight, radiusBottomRight), 270, 90);
    // Closing draws the right edge back to the starting point.
    path.closeSubpath();
    return path;
}

QPainterPath ZRRetainedBezel(const QRectF& rect, double radiusTopLeft, double radiusTopRight, double radiusBottomLeft,
    double radiusBottomRight)
{
    return ZRBezel(rect, radiusTopLeft, radiusTopRight, radiusBottomLeft, radiusBottomRight);
}

void ZRDrawBezel(QPainter& painter, const QRectF& rect, double radiusTopLeft, double radiusTopRight,
    double radiusBottomLeft, double radiusBottomRight, double lineWidth, const QColor& lineColor,
    const QGradientStops& gradient, const QColor& fillColor)
{
    const QPainterPath path = ZRBezel(rect, radiusTopLeft, radiusTopRight, radiusBottomLeft, radiusBottomRight);
    // A gradient wins over the fill colour when both are given. The saved painter state keeps the
    // clip from affecting the stroke below, whose outer half lies outside the path.
    if (!gradient.isEmpty()) {
        painter.save();
        painter.setClipPath(path, Qt::IntersectClip);
        QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
        fill.setStops(gradient);
        painter.fillRect(rect, fill);
        painter.restore();
    } else if (fillColor.isValid()) {
        painter.fillPath(path, fillColor);
    }
    if (lineColor.isValid()) {
        QPen pen(lineColor);
        pen.setWidthF(lineWidth);
        painter.strokePath(path, pen);
    }
}

void ZRDrawIdenticalRadiiBezel(QPainter& painter, const QRectF& rect, double radius, double lineWidth,
    const QColor& lineColor, const QGradientStops& gradient, const QColor& fillColor)
{
    ZRDrawBezel(painter, rect, radius, radius, radius, radius, lineWidth, lineColor, gradient, fillColor);
}

void ZRDrawDummyInRect(QPainter& painter, const QRectF& rect, const QColor& color)
{
    static QRectF cachedRect;
    static QPainterPath cachedPath;
    // Only the rectangle decides whether the path is rebuilt; the colour is applied afresh at each
    // stroke.
    if (cachedPath.isEmpty() || rect != cachedRect) {
        cachedRect = rect;
        cachedPath = ZRBezel(rect, 7, 7, 7, 7);
    }
    constexpr double lineWidth = 0.5;
    QPen pen(color);
    pen.setWidthF(lineWidth);
    // Qt counts dashes in line widths.
    pen.setDashPattern({6 / lineWidth, 3 / lineWidth});
    // Dashes of 6 and gaps of 3 become 12 and 6 line widths. The offset of 6 starts the outline
    // halfway through a dash.
    pen.setDashOffset(3 / lineWidth);
    painter.strokePath(cachedPath, pen);
}

bool ZRIsShiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}
