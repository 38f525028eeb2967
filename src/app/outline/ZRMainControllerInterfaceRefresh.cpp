// The interface refresh: putting the main window in line with the state after a
// library refresh or a selection change (where the player lives, the shown group
// and its view mode, sorting, the search scope bar and the preview-size slider),
// the search field, the view-mode buttons, the preview-size slider, the coalesced
// redraw of the grid and the reaction to a new largest preview size.

#include "app/ZRMainController.h"

#include "app/ZRMainWindow.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRGroupView.h"
#include "browser/ZRPreviewSizeSliderScale.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlayerWindowPrototype.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>

#include <cmath>

namespace {
// The cast needs every facet to be part of a real ZRMainController; it is not checked at run time.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The display modes as stored. updateGroupViewMode shows tab 0 for the list and tab 1 for both
// preview and cover, which differ by the "Preview Mode (Current)" default.
constexpr int kListMode = 0;
constexpr int kPreviewMode = 10;
constexpr int kCoverMode = 11;

// The names under which delayed calls are kept. Scheduling, cancelling and asking for a pending
// call must use the same one.
const QString kUpdateSearchResults = QStringLiteral("updateSearchResults");
const QString kRedrawPreviews = QStringLiteral("updateMovieRepresentationPreviewsAfterDelay");
const QString kUncacheImages = QStringLiteral("uncacheImagesInResponseToPreviewSizeChange");

// The hidden holder of the main window's views that are out of the window.
QWidget* viewHolder()
{
    // Found by object name on each call. Without such a widget the answer is null, and
    // removeFromWindow leaves the view hidden and without a parent.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("mainWindowViewHolder"))
            return widget;
    }
    return nullptr;
}

// Takes the view out of its window, into the holder (without a redraw).
void removeFromWindow(QWidget* view)
{
    if (!view)
        return;
    view->hide();
    view->setParent(viewHolder());
}

// Puts the view into the container, filling it.
void addFilling(QWidget* view, QWidget* container)
{
    if (!view || !container)
        return;
    view->setParent(container);
    view->setGeometry(container->rect());
    // Changing the parent hides a widget in Qt, so it has to be shown again explicitly.
    view->show();
}

void setHiddenAndDisabled(QAbstractButton* button, bool hidden)
{
    if (!button)
        return;
    button->setVisible(!hidden);
    button->setEnabled(!hidden);
}

// The grid's canvas: its own width and its scroll view's height.
QSizeF gridCanvasSize(const ZRGroupView* grid)
{
    if (!grid)
        return QSizeF();
    return QSizeF(grid->canvasWidth(), grid->viewport()->height());
}

// The logical column of the group list whose identifier is the criterion; -1 for none.
int groupListColumnForCriterion(QWidget* groupList, const ZRListID& criterion)
{
    auto* table = qobject_cast<ZRGroupTableView*>(groupList);
    if (!table || !table->model() || criterion.isEmpty())
        return -1;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        if (table->columnIdentifier(column) == criterion)
            return column;
    }
    return -1;
}
} // namespace

// What step 4 of the refresh decides about the shown group.
struct ZRMainControllerApplication::ZRShownGroup {
    // Nil when no container is selected and also when step 4 was skipped; the later steps test it
    // before they build a container from it.
    ZRDictionary group;
    // False forces the preview mode and hides the three mode buttons.
    bool modeButtonsAvailable = false;
    bool showScopeBar = false;
};

