/*
 * Keeps the enabled state of menu items current through two callbacks that install registers with
 * the shared menu tracking. One validates a whole menu before it shows; the other searches the
 * menu bar's tree for the items a key press matches and validates just those. Both end in
 * validateItem, which asks the controller or copies the state of a target control.
 */
#include "app/menus/ZRMenuValidation.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRMenuTracking.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {
void validateItem(ZRMainController& controller, QAction* item)
{
    if (item->isSeparator())
        return;
    // Items without an action are headings and labels; items that click a control
    // follow the control.
    if (!item->menu() && actionNameOfItem(item).isEmpty()) {
        // Without a target control the item keeps the enabled state it has.
        if (QAbstractButton* control = targetControl(item))
            item->setEnabled(control->isEnabled());
        return;
    }
    item->setEnabled(controller.validateMenuItem(item));
}

// Every item with the shortcut in the validated menus below the menu bar.
void collectItemsWithShortcut(const QList<QAction*>& items, const QKeySequence& pressed, QList<QAction*>& found)
{
    for (QAction* item : items) {
        // An item that opens a submenu is not matched itself. A submenu that does not validate its
        // items is skipped with everything below it, even if a deeper one does.
        if (QMenu* submenu = item->menu()) {
            if (validatesItems(submenu))
                collectItemsWithShortcut(submenu->actions(), pressed, found);
            continue;
        }
        for (const QKeySequence& shortcut : item->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch) {
                found.append(item);
                // One match is enough; going on could list the item twice.
                break;
            }
        }
    }
}
} // namespace

void ZRMenuValidation::install(ZRMainController& controller)
{
    ZRMenuTracking& tracking = ZRMenuTracking::shared();
    // The handlers are held by the shared tracking object and can outlive the controller; the
    // guarded pointer becomes null when it is destroyed and they then do nothing.
    QPointer<ZRMainController> guard(&controller);
    tracking.setMenuWillShowHandler([guard](QMenu* menu) {
        if (guard)
            validateItemsOfMenu(*guard, menu);
    });
    tracking.setShortcutOverrideHandler([guard](QKeyEvent* event) {
        if (guard)
            validateItemsForShortcut(*guard, event);
    });
}

void ZRMenuValidation::validateItemsOfMenu(ZRMainController& controller, QMenu* menu)
{
    if (!validatesItems(menu))
        return;
    for (QAction* item : menu->actions())
        validateItem(controller, item);
}

void ZRMenuValidation::validateItemsForShortcut(ZRMainController& controller, const QKeyEvent* event)
{
    QMenuBar* bar = controller.mainMenu();
    if (!bar || !event || event->key() == 0 || event->key() == Qt::Key_unknown)
        return;
    const QKeySequence pressed(event->keyCombination());
    QList<QAction*> found;
    collectItemsWithShortcut(bar->actions(), pressed, found);
    for (QAction* item : std::as_const(found))
        validateItem(controller, item);
}
