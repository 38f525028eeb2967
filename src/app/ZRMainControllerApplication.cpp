#include "app/ZRMainControllerApplication.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "browser/ZRGroupView.h"
#include "foundation/movies/ZRMovieFrameThumbnail.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRExportSettingsDialog.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "kit/windows/ZRShieldWindow.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRSortStringCache.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The stored unique ID of a node, without making one.
QString storedUniqueID(const ZRValue& node)
{
    if (node.isDictionary())
        return node.toDictionary().stringForKey(QStringLiteral("Unique ID"));
    auto item = ZRLibraryItemFromValue(node);
    return item ? item->uniqueLibraryID() : QString();
}

// The node with the unique ID anywhere below the given nodes, depth first.
ZRValue findNodeWithUniqueID(const ZRArray& nodes, const QString& uniqueID)
{
    for (const ZRValue& node : nodes) {
        if (storedUniqueID(node) == uniqueID)
            return node;
        if (ZRLibraryContainer::isContainerValue(node)) {
            const ZRValue found = findNodeWithUniqueID(ZRLibraryContainer::fromValue(node).rawChildren(), uniqueID);
            if (!found.isNil())
                return found;
        }
    }
    return {};
}

// The containers below the given nodes whose raw children hold the original.
void collectContainersHolding(const ZRArray& nodes, const void* original, QList<ZRLibraryContainer>& found)
{
    for (const ZRValue& node : nodes) {
        if (!ZRLibraryContainer::isContainerValue(node))
            continue;
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(node);
        for (const ZRValue& child : container.rawChildren()) {
            auto item = ZRLibraryItemFromValue(child);
            if (ZRLibraryContainer::isMovieValue(child) && ZRLibraryItemIdentity(item->unproxiedSelf()) == original) {
                found.append(container);
                break;
            }
        }
        collectContainersHolding(container.rawChildren(), original, found);
    }
}

QAction* addDisabledItem(QMenu* menu, const QString& title)
{
    QAction* action = menu->addAction(title);
    action->setEnabled(false);
    return action;
}
} // namespace

ZRMainControllerApplication::ZRMainControllerApplication()
    : m_spacers(ZRArray::create())
    , m_selectedLibraryItems(ZRArray::create())
    , m_draggedLibraryItems(ZRArray::create())
{
}

ZRMainControllerApplication::~ZRMainControllerApplication() { delete m_progressPanel.data(); }

// --- Start-up and shutdown ---

void ZRMainControllerApplication::applicationWillFinishLaunching()
{
    // New shields show what lies beneath them, so that they can mask changes of
    // the player's layout. The shared image loader is the movie-image loader, whose maximum size the
    // group view's preview size sets. Movie files get thumbnails through the movie
    // layer; exporters get their dialog.
    ZRShieldWindow::setShowsScreenshot(true);
    ZRBackgroundMovieRepresentationImageLoader::sharedLoader();
    ZRGroupView::setMaximumPreviewSizeHandler([](const QSize& size) {
        if (ZRBackgroundMovieRepresentationImageLoader* loader = ZRBackgroundMovieRepresentationImageLoader::sharedLoader())
            loader->setMaximumSize(QSizeF(size));
    });
    ZRInstallMovieFrameThumbnailProvider();
    ZRExportSettingsDialog::install();
    ZRUserDefaults& userDefaults = defaults();
    userDefaults.importUserDefaultsFromDomain(QStringLiteral("com.orbitfold.Tessaly"));
    ZRDictionary registered = ZRDictionary::create();
    for (const char* key :
        { "Group Search Criterion: Name", "Group Search Criterion: Metadata", "Menu Search Criterion: Name",
            "Menu Search Criterion: Metadata", "Web Clip Search: YouTube", "Ignore AVCHD Bundles", "Swap Dock Counters",
            "Draw Images Directly", "Hover Cover Headers", "Subdivide By Library Folder: Indicate Availability",
            "Subsmart Groups Infer Dates", "ZRHelpManager: List Anchors In Submenus",
            // The flat look belongs to the newest system versions, which we answer to.
            "ZRFlatUserInterfaceDrawing" })
        registered.setBool(true, QString::fromLatin1(key));
    registered.setInteger(
        userDefaults.boolForKey(QStringLiteral("Loop Group Movies")) ? 1 : 0, QStringLiteral("Continue: Mode"));
    userDefaults.registerDefaults(registered);
}

