// The context menus' entry points and the rule of which movies an action without
// represented movies applies to (ZRMainControllerMenus, ZRMainControllerApplication).

#include "app/ZRMainController.h"
#include "app/menus/ZRContextMenuBuilder.h"
#include "app/menus/ZROpenWithApplications.h"
#include "browser/ZRGroupView.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRWindowActivationOrder.h"
#include "library/items/ZRItemArray.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QMenu>

namespace {
// Routes the requests for a context menu, whether for the current movie, grid items, group list
// rows or a library item, into contextMenuForItems, which hands them to a builder made for that
// one menu. The callers differ mainly in the pool they pass along and in whether they ask for the
// sort and rearrange menus. The queries further down work out the movies a command applies to: a
// record carried by the menu item comes first where there is one, else window order, keyboard
// focus and selection decide. That answer is worked out afresh on each call, so it can change
// between opening a menu and running its action.
ZRMainController& controllerOf(ZRMainControllerMenus* facet) { return static_cast<ZRMainController&>(*facet); }
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

bool isMovieItem(const ZRValue& item) { return item.objectAs<ZRMovieRepresentationPrototype>() != nullptr; }

// The movies of the items: one movie item is that movie, else the movies they hold.
ZRArray moviesOfItems(ZRMainController& controller, const ZRArray& items)
{
    // A lone movie item is taken as it is and never reaches the collector; a lone container or a
    // mix of several items does.
    if (items.count() == 1 && isMovieItem(items.objectAtIndex(0)))
        return ZRArray { items.objectAtIndex(0) };
    ZRArray movies = ZRArray::create();
    controller.collectMovieRepresentations(movies, false, items, {}, true, true, false, nullptr);
    return movies;
}

// False when either widget is null. The equality test is needed because isAncestorOf does not
// count a widget as its own ancestor.
bool isViewOrInside(const QWidget* focus, const QWidget* view)
{
    return focus && view && (focus == view || view->isAncestorOf(focus));
}
} // namespace

// --- Builders ---

QMenu* ZRMainControllerMenus::contextMenuForItems(
    const ZRArray& items, const ZRArray& infoPool, bool addSortAndRearrangeMenusIfAppropriate)
{
    // A nil item array is replaced by an empty one before the builder sees it, while the pool is
    // passed on unchanged, nil or not. The builder is a temporary that ends with this statement;
    // the menu outlives it and belongs to the caller.
    return ZRContextMenuBuilder(controllerOf(this))
        .build(items.isNil() ? ZRArray::create() : items, infoPool, addSortAndRearrangeMenusIfAppropriate);
}

QMenu* ZRMainControllerMenus::contextMenuForCurrentMovie()
{
    // Without a current movie the answer is nullptr rather than an empty menu, so callers have to
    // test it.
    const ZRValue movie = controllerOf(this).currentMovieRepresentation();
    if (!isMovieItem(movie))
        return nullptr;
    return contextMenuForItems(ZRArray { movie }, ZRArray(), false);
}

QMenu* ZRMainControllerApplication::contextMenuForGroupViewItems(const ZRArray& items)
{
    // The pool is the shown group's movie items, not just the items clicked.
    return controllerOf(this).contextMenuForItems(items, groupMovieItems(), true);
}

QMenu* ZRMainControllerApplication::contextMenuForGroupListRowIndexes(const QList<int>& rows)
{
    // No rows still gives a menu, built for an empty item array.
    return contextMenuForGroupViewItems(rows.isEmpty() ? ZRArray::create() : groupListItemsForIndexSet(rows));
}

