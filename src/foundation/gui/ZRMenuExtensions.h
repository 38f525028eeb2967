#pragma once

#include "foundation/gui/ZRTextAttributes.h"
#include "platform/values/ZRValue.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QSinglePointEvent;
class QWidget;

// Extensions of menus for the application's many dynamic menus (library menu,
// context menus, open-with lists, tag menus). Main thread only.
//
// Items are QActions (ZRMenuItemExtensions.h: represented object, tag, action
// name, suffix, state, alternates). An item "without action" is a heading or
// label: it is shown disabled, as menus show items that nobody handles. Removed
// items that the menu owns, and their submenus, are deleted later, so that an item
// may remove itself and an open menu never loses an item under the pointer.

// Removes one item (deleted later when the menu or nobody owns it, with its submenu).
void removeItem(QMenu* menu, QAction* item);
// Removes every item; use it in place of QMenu::clear, which deletes at once.
void removeAllItems(QMenu* menu);

// Removes the items between the first `top` and the last `bottom`.
void removeItemsSparingAtTop(QMenu* menu, int top, int bottom);
// Appends the items in order; items without an owner become the menu's.
void addItems(QMenu* menu, const QList<QAction*>& items);
// Appends an item with the title and action and no shortcut; with attributes, its
// title is shown in their font (Qt menus take no text colour per item, so a colour
// in the attributes is not shown).
QAction* addItemWithTitle(
    QMenu* menu, const QString& title, const ZRTextAttributes* attributes, const std::function<void()>& action);
QAction* addNonActionItemWithTitle(QMenu* menu, const QString& title);
// Appends an item whose action is the target's (setItemAction).
QAction* addActionItem(QMenu* menu, const QString& title, QObject* target, const QString& actionName,
    std::function<void(QAction*)> perform);
template <class Target, class Owner, class Sender>
QAction* addActionItem(
    QMenu* menu, const QString& title, Target* target, const QString& actionName, void (Owner::*member)(Sender*))
{
    Owner* owner = target;
    return addActionItem(
        menu, title, target, actionName, [owner, member](QAction* sender) { (owner->*member)(sender); });
}
// Appends an item that holds the submenu (the menu owns the submenu; it validates
// its items when this menu does). The submenu's title is its object name.
QAction* addSubmenuItem(QMenu* menu, const QString& title, QMenu* submenu);
// A new menu with copies of the menu's items (and copies of their submenus),
// titled and named as it is; owned by the parent.
QMenu* copyOfMenu(const QMenu* menu, QWidget* parent);
// A new empty submenu of the menu, titled and named.
QMenu* newSubmenu(QMenu* menu, const QString& title, const QString& name);
QAction* addNonActionItemWithSmallTitle(QMenu* menu, const QString& title);
// A blank gap of `height` points in place of a separator line; choosing it does
// nothing.
QAction* addPseudoSeparatorWithHeight(QMenu* menu, qreal height);
QAction* addPseudoSeparator(QMenu* menu);
QAction* addSeparator(QMenu* menu);
// A separator only when the menu is not empty and does not end in one.
void addSeparatorIfNecessary(QMenu* menu);
// Removes separators from the end until the last item is none or the menu is empty.
void removeTrailingSeparators(QMenu* menu);
// The menu's items, for moving them into another menu. A Qt item may sit in several
// menus at once, so the items themselves are answered rather than copies; they stay
// in this menu too and keep their owner.
QList<QAction*> autoreleasedCopiedMenuItems(const QMenu* menu);

// Attributes of small menu titles, made once: the system font at the small size;
// bold; with the disabled text colour; Helvetica italic (the disabled attributes
// when no italic face is found).
const ZRTextAttributes& smallMenuAttributes();
const ZRTextAttributes& emphasizedSmallMenuAttributes();
const ZRTextAttributes& disabledSmallMenuAttributes();
const ZRTextAttributes& italicSmallMenuAttributes();

// Pops the menu up as a context menu of the view at the point (in the view's
// coordinates) and returns when it closes. With the small or mini control size the
// menu shows the system font of that size; with the regular size (0) the default
// menu font. Answers the chosen item, or none.
QAction* popUpWithEvent(
    QMenu* menu, const QSinglePointEvent* event, QWidget* view, const QPointF& location, int controlSize);
// The same at the event's location.
QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view, int controlSize);
QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view);

// Filling when the menu opens: `needsUpdate` runs on QMenu::aboutToShow, each
// time, before the items are validated.
void setMenuNeedsUpdate(QMenu* menu, std::function<void(QMenu*)> needsUpdate);
// The description dictionary of a menu filled when it opens (what to fill in). The
// menu keeps it, so it lives as long as the menu does.
void setMenuDescription(QMenu* menu, const ZRDictionary& description);
ZRDictionary menuDescription(const QMenu* menu);

// Menus whose items the application validates when they open and when a shortcut
// is pressed (the menu bar's and the context menus). Submenus added by
// addSubmenuItem inherit it.
void setValidatesItems(QMenu* menu, bool validates);
bool validatesItems(const QMenu* menu);

// Shows each alternate whose modifiers are exactly the held ones in place of the
// item above it, and the items themselves otherwise.
void updateAlternates(QMenu* menu, Qt::KeyboardModifiers modifiers);
// Whether the menu has an alternate item.
bool hasAlternates(const QMenu* menu);
