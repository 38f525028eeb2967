#pragma once

#include "kit/controls/ZRShadowedTextField.h"

// A shadowed text field that draws its text a second time without the shadow,
// which makes thin anti-aliased text stronger.
class ZRDoubleDrawShadowedTextField : public ZRShadowedTextField {
    Q_OBJECT
public:
    using ZRShadowedTextField::ZRShadowedTextField;

protected:
    void paintEvent(QPaintEvent* event) override;
};