void ZRMainControllerApplication::applicationDidFinishLaunching()
{
    ZRInvalidateSortStringCache();
    controllerOf(this).startWatchingVolumeMounts();
    // Still to come with the image loader: remaking cached previews when the maximum
    // preview size changes.
    if (m_mainLibraryMenuDelegate.isNil())
        m_mainLibraryMenuDelegate = ZRDictionary { { QStringLiteral("_MainLibraryMenuDelegate_"), true } };
}

bool ZRMainControllerApplication::applicationShouldTerminate(QObject* sender)
{
    // Still to come with saving: the library saved with the clean-up of cached
    // images ("Clean Up Cached Images" or Shift held) and of snippet files, and the
    // termination scripts.
    return true;
}

// --- Windows ---

void ZRMainControllerApplication::setMainWindow(ZRMainWindow* window)
{
    m_mainWindow = window;
    m_mainWindowWasCentred = false;
    m_mainWindowFrozen = false;
}

void ZRMainControllerApplication::showMainWindowByFadingIn(bool fadeIn)
{
    if (!m_mainWindow)
        return;
    if (!m_mainWindowWasCentred) {
        m_mainWindowWasCentred = true;
        centerWindow(m_mainWindow);
    }
    // Still to come with the fading windows: fading in when asked.
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void ZRMainControllerApplication::resizeMainWindowForGroupViewing()
{
    if (!m_mainWindow)
        return;
    // A size is stored in the platform's text form "{width, height}".
    static const QRegularExpression sizeText(
        QStringLiteral("^\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\}\\s*$"));
    const QRegularExpressionMatch match = sizeText.match(defaults().stringForKey(QStringLiteral("Custom Size")));
    if (!match.hasMatch())
        return;
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    if (width >= 1 && height >= 1 && width < 100000 && height < 100000)
        m_mainWindow->resize(int(width), int(height));
}

void ZRMainControllerApplication::updateUserInterface()
{
    // Still to come with the main window: player placement, the shown group,
    // sorting, view mode, search scope, notices and the size slider.
}

void ZRMainControllerApplication::updateStatusFields()
{
    // Still to come with the main window and the player windows: their status lines
    // (the current movie's readable location or name by "Path Link Display Mode").
}

bool ZRMainControllerApplication::hasBlackInterface()
{
    ZRMainController& controller = controllerOf(this);
    if (!m_mainWindow)
        return false;
    QWidget* playerView = controller.playerView();
    QWidget* groupView = controller.groupView();
    return (playerView && playerView->window() == m_mainWindow) || (groupView && groupView->window() == m_mainWindow);
}

QMenu* ZRMainControllerApplication::menuForView(QWidget* view)
{
    // Still to come with the views that have one: the aspect-ratio lock button, the
    // auto-tag button, the two library-location buttons and the time slider.
    return nullptr;
}

// --- Progress sheet ---

void ZRMainControllerApplication::showProgressSheetWithStatus(
    const QString& status, bool isIndeterminate, QWidget* forWindow, bool mayCancel)
{
    if (isProgressSheetVisible())
        return;
    QWidget* window = forWindow ? forWindow->window() : static_cast<QWidget*>(m_mainWindow.data());
    if (!m_progressPanel) {
        // Still to come with the interface files: the "Progress" panel; this is its
        // plain form.
        m_progressPanel = new QDialog(window);
        m_progressPanel->setObjectName(QStringLiteral("progressPanel"));
        auto* layout = new QVBoxLayout(m_progressPanel);
        m_progressText = new QLabel(m_progressPanel);
        m_progressBar = new QProgressBar(m_progressPanel);
        m_progressCancelButton = new QPushButton(ZRLocalizedString("Cancel"), m_progressPanel);
        layout->addWidget(m_progressText);
        layout->addWidget(m_progressBar);
        layout->addWidget(m_progressCancelButton, 0, Qt::AlignRight);
        QObject::connect(m_progressCancelButton, &QPushButton::clicked, m_progressPanel, &QDialog::reject);
    } else if (m_progressPanel->parentWidget() != window) {
        m_progressPanel->setParent(window, m_progressPanel->windowFlags());
    }
    m_progressBar->setRange(0, isIndeterminate ? 0 : 100);
    m_progressBar->setValue(0);
    m_progressText->setText(status.isNull() ? QString(QLatin1String("")) : status);
    m_progressCancelButton->setVisible(mayCancel);
    if (window == m_mainWindow)
        showMainWindowByFadingIn(false);
    else if (window)
        window->raise();
    // Still to come with the media keys: suspending them while the sheet is up.
    m_progressPanel->setWindowModality(Qt::WindowModal);
    m_progressPanel->show();
}

void ZRMainControllerApplication::hideProgressSheetIfVisible()
{
    if (!isProgressSheetVisible())
        return;
    m_progressBar->setRange(0, 100);
    m_progressPanel->hide();
}

bool ZRMainControllerApplication::isProgressSheetVisible() const
{
    return m_progressPanel && m_progressPanel->isVisible();
}

// --- Library outline and selection ---

ZRArray ZRMainControllerApplication::visibleTopLevelItemsWithSpacers(bool withSpacers)
{
    ZRArray items = ZRArray::create();
    qsizetype shown = 0;
    for (const ZRValue& storage : controllerOf(this).library()) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(storage);
        if (container.topLevelRole() != QLatin1String("Library") && container.filteredChildren().isEmpty())
            continue;
        if (withSpacers) {
            // Spacer rows are records made once and never changed: the first is
            // 2 points high, the ones between storages 8.
            while (m_spacers.count() <= shown)
                m_spacers.addObject(
                    ZRDictionary { { QStringLiteral("Library Spacing"), m_spacers.isEmpty() ? 2.0 : 8.0 } });
            items.addObject(m_spacers.objectAtIndex(shown));
        }
        items.addObject(storage);
        ++shown;
    }
    return items;
}

