#include "kit/views/ZRMainWindowReflectingView.h"

#include <QEvent>

ZRMainWindowReflectingView::ZRMainWindowReflectingView(QWidget* parent)
    : QWidget(parent)
{
}

void ZRMainWindowReflectingView::windowDidBecomeMain()
{
    update();
}

void ZRMainWindowReflectingView::windowDidResignMain()
{
    update();
}

bool ZRMainWindowReflectingView::event(QEvent* event)
{
    // A window passes these on to its visible views when it becomes or stops being
    // the active window.
    if (event->type() == QEvent::WindowActivate)
        windowDidBecomeMain();
    else if (event->type() == QEvent::WindowDeactivate)
        windowDidResignMain();
    return QWidget::event(event);
}
