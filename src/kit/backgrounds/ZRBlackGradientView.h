#pragma once

#include "kit/backgrounds/ZRDarkGradientView.h"

// A gradient view that always has the black look.
class ZRBlackGradientView : public ZRDarkGradientView {
    Q_OBJECT
public:
    explicit ZRBlackGradientView(QWidget* parent = nullptr);

    // The black image.
    static QImage gradientImage();
    bool hasBlackInterface() const override { return true; }
};
