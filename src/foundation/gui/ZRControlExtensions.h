#pragma once

class QWidget;

// Disables and hides the control for true, enables and shows it for false
// (enabled is set before hidden).
void setHiddenAndDisabled(QWidget* control, bool flag);
