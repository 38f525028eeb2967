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
    setMenuNeedsUpdate(
        menu, [](QMenu* opening) { ZRLibraryContainer(menuDescription(opening)).menuNeedsUpdate(opening); });
}

void addSortAndRearrangeSubmenus(ZRMainController&, QMenu*)
{
    // Still to come with the sort and rearrange menus: the sort part and the
    // rearrange part for the shown group (addSortAndRearrangeSubmenusToMenu).
}

void addTagBrowserDescriptions(ZRMainController&, const ZRValue& movie, QMenu* submenu, QAction* item)
{
    // Still to come with the tag browser: one description per tag of the movie
    // (addTagMatchesMenuItemsForMovieRepresentation); until then one for the movie,
    // which the tag browser's filler answers with "No Matches".
    attachMenuDescription(submenu, ZRDictionary { { QStringLiteral("_TagBrowserMenuDelegate_"), movie } });
    setRepresentedObject(item, menuDescription(submenu));
}
