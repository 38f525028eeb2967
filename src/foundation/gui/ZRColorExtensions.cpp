/*
 * Builds the error colour on first use and shares it by reference.
 */
#include "foundation/gui/ZRColorExtensions.h"

const QColor& errorColor()
{
    static const QColor color = QColor::fromRgbF(0.6f, 0.0f, 0.0f, 1.0f);
    return color;
}
