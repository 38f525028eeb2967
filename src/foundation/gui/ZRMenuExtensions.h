#pragma once

#include "foundation/gui/ZRTextAttributes.h"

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
// Items are QActions. An item "without action" is a heading or label: it is shown
// disabled, as the original's menus show items that nobody handles. Removed items
// that the menu owns are deleted (later, so that an item may remove itself).

// Removes the items between the first `top` and the last `bottom`.
void removeItemsSparingAtTop(QMenu* menu, int top, int bottom);
// Appends the items in order; items without an owner become the menu's.
void addItems(QMenu* menu, const QList<QAction*>& items);
// Appends an item with the title and action and no shortcut; with attributes, its
// title is shown in their font (Qt menus take no text colour per item, so a colour
// in the attributes is not shown).
QAction* addItemWithTitle(QMenu* menu, const QString& title, const ZRTextAttributes* attributes,
    const std::function<void()>& action);
QAction* addNonActionItemWithTitle(QMenu* menu, const QString& title);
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
QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view, const QPointF& location,
    int controlSize);
// The same at the event's location.
QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view, int controlSize);
QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view);
