#pragma once

#include "playback/ZRPlayerWindowPrototype.h"

// The borderless black window a presented movie plays in, over its whole screen.
// It exists only while presenting.
class ZRPresentationWindow : public ZRPlayerWindowPrototype {
    Q_OBJECT
public:
    ZRPresentationWindow();
};
