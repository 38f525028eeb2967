#pragma once

#include "app/ZRMainWindow.h"
#include "app/dragging/ZRTableViewDropOperation.h"
#include "app/menus/browsers/ZRContextBrowser.h"
#include "browser/ZRMovieOutlineView.h"
#include "kit/controls/ZRStatusFieldsDelegate.h"
#include "browser/ZRSolomonShiftButtonDelegate.h"
#include "kit/scopebar/LTScopeBarDelegate.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "library/items/ZRListID.h"
#include "platform/values/ZRValue.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRectF>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAbstractItemView;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QMimeData;
class QModelIndex;
class QItemSelection;
class QScreen;
class QTreeView;
class ZRItemPlaces;
class ZRLibraryOutlineModel;
class ZRMovieCell;

// The application controller's own part: start-up and shutdown, the application's
// events, the main window's state, the library outline and the selections, menus,
// names lists, deletion, preferences and the scope-bar delegate. The blocks below
// follow the features; each block's source is named at its head.
//
// The views and menus come from the interface files "MainMenu" and "MainWindow"
// (docs/interface-files.md); the operations act on whatever of them is loaded, so
// that the library model's tests can run the controller without windows.
class ZRMainControllerApplication : public LTScopeBarDelegate,
                                    public ZRStatusFieldsDelegate,
                                    public ZRSolomonShiftButtonDelegate {
public:
    // === Start-up (ZRMainControllerLaunching.cpp; docs/start-up-and-shutdown.md) ===

    // Before the first event: the shared movie-image loader, the earlier product's
    // settings imported once, the registered defaults.
    void applicationWillFinishLaunching();
    // After the main menu has loaded: the start-up steps in their order, from the
    // pre-startup scripts to allowing the crawler.
    void applicationDidFinishLaunching();
    // Runs the user's scripts stored under "Pre-Startup Scripts", "Post-Startup
    // Scripts" or "Termination Scripts", in order, each waited for.
    void runScriptsForTimeKey(const QString& key);

    // === Application events and shutdown (ZRMainControllerTermination.cpp) ===

    void applicationDidBecomeActive();
    void applicationDidResignActive();
    void applicationDidChangeScreenParameters();
    // The user started the application again; always answers false.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Files handed over by the system (the command line of a later start).
    bool applicationOpenFile(const QString& path);
    void applicationOpenFiles(const QStringList& paths);
    // The Quit command: asks about active downloads and conversions first.
    void quit(QObject* sender);
    // Answers whether termination was requested (false when the user cancelled).
    bool quitGracefully(bool ask);
    // The shutdown steps in their order; answers whether the application may end now.
    bool applicationShouldTerminate(QObject* sender);
    // A bulleted list of item names (or paths), at most ten lines.
    QString namesListForItems(
        const ZRArray& items, const QStringList& files, bool listReadablePaths, const QString& relativeToPath);

    // The modal alerts of the controller (message, informative text and button
    // titles, the default button first); answers the index of the button clicked.
    // Tests answer for the user with the library's alert runner.
    int runAlert(const QString& message, const QString& informativeText, const QStringList& buttons);

    // === Main window state (ZRMainControllerWindowState.cpp) ===

    ZRMainWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(ZRMainWindow* window);
    void showMainWindowByFadingIn(bool fadeIn);
    void showMainWindow(QObject* sender);
    void showMainWindowIfNotVisible();
    bool showPlayerWindowIfNotVisible(bool onlyIfHidden);
    void showMainOrPlayerWindowIfNotVisible();
    // False while presenting, else the opposite of "Hide Library".
    bool isPlaylistAccessible();
    void updateWindowTitles();
    void updateStatusFields() override;
    void updateStatusForWindow(QWidget* window, const ZRValue& movie);
    void updateButtons();
    void updateMainWindowMinimumSizeAndLibraryListWidthConstraints();
    void resizeMainWindowForGroupViewing();
    void trimPreviewSize();
    void setLibraryToolbarVisible(bool visible, bool animate);
    void hideLibraryToolbar(QObject* sender);
    void setPlaylistVisible(bool visible, bool animate, bool isInitialSetup);
    void togglePlaylistVisibility(QObject* sender);
    // YES when the main window shows the player or the grid of a group.
    bool hasBlackInterface();
    // The window a view is in; null for a view held aside (in no window).
    static QWidget* windowOfView(const QWidget* view);
    // A new context menu for a few of the controller's own views (null for
    // others), made anew at each call; the caller owns it.
    QMenu* menuForView(QWidget* view);
    // The movies a menu item designates: the "Movies" of the info record it
    // represents (with its "Pool" when asked for), else (and for no sender) the
    // movies an action without represented movies applies to, and no pool: the
    // current movie when the player window is in front, else the selection of the
    // focused list, grid or outline (actionMovieRepresentations).
    ZRArray infoMovieRepresentationsFromRepresentingObject(QObject* sender, ZRArray* pool);

    // The progress sheet (the interface file "Progress").
    void showProgressSheetWithStatus(const QString& status, bool isIndeterminate, QWidget* forWindow, bool mayCancel);
    void hideProgressSheetIfVisible();
    bool isProgressSheetVisible() const;
    // While the sheet shows: its text (a null text keeps the old one) and the bar's
    // percentage, drawn at once.
    void setProgressSheetStatus(const QString& text, int percent);
    QDialog* progressPanel() const { return m_progressPanel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* progressText() const { return m_progressText; }
    QPushButton* progressCancelButton() const { return m_progressCancelButton; }

    // The window delegate's answers (main window, dedicated player window, panels).
    bool windowShouldClose(QWidget* window);
    void windowDidResize(QWidget* window);
    void windowDidBecomeKey(QWidget* window);
    void windowDidResignKey(QWidget* window);
    // Once per pass of the event loop (the application object calls it).
    void windowDidUpdate(QWidget* window);

    // === Interface refresh, search and view mode (ZRMainControllerInterfaceRefresh.cpp) ===

    // Puts the main window in line with the state: where the player lives, the
    // shown group (groupItemsParent and its items) and its view mode, the sorting,
    // the search scope bar, the preview-size slider, then titles, status lines,
    // buttons and window levels. Every refresh and selection change ends here.
    void updateUserInterface();
    // Places the search field and the "Find More Matches" button.
    void updateSearchControls();
    // The search field's action: an empty field searches at once, a typed text
    // after a pause of half a second.
    void changeSearchString(QObject* sender);
    // The shown group takes the search field's text as its query.
    void updateSearchResults();
    // Filters the shown group to the menu item's items ("==" and their unique IDs).
    void filterFromMenuItem(QAction* menuItem);
    // The three view-mode buttons and the preview-size slider.
    void changeGroupViewMode(QObject* sender);
    void changePreviewSize(QObject* sender);
    // The slider's new value with the modifiers held: Option sets the column count
    // of an adjusting grid, and without Shift, Option or Command the width snaps to
    // one at which the columns fill the grid.
    void changePreviewSizeWithModifiers(QSlider* slider, Qt::KeyboardModifiers modifiers);
    // Redraws the grid's visible part half a second after the first of a run of
    // requests; the requests meanwhile are absorbed.
    void updateMovieRepresentationPreviewsAfterDelay();
    // Redraws the movie's tile, renewing its movie when asked.
    void updateMovieRepresentationPreview(const ZRValue& movie, bool updateMovie);
    // The largest preview image size changed: the shown tiles load their images
    // again, every other movie drops its cached ones (on the next pass).
    void previewSizeDidChange();
    void uncacheImagesInResponseToPreviewSizeChange();
    void toggleDebugLogging(QObject* sender);
    void toggleHoveringHeaders(QObject* sender);
    void toggleAdjustedSizes(QObject* sender);

    // === The library outline (ZRMainControllerOutline.cpp) ===
    // Its data source and delegate; the lazy model of libraryList asks these.

    ZRMovieOutlineView* libraryList() const { return m_libraryList; }
    ZRLibraryOutlineModel* libraryListModel() const;
    // Forgets the outline's rows; it asks again (the refresh does this).
    void reloadLibraryList();
    // The visible top-level storages, with a spacer row before each when asked.
    ZRArray visibleTopLevelItemsWithSpacers(bool withSpacers);
    ZRArray visibleTopLevelItems() { return visibleTopLevelItemsWithSpacers(false); }
    // Whether the container lists its movies in the outline ("Source List Display Mode").
    bool outlineViewShowMovieChildrenOfContainer(QTreeView* outlineView, const ZRValue& container);
    // The children the outline shows below an item (nil: the root), in their order.
    ZRArray outlineViewChildrenOfItem(QTreeView* outlineView, const ZRValue& item);
    qsizetype outlineViewNumberOfChildrenOfItem(QTreeView* outlineView, const ZRValue& item);
    ZRValue outlineViewChildOfItem(QTreeView* outlineView, qsizetype index, const ZRValue& item);
    bool outlineViewIsItemExpandable(QTreeView* outlineView, const ZRValue& item);
    QString outlineViewObjectValueForTableColumnByItem(QTreeView* outlineView, int column, const ZRValue& item);
    // Renames the item (a container keeps its name when the new one is empty).
    void outlineViewSetObjectValueForTableColumnByItem(
        QTreeView* outlineView, const QString& value, int column, const ZRValue& item);
    double outlineViewHeightOfRowByItem(QTreeView* outlineView, const ZRValue& item);
    bool outlineViewShouldSelectItem(QTreeView* outlineView, const ZRValue& item);
    bool outlineViewCanEditItem(QTreeView* outlineView, const ZRValue& item);
    bool outlineViewShouldEditTableColumnItem(QTreeView* outlineView, int column, const ZRValue& item);
    bool treatAsGroupItem(const ZRValue& item);
    void outlineViewSelectionDidChange(QTreeView* outlineView);
    // Fills the row's cell: playing mark, status, progress, cancel glyph, icon,
    // heading style.
    void outlineViewWillDisplayCellForTableColumnItem(
        QTreeView* outlineView, ZRMovieCell& cell, int column, const ZRValue& item);
    // Select All in the outline goes to the browser when it shows the selected group.
    bool handleSelectAllRequestFromCollectionView(QWidget* view);
    // Double clicks in the outline and the group list: a movie is chosen, anything
    // else returns to the group when the player is in the main window.
    void tableViewDidReceiveDoubleClickInRow(QAbstractItemView* table, const QModelIndex& row);
    void doubleClickItem(const ZRValue& item);
    // A new context menu for the item (nil: none); the caller owns it.
    QMenu* contextMenuForLibraryItem(const ZRValue& item);
    // A new context menu for items of the grid (nil items: its background); the
    // caller owns it.
    QMenu* contextMenuForGroupViewItems(const ZRArray& items);
    // A new context menu for the group list's rows (sorted; none: its background);
    // the caller owns it.
    QMenu* contextMenuForGroupListRowIndexes(const QList<int>& rows);
    bool deleteSelectedItemsFromCollectionView(QWidget* view);
    // The drag data of outline items, or null when they may not be dragged.
    QMimeData* outlineViewWriteItemsToPasteboard(QTreeView* outlineView, const ZRArray& items);
    // The drag data of the group list's rows, or null: no drag starts from a press
    // on the rating column (the stars take it); pressedColumn is its identifier.
    QMimeData* tableViewWriteRowsWithIndexesToPasteboard(
        QAbstractItemView* table, const QList<int>& rows, const QString& pressedColumn);
    // Each drag source drops the dragged items when its drag ends.
    void invalidateDraggedLibraryItemsCache();

    // === Library and group selection (ZRMainControllerSelection.cpp; docs/selection-freezing.md) ===

    // The items at the outline's selected rows in row order; nil when none.
    ZRArray selectedLibraryItems();
    // The one selected container, or nil; and that container unless it is a storage.
    ZRDictionary selectedContainer();
    ZRDictionary selectedNonTopLevelContainer();
    // The shown group (set by the interface update) and its movie and subgroup items.
    ZRValue groupItemsParent() const { return m_groupItemsParent; }
    void setGroupItemsParent(const ZRValue& group) { m_groupItemsParent = group; }
    ZRArray groupMovieItems() const { return m_groupMovieItems; }
    void setGroupMovieItems(const ZRArray& items) { m_groupMovieItems = items.isNil() ? ZRArray::create() : items; }
    ZRArray groupSubgroupItems() const { return m_groupSubgroupItems; }
    void setGroupSubgroupItems(const ZRArray& items)
    {
        m_groupSubgroupItems = items.isNil() ? ZRArray::create() : items;
    }
    ZRArray groupListItemsForIndexSet(const QList<int>& rows);
    ZRArray selectedGroupListItems();

    void selectFirstItem();
    void setLibrarySelectionFromUserDefaultsOrSelectFirstItem();
    bool revealLibraryItems(const ZRArray& items, bool select);
    bool revealLibraryItem(const ZRValue& item, bool select);
    void selectLibraryItems(const ZRArray& items);
    void selectLibraryItem(const ZRValue& item);
    void selectGroupListItems(const ZRArray& items);
    void chooseContainer(const ZRValue& item);
    void chooseGroup(const ZRValue& container);
    void chooseGroupFromMenuItem(QAction* menuItem);
    void showLibraryItemFromMenuItem(QAction* menuItem);
    void showGroupItemFromMenuItem(QAction* menuItem);
    void performTextFinderAction(QObject* sender);
    void searchMore(QObject* sender);
    void clearPlaylist(QObject* sender);

    // Freezing around a refresh (nests; an unfreeze without a freeze does nothing).
    void freezeSelections();
    void unfreezeSelections();
    void releaseFrozenSelections();
    // Freezes and refreshes with the frozen selections on the next pass of the
    // event loop, which lifts the freeze; changes before it join the pending one.
    void updateLibraryWithFrozenSelectionsSoon();
    bool isSelectionFrozen() const { return m_selectionFreezeLevel > 0; }
    int selectionFreezeLevel() const { return m_selectionFreezeLevel; }
    void correctLibrarySelection();

    void storeLibraryListExpansionState();
    void restoreLibraryListExpansionState();
    void storeExpansionStateOfLibraryItems(const ZRArray& items, ZRArray& expandedIDs);

    void storeOrRestore(bool restore, const QRectF& visibleGroupViewRect, bool saveToData);
    void storeVisibleGroupViewRect(const QRectF& rect) { storeOrRestore(false, rect, false); }
    void restoreVisibleGroupViewRect() { storeOrRestore(true, QRectF(), false); }
    void saveVisibleGroupViewRects() { storeOrRestore(false, QRectF(), true); }

    void addAndSelectItem(
        const ZRDictionary& item, const ZRDictionary& storage, const ZRValue& selectedItem, ZRArray* getSiblings);
    void addAndSelectItem(const ZRDictionary& item, const ZRDictionary& storage, ZRArray* getSiblings);
    void addContainer(QObject* sender);

    // The group list's sort column (-1: none) and direction.
    int groupListSortColumn() const { return m_groupListSortColumn; }
    bool groupListSortsDescending() const { return m_groupListSortsDescending; }
    void setGroupListSortColumn(int column);
    void setSortCriterionForSelectedContainer(const ZRListID& criterion, bool descending);
    void setSortCriterionForSelectedContainerFromMenuItem(QAction* menuItem);
    void toggleAutomaticDuplicateSorting(QObject* sender);
    void rearrangeSelectedContainer(QAction* menuItem);

    // === Menus (ZRMainControllerApplication.cpp) ===

    // --- The library menu (menus/browsers/ZRMainControllerLibraryMenu.cpp) ---
    // Rebuilt each time it opens: the filter (a search field and, while a filter
    // is typed, the criteria bar), then the library's storages with a submenu per
    // group filled when it opens, or the movies matching the filter.
    ZRDictionary mainLibraryMenuDelegate() const { return m_mainLibraryMenuDelegate; }
    QMenu* libraryMenu() const { return m_libraryMenu; }
    // The menu with the item that shows the filter (kept through every rebuild)
    // and the filter's field; the criteria bar is libraryMenuFilterScopeBar.
    void setLibraryMenu(QMenu* menu, QAction* filterItem, QLineEdit* filterField);
    // Gives the library menu its description record {"_MainLibraryMenuDelegate_":
    // YES}, which rebuilds it each time it opens, and lets its filter field rebuild
    // it at every keystroke (once; start-up does it).
    void prepareLibraryMenu();
    // Fills the menu from the library items; nil items in the library menu build
    // its top: the filter, then the matches or the storages.
    void populateLibraryMenu(QMenu* menu, const ZRArray& items);
    // Makes (item null) or updates the line of one library item; false when the
    // listing stops (the "(n more)" line of a filtered list was added).
    bool updateLibraryMenuItem(QAction* item, QMenu* menu, const ZRValue& libraryItem, qsizetype index,
        bool isFiltered, const ZRArray& siblings);
    // Empties the library menu: not for an update, all but the filter and the last
    // item (every refresh does this); for an update, all below the top `spare` items.
    void clearLibraryMenuForUpdate(bool forUpdate, int spare);
    void clearLibraryMenuForUpdate(bool forUpdate) { clearLibraryMenuForUpdate(forUpdate, 1); }
    // Whether the library menu is really open (shown), so that its submenus fill.
    bool populateSlowLibraryMenusProperly();
    // The filter field's text changed: the open menu is rebuilt around the filter.
    void libraryMenuFilterDidChange();

    // --- The browsers and the sort menus (menus/browsers/ZRMainControllerBrowserMenus.cpp) ---
    // Sets up the "Similar Movies" part of a movie's context menu: one tag
    // description per tag, each filling a submenu when it opens (a single tag's
    // matches go straight into the given submenu of the given item).
    void addTagMatchesMenuItemsForMovieRepresentation(const ZRValue& movie, QMenu* submenu, QAction* menuItem);
    // The library movies that share a value of the description's tag.
    void populateTagMatchMenu(QMenu* menu, const ZRDictionary& description);
    // The other places of the description's movie, under the groups that lead there.
    void populateContextMatchMenu(QMenu* menu, const ZRDictionary& description);
    // The criteria of the shown group, its direction and (when asked) a
    // "Rearrange by" submenu; and the one-off reorderings of the rearrange menu.
    void populateSortMenu(QMenu* menu, bool addRearrangeSubmenu);
    void populateRearrangeMenu(QMenu* menu);
    // Appends the sort and rearrange parts for the shown group to a context menu.
    void addSortAndRearrangeSubmenusToMenu(QMenu* menu);
    // The library's tag names, as the census spells them.
    QStringList libraryTagNames();
    // --- Other menus ---
    void setWatchedFromMenuItem(QAction* menuItem);
    // The menu bar of the interface file "MainMenu" (shown in the main window).
    QMenuBar* mainMenu() const { return m_mainMenu; }
    // Its menus filled when they open, and the items the menus' rules name.
    QMenu* lastWatchedMenu() const { return m_lastWatchedMenu; }
    QMenu* sortMenu() const { return m_sortMenu; }
    QMenu* rearrangeMenu() const { return m_rearrangeMenu; }
    QMenu* conversionMenu() const { return m_conversionMenu; }
    QMenu* ratingMenu() const { return m_ratingMenu; }
    QMenu* libraryFolderMenu() const { return m_libraryFolderMenu; }
    QMenu* columnMenu() const { return m_columnMenu; }
    QMenu* presentationModeMenu() const { return m_presentationModeMenu; }
    QAction* infoMenuItem() const { return m_infoMenuItem; }
    QAction* batchRenameMenuItem() const { return m_batchRenameMenuItem; }
    QAction* hoverPlaybackControlsMenuItem() const { return m_hoverPlaybackControlsMenuItem; }
    QAction* dedicatedPlayerWindowMenuItem() const { return m_dedicatedPlayerWindowMenuItem; }
    QAction* addSmartGroupMenuItem() const { return m_addSmartGroupMenuItem; }
    QAction* editSmartGroupMenuItem() const { return m_editSmartGroupMenuItem; }
    // The playback menu's items the player updates.
    QAction* playPauseMenuItem() const { return m_playPauseMenuItem; }
    QAction* muteMenuItem() const { return m_muteMenuItem; }
    QAction* currentScaleMenuItem() const { return m_currentScaleMenuItem; }
    QAction* presentationMenuItem() const { return m_presentationMenuItem; }
    QAction* aspectRatioLockMenuItem() const { return m_aspectRatioLockMenuItem; }
    // Menu actions of no feature: the product's home page, mail to support, the
    // help book, and two that do nothing.
    void goHome(QObject* sender);
    void sendMail(QObject* sender);
    void help(QObject* sender);
    void doNothing(QObject* sender) {}
    void news(QObject* sender) {}

    // === Items ===

    // Deletes the items (src/app/deleting/ZRItemDeletion.h): asks the confirmation
    // and the Trash question when told to, freezes and refreshes the interface when
    // told to; answers whether the library changed. The one-argument form asks both
    // and updates the interface.
    bool deleteItems(const ZRArray& items, bool confirm, bool confirmTrash, bool updateUI);
    bool deleteItems(const ZRArray& items) { return deleteItems(items, true, true, true); }
    // Whether the items may be dragged or deleted, and what deleting them would do
    // (src/app/deleting/ZRDeletionRules.h).
    bool canDragOrDeleteItems(const ZRArray& items, bool* byRemovingFromLibrary = nullptr, bool* orBlacklisting = nullptr);
    // Deletes one movie without any question (a cancelled download), selections frozen.
    void deleteMovieRepresentationRegardless(const ZRValue& movie);
    // The Delete key of the outline and the tables: whether the view's selection may
    // be deleted (the outline's and the group list's items by the rule above, the
    // editors' tag rows by their own), and deleting it (false when nothing was).
    bool canDeleteSelectedItemsFromCollectionView(QWidget* view);
    // === Drag and drop (ZRMainControllerDrops.cpp; docs/drag-and-drop.md) ===
    //
    // Drops files (or the dragged items) into the sibling list of the parent at the
    // index (-1: appended); answers whether the library changed.
    bool dropFileURLs(const QList<QUrl>& fileURLs, const QMimeData* draggedItems, qsizetype index,
        const ZRArray& siblings, const ZRDictionary& parent, bool dropOnParent);
    // The operation (a Qt drop action: none, copy or move) of dragging the items to
    // the parent (nil: the top level) at the raw index (-1: onto it); the outline's
    // display mode counts when it asks; a wanted new playlist's storage is answered.
    int operationForDraggingLibraryItems(const ZRArray& items, const ZRDictionary& parent, qsizetype index,
        QTreeView* outlineView, ZRDictionary* createPlaylist);
    // Whether a drop from outside may go to the parent: it must offer files, a URL or
    // iTunes tracks (promised files alone cannot be received).
    bool shouldDragExternalItemsWithTypes(const QMimeData* types, const ZRValue& parent);
    static qsizetype dropIndexInRawArray(const ZRArray& raw, qsizetype index, const ZRArray& filtered);
    // The grid: the drop (a Qt drop action; none: refused) a drag may make, and
    // taking it: answers whether the library changed.
    int validateGroupViewDrop(const QDropEvent& info);
    bool acceptGroupViewDrop(const QDropEvent& info);
    // The group list: a drop onto a row (row -1: the whole table) or above it. The
    // validation may retarget the row and operation.
    int tableViewValidateDrop(
        QAbstractItemView* table, const QDropEvent& info, int& row, ZRTableViewDropOperation& operation);
    bool tableViewAcceptDrop(QAbstractItemView* table, const QDropEvent& info, int row, ZRTableViewDropOperation operation);
    // The library outline: a drop onto the item (child index -1; nil item: onto
    // nothing) or between its shown children at the index. The validation may
    // retarget both; the outline draws its indicator at the place answered.
    int outlineViewValidateDrop(QTreeView* outlineView, const QDropEvent& info, ZRValue& item, qsizetype& childIndex);
    bool outlineViewAcceptDrop(QTreeView* outlineView, const QDropEvent& info, const ZRValue& item, qsizetype childIndex);

    // (The preferences are ZRMainControllerPreferences, src/app/preferences.)

    // === The split handle's delegate ===

    // The split handle's delegate: its own name for the key (null), the library
    // list's minimum width, and the right side's: -1 (the window gives way) while a
    // movie with video plays in the main window, else 550. The grid follows a new
    // width.
    std::optional<QString> solomonShiftButtonAutoSaveName(const QWidget*) override { return QString(); }
    std::optional<double> solomonShiftButtonLeftMinimumWidth(const QWidget*) override { return 100.0; }
    std::optional<double> solomonShiftButtonRightMinimumWidth(const QWidget* button) override;
    void solomonShiftButtonDidResizeRightView(QWidget* button) override;

    // === Scope bars (the group search bar and the library menu's filter bar) ===

    void setScopeBars(ZRLTScopeBar* groupScopeBar, ZRLTScopeBar* libraryMenuFilterScopeBar);
    int numberOfGroupsInScopeBar(ZRLTScopeBar* scopeBar) override;
    QStringList scopeBarItemIdentifiersForGroup(ZRLTScopeBar* scopeBar, int group) override;
    QString scopeBarLabelForGroup(ZRLTScopeBar* scopeBar, int group) override;
    int scopeBarSelectionModeForGroup(ZRLTScopeBar* scopeBar, int group) override;
    QString scopeBarTitleOfItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group) override;
    QImage scopeBarImageForItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group) override;
    void scopeBarSelectedStateChangedForItemInGroup(
        ZRLTScopeBar* scopeBar, bool selected, const QString& identifier, int group) override;

    // === Outlets of the interface files (set by ZRMainController::setOutlet) ===

    QWidget* groupContainerView() const { return m_groupContainerView; }
    QStackedWidget* groupTabView() const { return m_groupTabView; }
    QAbstractButton* groupViewListModeButton() const { return m_groupViewListModeButton; }
    QAbstractButton* groupViewPreviewModeButton() const { return m_groupViewPreviewModeButton; }
    QAbstractButton* groupViewCoverModeButton() const { return m_groupViewCoverModeButton; }
    ZRLTScopeBar* groupScopeBar() const { return m_groupScopeBar; }
    QAbstractButton* smartGroupEditButton() const { return m_smartGroupEditButton; }
    QSlider* previewSizeSlider() const { return m_previewSizeSlider; }
    QAbstractButton* libraryAddButton() const { return m_libraryAddButton; }
    QAbstractButton* libraryDeleteButton() const { return m_libraryDeleteButton; }
    QLineEdit* searchField() const { return m_searchField; }
    QAbstractButton* searchMoreButton() const { return m_searchMoreButton; }
    QAbstractButton* libraryListVisibilitySwitch() const { return m_libraryListVisibilitySwitch; }
    QAbstractButton* clearTemporaryStorageButton() const { return m_clearTemporaryStorageButton; }
    QLineEdit* libraryMenuFilterField() const { return m_libraryMenuFilterField; }
    ZRLTScopeBar* libraryMenuFilterScopeBar() const { return m_libraryMenuFilterScopeBar; }