// Runs the refresh in a fixed order, since later steps read what earlier ones leave behind:
// collectShownGroup fills the item lists, updateGroupSorting and updateGroupViewMode settle how
// they are shown, and fillGroupViews hands them to the list or the grid. The selections frozen at
// the start are dealt with on both paths, by releaseFrozenSelections when the player takes the
// window and by unfreezeSelections when the browser does.
void ZRMainControllerApplication::updateUserInterface()
{
    ZRMainController& controller = controllerOf(this);
    // 1.
    freezeSelections();
    // Emptied up front, because step 4 can be skipped and the lists must not go on holding the
    // last group's items.
    m_groupItemsParent = ZRValue();
    m_groupMovieItems = ZRArray::create();
    m_groupSubgroupItems = ZRArray::create();
    // 2. and 3.
    const bool browserShown = placePlayerForBrowsing();
    // 4.
    ZRShownGroup shown;
    // Also collected during a presentation that hides the browser, so the group's movie list stays
    // filled then.
    if (browserShown || controller.isPresenting())
        shown = collectShownGroup();
    // 5.
    const bool windowFrozen = !controller.isPresenting() && m_mainWindow && freeze(m_mainWindow);
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    // Cleared on both paths; only fillGroupViews adds items again, and not in list mode.
    if (grid)
        grid->clear();
    if (!browserShown) {
        // 6.
        showPlayerInMainWindow();
        releaseFrozenSelections();
    } else {
        // 7.
        if (m_groupContainerView)
            m_groupContainerView->setHidden(shown.group.isNil());
        if (m_smartGroupEditButton)
            m_smartGroupEditButton->setHidden(shown.group.isNil() || !ZRLibraryContainer(shown.group).isSmartGroup());
        // 8. to 10.
        updateGroupSorting(shown);
        // The mode is settled before the views are filled, as it decides which of them is filled
        // and later whether the slider shows.
        const int mode = updateGroupViewMode(shown);
        fillGroupViews(shown, mode);
        // 11.
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
        showGroupContainerView();
        // 12. and 13.
        updateGroupScopeBar(shown);
        // Must follow the scope bar step, which ends by placing the search field: the slider is
        // positioned relative to that field.
        updatePreviewSizeSlider(shown, mode);
        trimPreviewSize();
        if (grid) {
            grid->tileByAnimating(true);
            grid->update();
        }
        if (m_groupContainerView)
            m_groupContainerView->update();
        // Comes after the tiling, so that the scroll position is restored against the new layout.
        restoreVisibleGroupViewRect();
        unfreezeSelections();
    }
    // 14.
    controller.selectCurrentMagnificationMenuItem();
    updateWindowTitles();
    updateStatusFields();
    updateButtons();
    if (m_libraryList)
        m_libraryList->verticalScrollBar()->update();
    if (m_searchField)
        m_searchField->update();
    // 15.
    updateWindowLevels();
    // Last, so that the steps in between are not drawn one by one, and only if the window was
    // frozen above.
    if (windowFrozen)
        unfreeze(m_mainWindow);
}

bool ZRMainControllerApplication::placePlayerForBrowsing()
{
    ZRMainController& controller = controllerOf(this);
    const bool movieCurrent = !controller.currentMovieRepresentation().isNil();
    bool playerInMainWindow = defaults().boolForKey(QStringLiteral("Single Window Mode"));
    // Single window mode, a presentation and the absence of a current movie all lead to the other
    // branch, which hides a visible dedicated window.
    if (!playerInMainWindow && !controller.isPresenting() && movieCurrent) {
        // Loading logs "cannot load <DedicatedPlayer.nib>" when it fails; the
        // player then stays in the main window as in single window mode.
        auto* dedicated = qobject_cast<ZRPlayerWindowPrototype*>(controller.loadDedicatedPlayerWindow());
        if (!dedicated) {
            playerInMainWindow = true;
        } else if (ZRMovieView* player = controller.playerView()) {
            // Moving the player takes two steps: out of the main window, then into the dedicated
            // one once it has no window. A player that is already in the dedicated window passes
            // both tests untouched.
            if (m_mainWindow && controller.playerWindow() == m_mainWindow)
                removeFromWindow(player);
            if (!controller.playerWindow() && dedicated->playerContainer())
                addFilling(player, dedicated->playerContainer());
            controller.updatePlayerViewFrame();
        }
    } else if (QWidget* dedicated = controller.dedicatedPlayerWindow(); dedicated && dedicated->isVisible()) {
        // Hidden, not closed: closing it is the user's way to stop the movie.
        dedicated->hide();
    }
    // Answers whether the browser gets the main window. In single window mode a current movie
    // gives false and no movie gives true; with a working dedicated window the answer is true in
    // both cases.
    return !(movieCurrent && playerInMainWindow);
}

