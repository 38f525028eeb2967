/*
 * Forwards fade operations on a plain widget to the engine found by a runtime cast, so callers
 * need not know the window's class. The functions share that one lookup, directly or through
 * orderFront, and keep no state of their own. Reading the alpha value is the one operation with a
 * fallback for windows without an engine.
 */
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"

#include "kit/windows/ZRAlphaValueAnimationWindowProtocol.h"

#include <QWidget>

ZRWindowAlphaValueAnimationManager* alphaValueAnimationManagerIfImplemented(const QWidget* window)
{
    // A cross-cast: the protocol is no base of QWidget, so the object's real class decides. A null
    // window gives null as well.
    const auto* animated = dynamic_cast<const ZRAlphaValueAnimationWindowProtocol*>(window);
    return animated ? animated->windowAlphaValueAnimationManager() : nullptr;
}

float alphaValue(const QWidget* window)
{
    if (const ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window))
        return manager->alphaValue();
    // Reached for a null window too, which counts as fully transparent.
    return window ? float(window->windowOpacity()) : 0.0f;
}

bool appearRegardless(QWidget* window, bool regardless, bool fadeIn, float alphaValue, bool synchronously)
{
    ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window);
    // The && skips the call without an engine, so false means either no engine or the engine's own
    // answer.
    return manager && manager->appearRegardless(regardless, fadeIn, alphaValue, synchronously);
}

bool appearWithReferenceWindowByFadingIn(QWidget* window, bool fadeIn)
{
    ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window);
    return manager && manager->appearWithReferenceWindowByFadingIn(fadeIn);
}

void orderFrontWithAlpha(QWidget* window, float alphaValue)
{
    if (ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window))
        manager->orderFrontWithAlpha(alphaValue);
}

bool orderFront(QWidget* window, bool orderFront, ZRWindowOrderingMode mode, QWidget* relativeTo, float alphaValue,
    bool synchronously)
{
    ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window);
    return manager && manager->orderFront(orderFront, mode, relativeTo, alphaValue, synchronously);
}

bool orderFrontAndFadeInToAlphaValue(QWidget* window, float alphaValue, bool synchronously)
{
    // Goes through the free function orderFront, so the engine lookup happens there; the null
    // names no window to order against.
    return orderFront(window, true, ZRWindowOrderingMode::Above, nullptr, alphaValue, synchronously);
}

bool vanishRegardless(QWidget* window, bool regardless, bool fadeOut, float alphaValue, bool synchronously,
    bool hideMouse)
{
    ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window);
    return manager && manager->vanishRegardless(regardless, fadeOut, alphaValue, synchronously, hideMouse);
}

void vanishWithReferenceWindow(QWidget* window)
{
    if (ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window))
        manager->vanishWithReferenceWindow();
}

void vanishAndClose(QWidget* window)
{
    if (ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window))
        manager->vanishAndClose();
}

void vanishAndCloseAfterNextEvent(QWidget* window)
{
    if (ZRWindowAlphaValueAnimationManager* manager = alphaValueAnimationManagerIfImplemented(window))
        manager->vanishAndCloseAfterNextEvent();
}
