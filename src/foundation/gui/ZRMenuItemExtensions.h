#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>

class QAbstractButton;
class QAction;
class QIcon;
class QObject;

// Extensions of menu items: the one item model of every menu of the application.
// Main thread only.
//
// An item is a QAction. What it carries is kept on the action itself, so that it
// lives exactly as long as the item:
// - its represented object, a ZRValue in the action's data (shared references to
//   movies and records, never a raw pointer);
// - its tag, the property "tag";
// - its action: a name (the selector-like name the menu validation dispatches on,
//   "showMovieInfo") with the target it is sent to and what choosing it does;
// - its title and a title suffix kept apart;
// - its state: off, on (checked) or mixed;
// - whether it is the alternate of the item above it, and for which modifiers.

// The title followed by a suffix in grey, in the menu font of the size. A null title
// keeps the item's title; a null suffix sets the title alone (or changes nothing
// when no title is given).
//
// Qt menus draw an item's title in one colour, so the suffix shows in the menu's
// text colour; plainTitle() and titleSuffix() keep the two parts apart.
void setTitle(QAction* item, const QString& title, const QString& suffix, qreal size);
void setTitleSuffix(QAction* item, const QString& suffix, qreal size);
// The title and the suffix set last (empty for none).
QString plainTitle(const QAction* item);
QString titleSuffix(const QAction* item);
// The item's place in an indented list (0: none), shown as a blank of one em per
// level before the title; plainTitle() stays the title alone.
void setIndentationOfItem(QAction* item, int level);
int indentationOfItem(const QAction* item);

// What the item's action works on (a library item, an info record, a list ID...),
// kept in the action's data; nil when it carries none.
void setRepresentedObject(QAction* item, const ZRValue& object);
ZRValue representedObject(const QAction* item);
// The item's tag (the property "tag"), 0 when it has none.
int tagOfItem(const QObject* item);
void setTagOfItem(QObject* item, int tag);

// The item's action: choosing it calls `perform` with the item, as long as the
// target lives. The name is what the menu validation dispatches on. An item with
// an action is enabled (the validation decides later); setting a new action
// replaces the old one. An item without action is a heading or label and stays
// disabled.
void setItemAction(QAction* item, QObject* target, const QString& name, std::function<void(QAction*)> perform);
// The target as the member function it calls with the item.
template <class Target, class Owner, class Sender>
void setItemAction(QAction* item, Target* target, const QString& name, void (Owner::*member)(Sender*))
{
    Owner* owner = target;
    setItemAction(item, target, name, [owner, member](QAction* sender) { (owner->*member)(sender); });
}
// Removes the action: the item becomes a label.
void removeItemAction(QAction* item);
// A new item like the given one: title, suffix, icon, shortcut, tag, represented
// object, action, state and alternate; owned by the parent.
QAction* copyOfItem(const QAction* item, QObject* parent);
// The action's name (empty for an item without action) and its target (null when
// none, or when the target is gone).
QString actionNameOfItem(const QAction* item);
QObject* targetOfItem(const QAction* item);

// The state of an item. On shows the check mark; mixed shows a dash in its place
// (the item's own icon is kept aside meanwhile and comes back with another state).
enum class ZRMenuItemState { Off = 0, On = 1, Mixed = -1 };
void setStateOfItem(QAction* item, ZRMenuItemState state);
void setStateOfItem(QAction* item, bool on);
ZRMenuItemState stateOfItem(const QAction* item);
// The icon the item shows in the off and on states.
void setIconOfItem(QAction* item, const QIcon& icon);

// Alternates. An alternate stands directly below the item it replaces and is
// hidden until exactly its modifiers are held while the menu is open (see
// ZRMenuTracking). Option is Alt or Shift; Control+Option is Ctrl+Shift;
// Control+Option+Command is Ctrl+Alt+Shift.
enum class ZRAlternateModifiers { None = 0, Option, ControlOption, ControlOptionCommand };
void setAlternateOfItem(QAction* item, ZRAlternateModifiers modifiers);
ZRAlternateModifiers alternateModifiersOfItem(const QAction* item);
inline bool isAlternateItem(const QAction* item)
{
    return alternateModifiersOfItem(item) != ZRAlternateModifiers::None;
}
// The alternate modifiers that the held keyboard modifiers stand for (None when
// they stand for none).
ZRAlternateModifiers alternateModifiersForKeyboardModifiers(Qt::KeyboardModifiers modifiers);
// The hint of a menu that has alternates: "Hold [Alt] to ...": the key name the
// desktop uses for Option.
QString optionKeyName();

// Choosing the item clicks the control; a control with a performClick(QObject*)
// request of its own (the context buttons) gets that request instead.
void setTargetControl(QAction* item, QAbstractButton* control);
QAbstractButton* targetControl(const QAction* item);
