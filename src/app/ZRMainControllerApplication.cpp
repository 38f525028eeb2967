/*
 * Implements the part of the main controller that belongs to no single feature: menus for views,
 * deletion of items, and the answers and state changes of the two search scope bars. Deletion runs
 * through ZRItemDeletion and then drops the deleted items from the kept selections. The scope bars
 * ask for groups, identifiers, modes and titles, and report clicks to one method that writes them
 * to the user defaults and refreshes what is shown. Other features are reached through
 * controllerOf, which turns this part into the whole controller.
 */
#include "app/ZRMainControllerApplication.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "app/deleting/ZRDeletionRules.h"
#include "app/deleting/ZRItemDeletion.h"
#include "kit/help/ZRHelpManager.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/items/ZRLibraryContainer.h"
#include "metadata/info/ZRPropertyEditorTableView.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <algorithm>

namespace {
// The cast holds because this part is a base of ZRMainController. It is not for the constructor or
// destructor below, since the controller around this part does not exist at those times.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// False for null and for a widget that is no item view, because qobject_cast then answers null.
bool hasSelectedRow(QWidget* view)
{
    auto* table = qobject_cast<QAbstractItemView*>(view);
    return table && table->selectionModel() && table->selectionModel()->hasSelection();
}

} // namespace

ZRMainControllerApplication::ZRMainControllerApplication()
    : m_spacers(ZRArray::create())
    , m_selectedLibraryItems(ZRArray::create())
    , m_groupMovieItems(ZRArray::create())
    , m_groupSubgroupItems(ZRArray::create())
    , m_frozenLibrarySelection(ZRArray::create())
{
}

ZRMainControllerApplication::~ZRMainControllerApplication()
{
    // By the order of the bases in ZRMainController, this runs after the destructors of the
    // feature parts listed behind this one, so the panel and the menu bar outlive them. Deleting a
    // null pointer does nothing.
    delete m_progressPanel.data();
    delete m_mainMenu.data();
}

int ZRMainControllerApplication::runAlert(
    const QString& message, const QString& informativeText, const QStringList& buttons)
{
    // One way for every alert of the controller, so that tests answer them all.
    return controllerOf(this).runLibraryAlert(message, informativeText, buttons);
}

// --- Windows ---

bool ZRMainControllerApplication::hasBlackInterface()
{
    ZRMainController& controller = controllerOf(this);
    if (!m_mainWindow)
        return false;
    QWidget* playerView = controller.playerView();
    QWidget* groupView = controller.groupView();
    // A view counts only while its top-level window is the main window; one held aside or shown in
    // another window has a different window() and leaves the answer false.
    return (playerView && playerView->window() == m_mainWindow) || (groupView && groupView->window() == m_mainWindow);
}

QMenu* ZRMainControllerApplication::menuForView(QWidget* view)
{
    ZRMainController& controller = controllerOf(this);
    // Needed before the comparisons: a null view would equal the first control below that is
    // itself null and get that control's menu.
    if (!view)
        return nullptr;
    if (view == controller.aspectRatioLockSwitch())
        return controller.aspectRatioLockMenu();
    if (view == static_cast<QWidget*>(controller.timeSlider()))
        return controller.timeSliderMenu();
    if (view == controller.preferencesControl(QStringLiteral("libraryLocationButton"))) {
        // This menu and the supplementary one are made anew at each call, without a parent, and
        // filled with the current locations. The other branches hand on a menu the controller
        // answers, so a caller must not treat all results alike when it comes to deleting them.
        auto* menu = new QMenu(ZRLocalizedString("Library Location"));
        controller.addLibraryLocationsToMenu(menu, false);
        return menu;
    }
    if (view == controller.preferencesControl(QStringLiteral("supplementaryLibraryLocationsButton"))) {
        auto* menu = new QMenu(ZRLocalizedString("Supplementary Library Locations"));
        controller.addSupplementaryLibraryLocationsToMenu(menu, false);
        return menu;
    }
    if (view == controller.infoAutoTagButton())
        return controller.infoAutoTagMenu();
    return nullptr;
}

// --- Actions of no feature ---

void ZRMainControllerApplication::goHome(QObject*)
{
    // An empty stored address counts as none and gives way to the built-in one.
    const QString address = defaults().stringForKey(QStringLiteral("Home Page URL"));
    QDesktopServices::openUrl(QUrl(address.isEmpty() ? QStringLiteral("https://movra.orbitfold.com/") : address));
}

void ZRMainControllerApplication::sendMail(QObject*)
{
    const QString stored = defaults().stringForKey(QStringLiteral("Support Mail Address"));
    QUrl url;
    // Building the URL from its parts leaves it to QUrl to join the address and the subject.
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(stored.isEmpty() ? QStringLiteral("support@orbitfold.com") : stored);
    url.setQuery(QStringLiteral("subject=Movra"));
    QDesktopServices::openUrl(url);
}

void ZRMainControllerApplication::help(QObject*)
{
    // The help book's overview page, in the application's help viewer.
    ZRHelpManager::helpManager().openPage(QStringLiteral("overview"), QString(), true);
}

