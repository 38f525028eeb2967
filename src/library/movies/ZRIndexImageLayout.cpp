/*
 * Turns stored index image settings and a movie's natural size into the whole-number geometry of a
 * sheet. make fixes the grid, then the picture size, then the sheet size that follows from both.
 * frameRect repeats the same spacing and border sums per cell, so the two must change together.
 */
#include "library/movies/ZRIndexImageLayout.h"

#include "library/movies/ZRIndexImageSettings.h"

#include <algorithm>
#include <cmath>

namespace {
int wholePoints(const ZRDictionary& settings, const QString& key, int minimum, int maximum)
{
    const double value = settings.doubleForKey(key);
    // NaN would pass through std::clamp unchanged and has no defined conversion to int, so it must
    // be caught before the cast.
    if (!std::isfinite(value))
        return minimum;
    return int(std::clamp(std::floor(value), double(minimum), double(maximum)));
}

int integerSquareRoot(int value)
{
    // The floating-point root is a first guess; the loops settle it exactly, so 30 images without
    // a column setting get 5 columns.
    int root = int(std::sqrt(double(value)));
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}
} // namespace

ZRIndexImageLayout ZRIndexImageLayout::make(const ZRDictionary& settings, const QSizeF& naturalSize)
{
    using Settings = ZRIndexImageSettings;
    ZRIndexImageLayout layout;
    layout.numberOfImages
        = int(std::clamp<qint64>(settings.integerForKey(Settings::kNumberOfImages), 1, Settings::kMaximumNumberOfImages));
    const int storedColumns = settings.integerForKey(Settings::kMaximumColumns);
    layout.columns = storedColumns < 1 ? std::max(1, integerSquareRoot(layout.numberOfImages))
                                       : std::min({ storedColumns, layout.numberOfImages, Settings::kMaximumNumberOfImages });
    layout.rows = (layout.numberOfImages + layout.columns - 1) / layout.columns;
    layout.pictureWidth = wholePoints(settings, Settings::kSingleImageWidth, Settings::kMinimumImageWidth,
        Settings::kMaximumImageWidth);
    layout.drawsTimes = layout.pictureWidth > 67.9 && settings.integerForKey(Settings::kShowTime) >= 1;
    layout.spacing = wholePoints(settings, Settings::kSpacing, 0, Settings::kMaximumSpacingOrBorder);
    layout.border = wholePoints(settings, Settings::kBorder, 0, Settings::kMaximumSpacingOrBorder);
    layout.pictureHeight = naturalSize.width() > 0
        ? int(std::floor(naturalSize.height() * layout.pictureWidth / naturalSize.width()))
        : 0;
    // A 64-bit step keeps the products below from overflowing int. For 30 images in 6 columns,
    // width 140, spacing 9, border 2 and a 1920 x 1080 movie, pictures are 78 high and the sheet
    // is 927 x 464.
    const qint64 step = layout.spacing + 2 * layout.border;
    const qint64 width = layout.columns * (step + layout.pictureWidth) + layout.spacing;
    const qint64 height = layout.rows * (step + layout.pictureHeight) + layout.spacing;
    layout.sheetSize = QSize(int(std::min<qint64>(width, INT32_MAX)), int(std::min<qint64>(height, INT32_MAX)));
    return layout;
}

bool ZRIndexImageLayout::isBuildable() const
{
    // Height is 0 when the natural width is not positive or the movie is extremely wide; a side
    // capped at INT32_MAX fails here too.
    return pictureHeight > 0 && sheetSize.width() <= kMaximumSide && sheetSize.height() <= kMaximumSide
        && qint64(sheetSize.width()) * sheetSize.height() <= kMaximumPixels;
}

QRect ZRIndexImageLayout::frameRect(int index) const
{
    const int column = index % columns;
    const int row = index / columns;
    const int x = spacing + column * (pictureWidth + 2 * border + spacing);
    const int y = spacing + row * (pictureHeight + 2 * border + spacing);
    return QRect(x, y, pictureWidth + 2 * border, pictureHeight + 2 * border);
}

QRect ZRIndexImageLayout::pictureRect(int index) const
{
    // Taking the border off all four sides leaves exactly pictureWidth x pictureHeight.
    return frameRect(index).adjusted(border, border, -border, -border);
}
