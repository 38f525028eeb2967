/*
 * Keeps the shared settings in a function-local static, built on first call.
 */
#include "kit/windows/ZRShieldWindowSettingsManager.h"

ZRShieldWindowSettingsManager& ZRShieldWindowSettingsManager::defaultManager()
{
    static ZRShieldWindowSettingsManager manager;
    return manager;
}
