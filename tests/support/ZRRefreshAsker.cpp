/*
 * Counts each refresh call, then hands it on to the controller, which it doesn't own.
 */
#include "support/ZRRefreshAsker.h"

#include "app/ZRMainController.h"

ZRRefreshAsker::ZRRefreshAsker(ZRMainController* controller)
    : m_controller(controller)
{
}

void ZRRefreshAsker::refresh()
{
    ++calls;
    m_controller->updateLibraryAndInvalidateDependencies(true, false, false);
}
