/*
 * Thin entry points for description-driven menus: one stores a description on a menu and hooks its
 * opening, the other two forward to the controller.
 */
#include "app/menus/ZRMenuDescriptions.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"

#include <QMenu>

void attachMenuDescription(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    setMenuDescription(menu, description);
    // The description is read back from the menu at opening, so one set later takes effect without
    // a new callback.
    setMenuNeedsUpdate(
        menu, [](QMenu* opening) { ZRLibraryContainer(menuDescription(opening)).menuNeedsUpdate(opening); });
}

void addSortAndRearrangeSubmenus(ZRMainController& controller, QMenu* menu)
{
    controller.addSortAndRearrangeSubmenusToMenu(menu);
}

void addTagBrowserDescriptions(ZRMainController& controller, const ZRValue& movie, QMenu* submenu, QAction* item)
{
    controller.addTagMatchesMenuItemsForMovieRepresentation(movie, submenu, item);
}
