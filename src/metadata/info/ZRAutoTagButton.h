#pragma once

#include "browser/controls/ZRListBarButton.h"

// The info panel's auto-tag button.
// Still to come with the auto-tag menu: the match menu it pops up on a press.
class ZRAutoTagButton : public ZRListBarButton {
    Q_OBJECT
public:
    using ZRListBarButton::ZRListBarButton;
};
