#pragma once

#include "platform/values/ZRValue.h"

class QAction;
class QMenu;
class ZRMainController;

// Menus filled when they open from a description dictionary (the tag browser,
// the context browser, the library menu): the menu keeps its description, and
// the container record's menuNeedsUpdate fills it at every opening.
void attachMenuDescription(QMenu* menu, const ZRDictionary& description);

// The sort and rearrange parts of a context menu for the shown group.
void addSortAndRearrangeSubmenus(ZRMainController& controller, QMenu* menu);
// The "Similar Movies" submenu's descriptions for the movie's tags (the submenu and
// the item that holds it).
void addTagBrowserDescriptions(ZRMainController& controller, const ZRValue& movie, QMenu* submenu, QAction* item);
