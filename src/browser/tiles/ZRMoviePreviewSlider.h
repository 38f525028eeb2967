#pragma once

#include "kit/slider/ZRPlasticSlider.h"

// The slider of the hover preview's slider window.
class ZRMoviePreviewSlider : public ZRPlasticSlider {
    Q_OBJECT
public:
    using ZRPlasticSlider::ZRPlasticSlider;
    // The steps of the slider's range: a fraction of the movie in millionths.
    static constexpr int resolution() { return 1000000; }
};
