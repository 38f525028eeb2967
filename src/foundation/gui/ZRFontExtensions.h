#pragma once

#include <QFont>

#include <limits>

// Weighted system fonts. Weight codes: 0 light, 2 medium, any other regular.
// Sizes are in interface points (device-independent pixels), so drawn texts keep
// the proportions of the shapes they are measured against.
enum ZRFontWeightCode { ZRFontWeightLight = 0, ZRFontWeightRegular = 1, ZRFontWeightMedium = 2 };

// Family codes reported by backwardsCompatibleSystemFontOfSize.
enum : qint64 {
    ZRFontFamilyPlainOrBoldSystemFont = 0,
    ZRFontFamilyHelveticaNeue = 1,
    ZRFontFamilyWeightedSystemFont = 2,
    ZRFontFamilyFallback = std::numeric_limits<qint64>::max(),
};

// The system font of the size and weight; Qt always offers weighted system fonts,
// so the family reported is ZRFontFamilyWeightedSystemFont.
QFont backwardsCompatibleSystemFontOfSize(qreal size, int weight, qint64* family = nullptr);

// The plain and the bold system font of a size.
QFont ZRSystemFontOfSize(qreal size);
QFont ZRBoldSystemFontOfSize(qreal size);

// Control sizes and the system font size of each (the sizes of the original
// interface: 13, 11 and 9 points).
enum ZRControlSize { ZRRegularControlSize = 0, ZRSmallControlSize = 1, ZRMiniControlSize = 2 };
qreal ZRSystemFontSizeForControlSize(int controlSize);
