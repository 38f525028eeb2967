/*
 * Supplies two greys for the classic look and defers to the base class when flat; painting stays
 * there.
 */
#include "browser/controls/ZRDarkFakeTableHeaderView.h"

#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

std::pair<QColor, QColor> ZRDarkFakeTableHeaderView::gradientColors() const
{
    if (ZRDrawFlatUserInterface())
        return ZRFakeTableHeaderView::gradientColors();
    return { QColor::fromRgbF(0.8, 0.8, 0.8), QColor::fromRgbF(0.6, 0.6, 0.6) };
}
