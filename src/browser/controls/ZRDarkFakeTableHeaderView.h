#pragma once

#include "browser/controls/ZRFakeTableHeaderView.h"

// The dark header strip: white 0.8 to 0.6 (as the light one when drawn flat).
class ZRDarkFakeTableHeaderView : public ZRFakeTableHeaderView {
    Q_OBJECT
public:
    using ZRFakeTableHeaderView::ZRFakeTableHeaderView;

protected:
    std::pair<QColor, QColor> gradientColors() const override;
};