// --- Menus ---

// The library menu, the browsers and the sort menus: src/app/menus/browsers/.

// --- Items ---

void ZRMainControllerApplication::deleteMovieRepresentationRegardless(const ZRValue& movie)
{
    // The freeze must come before the deletion and the unfreeze after it. In between, deleteItems
    // takes the movie out of the frozen selection, so the unfreeze cannot bring it back. The
    // result is not looked at, so the selections are unfrozen even when nothing was deleted.
    freezeSelections();
    deleteItems(ZRArray { movie }, false, false, true);
    unfreezeSelections();
}

bool ZRMainControllerApplication::deleteItems(const ZRArray& items, bool confirm, bool confirmTrash, bool updateUI)
{
    ZRItemDeletion deletion(controllerOf(this), confirm, confirmTrash, updateUI);
    // When the deletion does not go through, both selections stay as they were.
    if (!deletion.run(items))
        return false;
    // Deleted items leave the kept selection (the list without an outline) and the
    // frozen one, which holds containers as themselves and would restore them.
    const auto withoutDeleted = [&deletion](const ZRArray& list) {
        // A new list is filled instead of removing from the one being walked; the order stays.
        // With A, B and C selected and B deleted, the result is A and C.
        ZRArray kept = ZRArray::create();
        for (const ZRValue& item : list) {
            if (!deletion.removedItem(item))
                kept.addObject(item);
        }
        return kept;
    };
    m_selectedLibraryItems = withoutDeleted(m_selectedLibraryItems);
    m_frozenLibrarySelection = withoutDeleted(m_frozenLibrarySelection);
    return true;
}

bool ZRMainControllerApplication::canDragOrDeleteItems(
    const ZRArray& items, bool* byRemovingFromLibrary, bool* orBlacklisting)
{
    return ZRDeletionRules::canDragOrDeleteItems(items, byRemovingFromLibrary, orBlacklisting);
}

bool ZRMainControllerApplication::canDeleteSelectedItemsFromCollectionView(QWidget* view)
{
    ZRMainController& controller = controllerOf(this);
    // A null view must not match a list that does not exist yet.
    if (!view)
        return false;
    // For the tag lists a selected row is not enough: the controller must also allow that item to
    // be deleted.
    if (view == controller.infoTagTagList() || view == controller.infoTagPropertyList())
        return hasSelectedRow(view) && controller.canDeleteSelectedTagListItem();
    if (view == controller.smartPlaylistTagList())
        return hasSelectedRow(view);
    if (view == controller.groupList())
        return canDragOrDeleteItems(selectedGroupListItems());
    if (view == m_libraryList)
        return canDragOrDeleteItems(controller.accessibleSelectedLibraryItems());
    return false;
}

bool ZRMainControllerApplication::deleteSelectedItemsFromCollectionView(QWidget* view)
{
    ZRMainController& controller = controllerOf(this);
    // The same check that enables the command guards the action, so a call with nothing deletable
    // changes nothing.
    if (!canDeleteSelectedItemsFromCollectionView(view))
        return false;
    if (view == controller.infoTagTagList() || view == controller.infoTagPropertyList()) {
        controller.infoDeleteTag(view);
        return true;
    }
    if (view == controller.smartPlaylistTagList()) {
        controller.smartPlaylistTagDelete(view);
        return true;
    }
    if (view == controller.groupList())
        return deleteItems(selectedGroupListItems());
    // Only the library list can get here: the check above refused unknown views, and the other
    // lists have returned.
    return deleteItems(controller.accessibleSelectedLibraryItems());
}

// --- Scope bars ---

void ZRMainControllerApplication::setScopeBars(ZRLTScopeBar* groupScopeBar, ZRLTScopeBar* libraryMenuFilterScopeBar)
{
    m_groupScopeBar = groupScopeBar;
    m_libraryMenuFilterScopeBar = libraryMenuFilterScopeBar;
}

bool ZRMainControllerApplication::isShowingOnlineContainer()
{
    // The type is tested first, because the parent of the shown items need not be a container and
    // fromValue is reached only for one.
    return ZRLibraryContainer::isContainerValue(m_groupItemsParent)
        && ZRLibraryContainer::fromValue(m_groupItemsParent).isOnlineItem();
}

bool ZRMainControllerApplication::isLibraryMenuScopeBar(const ZRLTScopeBar* scopeBar) const
{
    // Without the null test, a null bar would match the field while no library menu bar is set.
    return scopeBar && scopeBar == m_libraryMenuFilterScopeBar;
}

int ZRMainControllerApplication::numberOfGroupsInScopeBar(ZRLTScopeBar* scopeBar)
{
    // The condition covers both tests before the ? applies. The group view's bar has two groups, 0
    // for where to search and 1 for what to search in; the library menu's bar has the criteria
    // alone, as its group 0.
    return isShowingOnlineContainer() || isLibraryMenuScopeBar(scopeBar) ? 1 : 2;
}