double ZRMainControllerApplication::outlineViewHeightOfRowByItem(QTreeView* outlineView, const ZRValue& item)
{
    const ZRDictionary record = item.toDictionary();
    if (record.containsKey(QStringLiteral("Library Spacing")))
        return record.doubleForKey(QStringLiteral("Library Spacing"));
    auto libraryItem = ZRLibraryItemFromValue(item);
    if (defaults().boolForKey(QStringLiteral("Large Font")) && libraryItem && libraryItem->topLevelRole().isNull())
        return 20.0;
    return outlineView ? std::max(17, outlineView->fontMetrics().height() + 4) : 17.0;
}

bool ZRMainControllerApplication::outlineViewIsItemExpandable(QTreeView* outlineView, const ZRValue& item)
{
    if (!ZRLibraryContainer::isContainerValue(item))
        return false;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    if (defaults().integerForKey(QStringLiteral("Source List Display Mode")) == 1 && !container.isOnlineItem())
        return true;
    const QString role = container.topLevelRole();
    if (!role.isNull() && role != QLatin1String("Library"))
        return true;
    return !container.sortedGroupChildren().isEmpty();
}

void ZRMainControllerApplication::outlineViewWillDisplayCellForTableColumnItem(
    QTreeView* outlineView, QObject* cell, QObject* tableColumn, const ZRValue& item)
{
    // Still to come with the library outline: the row cell's status, progress and
    // cancel button ("Highlight Cancel Button" in the movie's settings).
}

void ZRMainControllerApplication::storeLibraryListExpansionState()
{
    // Still to come with the library outline: the unique IDs of its expanded
    // containers under "Expanded Library Containers".
}

void ZRMainControllerApplication::restoreLibraryListExpansionState()
{
    // Still to come with the library outline: expanding the rows listed under
    // "Expanded Library Containers" (the Library storage always).
}

void ZRMainControllerApplication::selectLibraryItems(const ZRArray& items)
{
    m_selectedLibraryItems = items.isNil() ? ZRArray::create() : items.copy();
}

