#pragma once

#include "kit/backgrounds/ZRDarkGradientView.h"

// A gradient view whose grey darkens upwards, without the white line at the top.
class ZRInverseGrayGradientView : public ZRDarkGradientView {
    Q_OBJECT
public:
    explicit ZRInverseGrayGradientView(QWidget* parent = nullptr);

    // Black: the dark view's black image; else the image of tint level 2.
    static QImage gradientImageForBlackInterface(bool black);
    static QImage gradientImage();
    // The inverse grey image: as it is below level 1, lightened with white at 0.4
    // for level 1 and at 0.6 above.
    static QImage gradientImageWithTintLevel(int level);
    bool drawWhiteStripeAtTop() const override { return false; }

protected:
    QImage gradientImageOfClassForBlackInterface(bool black) const override;
};
