/*
 * Drops clicks on a button that is already on before the base class sees them.
 */
#include "browser/controls/ZRPreviewModeButton.h"

#include <QMouseEvent>

void ZRPreviewModeButton::performClick()
{
    if (!isOn())
        click();
}

void ZRPreviewModeButton::mousePressEvent(QMouseEvent* event)
{
    if (isOn()) {
        event->accept();
        return;
    }
    ZRAdaptiveToolbarButton::mousePressEvent(event);
}

void ZRPreviewModeButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A press begun while the button was off leaves it down, and its release must still reach the
    // base.
    if (isOn() && !isDown()) {
        event->accept();
        return;
    }
    ZRAdaptiveToolbarButton::mouseReleaseEvent(event);
}
