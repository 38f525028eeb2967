/*
 * Asks the main controller at each call; without a controller the answer is false.
 */
#include "browser/controls/ZRAdaptiveToolbarButton.h"

#include "app/ZRMainController.h"

bool ZRAdaptiveToolbarButton::hasBlackInterface() const
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller && controller->hasBlackInterface();
}