ZRMainControllerApplication::ZRShownGroup ZRMainControllerApplication::collectShownGroup()
{
    ZRShownGroup shown;
    // 4.1.
    shown.group = selectedContainer();
    m_groupItemsParent = shown.group.isNil() ? ZRValue() : ZRValue(shown.group);
    if (shown.group.isNil())
        return shown;
    ZRLibraryContainer group(shown.group);
    // 4.2. A group with the last group's query name keeps what is being typed.
    const QString query = group.query();
    const QString queryName = group.queryName();
    // If the field says "dra" while the group's query is still "dr" and the query name is the
    // remembered one, "dra" stays. Under a different query name the field takes over the group's
    // query.
    if (m_searchField && query != m_searchField->text() && queryName != m_rememberedQueryName)
        m_searchField->setText(query);
    m_rememberedQueryName = queryName;
    // 4.3.
    const ZRArray results = group.sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(false);
    // An empty result still counts as a search and ends here with no items; only nil goes on to
    // the ordinary children.
    if (!results.isNil()) {
        m_groupMovieItems = results.copy();
        shown.modeButtonsAvailable = true;
        shown.showScopeBar = !group.isOnlineItem();
        return shown;
    }
    // 4.4.
    for (const ZRValue& child : group.sortedChildren()) {
        // Splits the children into two lists, each keeping the sorted order. A child that is
        // neither movie nor container is left out.
        if (ZRLibraryContainer::isMovieValue(child))
            m_groupMovieItems.addObject(child);
        else if (ZRLibraryContainer::isContainerValue(child))
            m_groupSubgroupItems.addObject(child);
    }
    // The grid is forced for a group with a top-level role, for one without movies, and for a
    // subdivided one whose subgroups the grid shows. A subdivided group with three movies and no
    // role may therefore change its mode only while subgroups are hidden.
    const bool forcedGrid = !group.topLevelRole().isNull() || m_groupMovieItems.isEmpty()
        || (group.isSubdividedWithoutEffectiveOthersFlattening()
            && !defaults().boolForKey(QStringLiteral("Hide Subgroups In Preview Mode")));
    shown.modeButtonsAvailable = !forcedGrid;
    return shown;
}

void ZRMainControllerApplication::showPlayerInMainWindow()
{
    ZRMainController& controller = controllerOf(this);
    QWidget* container = m_mainWindow ? m_mainWindow->playerContainer() : nullptr;
    // The browser and the player share one container in the main window, so the browser leaves
    // before the player enters. showGroupContainerView does the reverse.
    if (windowOfView(m_groupContainerView)) {
        removeFromWindow(m_groupContainerView);
        if (container)
            container->update();
    }
    ZRMovieView* player = controller.playerView();
    // Taken out of the dedicated window first, so that the next test finds the player without a
    // window and puts it here.
    if (player && controller.dedicatedPlayerWindow() && controller.playerWindow() == controller.dedicatedPlayerWindow())
        removeFromWindow(player);
    if (player && !windowOfView(player)) {
        addFilling(player, container);
        controller.updatePlayerViewFrame();
    }
    if (player)
        player->update();
    controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
}

void ZRMainControllerApplication::updateGroupSorting(const ZRShownGroup& shown)
{
    ZRMainController& controller = controllerOf(this);
    ZRListID criterion;
    bool sortingDisabled = false;
    if (!shown.group.isNil()) {
        ZRLibraryContainer group(shown.group);
        criterion = group.sortCriterionAccordingToNonVolatileAncestor(nullptr, true);
        m_groupListSortsDescending = group.sortsDescendingAccordingToNonVolatileAncestor();
        sortingDisabled = shown.group.dictionaryForKey(QStringLiteral("Search")).boolForKey(QStringLiteral("Disable Sorting"));
    } else {
        criterion = defaults().stringForKey(QStringLiteral("Group Sorting Criterion"));
        if (criterion.isEmpty())
            criterion = QStringLiteral("GroupListIndex");
        m_groupListSortsDescending = defaults().boolForKey(QStringLiteral("Group Sorting Direction"));
    }
    // No column is marked when the group's search disables sorting or when no list column has the
    // criterion as its identifier.
    setGroupListSortColumn(sortingDisabled ? -1 : groupListColumnForCriterion(controller.groupList(), criterion));
}

