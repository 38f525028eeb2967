/*
 * Works out sizes and positions for short texts and paints them through ZRTextAttributes. For
 * scaled text, scaledTextLayout() measures at trial sizes, and the drawing function writes the
 * resulting font and colour into the attributes before it draws. For bezel text, one long overload
 * paints plate, pie and text, and the shorter ones forward to it. Calls without attributes share
 * one static object per style, so what one call writes there is still set at the next.
 */
#include "foundation/gui/ZRStringDrawing.h"

#include "foundation/gui/ZRDrawingUtilities.h"

#include "foundation/gui/ZRFontExtensions.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Built on the first call. Later drawings overwrite the font and colour but leave the alignment
// and truncation as set here.
ZRTextAttributes& defaultScaledTextAttributes()
{
    static ZRTextAttributes attributes = [] {
        ZRTextAttributes made;
        made.alignment = Qt::AlignHCenter;
        made.truncation = Qt::ElideRight;
        return made;
    }();
    return attributes;
}

QSizeF lightTextSize(const QString& text, qreal size)
{
    ZRTextAttributes attributes;
    attributes.font = backwardsCompatibleSystemFontOfSize(size, ZRFontWeightLight);
    return attributes.sizeOfString(text);
}

// A rounded rectangle with one radius at all corners; a radius below 1 gives
// square corners. (The bezel path of the geometry helpers draws the same shape;
// this local copy keeps the drawing here free of that dependency.)
} // namespace

// Two candidate sizes come from measuring at 20 and scaling by 17 rather than 20, which leaves
// some of the rectangle free. A text 100 wide at 20 in a rectangle 200 wide gives round(200 * 17 /
// 100) = 34. The width candidate is taken when it is no larger than the height candidate and its
// measured height fits; otherwise the height candidate is.
ZRScaledTextLayout scaledTextLayout(const QString& text, const QRectF& rect, qreal maximumSize)
{
    const qreal w = rect.width();
    const qreal h = rect.height();

    const qreal widthAt20 = lightTextSize(text, 20).width();
    // An empty text has no width to scale by: its size comes from the height.
    qreal sizeByWidth = widthAt20 > 0 ? std::round(w * 17 / widthAt20) : std::numeric_limits<qreal>::infinity();
    // With a maximum, even an empty text gets a finite width candidate.
    if (maximumSize > 0)
        sizeByWidth = std::min(sizeByWidth, maximumSize);
    // The value h + 1 means "does not fit", so an infinite size is rejected without being
    // measured.
    const qreal heightAtSizeByWidth = std::isfinite(sizeByWidth) ? lightTextSize(text, sizeByWidth).height() : h + 1;

    const qreal heightAt20 = lightTextSize(text, 20).height();
    const qreal sizeByHeight = heightAt20 > 0 ? std::round(h * 17 / heightAt20) : 0;

    ZRScaledTextLayout layout;
    // This size is kept even below 10, since the default colour is derived from it and not from
    // the size drawn.
    layout.chosenSize = (sizeByWidth <= sizeByHeight && heightAtSizeByWidth <= h) ? sizeByWidth : sizeByHeight;
    layout.rect = rect;
    qreal textHeight = 0;
    if (layout.chosenSize >= 10) {
        layout.fontSize = layout.chosenSize;
        textHeight = lightTextSize(text, layout.fontSize).height();
    } else {
        layout.fontSize = 10;
        const QSizeF size = lightTextSize(text, 10);
        if (size.width() > w - 20)
            layout.rect.adjust(10, 0, -10, 0);
        textHeight = size.height();
    }
    // With h = 100 and a text 40 high the rectangle moves down by 30. For a text taller than the
    // rectangle the shift is negative, so it sticks out about equally above and below.
    layout.rect.translate(0, std::round((h - textHeight) / 2));
    layout.rect.setHeight(textHeight);
    return layout;
}

QColor scaledTextColorForSize(qreal size)
{
    // A size of 23 gives 25 / 250 + 0.25 = 0.35; at 48 the slope meets the constant 0.25, so there
    // is no jump.
    const qreal white = size >= 48 ? 0.25 : std::min((48 - size) / 250 + 0.25, 0.7);
    return QColor::fromRgbF(float(white), float(white), float(white), 1.0f);
}

void scaleToFitAndDrawInRect(QPainter& painter, const QString& text, const QRectF& rect, ZRTextAttributes* attributes,
    std::optional<QColor> useColor, QColor* adjustedColor, qreal maximumSize)
{
    ZRTextAttributes& used = attributes ? *attributes : defaultScaledTextAttributes();
    const ZRScaledTextLayout layout = scaledTextLayout(text, rect, maximumSize);
    const QColor color = useColor.value_or(scaledTextColorForSize(layout.chosenSize));
    if (adjustedColor)
        *adjustedColor = color;
    used.font = backwardsCompatibleSystemFontOfSize(layout.fontSize, ZRFontWeightLight);
    used.foregroundColor = color;
    used.drawStringInRect(painter, text, layout.rect);
}

void scaleToFitAndDrawInRect(QPainter& painter, const QString& text, const QRectF& rect)
{
    scaleToFitAndDrawInRect(painter, text, rect, nullptr, std::nullopt, nullptr, 0);
}

ZRTextAttributes& bezelTextAttributes()
{
    static ZRTextAttributes attributes = [] {
        ZRTextAttributes made;
        made.font = backwardsCompatibleSystemFontOfSize(11, ZRFontWeightMedium);
        made.alignment = Qt::AlignHCenter;
        made.truncation = Qt::ElideMiddle;
        return made;
    }();
    return attributes;
}

