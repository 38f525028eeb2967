/*
 * Overrides the strip's gradient with two fixed yellows, the second slightly darker.
 */
#include "browser/controls/ZRStickyNoteFakeTableHeaderView.h"

std::pair<QColor, QColor> ZRStickyNoteFakeTableHeaderView::gradientColors() const
{
    return { QColor::fromRgbF(0.999, 0.951, 0.755), QColor::fromRgbF(0.959, 0.901, 0.705) };
}
