#pragma once

#include "browser/controls/ZRAdaptiveToolbarButton.h"

// A view-mode button (list, previews, covers): only another mode's button turns it
// off, so a click on the one that is on does nothing and sends nothing.
class ZRPreviewModeButton : public ZRAdaptiveToolbarButton {
    Q_OBJECT
public:
    using ZRAdaptiveToolbarButton::ZRAdaptiveToolbarButton;
    bool isOn() const override { return isChecked(); }
    void performClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
