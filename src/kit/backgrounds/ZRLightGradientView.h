#pragma once

#include "kit/backgrounds/ZRDarkGradientView.h"

// A light gradient view, without the white line at the top.
class ZRLightGradientView : public ZRDarkGradientView {
    Q_OBJECT
public:
    explicit ZRLightGradientView(QWidget* parent = nullptr);

    // Black: the dark view's black image; else the light image.
    static QImage gradientImageForBlackInterface(bool black);
    static QImage gradientImage();
    bool drawWhiteStripeAtTop() const override { return false; }

protected:
    QImage gradientImageOfClassForBlackInterface(bool black) const override;
};
