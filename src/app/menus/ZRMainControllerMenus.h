#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

class QAction;
class QMenu;
class QObject;

// The controller's part of the menus: the context menus of the browser, the
// outline and the player and the small item actions beside them (built by
// ZRContextMenuBuilder, docs/menus.md), the rule of which movies an action without
// represented movies applies to, and the menus' filling and validation when they
// open (ZRMenuValidation). The contextMenuFor... entry points and
// infoMovieRepresentationsFromRepresentingObject are declared with the application
// facet, where the views found them first.
class ZRMainControllerMenus {
public:
    // === Context menus (menus/ZRMainControllerContextMenus.cpp) ===

    // A new menu "Context" for the items (library items: movies and containers); the
    // caller owns it. The info pool goes into the info record for a single movie;
    // the sort and rearrange submenus are added when asked.
    QMenu* contextMenuForItems(
        const ZRArray& items, const ZRArray& infoPool, bool addSortAndRearrangeMenusIfAppropriate);
    // The current movie's menu (the player's); null without a current movie.
    QMenu* contextMenuForCurrentMovie();
    // Display name -> application (entry path) of the applications that open the
    // movies, nil when none (ZROpenWithApplications).
    ZRDictionary applicationsForMovieRepresentations(
        const ZRArray& movies, bool includeMe, QString* commonDefaultApplicationPath);
    // Appends the "Rating" heading with a copy of the rating menu for the movies.
    void addRatingMenuItemsForMovieRepresentations(const ZRArray& movies, QMenu* menu);
    // The movies an action without represented movies applies to: the current movie
    // when the player window is in front, else the selection of the focused list,
    // grid or outline (the info editor keeps its own list under the rule's name).
    ZRArray actionMovieRepresentations();
    // The outline's selection while the library pane can be used, else nil.
    ZRArray accessibleSelectedLibraryItems();

    // === Item actions (menus/ZRMainControllerItemActions.cpp) ===

    void openWithApplicationFromMenuItem(QAction* menuItem);
    void alwaysOpenWithApplicationFromMenuItem(QAction* menuItem);
    void alignDatesFromMenuItem(QAction* menuItem);
    void toggleLibraryFontSize(QObject* sender);
    void deleteItemsFromMenuItem(QAction* menuItem);

    // === Filling and validation (menus/ZRMainControllerMenuValidation.cpp) ===

    // Fills the controller's menus just before they open (last watched, conversion,
    // presentation modes, rating, sort, rearrange, library folder, columns).
    void menuNeedsUpdate(QMenu* menu);
    // Whether the item is enabled now; sets its title and state where they follow
    // the state.
    bool validateMenuItem(QAction* item);

protected:
    ZRMainControllerMenus() = default;
    ~ZRMainControllerMenus() = default;
};
