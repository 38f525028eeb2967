#pragma once

#include "kit/backgrounds/ZRLightGradientView.h"

// A light gradient view that takes the black look while it sits in the main
// window and that window shows its black interface (the player or the grid).
class ZRAdaptiveGradientView : public ZRLightGradientView {
    Q_OBJECT
public:
    explicit ZRAdaptiveGradientView(QWidget* parent = nullptr);

    // Black: the black image; else the light image a shade darker.
    static QImage gradientImageForBlackInterface(bool black);
    static QImage gradientImage();
    bool hasBlackInterface() const override;

protected:
    QImage gradientImageOfClassForBlackInterface(bool black) const override;
};
