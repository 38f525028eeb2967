#pragma once

#include "app/ZRMainWindow.h"
#include "kit/controls/ZRStatusFieldsDelegate.h"
#include "kit/scopebar/LTScopeBarDelegate.h"
#include "platform/values/ZRValue.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QTreeView;
class ZRLTScopeBar;

// The application controller's own part (start-up, the main window, the library
// outline and menus, selection, deletion, preferences), as the library model, the
// kit and the browser views call it.
//
// Still to come with the main window: its interface (outline, group list, grid,
// playback controls, menus, preferences), which these operations then drive. Until
// it exists they keep the state their callers rely on and act on the windows that
// do exist; each operation's comment says what is still missing.
class ZRMainControllerApplication : public LTScopeBarDelegate, public ZRStatusFieldsDelegate {
public:
    // --- Start-up and shutdown ---

    // Before the first event: imports the earlier product's settings once, then
    // registers the application's default values.
    void applicationWillFinishLaunching();
    // After launch: makes the delegate record of the main library menu.
    void applicationDidFinishLaunching();
    // At quit: saves the library; answers whether the application may quit now.
    bool applicationShouldTerminate(QObject* sender);

    // --- Windows ---

    ZRMainWindow* mainWindow() const { return m_mainWindow; }
    void setMainWindow(ZRMainWindow* window);
    void showMainWindowByFadingIn(bool fadeIn);
    void resizeMainWindowForGroupViewing();
    // The central update of the main window after a library change.
    void updateUserInterface();
    void updateStatusFields() override;
    // YES when the main window shows the player or the grid of a group.
    bool hasBlackInterface();
    // A new context menu for a few of the controller's own views (null for
    // others), made anew at each call; the caller owns it.
    QMenu* menuForView(QWidget* view);

    // --- Progress sheet ---

    void showProgressSheetWithStatus(const QString& status, bool isIndeterminate, QWidget* forWindow, bool mayCancel);
    void hideProgressSheetIfVisible();
    bool isProgressSheetVisible() const;

    // --- Library outline and selection ---

    // The visible top-level storages, with a spacer row before each when asked.
    ZRArray visibleTopLevelItemsWithSpacers(bool withSpacers);
    double outlineViewHeightOfRowByItem(QTreeView* outlineView, const ZRValue& item);
    bool outlineViewIsItemExpandable(QTreeView* outlineView, const ZRValue& item);
    void outlineViewWillDisplayCellForTableColumnItem(
        QTreeView* outlineView, QObject* cell, QObject* tableColumn, const ZRValue& item);
    void storeLibraryListExpansionState();
    void restoreLibraryListExpansionState();
    void setLibrarySelectionFromUserDefaultsOrSelectFirstItem();
    // The library items selected in the outline.
    ZRArray selectedLibraryItems() const { return m_selectedLibraryItems; }
    void selectLibraryItems(const ZRArray& items);
    // The one selected container, or nil.
    ZRDictionary selectedContainer() const;
    // The group whose children the browser shows.
    ZRValue groupItemsParent() const { return m_groupItemsParent; }
    void setGroupItemsParent(const ZRValue& group) { m_groupItemsParent = group; }

    // Selection freezing around a refresh; nests, and a call without a matching
    // freeze does nothing.
    void freezeSelections();
    void unfreezeSelections();
    int selectionFreezeLevel() const { return m_selectionFreezeLevel; }

    // --- Menus ---

    ZRDictionary mainLibraryMenuDelegate() const { return m_mainLibraryMenuDelegate; }
    QMenu* libraryMenu() const { return m_libraryMenu; }
    void setLibraryMenu(QMenu* menu, QAction* filterItem, QLineEdit* filterField);
    void populateLibraryMenu(QMenu* menu, const ZRArray& items);
    void populateTagMatchMenu(QMenu* menu, const ZRDictionary& description);
    void populateContextMatchMenu(QMenu* menu, const ZRDictionary& description);
    void clearLibraryMenuForUpdate(bool forUpdate);
    void setWatchedFromMenuItem(QAction* menuItem);

    // --- Items ---

    // A bulleted list of item names (or paths), at most ten lines.
    QString namesListForItems(
        const ZRArray& items, const QStringList& files, bool listReadablePaths, const QString& relativeToPath);
    void deleteItems(const ZRArray& items, bool confirm, bool confirmTrash, bool updateUI);
    void updateMovieRepresentationPreview(const ZRValue& movie, bool updateMovie);
    // The items of a drag that started in this process (see ZRMimeDataExtensions).
    ZRArray draggedLibraryItems() const { return m_draggedLibraryItems; }
    void setDraggedLibraryItems(const ZRArray& items) { m_draggedLibraryItems = items; }

    // --- Preferences ---

    void showPreferences(QObject* sender);
    void controlTextDidChange(QObject* control);
    void updatePreferencesWindowFrame();
    void updateDownloadsContainerSelector();
    void updateBlacklistAttributes();
    void setMissingMoviesMode(int mode, bool updateLibrary, bool updateSelector, bool saveSetting);

    // --- The split handle's delegate ---

    // The name the split handle's key is made with; null: the handle's own name.
    QString solomonShiftButtonAutoSaveName(const QWidget* button) const { return {}; }

    // --- Scope bars (the group search bar and the library menu's filter bar) ---

    void setScopeBars(ZRLTScopeBar* groupScopeBar, ZRLTScopeBar* libraryMenuFilterScopeBar);
    int numberOfGroupsInScopeBar(ZRLTScopeBar* scopeBar) override;
    QStringList scopeBarItemIdentifiersForGroup(ZRLTScopeBar* scopeBar, int group) override;
    QString scopeBarLabelForGroup(ZRLTScopeBar* scopeBar, int group) override;
    int scopeBarSelectionModeForGroup(ZRLTScopeBar* scopeBar, int group) override;
    QString scopeBarTitleOfItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group) override;
    QImage scopeBarImageForItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group) override;
    void scopeBarSelectedStateChangedForItemInGroup(
        ZRLTScopeBar* scopeBar, bool selected, const QString& identifier, int group) override;

protected:
    ZRMainControllerApplication();
    ~ZRMainControllerApplication();

private:
    bool isShowingOnlineContainer();
    bool isLibraryMenuScopeBar(const ZRLTScopeBar* scopeBar) const;

    QPointer<ZRMainWindow> m_mainWindow;
    bool m_mainWindowWasCentred = false;
    bool m_mainWindowFrozen = false;

    QPointer<QMenu> m_libraryMenu;
    QPointer<QAction> m_libraryMenuFilterItem;
    QPointer<QLineEdit> m_libraryMenuFilterField;
    QList<QPointer<QAction>> m_libraryMenuAddedItems;
    ZRDictionary m_mainLibraryMenuDelegate;
    ZRArray m_spacers;

    QPointer<ZRLTScopeBar> m_groupScopeBar;
    QPointer<ZRLTScopeBar> m_libraryMenuFilterScopeBar;

    QPointer<QDialog> m_progressPanel;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QLabel> m_progressText;
    QPointer<QPushButton> m_progressCancelButton;

    ZRArray m_selectedLibraryItems;
    ZRValue m_groupItemsParent;
    ZRArray m_draggedLibraryItems;
    int m_selectionFreezeLevel = 0;
    QStringList m_frozenLibrarySelectionIDs;
};