QStringList ZRMainControllerApplication::scopeBarItemIdentifiersForGroup(ZRLTScopeBar* scopeBar, int group)
{
    if (isShowingOnlineContainer())
        return {};
    if (group == 1 || isLibraryMenuScopeBar(scopeBar))
        return { QStringLiteral("Name"), QStringLiteral("Metadata"), QStringLiteral("Location") };
    return { QStringLiteral("[All]"), QStringLiteral("[Selected]") };
}

QString ZRMainControllerApplication::scopeBarLabelForGroup(ZRLTScopeBar* scopeBar, int group)
{
    return group == 0 ? ZRLocalizedString("Search:") : QString();
}

int ZRMainControllerApplication::scopeBarSelectionModeForGroup(ZRLTScopeBar* scopeBar, int group)
{
    // Apart from the online case, 1 goes to the groups whose items are stored as separate on and
    // off states, and 0 to the scope group, which stores one identifier. The split must agree with
    // the one in scopeBarSelectedStateChangedForItemInGroup.
    return isShowingOnlineContainer() || group == 1 || isLibraryMenuScopeBar(scopeBar) ? 1 : 0;
}

QString ZRMainControllerApplication::scopeBarTitleOfItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group)
{
    // Identifiers of an online container are shown as they are, without a translation.
    if (isShowingOnlineContainer())
        return identifier;
    if (group == 1 || isLibraryMenuScopeBar(scopeBar))
        return ZRLocalizedString(identifier);
    if (identifier == QLatin1String("[All]"))
        return ZRLocalizedString("All Media");
    // What remains is "[Selected]", titled with the selected container's name in quotes, or "-"
    // when there is no container or it has no name.
    const ZRDictionary selected = selectedContainer();
    const QString name = selected.isNil() ? QString() : ZRLibraryContainer(selected).displayName();
    if (name.isEmpty())
        return QStringLiteral("-");
    // The name goes in after the translation, so only the quotes are looked up and a language can
    // use its own.
    return ZRLocalizedString("\"%1\"").arg(name);
}

QImage ZRMainControllerApplication::scopeBarImageForItemInGroup(ZRLTScopeBar*, const QString&, int) { return {}; }

void ZRMainControllerApplication::scopeBarSelectedStateChangedForItemInGroup(
    ZRLTScopeBar* scopeBar, bool selected, const QString& identifier, int group)
{
    // The bar keeps its buttons while its delegate changes their state.
    if (scopeBar)
        scopeBar->setCanReloadData(false);
    const bool online = isShowingOnlineContainer();
    const bool libraryMenuBar = isLibraryMenuScopeBar(scopeBar);
    if (!online && !libraryMenuBar && group == 0) {
        // Only the item being switched on is stored. Going from "[All]" to "[Selected]", the
        // message that "[All]" went off writes nothing and the one for "[Selected]" writes the new
        // scope. Comparing with the stored scope saves an update of the interface when nothing
        // changed.
        if (selected && defaults().stringForKey(QStringLiteral("Group Search Scope")) != identifier) {
            defaults().setObject(identifier, QStringLiteral("Group Search Scope"));
            updateUserInterface();
        }
    } else {
        const QString format = libraryMenuBar ? QStringLiteral("Menu Search Criterion: %1")
            : online                          ? QStringLiteral("Web Clip Search: %1")
                                              : QStringLiteral("Group Search Criterion: %1");
        // For "Name" in the group view's bar the key is "Group Search Criterion: Name"; the
        // library menu's bar has keys of its own, so the two bars do not share their criteria.
        const QString key = format.arg(identifier);
        if (defaults().boolForKey(key) != selected)
            defaults().setBool(selected, key);
        // Read after the write above, so the count of criteria still on includes this change.
        // While an online container shows, the list is empty: none_of then answers true, but the
        // loop below finds no item to switch on.
        const QStringList identifiers = scopeBarItemIdentifiersForGroup(scopeBar, group);
        // The bar keeps each item's state under its key, so the stored states are
        // its selection (also while a caller changes them without the bar).
        const bool noneLeft = std::none_of(identifiers.begin(), identifiers.end(),
            [&format](const QString& other) { return defaults().boolForKey(format.arg(other)); });
        if (noneLeft) {
            // At least one criterion stays on: the first other one, shown selected
            // without a message back here.
            for (const QString& other : identifiers) {
                // Switching the same item on again would undo the click. If "Name" goes off as the
                // last one, "Metadata" comes on; if "Metadata" goes off last, "Name" does.
                if (other == identifier)
                    continue;
                if (scopeBar)
                    scopeBar->setSelected(true, other, group, false);
                // The bar sends no message for this change, so the state has to be stored here.
                defaults().setBool(true, format.arg(other));
                break;
            }
        }
        if (libraryMenuBar) {
            // The library menu's criteria affect only that menu, so it alone is filled again,
            // provided both the menu and its container exist.
            if (m_libraryMenu && !m_mainLibraryMenuDelegate.isNil())
                ZRLibraryContainer(m_mainLibraryMenuDelegate).menuNeedsUpdate(m_libraryMenu);
        } else {
            updateUserInterface();
        }
    }
    // Every path has to reach this line; a return added above would leave the bar unable to
    // reload.
    if (scopeBar)
        scopeBar->setCanReloadData(true);
}