QMenu* ZRMainControllerApplication::contextMenuForLibraryItem(const ZRValue& item)
{
    ZRMainController& controller = controllerOf(this);
    ZRArray items = ZRArray::create();
    ZRArray pool;
    if (!item.isNil()) {
        items.addObject(item);
        // Only an item that is no container gets its sorted siblings as the pool; for a container,
        // or no item at all, the pool stays nil.
        if (!ZRLibraryContainer::isContainerValue(item))
            pool = controller.sortedSiblingsOfLibraryItem(item);
    }
    QMenu* menu = controller.contextMenuForItems(items, pool, false);
    addSeparatorIfNecessary(menu);
    QAction* largeFont = addActionItem(menu, ZRLocalizedString("Large Font"), &controller,
        QStringLiteral("toggleLibraryFontSize"), &ZRMainController::toggleLibraryFontSize);
    // Reads the same default that toggleLibraryFontSize flips, so the tick shows the state before
    // the click.
    setStateOfItem(largeFont, ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Large Font")));
    return menu;
}

// --- Queries ---

ZRDictionary ZRMainControllerMenus::applicationsForMovieRepresentations(
    const ZRArray& movies, bool includeMe, QString* commonDefaultApplicationPath)
{
    // The optional keeps "no common default" apart from a common default whose path is empty.
    // Without one, the caller's string is left untouched, so it should be initialised before the
    // call.
    std::optional<QString> common;
    const ZRDictionary applications
        = ZROpenWithApplications::applicationsForMovieRepresentations(movies, includeMe, &common);
    if (commonDefaultApplicationPath && common)
        *commonDefaultApplicationPath = *common;
    return applications;
}

void ZRMainControllerMenus::addRatingMenuItemsForMovieRepresentations(const ZRArray& movies, QMenu* menu)
{
    QMenu* ratings = controllerOf(this).ratingMenu();
    if (!menu || !ratings)
        return;
    const int rating = commonRating(movies);
    // The movies are attached to a copy, because the controller's own rating menu carries none and
    // follows the selection. The copy's shortcuts are cleared since Qt treats one key sequence on
    // two active actions as ambiguous and triggers neither.
    QMenu* copy = copyOfMenu(ratings, menu);
    for (QAction* item : copy->actions()) {
        if (item->isSeparator())
            continue;
        setRepresentedObject(item, movies);
        item->setShortcut(QKeySequence());
        setStateOfItem(item, tagOfItem(item) == rating);
    }
    addSubmenuItem(menu, ZRLocalizedString("Rating"), copy);
}

ZRArray ZRMainControllerMenus::accessibleSelectedLibraryItems()
{
    // An inaccessible playlist gives a nil array, not an empty one, which is why
    // actionMovieRepresentations tests isNil before isEmpty.
    ZRMainController& controller = controllerOf(this);
    return controller.isPlaylistAccessible() ? controller.selectedLibraryItems() : ZRArray();
}

ZRArray ZRMainControllerMenus::actionMovieRepresentations()
{
    // The numbered cases are tried in order and the first that applies decides, even when it
    // yields no movies: an empty group list with the focus does not fall through to the current
    // movie.
    ZRMainController& controller = controllerOf(this);
    const ZRValue current = controller.currentMovieRepresentation();
    const bool hasCurrent = isMovieItem(current);
    QWidget* mainWindow = controller.mainWindow();
    // 1. The player window in front of the main window: the current movie.
    if (hasCurrent && controller.playerView()) {
        QWidget* playerWindow = controller.playerView()->window();
        const QList<QWidget*> ordered = ZRWindowActivationOrder::orderedWindows();
        const qsizetype player = ordered.indexOf(playerWindow);
        const qsizetype main = mainWindow ? ordered.indexOf(mainWindow) : -1;
        // Lower indexes are nearer the front. Player 0 and main 2 choose the current movie, player
        // 1 and main 0 do not; a main window missing from the list (-1) counts as behind, a player
        // window missing from it rules this case out.
        if (playerWindow && playerWindow != mainWindow && playerWindow->isVisible() && player >= 0
            && (main < 0 || main > player))
            return ZRArray { current };
    }
    // 2. No main window: none.
    if (!mainWindow || !mainWindow->isVisible())
        return ZRArray::create();
    // 3. The group list or grid has the focus: its selection, else the shown group.
    QWidget* focus = mainWindow->focusWidget();
    const bool inList = isViewOrInside(focus, controller.groupList());
    const bool inGrid = isViewOrInside(focus, controller.groupView());
    if (inList || inGrid) {
        ZRArray items = inList ? controller.selectedGroupListItems() : ZRArray::create();
        if (inGrid) {
            if (auto* grid = qobject_cast<ZRGroupView*>(controller.groupView()))
                items = grid->selectedItems();
        }
        ZRArray movies = moviesOfItems(controller, items);
        // Reached with an empty selection and also when the selected items hold no movies; the
        // shown container's children then stand in for them.
        if (movies.isEmpty() && ZRLibraryContainer::isContainerValue(controller.groupItemsParent())) {
            const ZRArray children = ZRLibraryContainer::fromValue(controller.groupItemsParent()).sortedChildren();
            controller.collectMovieRepresentations(movies, false, children, {}, true, true, false, nullptr);
        }
        return movies;
    }
    // 4. The outline has the focus and a usable selection.
    if (isViewOrInside(focus, controller.libraryList())) {
        const ZRArray selected = accessibleSelectedLibraryItems();
        if (!selected.isNil() && !selected.isEmpty())
            return moviesOfItems(controller, selected);
    }
    // 5. The current movie, else none.
    return hasCurrent ? ZRArray { current } : ZRArray::create();
}

ZRArray ZRMainControllerApplication::infoMovieRepresentationsFromRepresentingObject(QObject* sender, ZRArray* pool)
{
    // Cleared before anything else, so a caller that reuses its array does not keep the pool of an
    // earlier call when the rule below answers.
    if (pool)
        *pool = ZRArray();
    const auto* item = qobject_cast<QAction*>(sender);
    const ZRDictionary record = item ? representedObject(item).toDictionary() : ZRDictionary();
    // The presence of the key decides, not its content: a record with an empty "Movies" array is
    // answered as empty and does not fall back to the selection. A sender that is null or no
    // QAction has no record and takes the fallback.
    if (!record.isNil() && record.containsKey(QStringLiteral("Movies"))) {
        if (pool)
            *pool = record.arrayForKey(QStringLiteral("Pool"));
        return record.arrayForKey(QStringLiteral("Movies"));
    }
    return controllerOf(this).actionMovieRepresentations();
}
