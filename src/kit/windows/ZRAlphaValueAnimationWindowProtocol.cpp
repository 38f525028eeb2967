/*
 * Supplies the default fade timing, which a window class replaces by overriding the virtual
 * getters.
 */
#include "kit/windows/ZRAlphaValueAnimationWindowProtocol.h"

#include "platform/values/ZRUserDefaults.h"

double ZRAlphaValueAnimationWindowProtocol::alphaValueAnimationStepInterval() const
{
    return defaultStepInterval;
}

float ZRAlphaValueAnimationWindowProtocol::alphaValueAnimationQuantum() const
{
    return defaultQuantum;
}

double ZRAlphaValueAnimationWindowProtocol::vanishInterval() const
{
    return defaultVanishInterval();
}

double ZRAlphaValueAnimationWindowProtocol::defaultVanishInterval()
{
    const int seconds = ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Window Vanish Interval"));
    return seconds > 0 ? double(seconds) : 5.0;
}

double ZRAlphaValueAnimationWindowProtocol::alphaValueAnimationOverallInterval() const
{
    // Both values come through the virtual getters, so overrides count. The defaults give 0.02 /
    // 0.05 = 0.4 seconds, which is 20 steps.
    return alphaValueAnimationStepInterval() / double(alphaValueAnimationQuantum());
}
