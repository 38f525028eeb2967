#pragma once

#include "kit/windows/ZRWindowAlphaValueAnimationManager.h"

class QWidget;

// Fading any window without knowing whether it has a fade engine: each operation
// goes to the window's engine (see ZRWindowAlphaValueAnimationManager); a window
// without one is neither shown nor closed, and the operations answer false.
// Main thread only.

ZRWindowAlphaValueAnimationManager* alphaValueAnimationManagerIfImplemented(const QWidget* window);

// The engine's alpha value, or the window's own opacity without an engine.
float alphaValue(const QWidget* window);

bool appearRegardless(QWidget* window, bool regardless, bool fadeIn, float alphaValue, bool synchronously);
bool appearWithReferenceWindowByFadingIn(QWidget* window, bool fadeIn);
void orderFrontWithAlpha(QWidget* window, float alphaValue);
bool orderFront(QWidget* window, bool orderFront, ZRWindowOrderingMode mode, QWidget* relativeTo, float alphaValue,
    bool synchronously);
// Orders the window above the others, from alpha 0 when it was hidden, and fades it
// in to the value.
bool orderFrontAndFadeInToAlphaValue(QWidget* window, float alphaValue, bool synchronously);
bool vanishRegardless(QWidget* window, bool regardless, bool fadeOut, float alphaValue, bool synchronously,
    bool hideMouse);
void vanishWithReferenceWindow(QWidget* window);
void vanishAndClose(QWidget* window);
void vanishAndCloseAfterNextEvent(QWidget* window);
