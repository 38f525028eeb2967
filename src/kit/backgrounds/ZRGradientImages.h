#pragma once

#include <QBrush>
#include <QImage>

// The images and flat gradients the gradient views share, each made once and kept
// for the process. Main thread only.
class ZRGradientImages {
public:
    ZRGradientImages() = delete;

    // The application's gradient images (resources "ZRBlackGradient",
    // "ZRDarkGradient", "ZRLightGradient", "ZRInverseGrayGradient").
    enum Resource { Black, Dark, Light, InverseGray };
    static QImage resourceImage(Resource resource);

    // The black look: with flat drawing on at its first use a plain 10 x 200
    // gradient from white 0.25 to 0.1, else the black resource; decided once.
    static QImage blackImage();

    // The flat gradient over any rectangle, top to bottom: white 0.18 to 0.13 for
    // the black look, else 0.98 to 0.93.
    static QBrush flatGradient(bool black);

    // A top-to-bottom gradient over any rectangle it fills.
    static QBrush verticalGradient(const QColor& top, const QColor& bottom);
};