protected:
    ZRMainControllerApplication();
    ~ZRMainControllerApplication();

    // The outlets this facet owns (ZRMainController::setOutlet fills them).
    QPointer<ZRMainWindow> m_mainWindow;
    QPointer<QMenuBar> m_mainMenu;
    QPointer<ZRMovieOutlineView> m_libraryList;
    QPointer<QWidget> m_groupContainerView;
    QPointer<QStackedWidget> m_groupTabView;
    QPointer<QAbstractButton> m_groupViewListModeButton;
    QPointer<QAbstractButton> m_groupViewPreviewModeButton;
    QPointer<QAbstractButton> m_groupViewCoverModeButton;
    QPointer<ZRLTScopeBar> m_groupScopeBar;
    QPointer<QAbstractButton> m_smartGroupEditButton;
    QPointer<QSlider> m_previewSizeSlider;
    QPointer<QAbstractButton> m_libraryAddButton;
    QPointer<QAbstractButton> m_libraryDeleteButton;
    QPointer<QLineEdit> m_searchField;
    QPointer<QAbstractButton> m_searchMoreButton;
    QPointer<QAbstractButton> m_libraryListVisibilitySwitch;
    QPointer<QAbstractButton> m_clearTemporaryStorageButton;
    QPointer<QLineEdit> m_libraryMenuFilterField;
    QPointer<ZRLTScopeBar> m_libraryMenuFilterScopeBar;
    QPointer<QMenu> m_libraryMenu;
    QPointer<QMenu> m_lastWatchedMenu;
    QPointer<QMenu> m_sortMenu;
    QPointer<QMenu> m_rearrangeMenu;
    QPointer<QMenu> m_conversionMenu;
    QPointer<QMenu> m_ratingMenu;
    QPointer<QMenu> m_libraryFolderMenu;
    QPointer<QMenu> m_columnMenu;
    QPointer<QMenu> m_presentationModeMenu;
    QPointer<QAction> m_infoMenuItem;
    QPointer<QAction> m_batchRenameMenuItem;
    QPointer<QAction> m_hoverPlaybackControlsMenuItem;
    QPointer<QAction> m_dedicatedPlayerWindowMenuItem;
    QPointer<QAction> m_libraryListVisibilityMenuItem;
    QPointer<QAction> m_previousMovieMenuItem;
    QPointer<QAction> m_nextMovieMenuItem;
    QPointer<QAction> m_playPauseMenuItem;
    QPointer<QAction> m_aspectRatioLockMenuItem;
    QPointer<QAction> m_rotateMenuItem;
    QPointer<QAction> m_presentationMenuItem;
    QPointer<QAction> m_currentScaleMenuItem;
    QPointer<QAction> m_muteMenuItem;
    QPointer<QAction> m_addSmartGroupMenuItem;
    QPointer<QAction> m_editSmartGroupMenuItem;
    QPointer<QDialog> m_progressPanel;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QLabel> m_progressText;
    QPointer<QPushButton> m_progressCancelButton;

