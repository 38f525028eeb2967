#pragma once

#include "browser/controls/ZRListBarButton.h"

// The info panel's auto-tag button: a press while it is enabled pops its menu up
// (the controller's menu for the button) with the button drawn pressed meanwhile;
// a disabled button ignores presses. A click asked for by a key or a menu item
// posts a real click on the button, so that the menu opens as for a press. The
// menu lists the product search's matches for the edited movie
// (ZRMainControllerAutoTagging::infoAutoTagMenu).
class ZRAutoTagButton : public ZRListBarButton {
    Q_OBJECT
public:
    using ZRListBarButton::ZRListBarButton;

    // Posts a left click on the button; answers whether it could.
    bool handlePerformClickRequestFromSender(QObject* sender) override;

protected:
    bool event(QEvent* event) override;
};