qreal bezelTextWidthWithPercentage(const QString& text, int percentage)
{
    // The 10 and the 14 must agree with the default padding and the pie's slot in
    // drawAsBezelTextInRect(), or the reported width no longer matches the plate.
    return bezelTextAttributes().sizeOfString(text).width() + 10 + (percentage >= 1 ? 14 : 0);
}

qreal bezelTextWidth(const QString& text)
{
    return bezelTextWidthWithPercentage(text, 0);
}

void drawAsBezelTextInRect(QPainter& painter, const QString& text, const QRectF& rect, ZRTextAttributes* attributes,
    std::optional<QColor> color, std::optional<QColor> backgroundColor, int piePercentage, qreal xOffset,
    qreal yOffset, qreal rightMargin, qreal bottomMargin, qreal radius, qreal padding, bool alignLeft, bool flip)
{
    ZRTextAttributes& used = attributes ? *attributes : bezelTextAttributes();
    // The colour is replaced in the caller's attributes too, so a foreground colour set there
    // beforehand does not take part.
    used.foregroundColor = color.value_or(QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1.0f));

    const QSizeF textSize = used.sizeOfString(text);
    const qreal th = textSize.height();
    // The padding default is settled before the plate width needs it, the radius default only
    // after the plate width is known.
    if (padding < 0)
        padding = 5;
    const bool hasPie = piePercentage != 0;
    // A text 40 wide with padding 5 and a pie asks for 40 + 10 + 14 = 64. The plate never gets
    // wider than the rectangle.
    const qreal plateWidth = std::min(textSize.width() + 2 * padding + (hasPie ? 14 : 0), rect.width());
    // In a rectangle 200 wide at x = 0, a plate of 64 with a right margin of 6 starts at 130. The
    // margin has no effect when aligned left.
    const qreal plateX = alignLeft ? rect.x() : rect.x() + (rect.width() - plateWidth) - rightMargin;
    const qreal plateY = flip ? rect.y() + bottomMargin : rect.y() + (rect.height() - th) - bottomMargin;
    if (radius < 0)
        radius = std::min(plateWidth, th) / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ZRBezel(QRectF(plateX, plateY, plateWidth, th), radius, radius, radius, radius),
        backgroundColor.value_or(QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.4f)));

    qreal contentX = plateX;
    qreal contentWidth = plateWidth;
    if (hasPie) {
        const QPointF center(plateX + th / 2 + 0.5, plateY + th / 2);
        // For a plate 14 high the progress circle has radius 5, while the active ring takes the
        // full 7.
        const qreal circleRadius = piePercentage >= 1 ? th / 2 - 2 : th / 2;
        const QRectF circleRect(center.x() - circleRadius, center.y() - circleRadius, 2 * circleRadius, 2 * circleRadius);
        const QColor pieColor = used.foregroundColor.value_or(QColor(Qt::white));
        QPainterPath circle;
        circle.arcMoveTo(circleRect, 0);
        circle.arcTo(circleRect, 0, 359.9);
        circle.closeSubpath();
        if (piePercentage < 0)
            painter.fillPath(circle, QColor::fromRgbF(0, 0, 0, 0.5f));
        painter.strokePath(circle, QPen(pieColor, 1.5));
        if (piePercentage >= 1) {
            // Clockwise from 12 o'clock on screen: Qt's arc angles run the other way.
            const qreal sweep = std::min(piePercentage, 96) * 3.599;
            // A percentage of 25 sweeps 89.975 degrees; from 96 up the sweep stays at 345.504,
            // which leaves a visible gap.
            QPainterPath wedge;
            wedge.moveTo(center);
            // arcTo() first draws a line from the centre to 12 o'clock, and closing the path draws
            // the other edge back to the centre.
            wedge.arcTo(circleRect, 90, -sweep);
            wedge.closeSubpath();
            painter.fillPath(wedge, pieColor);
        } else {
            const qreal discRadius = circleRadius - 2;
            QPainterPath disc;
            disc.addEllipse(center, discRadius, discRadius);
            painter.fillPath(disc, QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
        }
        // The pie has a fixed slot of 14 at the left, and the text is laid out in the rest.
        contentX += 14;
        contentWidth -= 14;
    }
    // The offsets move the text alone, not the plate. The width left here is the measured text
    // width, unless the plate was capped at the rectangle; then the text is truncated as its
    // attributes say.
    used.drawStringInRect(painter, text, QRectF(contentX + padding + xOffset, plateY + yOffset, contentWidth - 2 * padding, th));
    painter.restore();
}

void drawAsBezelTextInRect(QPainter& painter, const QString& text, const QRectF& rect,
    std::optional<QColor> backgroundColor, qreal xOffset, qreal yOffset, qreal rightMargin, qreal bottomMargin,
    bool flip)
{
    // The two -1 values ask for the default radius and padding, the 0 for no pie.
    drawAsBezelTextInRect(painter, text, rect, nullptr, std::nullopt, backgroundColor, 0, xOffset, yOffset, rightMargin,
        bottomMargin, -1, -1, false, flip);
}

void drawAsBezelTextInRect(QPainter& painter, const QString& text, const QRectF& rect,
    std::optional<QColor> backgroundColor, qreal rightMargin, qreal bottomMargin)
{
    drawAsBezelTextInRect(painter, text, rect, backgroundColor, 0, 0, rightMargin, bottomMargin, false);
}