int ZRMainControllerApplication::updateGroupViewMode(const ZRShownGroup& shown)
{
    const bool available = shown.modeButtonsAvailable;
    setHiddenAndDisabled(m_groupViewListModeButton, !available);
    setHiddenAndDisabled(m_groupViewPreviewModeButton, !available);
    setHiddenAndDisabled(m_groupViewCoverModeButton, !available);
    // Stays in force while the mode buttons are hidden. The group's own display mode is not
    // overwritten, so it applies again as soon as the buttons return.
    int mode = kPreviewMode;
    if (!available) {
        // The edit button takes the place of the hidden mode buttons.
        if (m_smartGroupEditButton && m_groupViewListModeButton) {
            // Remembered only on the first move; -1 says the button stands in its own place. Moved
            // from 200 to the list button's 20, it keeps 200 through further refreshes, where
            // reading x again would give 20. When the mode buttons return, it goes back to 200 and
            // the field to -1.
            if (m_rememberedEditButtonX < 0)
                m_rememberedEditButtonX = m_smartGroupEditButton->x();
            m_smartGroupEditButton->move(m_groupViewListModeButton->x(), m_smartGroupEditButton->y());
        }
    } else {
        if (m_smartGroupEditButton && m_rememberedEditButtonX >= 0) {
            m_smartGroupEditButton->move(int(m_rememberedEditButtonX), m_smartGroupEditButton->y());
            m_rememberedEditButtonX = -1;
        }
        if (!shown.group.isNil()) {
            mode = ZRLibraryContainer(shown.group).displayMode();
        } else {
            // The type is tested because list mode is 0, which a missing value read as an integer
            // could be mistaken for.
            const ZRValue stored = defaults().objectForKey(QStringLiteral("Group Content Display Mode"));
            mode = stored.isNumber() ? stored.intValue() : kPreviewMode;
        }
        if (m_groupViewListModeButton)
            m_groupViewListModeButton->setChecked(mode == kListMode);
        if (m_groupViewPreviewModeButton)
            m_groupViewPreviewModeButton->setChecked(mode == kPreviewMode);
        if (m_groupViewCoverModeButton)
            m_groupViewCoverModeButton->setChecked(mode == kCoverMode);
    }
    // Read by the slider and the toggle actions to choose between the cover and the preview
    // settings. List mode counts as preview here.
    defaults().setInteger(mode == kCoverMode ? 1 : 0, QStringLiteral("Preview Mode (Current)"));
    if (m_groupTabView)
        m_groupTabView->setCurrentIndex(mode == kListMode ? 0 : 1);
    return mode;
}

void ZRMainControllerApplication::fillGroupViews(const ZRShownGroup& shown, int mode)
{
    ZRMainController& controller = controllerOf(this);
    // Only the view in use is filled; in list mode the grid stays empty, as updateUserInterface
    // left it.
    if (mode == kListMode) {
        if (auto* list = qobject_cast<ZRGroupTableView*>(controller.groupList()))
            list->reloadData();
        return;
    }
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    if (!grid)
        return;
    grid->setRepresentedGroup(shown.group.isNil() ? ZRValue() : ZRValue(shown.group));
    for (const ZRValue& movie : m_groupMovieItems)
        grid->addItem(movie);
    // Subgroups follow the movies. The same default is read in collectShownGroup, where hiding
    // them can free the choice of mode.
    if (!defaults().boolForKey(QStringLiteral("Hide Subgroups In Preview Mode"))) {
        for (const ZRValue& subgroup : m_groupSubgroupItems)
            grid->addItem(subgroup);
    }
    controller.continueCrawling();
}