private:
    bool isShowingOnlineContainer();
    // Parts of a row's cell (ZRMainControllerOutline.cpp).
    QString currentMoviePositionStatus(QTreeView* outlineView, const ZRValue& container);
    void willDisplayMovieCell(ZRMovieCell& cell, const ZRValue& item);
    void willDisplayContainerCell(QTreeView* outlineView, ZRMovieCell& cell, const ZRValue& item);
    // Steps of the interface refresh (ZRMainControllerInterfaceRefresh.cpp).
    struct ZRShownGroup;
    bool placePlayerForBrowsing();
    ZRShownGroup collectShownGroup();
    void showPlayerInMainWindow();
    void updateGroupSorting(const ZRShownGroup& shown);
    int updateGroupViewMode(const ZRShownGroup& shown);
    void fillGroupViews(const ZRShownGroup& shown, int mode);
    void showGroupContainerView();
    void updateGroupScopeBar(const ZRShownGroup& shown);
    void updatePreviewSizeSlider(const ZRShownGroup& shown, int mode);
    void updateWindowLevels();
    void redrawMovieRepresentationPreviews();
    bool isLibraryMenuScopeBar(const ZRLTScopeBar* scopeBar) const;
    // Start-up steps that lay out the main window (steps 11 to 15 and 22 to 28).
    void prepareMainWindowViews();
    void prepareMenuItemsForStartUp();
    // The neighbours of the current movie for the previous and next buttons.
    bool currentMovieHasEnoughNeighbours();
    QString decoratedTitleForMovie(const ZRValue& movie);
    // The shown group's status text; a single selected movie is handed out instead.
    QString statusTextForShownGroup(ZRValue* selectedMovie);
    void selectLibraryListRows(const QList<QModelIndex>& rows);
    ZRArray frozenLibrarySelection();
    ZRArray resolvedFrozenLibrarySelection();
    void restoreFrozenGroupSelection();
    void unfreezeMainWindowIfFrozen();

    bool m_mainWindowWasCentred = false;

    // The interface refresh (ZRMainControllerInterfaceRefresh.cpp): the query name
    // of the last shown group, the smart-group button's x while it stands in the
    // mode buttons' place and the search field's first y (-1: none).
    QString m_rememberedQueryName;
    double m_rememberedEditButtonX = -1;
    double m_rememberedSearchFieldY = -1;

    // The library menu's filter item and criteria item, kept through rebuilds.
    QPointer<QAction> m_libraryMenuFilterItem;
    QPointer<QAction> m_libraryMenuCriteriaItem;
    // Where the movies stand, for the context browser; dropped by every refresh.
    std::shared_ptr<const ZRContextBrowser::Index> m_contextBrowserIndex;
    ZRDictionary m_mainLibraryMenuDelegate;
    ZRArray m_spacers;

    ZRArray m_selectedLibraryItems;
    ZRValue m_groupItemsParent;
    ZRArray m_groupMovieItems;
    ZRArray m_groupSubgroupItems;
    // Where the current drag's items stand, found once per drag while it hovers.
    ZRItemPlaces& dragPlaces(const ZRArray& items);
    bool allComeFrom(const ZRArray& items, const ZRDictionary& parent);
    std::shared_ptr<ZRItemPlaces> m_dragPlaces;
    ZRArray m_dragPlacesItems;
    int m_groupListSortColumn = -1;
    bool m_groupListSortsDescending = false;

    // Freezing (docs/selection-freezing.md).
    int m_selectionFreezeLevel = 0;
    bool m_mainWindowFrozen = false;
    QRectF m_frozenLibraryListVisibleRect;
    QList<int> m_frozenLibraryListRows;
    ZRArray m_frozenLibrarySelection;
    QStringList m_frozenGroupSelection;
    bool m_correctingLibrarySelection = false;

    // The visible rectangles of the shown groups, by unique ID ("View": the grid,
    // "List": the group list); made by the first restore.
    bool m_visibleRectTablesExist = false;
    QHash<QString, QRectF> m_visibleGridRects;
    QHash<QString, QRectF> m_visibleListRects;

    // Shutdown runs once.
    bool m_didTerminate = false;
    bool m_fastButtonsHidden = false;
};
