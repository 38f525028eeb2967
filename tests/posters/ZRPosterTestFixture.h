#pragma once

// Helpers of the poster tests.

#include "images/ZRImageTestFixture.h"
#include "platform/values/ZRValue.h"

// An image whose top half has one colour and whose bottom half has another.
inline QImage ZRTopBottomImage(int width, int height, const QColor& top, const QColor& bottom)
{
    QImage image = ZRSolidImage(width, height, top);
    QPainter painter(&image);
    painter.fillRect(0, height / 2, width, height - height / 2, bottom);
    return image;
}

// A "Visible Area" record (fractions; y and h from the bottom).
inline ZRDictionary ZRVisibleArea(double x, double y, double w, double h)
{
    return ZRDictionary { { QStringLiteral("x"), x }, { QStringLiteral("y"), y }, { QStringLiteral("w"), w },
        { QStringLiteral("h"), h } };
}
