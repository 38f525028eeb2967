#pragma once

#include <QColor>
#include <QRect>

class QImage;

// The "plus darker" composition, which Qt's painter lacks: each channel becomes
// source + destination - 1, clamped to 0..1. A translucent source first moves
// towards white (which leaves the destination alone) by its opacity.
QRgb ZRPlusDarkerPixel(QRgb destination, const QColor& source);
// Composes the source colour over the rectangle of the image so.
void ZRFillPlusDarker(QImage& image, const QRect& rect, const QColor& source);
