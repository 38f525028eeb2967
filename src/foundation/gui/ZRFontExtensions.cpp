/*
 * Builds system fonts from the platform's general font by setting a pixel size and a weight, so
 * family and style follow the platform settings. The public functions translate weight codes and
 * control sizes and leave the font itself to one helper.
 */
#include "foundation/gui/ZRFontExtensions.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace {

QFont systemFontOfSize(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Qt refuses pixel sizes of zero or less, so the rounded size is held at 1 or more: 12.5 gives
    // 13, 0.2 gives 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont backwardsCompatibleSystemFontOfSize(qreal size, int weight, qint64* family)
{
    if (family)
        *family = ZRFontFamilyWeightedSystemFont;
    switch (weight) {
    case ZRFontWeightLight: return systemFontOfSize(size, QFont::Light);
    case ZRFontWeightMedium: return systemFontOfSize(size, QFont::Medium);
    default: return systemFontOfSize(size, QFont::Normal);
    }
}

QFont ZRSystemFontOfSize(qreal size)
{
    return systemFontOfSize(size, QFont::Normal);
}

QFont ZRBoldSystemFontOfSize(qreal size)
{
    return systemFontOfSize(size, QFont::Bold);
}

qreal ZRSystemFontSizeForControlSize(int controlSize)
{
    switch (controlSize) {
    case ZRSmallControlSize: return 11;
    case ZRMiniControlSize: return 9;
    default: return 13;
    }
}
