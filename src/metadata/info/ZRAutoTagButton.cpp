/*
 * Opens the button's menu on the left press itself rather than on release, and answers click
 * requests by generating a left click on the button.
 */
#include "metadata/info/ZRAutoTagButton.h"

#include "kit/events/ZREventGenerator.h"

#include <QMouseEvent>

bool ZRAutoTagButton::handlePerformClickRequestFromSender(QObject*)
{
    return ZREventGenerator::generateLeftMouseClickOnView(this);
}

bool ZRAutoTagButton::event(QEvent* event)
{
    // Qt reports the second press of a quick pair as a double click, so both types count.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return ZRListBarButton::event(event);
    event->accept();
    if (!isEnabled())
        return true;
    setDown(true);
    repaint();
    showPrimaryMenuForEvent(static_cast<QMouseEvent*>(event));
    setDown(false);
    update();
    return true;
}
