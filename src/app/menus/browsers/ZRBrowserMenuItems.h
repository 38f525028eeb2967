#pragma once

#include "platform/values/ZRValue.h"

#include <QIcon>
#include <QImage>

class QAction;
class QMenu;

// Small steps the browser menus and the library menu share, on the menu item
// model of foundation/gui (ZRMenuItemExtensions.h, ZRMenuExtensions.h).
namespace ZRBrowserMenuItems {

// The icon of a library item's image, made once per image.
QIcon iconForImage(const QImage& image);

// The menu keeps the description record and fills from it each time it opens
// (the record's menuNeedsUpdate: tag browser, context browser).
void fillFromDescription(QMenu* menu, const ZRDictionary& description);

// A click on the item, which opens a submenu, chooses the item itself (its
// action) and closes the menus. The menu watches its own clicks once this was
// called for one of its items.
void setChoosesOnClick(QAction* item, QMenu* menu);

} // namespace ZRBrowserMenuItems
