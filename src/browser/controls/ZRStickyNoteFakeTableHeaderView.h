#pragma once

#include "browser/controls/ZRFakeTableHeaderView.h"

// The header strip of a note: pale yellow in both drawing styles.
class ZRStickyNoteFakeTableHeaderView : public ZRFakeTableHeaderView {
    Q_OBJECT
public:
    using ZRFakeTableHeaderView::ZRFakeTableHeaderView;

protected:
    std::pair<QColor, QColor> gradientColors() const override;
};
