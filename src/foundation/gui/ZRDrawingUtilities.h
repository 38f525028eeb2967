#pragma once

// Rounded-rectangle ("bezel") paths and their drawing, the placeholder drawn
// where an image is missing, and the Shift-key test.
//
// Rectangles are in the painter's coordinates (y grows downwards); the corners are
// named as they appear on screen. A radius below 1 gives a square corner.

#include <QColor>
#include <QGradientStops>
#include <QPainterPath>
#include <QRectF>

class QPainter;

QPainterPath ZRBezel(const QRectF& rect, double radiusTopLeft, double radiusTopRight, double radiusBottomLeft,
    double radiusBottomRight);
// The same path; kept as its own name for callers that hold on to it.
QPainterPath ZRRetainedBezel(const QRectF& rect, double radiusTopLeft, double radiusTopRight, double radiusBottomLeft,
    double radiusBottomRight);

// Fills with the gradient (top to bottom) clipped to the path, or else with the
// fill colour, then strokes with the line colour. Invalid colours and empty stops
// stand for "none".
void ZRDrawBezel(QPainter& painter, const QRectF& rect, double radiusTopLeft, double radiusTopRight,
    double radiusBottomLeft, double radiusBottomRight, double lineWidth, const QColor& lineColor,
    const QGradientStops& gradient, const QColor& fillColor);
void ZRDrawIdenticalRadiiBezel(QPainter& painter, const QRectF& rect, double radius, double lineWidth,
    const QColor& lineColor, const QGradientStops& gradient, const QColor& fillColor);

// The dashed outline (radius 7, 6 on and 3 off, line width 0.5) of a missing image.
// Main thread only: the path of the last rectangle is kept.
void ZRDrawDummyInRect(QPainter& painter, const QRectF& rect, const QColor& color);

// Whether Shift is held now (the keyboard's state, not an event's).
bool ZRIsShiftHeld();
