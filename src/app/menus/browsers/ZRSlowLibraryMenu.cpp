/*
 * Ties a submenu to a delegate that knows its container and refills the menu each time it is about
 * to show, so creating the submenu reads none of the container's children.
 */
#include "app/menus/browsers/ZRSlowLibraryMenu.h"

#include "app/menus/browsers/ZRSlowLibraryMenuDelegate.h"

ZRSlowLibraryMenu* ZRSlowLibraryMenu::slowLibraryMenuWithTitle(
    const QString& title, const ZRValue& container, QWidget* parent)
{
    auto* menu = new ZRSlowLibraryMenu(title, parent);
    menu->setSlowLibraryMenuDelegate(ZRSlowLibraryMenuDelegate::slowLibraryMenuDelegateForContainer(container));
    return menu;
}

ZRSlowLibraryMenu::ZRSlowLibraryMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (m_delegate)
            m_delegate->fillMenu(this);
    });
}

ZRSlowLibraryMenu::~ZRSlowLibraryMenu() = default;

void ZRSlowLibraryMenu::setSlowLibraryMenuDelegate(ZRSlowLibraryMenuDelegate* delegate)
{
    // Resetting to the pointer already held would free the delegate and leave the menu pointing at
    // it.
    if (delegate != m_delegate.get())
        m_delegate.reset(delegate);
}
