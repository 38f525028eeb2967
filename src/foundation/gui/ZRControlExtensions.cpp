/*
 * Switches a widget's enabled and hidden states together, ignoring a null widget.
 */
#include "foundation/gui/ZRControlExtensions.h"

#include <QWidget>

void setHiddenAndDisabled(QWidget* control, bool flag)
{
    if (!control)
        return;
    control->setEnabled(!flag);
    control->setHidden(flag);
}