void ZRMainControllerApplication::showGroupContainerView()
{
    ZRMainController& controller = controllerOf(this);
    QWidget* container = m_mainWindow ? m_mainWindow->playerContainer() : nullptr;
    if (m_mainWindow && controller.playerWindow() == m_mainWindow)
        removeFromWindow(controller.playerView());
    // A browser that is already in the window is left alone, so repeated refreshes do not resize
    // the window.
    if (!m_groupContainerView || windowOfView(m_groupContainerView) || !container)
        return;
    container->update();
    if (container->parentWidget())
        container->parentWidget()->update();
    // Resized before the container's rectangle is read, since the new window size can change it.
    resizeMainWindowForGroupViewing();
    m_groupContainerView->setParent(container);
    m_groupContainerView->setGeometry(container->rect());
    m_groupContainerView->setVisible(!m_groupItemsParent.isNil());
}

void ZRMainControllerApplication::updateGroupScopeBar(const ZRShownGroup& shown)
{
    QWidget* superview = m_groupTabView ? m_groupTabView->parentWidget() : nullptr;
    if (m_groupScopeBar && superview) {
        // Read from the widgets themselves, so the tab view is resized only when the bar comes or
        // goes, not on each refresh. isHidden, unlike isVisible, does not depend on the window
        // being on screen.
        const bool present = m_groupScopeBar->parentWidget() == superview && !m_groupScopeBar->isHidden();
        if (present != shown.showScopeBar) {
            const QRect tabs = m_groupTabView->geometry();
            const int height = m_groupScopeBar->height();
            if (shown.showScopeBar) {
                m_groupScopeBar->setParent(superview);
                m_groupScopeBar->setGeometry(tabs.x(), tabs.y(), tabs.width(), height);
                m_groupScopeBar->show();
                // The tab view makes room for the bar: with a bar of 24, a tab view at y 40 and
                // 600 high goes to y 64 and 576. Hiding the bar reverses exactly this.
                m_groupTabView->setGeometry(tabs.x(), tabs.y() + height, tabs.width(), tabs.height() - height);
            } else {
                m_groupScopeBar->hide();
                if (m_groupScopeBar->parentWidget() == superview)
                    m_groupTabView->setGeometry(tabs.x(), tabs.y() - height, tabs.width(), tabs.height() + height);
            }
        } else if (!shown.showScopeBar) {
            // This bar took no room from the tab view, so there is none to give back.
            m_groupScopeBar->hide();
        }
        if (shown.showScopeBar && m_groupScopeBar->reloadData() && !ZRLibraryContainer(shown.group).isOnlineItem()) {
            QString scope = defaults().stringForKey(QStringLiteral("Group Search Scope"));
            if (scope.isEmpty())
                scope = QStringLiteral("[Selected]");
            m_groupScopeBar->setSelected(true, scope, 0, false);
            // The scope above is a single choice in group 0, while these three in group 1 are
            // switched independently, each by a default of its own.
            for (const QString& criterion : { QStringLiteral("Name"), QStringLiteral("Metadata"), QStringLiteral("Location") }) {
                m_groupScopeBar->setSelected(
                    defaults().boolForKey(QStringLiteral("Group Search Criterion: %1").arg(criterion)), criterion, 1, false);
            }
        }
    }
    // Called with or without a scope bar, because the search field has to be placed for each shown
    // group.
    updateSearchControls();
}

void ZRMainControllerApplication::updatePreviewSizeSlider(const ZRShownGroup& shown, int mode)
{
    ZRMainController& controller = controllerOf(this);
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    if (!m_previewSizeSlider || !grid)
        return;
    const double tileWidth = grid->moviePreviewViewSizeForContainer(m_groupItemsParent, gridCanvasSize(grid)).width();
    const double value = ZRPreviewSizeSliderScale::sliderValueForTileWidth(
        tileWidth, m_previewSizeSlider->minimum(), m_previewSizeSlider->maximum());
    {
        // Signals are blocked so that following the grid's tile width is not taken for a move by
        // the user.
        const QSignalBlocker blocker(m_previewSizeSlider);
        m_previewSizeSlider->setValue(int(std::lround(value)));
    }
    if (m_searchField) {
        // The slider may be a neighbour of the search field or sit in a holder that is one.
        // Whichever shares the field's parent is moved; if neither does, nothing moves.
        QWidget* holder = m_previewSizeSlider->parentWidget() == m_searchField->parentWidget()
            ? m_previewSizeSlider
            : m_previewSizeSlider->parentWidget();
        if (holder && holder->parentWidget() == m_searchField->parentWidget())
            holder->move(m_searchField->x() - 30 - holder->width(), holder->y());
    }
    const bool empty = m_groupMovieItems.isEmpty() && m_groupSubgroupItems.isEmpty();
    m_previewSizeSlider->setHidden(mode == kListMode || empty || shown.group.isNil());
}