ZRDictionary ZRMainControllerApplication::selectedContainer() const
{
    if (m_selectedLibraryItems.count() != 1
        || !ZRLibraryContainer::isContainerValue(m_selectedLibraryItems.firstObject()))
        return {};
    return m_selectedLibraryItems.firstObject().toDictionary();
}

void ZRMainControllerApplication::setLibrarySelectionFromUserDefaultsOrSelectFirstItem()
{
    ZRMainController& controller = controllerOf(this);
    if (!defaults().boolForKey(QStringLiteral("Do Not Remember Expansion"))) {
        const QString uniqueID = defaults().stringForKey(QStringLiteral("Library Selection"));
        const ZRValue found = uniqueID.isEmpty() ? ZRValue() : controller.containersByID().objectForKey(uniqueID);
        if (ZRLibraryContainer::isContainerValue(found)) {
            selectLibraryItems(ZRArray { found });
            return;
        }
    }
    // The first row below the top level.
    // Still to come with the library outline: rows that may not be selected.
    for (const ZRValue& storage : visibleTopLevelItemsWithSpacers(false)) {
        const ZRArray children = ZRLibraryContainer::fromValue(storage).sortedGroupChildren();
        if (!children.isEmpty()) {
            selectLibraryItems(ZRArray { children.firstObject() });
            return;
        }
    }
    selectLibraryItems(ZRArray());
}

void ZRMainControllerApplication::freezeSelections()
{
    if (m_selectionFreezeLevel++ > 0)
        return;
    // Still to come with the library outline and the group list: their visible
    // rectangle and the group list's selection.
    m_frozenLibrarySelectionIDs.clear();
    for (const ZRValue& item : m_selectedLibraryItems) {
        auto libraryItem = ZRLibraryItemFromValue(item);
        if (libraryItem)
            m_frozenLibrarySelectionIDs.append(libraryItem->uniqueLibraryID());
    }
    // The window shows a snapshot of itself while the interface is rebuilt; only a
    // freeze that took is undone.
    if (m_mainWindow && !controllerOf(this).isPresenting())
        m_mainWindowFrozen = freeze(m_mainWindow);
}

void ZRMainControllerApplication::unfreezeSelections()
{
    if (m_selectionFreezeLevel == 0)
        return;
    if (--m_selectionFreezeLevel > 0)
        return;
    ZRMainController& controller = controllerOf(this);
    ZRArray reselected = ZRArray::create();
    for (const QString& uniqueID : std::as_const(m_frozenLibrarySelectionIDs)) {
        ZRValue item = controller.containersByID().objectForKey(uniqueID);
        if (item.isNil())
            item = controller.nonProxyFilteredMovieRepresentationsByID().objectForKey(uniqueID);
        if (item.isNil())
            item = findNodeWithUniqueID(controller.library(), uniqueID);
        if (!item.isNil())
            reselected.addObject(item);
    }
    m_frozenLibrarySelectionIDs.clear();
    m_selectedLibraryItems = reselected;
    if (m_mainWindowFrozen) {
        m_mainWindowFrozen = false;
        if (m_mainWindow)
            unfreeze(m_mainWindow);
    }
}

// --- Menus ---

void ZRMainControllerApplication::setLibraryMenu(QMenu* menu, QAction* filterItem, QLineEdit* filterField)
{
    m_libraryMenu = menu;
    m_libraryMenuFilterItem = filterItem;
    m_libraryMenuFilterField = filterField;
    m_libraryMenuAddedItems.clear();
}

