#pragma once

#include "platform/values/ZRValue.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <Qt>

class QAction;
class QMenu;

// Small steps the browser menus and the library menu share.
namespace ZRBrowserMenuItems {

// The icon of a library item's image, made once per image.
QIcon iconForImage(const QImage& image);

// Removes one item; it goes later (it may be choosing itself), with its submenu
// when the menu owns that. Kept items only leave the menu.
void discardItem(QMenu* menu, QAction* item, const QList<QAction*>& kept = {});
// Removes the items from the index on, sparing the last `bottom` ones.
void discardItemsFrom(QMenu* menu, int index, int bottom = 0, const QList<QAction*>& kept = {});

// A click on an item that opens a submenu chooses the item itself (its triggered
// signal) and closes the menus, when the item is marked so. The menu watches its
// own clicks once this was called for it.
void setChoosesOnClick(QAction* item, QMenu* menu);

// The description record fills the menu each time it opens (the container
// record's menuNeedsUpdate); the menu keeps the record as long as it lives.
void setMenuDescription(QMenu* menu, const ZRDictionary& description);
ZRDictionary menuDescription(const QMenu* menu);

// The item's place in an indented list (0: none).
void setIndentation(QAction* item, int level);
int indentation(const QAction* item);

// The item stands in for the one above it while exactly the modifiers are held.
void makeAlternate(QAction* item, Qt::KeyboardModifiers modifiers);

} // namespace ZRBrowserMenuItems
