#pragma once

#include "kit/slider/ZRPlasticSliderCell.h"

// A plastic slider that shows a value the user cannot drag: a press never starts
// tracking. Enabled it draws bars and knob; disabled only a lighter filled bar.
class ZRKnoblessPlasticSliderCell : public ZRPlasticSliderCell {
public:
    using ZRPlasticSliderCell::ZRPlasticSliderCell;

    bool startTrackingAt(const QPointF&) override { return false; }
    bool drawKnobIfDisabled() const override { return false; }
};