void ZRMainControllerApplication::updateWindowLevels()
{
    ZRMainController& controller = controllerOf(this);
    QWidget* playerWindow = controller.playerWindow();
    if (!playerWindow)
        playerWindow = m_mainWindow;
    const bool floating = defaults().boolForKey(QStringLiteral("Stay In Front")) && !controller.isPresenting();
    const auto setFloating = [](QWidget* window, bool on) {
        // Changing a window flag hides the window in Qt, so this is done only for a real change,
        // and a visible window is shown again afterwards.
        if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
            return;
        const bool visible = window->isVisible();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible)
            window->show();
    };
    setFloating(playerWindow, floating);
    // The main window may still float from the time when it held the player, so it is lowered once
    // the player is elsewhere.
    if (playerWindow != m_mainWindow)
        setFloating(m_mainWindow, false);
    if (m_mainWindow)
        m_mainWindow->update();
}

// --- Search ---

void ZRMainControllerApplication::updateSearchControls()
{
    if (!m_searchField || !m_searchField->parentWidget())
        return;
    const bool more = ZRLibraryContainer::isContainerValue(m_groupItemsParent)
        && ZRLibraryContainer::fromValue(m_groupItemsParent).canGetMoreOnlineChildren();
    QRect frame = m_searchField->geometry();
    const int moreWidth = m_searchMoreButton ? m_searchMoreButton->width() : 0;
    // With a parent 1000 wide, a spacing of 10 and a field of 200, the left edge is 790. A "more"
    // button of 60 moves it to 725, and the button then runs from 930 to 990.
    frame.moveLeft(int(m_searchField->parentWidget()->width() - ZRGroupView::spacing() - frame.width()
        - (more ? moreWidth + 5 : 0)));
    // The first y is kept for good and the offset is applied to it. Applied to the current y, it
    // would move the field up by one pixel on each refresh.
    if (m_rememberedSearchFieldY < 0)
        m_rememberedSearchFieldY = frame.y();
    frame.moveTop(int(m_rememberedSearchFieldY) - (hasBlackInterface() ? 0 : 1));
    if (m_searchMoreButton) {
        if (more)
            m_searchMoreButton->move(frame.x() + frame.width() + 5, m_searchMoreButton->y());
        m_searchMoreButton->setVisible(more);
        m_searchMoreButton->setEnabled(more);
    }
    m_searchField->setGeometry(frame);
}

void ZRMainControllerApplication::changeSearchString(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    // Trimming only decides whether the field counts as empty; updateSearchResults passes the text
    // on as typed.
    const QString text = m_searchField ? m_searchField->text().trimmed() : QString();
    if (text.isEmpty()) {
        // The emptied field is acted on at once, and a search still waiting would only repeat the
        // refresh.
        ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, kUpdateSearchResults);
        updateSearchResults();
        return;
    }
    // The text is read from the field when the delayed call runs, so the search uses what stands
    // there half a second later.
    ZRDelayedPerformer::performSelector(
        &controller, kUpdateSearchResults, [&controller] { controller.updateSearchResults(); }, 0.5);
}