void ZRMainControllerApplication::populateLibraryMenu(QMenu* menu, const ZRArray& items)
{
    if (!menu)
        return;
    const bool isLibraryMenu = menu == m_libraryMenu;
    ZRArray shown = items;
    if (shown.isNil() && isLibraryMenu) {
        for (const QPointer<QAction>& added : std::as_const(m_libraryMenuAddedItems))
            delete added.data();
        m_libraryMenuAddedItems.clear();
        // Still to come with search queries: the matches of the filter field's text
        // ("No Matches" before the top-level items when nothing matches).
        shown = visibleTopLevelItemsWithSpacers(false);
    }
    QList<QAction*> added;
    for (const ZRValue& node : shown) {
        auto item = ZRLibraryItemFromValue(node);
        if (!item || item->isSpacer())
            continue;
        // Still to come with the library menu: a submenu of each container's items.
        QAction* action = menu->addAction(QPixmap::fromImage(item->icon()), item->displayName());
        action->setData(item->uniqueLibraryID());
        added.append(action);
    }
    if (added.isEmpty())
        added.append(
            addDisabledItem(menu, isLibraryMenu ? ZRLocalizedString("No Movies") : ZRLocalizedString("Empty")));
    if (isLibraryMenu) {
        for (QAction* action : added)
            m_libraryMenuAddedItems.append(action);
    }
}

void ZRMainControllerApplication::populateTagMatchMenu(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    // Still to come with movie tags: the library movies that share a value of the
    // tag under "Tag", split at the "Auto-Tag Separator", under the "Header".
    addDisabledItem(menu, ZRLocalizedString("No Matches"));
}

void ZRMainControllerApplication::populateContextMatchMenu(QMenu* menu, const ZRDictionary& description)
{
    if (!menu)
        return;
    const ZRValue movieValue = description.objectForKey(QStringLiteral("_ContextBrowserMenuDelegate_"));
    auto movie = ZRLibraryItemFromValue(movieValue);
    bool addedAny = false;
    if (movie && movie->isMovieRepresentation()) {
        // Still to come with the context browser: the groups that lead to each
        // container, indented, and leaving out the place that was clicked.
        const ZRValue original = movie->unproxiedSelf();
        QList<ZRLibraryContainer> containers;
        collectContainersHolding(controllerOf(this).library(), ZRLibraryItemIdentity(original), containers);
        const bool showIndexes = !defaults().boolForKey(QStringLiteral("Suppress Context Match Indexes"));
        for (ZRLibraryContainer& container : containers) {
            QString title = container.displayName();
            if (showIndexes) {
                const ZRArray siblings = container.sortedMovieChildren();
                for (qsizetype index = 0; index < siblings.count(); ++index) {
                    if (ZRLibraryItemIdentity(ZRLibraryItemFromValue(siblings.objectAtIndex(index))->unproxiedSelf())
                        == ZRLibraryItemIdentity(original)) {
                        title += QStringLiteral(" (%1/%2)").arg(index + 1).arg(siblings.count());
                        break;
                    }
                }
            }
            QAction* action = menu->addAction(QPixmap::fromImage(container.icon()), title);
            action->setData(container.uniqueLibraryID());
            addedAny = true;
        }
        if (defaults().integerForKey(QStringLiteral("Source List Display Mode")) == 1 && movie->isProxy()) {
            QAction* action = menu->addAction(ZRLocalizedString("Show Original in Library"));
            action->setData(movie->uniqueLibraryID());
            addedAny = true;
        }
    }
    if (!addedAny)
        addDisabledItem(menu, ZRLocalizedString("No Matches"));
}

void ZRMainControllerApplication::clearLibraryMenuForUpdate(bool forUpdate)
{
    if (!m_libraryMenu)
        return;
    QAction* filterItem = m_libraryMenuFilterItem;
    if (filterItem)
        m_libraryMenu->removeAction(filterItem);
    m_libraryMenu->clear();
    m_libraryMenuAddedItems.clear();
    if (filterItem)
        m_libraryMenu->addAction(filterItem);
}

void ZRMainControllerApplication::setWatchedFromMenuItem(QAction* menuItem)
{
    // Still to come with the movie representations: for each movie the item
    // represents, tag 1 records a playback only if necessary, any other tag clears
    // the counter.
    ZRMainController& controller = controllerOf(this);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    controller.saveLibrarySoon();
}

// --- Items ---

