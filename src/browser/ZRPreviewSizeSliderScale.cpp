/*
 * Converts between tile widths and slider positions with an arctangent curve and its inverse, and
 * snaps widths to whole columns. Both conversions must use the same factor 10 and the same range
 * to undo each other.
 */
#include "browser/ZRPreviewSizeSliderScale.h"

#include <cmath>

bool ZRPreviewSizeSliderScale::hasScale(double minimum, double maximum)
{
    return maximum - minimum > 0.01 && maximum > 0;
}

double ZRPreviewSizeSliderScale::sliderValueForTileWidth(double tileWidth, double minimum, double maximum)
{
    if (!hasScale(minimum, maximum) || tileWidth < minimum)
        return minimum;
    if (tileWidth > maximum)
        return maximum;
    // With a range of 100 to 200, width 150 gives 100 + 100 * atan(2.5) / atan(5), about 186.7.
    return minimum
        + (maximum - minimum) * std::atan(10 * (tileWidth - minimum) / maximum)
        / std::atan(10 * (maximum - minimum) / maximum);
}

double ZRPreviewSizeSliderScale::tileWidthForSliderValue(double value, double minimum, double maximum)
{
    if (!hasScale(minimum, maximum))
        return minimum;
    return minimum
        + maximum * std::tan((value - minimum) * std::atan(10 * (maximum - minimum) / maximum) / (maximum - minimum))
        / 10;
}

double ZRPreviewSizeSliderScale::snappedTileWidth(double tileWidth, int columns, double canvasWidth, double spacing)
{
    if (columns < 1)
        return tileWidth;
    // Canvas 1000, spacing 10 and 4 columns give 990 / 4 - 10 = 237.5: width 220 snaps to it, 210
    // stays.
    const double filling = (canvasWidth - spacing) / columns - spacing;
    return std::fabs(filling - tileWidth) < filling / 10 ? filling : tileWidth;
}