void ZRMainControllerApplication::updateSearchResults()
{
    // The query goes to the container first, because updateUserInterface collects the results from
    // there.
    if (ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        ZRLibraryContainer::fromValue(m_groupItemsParent).setQuery(m_searchField ? m_searchField->text() : QString());
    updateUserInterface();
    if (m_libraryList)
        m_libraryList->viewport()->update();
}

void ZRMainControllerApplication::filterFromMenuItem(QAction* menuItem)
{
    QStringList uniqueIDs;
    const ZRArray items = representedObject(menuItem).toArray();
    for (const ZRValue& item : items) {
        if (auto libraryItem = ZRLibraryItemFromValue(item))
            uniqueIDs.append(libraryItem->uniqueLibraryID());
    }
    // The IDs "a1" and "b2" give "==a1|b2". Items that are no library items have been skipped.
    if (m_searchField)
        m_searchField->setText(QStringLiteral("==") + uniqueIDs.join(QLatin1Char('|')));
    updateSearchResults();
}

// --- View mode and preview size ---

void ZRMainControllerApplication::changeGroupViewMode(QObject* sender)
{
    // The sender is tested for null first, as a missing button is null too and would equal it.
    // Senders other than the list and cover buttons choose the preview mode.
    const int mode = sender && sender == m_groupViewListModeButton ? kListMode
        : sender && sender == m_groupViewCoverModeButton          ? kCoverMode
                                                                  : kPreviewMode;
    freezeSelections();
    if (ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        ZRLibraryContainer::fromValue(m_groupItemsParent).setDisplayMode(mode);
    // Stored for the group and also as the default, which updateGroupViewMode falls back on when
    // no group is shown.
    defaults().setInteger(mode, QStringLiteral("Group Content Display Mode"));
    updateUserInterface();
    unfreezeSelections();
}

void ZRMainControllerApplication::changePreviewSize(QObject* sender)
{
    // Asks for the keys held at this moment rather than those known from the last event received.
    changePreviewSizeWithModifiers(qobject_cast<QSlider*>(sender), QGuiApplication::queryKeyboardModifiers());
}

void ZRMainControllerApplication::changePreviewSizeWithModifiers(QSlider* slider, Qt::KeyboardModifiers modifiers)
{
    ZRMainController& controller = controllerOf(this);
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    if (!slider || !grid)
        return;
    const double canvasWidth = grid->canvasWidth();
    const double spacing = ZRGroupView::spacing();
    // 1. and 2.
    double width = ZRPreviewSizeSliderScale::tileWidthForSliderValue(slider->value(), slider->minimum(), slider->maximum());
    const int columns = ZRGroupView::numberOfColumnsForWidth(width, spacing, canvasWidth);
    const bool coverMode = defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) >= 1;
    // 3. Option sets the column count of an adjusting grid.
    if (modifiers & Qt::AltModifier) {
        const QString key = coverMode ? QStringLiteral("Adjust Cover Size") : QStringLiteral("Adjust Preview Size");
        // One number serves as switch and as column count: 0 or less means the grid does not
        // adjust, and Option then changes nothing. In either case no tile width is stored.
        if (defaults().integerForKey(key) > 0) {
            defaults().setInteger(columns, key);
            grid->tileByAnimating(false);
        }
        return;
    }
    // 4. Near a width at which the columns fill the grid, the slider snaps to it.
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)))
        width = ZRPreviewSizeSliderScale::snappedTileWidth(width, columns, canvasWidth, spacing);
    // 5.
    const double current = grid->moviePreviewViewSizeForContainer(m_groupItemsParent, gridCanvasSize(grid)).width();
    // The slider holds whole numbers only, so small differences are taken as no change: from 200,
    // a width of 200.6 is ignored and 201 is stored.
    if (std::fabs(width - current) > 0.9) {
        ZRGroupView::setMoviePreviewWidth(width, m_groupItemsParent);
        grid->tileByAnimating(false);
    }
}

void ZRMainControllerApplication::toggleHoveringHeaders(QObject*)
{
    const QString key = defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) >= 1
        ? QStringLiteral("Hover Cover Headers")
        : QStringLiteral("Hover Preview Headers");
    defaults().setBool(!defaults().boolForKey(key), key);
    updateUserInterface();
}

