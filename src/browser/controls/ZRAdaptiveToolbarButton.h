#pragma once

#include "browser/controls/ZRToolbarButton.h"

// A toolbar button that follows the black interface of the player controls.
class ZRAdaptiveToolbarButton : public ZRToolbarButton {
    Q_OBJECT
public:
    using ZRToolbarButton::ZRToolbarButton;
    bool hasBlackInterface() const override;
};