QString ZRMainControllerApplication::namesListForItems(
    const ZRArray& items, const QStringList& files, bool listReadablePaths, const QString& relativeToPath)
{
    // Still to come with sorting: items in the order of ZRSortLibraryItems (until
    // then by their lines, as file names).
    ZRMainController& controller = controllerOf(this);
    const auto readable = [&](const QString& path, const QString& libraryFolder) {
        const QString base = relativeToPath.isEmpty() ? libraryFolder : relativeToPath;
        return readablePathRepresentationRelativeToPath(path, base, true, true);
    };
    QStringList names;
    if (!items.isNil()) {
        for (const ZRValue& node : items) {
            auto item = ZRLibraryItemFromValue(node);
            if (!item)
                continue;
            const QString path = item->path();
            names.append(listReadablePaths && !path.isEmpty() ? readable(path, controller.libraryFolderForItem(node))
                                                              : item->displayName());
        }
    } else {
        for (const QString& path : files)
            names.append(listReadablePaths ? readable(path, controller.libraryFolderForPath(path))
                                           : QFileInfo(path).fileName());
    }
    std::stable_sort(
        names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    const qsizetype count = names.count();
    const qsizetype listed = count <= 10 ? count : 9;
    QStringList lines;
    for (qsizetype index = 0; index < listed; ++index)
        lines.append(spacedBulletString() + names.at(index));
    if (listed < count)
        lines.append(spacedBulletString() + ZRLocalizedString("(%1 more)").arg(count - 9));
    return lines.join(QLatin1Char('\n'));
}

void ZRMainControllerApplication::deleteItems(const ZRArray& items, bool confirm, bool confirmTrash, bool updateUI)
{
    // Still to come with deleting: the confirmation, moving files to the Trash with
    // its fallback, removing emptied folders and blacklisting kept paths. Until
    // then items leave the library and their files stay where they are.
    ZRMainController& controller = controllerOf(this);
    QSet<const void*> doomed;
    for (const ZRValue& item : items) {
        if (!ZRLibraryContainer::fromValue(item).topLevelRole().isNull())
            continue; // storages are never deleted
        doomed.insert(ZRLibraryItemIdentity(item));
    }
    if (doomed.isEmpty())
        return;
    std::function<void(const ZRArray&)> removeBelow = [&](const ZRArray& nodes) {
        for (const ZRValue& node : nodes) {
            if (!ZRLibraryContainer::isContainerValue(node))
                continue;
            ZRArray children = ZRLibraryContainer::fromValue(node).rawChildren();
            for (qsizetype index = children.count() - 1; index >= 0; --index) {
                if (doomed.contains(ZRLibraryItemIdentity(children.objectAtIndex(index))))
                    children.removeObjectAtIndex(index);
            }
            removeBelow(children);
        }
    };
    removeBelow(controller.library());
    ZRArray kept = ZRArray::create();
    for (const ZRValue& item : m_selectedLibraryItems) {
        if (!doomed.contains(ZRLibraryItemIdentity(item)))
            kept.addObject(item);
    }
    m_selectedLibraryItems = kept;
    if (updateUI)
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    controller.saveLibrarySoon();
}

void ZRMainControllerApplication::updateMovieRepresentationPreview(const ZRValue& movie, bool updateMovie)
{
    // Still to come with the group view: redrawing the movie's preview tile.
}

// --- Preferences ---

void ZRMainControllerApplication::showPreferences(QObject* sender)
{
    // Still to come with the preferences window: showing it, with "Window Vanish
    // Interval" shown as 5 when not positive, fitted to the shown section.
}

void ZRMainControllerApplication::controlTextDidChange(QObject* control)
{
    // Still to come with the preferences window: storing the edited fields.
}

void ZRMainControllerApplication::updatePreferencesWindowFrame()
{
    // Still to come with the preferences window: fitting it to the sub-views of the
    // shown pane with a bottom margin of 20 points. Without the window it does
    // nothing, as it must.
}

void ZRMainControllerApplication::updateDownloadsContainerSelector()
{
    // Still to come with the preferences window: its downloads-container pop-up.
}

void ZRMainControllerApplication::updateBlacklistAttributes()
{
    // Still to come with the preferences window: the blacklist text view's font.
}

void ZRMainControllerApplication::setMissingMoviesMode(
    int mode, bool updateLibrary, bool updateSelector, bool saveSetting)
{
    if (saveSetting)
        defaults().setInteger(mode, QStringLiteral("Missing Movies Mode"));
    // Still to come with the preferences window: selecting the mode in its pop-up
    // when updateSelector is set.
    if (updateLibrary)
        controllerOf(this).updateLibraryAndInvalidateDependencies(true, false, false);
}

// --- Scope bars ---

void ZRMainControllerApplication::setScopeBars(ZRLTScopeBar* groupScopeBar, ZRLTScopeBar* libraryMenuFilterScopeBar)
{
    m_groupScopeBar = groupScopeBar;
    m_libraryMenuFilterScopeBar = libraryMenuFilterScopeBar;
}

bool ZRMainControllerApplication::isShowingOnlineContainer()
{
    return ZRLibraryContainer::isContainerValue(m_groupItemsParent)
        && ZRLibraryContainer::fromValue(m_groupItemsParent).isOnlineItem();
}

bool ZRMainControllerApplication::isLibraryMenuScopeBar(const ZRLTScopeBar* scopeBar) const
{
    return scopeBar && scopeBar == m_libraryMenuFilterScopeBar;
}

int ZRMainControllerApplication::numberOfGroupsInScopeBar(ZRLTScopeBar* scopeBar)
{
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
    return isShowingOnlineContainer() || group == 1 || isLibraryMenuScopeBar(scopeBar) ? 1 : 0;
}

QString ZRMainControllerApplication::scopeBarTitleOfItemInGroup(ZRLTScopeBar* scopeBar, const QString& identifier, int group)
{
    if (isShowingOnlineContainer())
        return identifier;
    if (group == 1 || isLibraryMenuScopeBar(scopeBar))
        return ZRLocalizedString(identifier);
    if (identifier == QLatin1String("[All]"))
        return ZRLocalizedString("All Media");
    const ZRDictionary selected = selectedContainer();
    const QString name = selected.isNil() ? QString() : ZRLibraryContainer(selected).displayName();
    if (name.isEmpty())
        return QStringLiteral("-");
    return ZRLocalizedString("\u201C%1\u201D").arg(name);
}

QImage ZRMainControllerApplication::scopeBarImageForItemInGroup(ZRLTScopeBar*, const QString&, int) { return {}; }

void ZRMainControllerApplication::scopeBarSelectedStateChangedForItemInGroup(
    ZRLTScopeBar* scopeBar, bool selected, const QString& identifier, int group)
{
    if (scopeBar)
        scopeBar->setCanReloadData(false);
    const bool online = isShowingOnlineContainer();
    const bool libraryMenuBar = isLibraryMenuScopeBar(scopeBar);
    if (!online && !libraryMenuBar && group == 0) {
        if (selected && defaults().stringForKey(QStringLiteral("Group Search Scope")) != identifier) {
            defaults().setObject(identifier, QStringLiteral("Group Search Scope"));
            updateUserInterface();
        }
    } else {
        const QString format = libraryMenuBar ? QStringLiteral("Menu Search Criterion: %1")
            : online                          ? QStringLiteral("Web Clip Search: %1")
                                              : QStringLiteral("Group Search Criterion: %1");
        const QString key = format.arg(identifier);
        if (defaults().boolForKey(key) != selected)
            defaults().setBool(selected, key);
        const QStringList identifiers = scopeBarItemIdentifiersForGroup(scopeBar, group);
        const bool anySelected = std::any_of(identifiers.begin(), identifiers.end(),
            [&](const QString& other) { return defaults().boolForKey(format.arg(other)); });
        if (!anySelected) {
            // The group keeps one criterion: the first other one, shown selected
            // without a message back here.
            for (const QString& other : identifiers) {
                if (other != identifier) {
                    if (scopeBar)
                        scopeBar->setSelected(true, other, group, false);
                    defaults().setBool(true, format.arg(other));
                    break;
                }
            }
        }
        if (libraryMenuBar)
            populateLibraryMenu(m_libraryMenu, ZRArray());
        else
            updateUserInterface();
    }
    if (scopeBar)
        scopeBar->setCanReloadData(true);
}