void ZRMainControllerApplication::toggleAdjustedSizes(QObject*)
{
    const QString key = defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) >= 1
        ? QStringLiteral("Adjust Cover Size")
        : QStringLiteral("Adjust Preview Size");
    // Switching off does not keep the column count: 4 becomes 0, and switching on again starts at
    // 1.
    defaults().setInteger(defaults().integerForKey(key) <= 0 ? 1 : 0, key);
    updateUserInterface();
}

void ZRMainControllerApplication::toggleDebugLogging(QObject*)
{
    defaults().setBool(!defaults().boolForKey(QStringLiteral("ZRDebugLog")), QStringLiteral("ZRDebugLog"));
}

// --- The grid's tiles ---

void ZRMainControllerApplication::updateMovieRepresentationPreviewsAfterDelay()
{
    ZRMainController& controller = controllerOf(this);
    // A waiting redraw serves later requests as well. It is not put off by them, so a steady
    // stream of calls still gets its redraws.
    if (ZRDelayedPerformer::hasPendingPerformRequest(&controller, kRedrawPreviews))
        return;
    ZRDelayedPerformer::performSelector(
        &controller, kRedrawPreviews, [&controller] { controller.redrawMovieRepresentationPreviews(); }, 0.5);
}

void ZRMainControllerApplication::redrawMovieRepresentationPreviews()
{
    QWidget* grid = controllerOf(this).groupView();
    // Checked when the call runs, since the grid may have left the window during the delay.
    if (auto* shown = qobject_cast<ZRGroupView*>(grid); shown && windowOfView(shown))
        shown->setNeedsDisplayInRect(shown->visibleRect());
}

void ZRMainControllerApplication::updateMovieRepresentationPreview(const ZRValue& movie, bool updateMovie)
{
    auto* grid = qobject_cast<ZRGroupView*>(controllerOf(this).groupView());
    if (!grid || !windowOfView(grid))
        return;
    QWidget* tile = grid->previewViewForMovieRepresentation(movie);
    if (!tile)
        return;
    // The cast relies on the grid handing out ZRPreviewView objects as its tiles.
    if (updateMovie)
        static_cast<ZRPreviewView*>(tile)->updateMovie();
    tile->update();
}

void ZRMainControllerApplication::previewSizeDidChange()
{
    ZRMainController& controller = controllerOf(this);
    // Deferred rather than called directly, so that the code changing the size can finish first.
    ZRDelayedPerformer::performSelector(
        &controller, kUncacheImages, [&controller] { controller.uncacheImagesInResponseToPreviewSizeChange(); }, 0.0);
}

void ZRMainControllerApplication::uncacheImagesInResponseToPreviewSizeChange()
{
    ZRMainController& controller = controllerOf(this);
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    const bool gridShown = grid && windowOfView(grid);
    for (const ZRValue& value : controller.nonProxyUnfilteredMovieRepresentations()) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        const bool holdsImage = !movie->posterImageInstanceOnly(true, false, false, false).isNull()
            || !movie->coverImageInstanceOnly(true, false, false).isNull();
        // A movie without a poster or cover image in memory has nothing outdated, and loading must
        // not start for it here.
        if (!holdsImage)
            continue;
        // Only movies with a tile in a grid that is in a window load their images again; the
        // others just give them up.
        if (gridShown && grid->previewViewForMovieRepresentation(value))
            movie->loadImagesInBackground();
        else
            movie->uncacheImages();
    }
}

// --- The split handle's delegate ---

std::optional<double> ZRMainControllerApplication::solomonShiftButtonRightMinimumWidth(const QWidget*)
{
    ZRMainController& controller = controllerOf(this);
    // The minimum of 550 holds unless a movie with video is current and its player is in the main
    // window.
    if (controller.currentMovieHasVideo() && m_mainWindow && windowOfView(controller.playerView()) == m_mainWindow)
        return -1.0;
    return 550.0;
}

void ZRMainControllerApplication::solomonShiftButtonDidResizeRightView(QWidget*)
{
    auto* grid = qobject_cast<ZRGroupView*>(controllerOf(this).groupView());
    // A grid outside the window can wait, as updateUserInterface tiles it whenever it shows the
    // browser.
    if (grid && windowOfView(grid))
        grid->tileByAnimating(true);
}
