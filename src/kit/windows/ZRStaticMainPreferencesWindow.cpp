#include "kit/windows/ZRStaticMainPreferencesWindow.h"

#include <QAction>
#include <QEvent>

ZRStaticMainPreferencesWindow::ZRStaticMainPreferencesWindow(QWidget* parent)
    : ZRPreferencesWindow(parent)
    , m_makeKeyAndOrderFrontAction(new QAction(this))
{
    m_makeKeyAndOrderFrontAction->setCheckable(true);
    connect(m_makeKeyAndOrderFrontAction, &QAction::triggered, this, [this] {
        makeKeyAndOrderFront();
        validateMenuItem(m_makeKeyAndOrderFrontAction);
    });
}

bool ZRStaticMainPreferencesWindow::validateMenuItem(QAction* item) const
{
    if (item == m_makeKeyAndOrderFrontAction)
        item->setChecked(isVisible() && isActiveWindow());
    return true;
}

bool ZRStaticMainPreferencesWindow::event(QEvent* event)
{
    const bool handled = ZRPreferencesWindow::event(event);
    // Qt's menus do not ask their items before they open, so the check mark follows
    // every change of the window's visibility and activation instead.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        validateMenuItem(m_makeKeyAndOrderFrontAction);
        break;
    default:
        break;
    }
    return handled;
}
