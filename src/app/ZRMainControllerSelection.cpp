// The library and group selections: queries and commands, freezing them into
// stable identifiers around a refresh and restoring them (docs/selection-freezing.md),
// the outline's expansion state, the remembered scroll positions of the groups,
// adding containers, and sorting and rearranging the selected container.

#include "app/ZRMainController.h"

#include "app/outline/ZRLibraryOutlineModel.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRGroupView.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRArrayExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRSortContext.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>

namespace {
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The rows from the root down to an index, for ordering rows as the outline shows them.
QList<int> rowPath(QModelIndex index)
{
    // Prepending while walking up puts the top-level row first. The third child of the second
    // top-level row gives {1, 2}.
    QList<int> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

QList<QModelIndex> sortedRows(QList<QModelIndex> rows)
{
    // Lists compare element by element and a shorter prefix sorts first, so a parent {1} comes
    // before its child {1, 2}, and both before the next top-level row {2}.
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return rowPath(a) < rowPath(b); });
    return rows;
}

QString uniqueIDOf(const ZRValue& value)
{
    // A value that isn't a library item gives a null string, which freezeSelections leaves out.
    auto item = ZRLibraryItemFromValue(value);
    return item ? item->uniqueLibraryID() : QString();
}

// The part of a view's content that shows, and its whole extent.
struct ZRScrollGeometry {
    // Null when the view neither is nor lies in a scroll area; scrollToRect then does nothing.
    QAbstractScrollArea* area = nullptr;
    // In the coordinates of the content, so its origin is the scroll position.
    QRectF visible;
    QRectF bounds;
};

ZRScrollGeometry scrollGeometry(QWidget* view)
{
    ZRScrollGeometry geometry;
    // A missing view gives empty rectangles and no area, so callers need no check of their own
    // before they intersect or scroll.
    if (!view)
        return geometry;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) {
        geometry.area = area;
        const QSize viewport = area->viewport()->size();
        // A scroll bar's maximum is the last start position, so the whole extent is that plus one
        // viewport: a maximum of 600 and a viewport of 400 give 1000.
        const int width = std::max(viewport.width(), area->horizontalScrollBar()->maximum() + viewport.width());
        const int height = std::max(viewport.height(), area->verticalScrollBar()->maximum() + viewport.height());
        geometry.bounds = QRectF(0, 0, width, height);
        geometry.visible = QRectF(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value(),
            viewport.width(), viewport.height());
        return geometry;
    }
    // A document view inside a scroll area (the grid).
    for (QWidget* parent = view->parentWidget(); parent; parent = parent->parentWidget()) {
        // The walk up first meets the area's viewport widget, which is no scroll area, and then
        // the area itself. The nearest area wins if several are nested.
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
            geometry.area = area;
            // Here the view is the whole document, so its own size is the extent and nothing has
            // to be derived from the scroll bars.
            geometry.bounds = QRectF(view->rect());
            const QSize viewport = area->viewport()->size();
            geometry.visible = QRectF(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value(),
                viewport.width(), viewport.height());
            return geometry;
        }
    }
    // Without a scroll area the whole view counts as visible and the two rectangles are equal.
    geometry.bounds = geometry.visible = QRectF(view->rect());
    return geometry;
}

void scrollToRect(const ZRScrollGeometry& geometry, const QRectF& rect)
{
    if (!geometry.area)
        return;
    // Only the origin of the rectangle matters here. The scroll bars clamp values beyond their
    // range, so a position from a longer list ends at the bottom.
    geometry.area->horizontalScrollBar()->setValue(int(rect.x()));
    geometry.area->verticalScrollBar()->setValue(int(rect.y()));
}

QString rectText(const QRectF& rect)
{
    // A rectangle at 0, 120 of size 300 by 400 becomes {{0, 120}, {300, 400}}. rectFromText reads
    // this form back, so the two have to change together.
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QRectF rectFromText(const QString& text)
{
    // Compiled once. The exponent letters are needed because arg() writes large numbers that way:
    // 1234567 becomes 1.23457e+06.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*\\{\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\}\\s*,\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)"
        "\\s*\\}\\s*\\}\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // Text of another form gives a null rectangle, which isn't valid, so storeOrRestore skips the
    // entry.
    if (!match.hasMatch())
        return {};
    return QRectF(match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
        match.captured(4).toDouble());
}
} // namespace

// --- Queries ---

ZRArray ZRMainControllerApplication::selectedLibraryItems()
{
    // No selection comes back as a nil array, with or without the outline, so callers test isNil
    // before they use the result.
    ZRLibraryOutlineModel* model = libraryListModel();
    if (!model || !m_libraryList->selectionModel()) {
        // Without the outline (the library model's tests) the selection is kept here.
        return m_selectedLibraryItems.isEmpty() ? ZRArray() : m_selectedLibraryItems.copy();
    }
    // selectedRows() promises no order. Sorting makes the first object the topmost selected row
    // and the last the lowest, which addAndSelectItem relies on when it takes the last one.
    const QList<QModelIndex> rows = sortedRows(m_libraryList->selectionModel()->selectedRows());
    if (rows.isEmpty())
        return {};
    ZRArray items = ZRArray::create();
    for (const QModelIndex& row : rows) {
        // A row for which the model has no item is left out; if that empties the list, the result
        // is nil as well.
        const ZRValue item = model->itemForIndex(row);
        if (!item.isNil())
            items.addObject(item);
    }
    return items.isEmpty() ? ZRArray() : items;
}

ZRDictionary ZRMainControllerApplication::selectedContainer()
{
    const ZRArray selected = selectedLibraryItems();
    // Several selected items count as no container, even if all of them are containers, so
    // commands on "the selected container" do nothing or fall back to the defaults.
    if (selected.count() != 1 || !ZRLibraryContainer::isContainerValue(selected.firstObject()))
        return {};
    return selected.firstObject().toDictionary();
}

ZRDictionary ZRMainControllerApplication::selectedNonTopLevelContainer()
{
    const ZRDictionary container = selectedContainer();
    // Leaves out the storages, which have a role, and so returns only groups and playlists the
    // outline lets the user select.
    if (container.isNil() || !ZRLibraryContainer(container).topLevelRole().isNull())
        return {};
    return container;
}

ZRArray ZRMainControllerApplication::groupListItemsForIndexSet(const QList<int>& rows)
{
    ZRArray items = ZRArray::create();
    for (int row : rows) {
        // Rows beyond the shown movies are dropped, since a view may still report rows from before
        // the list got shorter.
        if (row >= 0 && row < m_groupMovieItems.count())
            items.addObject(m_groupMovieItems.objectAtIndex(row));
    }
    return items;
}

ZRArray ZRMainControllerApplication::selectedGroupListItems()
{
    auto* list = qobject_cast<QTableView*>(controllerOf(this).groupList());
    // Unlike selectedLibraryItems, this returns an empty array and not a nil one when there is
    // nothing to report.
    if (!list || !list->selectionModel())
        return ZRArray::create();
    // By the selection's ranges: a list with every row selected holds one.
    QList<int> rows;
    // Ranges can share rows, for example when cells of several columns are selected. Ranges 4 to 6
    // and 5 to 7 give 4 5 6 5 6 7, which the next two steps reduce to 4 5 6 7.
    for (const QItemSelectionRange& range : list->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    // Sorting has to come first, because std::unique only removes equal neighbours.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return groupListItemsForIndexSet(rows);
}

// --- Selecting ---

void ZRMainControllerApplication::selectLibraryListRows(const QList<QModelIndex>& rows)
{
    if (!m_libraryList || !m_libraryList->selectionModel())
        return;
    // The rows are collected into one selection and applied in a single call, so the view reports
    // one change and not one per row.
    QItemSelection selection;
    for (const QModelIndex& row : rows)
        selection.select(row, row);
    // ClearAndSelect replaces the old selection, so an empty list of rows clears it.
    // correctLibrarySelection uses that when it keeps nothing.
    m_libraryList->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.isEmpty()) {
        // NoUpdate moves the keyboard's current row without touching the selection just made. The
        // first row is the first one given, which need not be the topmost.
        m_libraryList->selectionModel()->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
        m_libraryList->scrollTo(rows.first());
    }
}

void ZRMainControllerApplication::selectFirstItem()
{
    ZRMainController& controller = controllerOf(this);
    ZRLibraryOutlineModel* model = libraryListModel();
    if (!model) {
        // Without the outline: the first group of a shown storage.
        for (const ZRValue& storage : visibleTopLevelItemsWithSpacers(false)) {
            // Storages themselves can't be selected, so the search goes one level down and moves
            // on if a storage has no groups.
            const ZRArray children = ZRLibraryContainer::fromValue(storage).sortedGroupChildren();
            if (!children.isEmpty()) {
                m_selectedLibraryItems = ZRArray { children.firstObject() };
                return;
            }
        }
        // No storage has a group: the selection becomes empty and doesn't keep an item from
        // before.
        m_selectedLibraryItems = ZRArray::create();
        return;
    }
    // The rows as the outline shows them, the first below the top level that may be selected.
    for (QModelIndex row = model->index(0, 0); row.isValid(); row = m_libraryList->indexBelow(row)) {
        // A valid parent means the row is below the top level. indexBelow visits only rows that
        // are on show, so the children of collapsed containers aren't considered.
        if (row.parent().isValid() && outlineViewShouldSelectItem(m_libraryList, model->itemForIndex(row))) {
            selectLibraryListRows({ row });
            return;
        }
    }
    // Reached when no shown row may be selected, for instance when all storages are collapsed.
    m_libraryList->clearSelection();
    (void)controller;
}

void ZRMainControllerApplication::setLibrarySelectionFromUserDefaultsOrSelectFirstItem()
{
    ZRMainController& controller = controllerOf(this);
    // The same setting also governs the remembered scroll positions in storeOrRestore.
    if (!defaults().boolForKey(QStringLiteral("Do Not Remember Expansion"))) {
        const QString uniqueID = defaults().stringForKey(QStringLiteral("Library Selection"));
        const ZRValue found = uniqueID.isEmpty() ? ZRValue() : controller.containersByID().objectForKey(uniqueID);
        // The remembered container may be gone, or have no row in the outline. revealLibraryItems
        // then returns false and the first item is taken.
        if (ZRLibraryContainer::isContainerValue(found) && revealLibraryItems(ZRArray { found }, true))
            return;
    }
    selectFirstItem();
}

bool ZRMainControllerApplication::revealLibraryItems(const ZRArray& items, bool select)
{
    ZRMainController& controller = controllerOf(this);
    ZRLibraryOutlineModel* model = libraryListModel();
    if (!model) {
        // Without the outline nothing can be expanded, so select alone decides. The copy keeps
        // later changes to the caller's array out of the selection.
        if (select && !items.isNil() && !items.isEmpty())
            m_selectedLibraryItems = items.copy();
        return select && !items.isNil() && !items.isEmpty();
    }
    if (items.isNil())
        return false;
    for (const ZRValue& item : items) {
        const ZRArray ancestors = controller.ancestorsOfLibraryItem(item);
        // An item without known ancestors is skipped here, but it is still looked up below with
        // the others.
        if (ancestors.isNil())
            continue;
        // The ancestors come nearest first, so counting down opens the outermost container first
        // and each inner row exists before it is asked for.
        for (qsizetype level = ancestors.count() - 1; level >= 0; --level) {
            const QModelIndex row = model->indexForItem(ancestors.objectAtIndex(level));
            if (row.isValid() && !m_libraryList->isExpanded(row))
                m_libraryList->expand(row);
        }
    }
    // The result tells whether something was selected, not whether rows were opened, so a mere
    // reveal returns false.
    if (!select)
        return false;
    QList<QModelIndex> rows;
    for (const ZRValue& item : items) {
        const QModelIndex row = model->indexForItem(item);
        // Items that have no row are dropped, and an item given twice is selected once.
        if (row.isValid() && !rows.contains(row))
            rows.append(row);
    }
    // The old selection stays untouched in this case. A caller that wants it gone has to clear it,
    // as unfreezeSelections does.
    if (rows.isEmpty())
        return false;
    selectLibraryListRows(rows);
    return true;
}

bool ZRMainControllerApplication::revealLibraryItem(const ZRValue& item, bool select)
{
    return revealLibraryItems(ZRArray { item }, select);
}

void ZRMainControllerApplication::selectLibraryItems(const ZRArray& items)
{
    // Here nil turns into an empty array, and the items aren't checked for being selectable.
    if (!libraryListModel()) {
        // Without the outline the selection is kept as given.
        m_selectedLibraryItems = items.isNil() ? ZRArray::create() : items.copy();
        return;
    }
    revealLibraryItems(items, true);
}

void ZRMainControllerApplication::selectLibraryItem(const ZRValue& item) { selectLibraryItems(ZRArray { item }); }

namespace {
// The rows of the movies whose key is among the wanted ones, in one pass.
template <class Key, class KeyOf>
QList<int> rowsOf(const ZRArray& movies, const QSet<Key>& wanted, KeyOf keyOf)
{
    QList<int> rows;
    // Saves working out a key for each movie when nothing was selected.
    if (wanted.isEmpty())
        return rows;
    for (qsizetype row = 0; row < movies.count(); ++row) {
        // The result is in ascending order, since the movies are walked from top to bottom. Each
        // key is worked out once and looked up in a set, so the cost grows with the number of
        // movies and not with that times the selection.
        if (wanted.contains(keyOf(movies.objectAtIndex(row))))
            rows.append(int(row));
    }
    return rows;
}
} // namespace

void ZRMainControllerApplication::selectGroupListItems(const ZRArray& items)
{
    auto* list = qobject_cast<ZRGroupTableView*>(controllerOf(this).groupList());
    if (!list || !list->selectionModel() || !list->model())
        return;
    // Items are matched by identity here, not by unique ID. After a refresh that makes items anew,
    // restoreFrozenGroupSelection has to match by ID.
    QSet<const void*> wanted;
    for (const ZRValue& item : items)
        wanted.insert(ZRLibraryItemIdentity(item));
    list->selectRows(rowsOf(m_groupMovieItems, wanted, [](const ZRValue& movie) { return ZRLibraryItemIdentity(movie); }));
}

void ZRMainControllerApplication::chooseContainer(const ZRValue& item)
{
    // Read before selectLibraryItem replaces the selection, so that the container left behind is
    // the one that gets expanded.
    const ZRDictionary selected = selectedContainer();
    if (ZRLibraryOutlineModel* model = libraryListModel(); model && !selected.isNil()) {
        const QModelIndex row = model->indexForItem(selected);
        if (row.isValid() && !m_libraryList->isExpanded(row))
            m_libraryList->expand(row);
    }
    selectLibraryItem(item);
}

void ZRMainControllerApplication::chooseGroup(const ZRValue& container)
{
    // A nil container keeps the library selection and only goes back from the movie to the group.
    if (!container.isNil())
        selectLibraryItem(container);
    controllerOf(this).chooseNoMovie();
    if (m_libraryList)
        m_libraryList->viewport()->update();
    updateUserInterface();
    showMainWindowIfNotVisible();
}

void ZRMainControllerApplication::chooseGroupFromMenuItem(QAction* menuItem) { chooseGroup(representedObject(menuItem)); }

void ZRMainControllerApplication::showLibraryItemFromMenuItem(QAction* menuItem)
{
    selectLibraryItem(representedObject(menuItem));
}

void ZRMainControllerApplication::showGroupItemFromMenuItem(QAction* menuItem)
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue item = representedObject(menuItem);
    // The parent is selected before the item is looked for, because the list branch below finds it
    // only among the movies of the shown group.
    const ZRDictionary parent = controller.parentOfLibraryItem(item);
    if (!parent.isNil())
        selectLibraryItem(parent);
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    // The grid has precedence when it is visible. The list is tried only otherwise.
    if (grid && windowOfView(grid) && grid->isVisible()) {
        grid->selectItems(ZRArray { item }, true, true, true);
        grid->setFocus();
        return;
    }
    QWidget* list = controller.groupList();
    const void* identity = ZRLibraryItemIdentity(item);
    // selectGroupListItems would clear the list's selection for an item that isn't there, so its
    // presence is checked first.
    const bool shown = std::any_of(m_groupMovieItems.begin(), m_groupMovieItems.end(),
        [identity](const ZRValue& entry) { return ZRLibraryItemIdentity(entry) == identity; });
    if (shown && list && windowOfView(list)) {
        selectGroupListItems(ZRArray { item });
        list->setFocus();
    }
}

void ZRMainControllerApplication::performTextFinderAction(QObject*)
{
    // isHidden is true only if the field itself was hidden. A field in a closed window passes, and
    // the window is brought up before the field gets the focus.
    if (!m_searchField || m_searchField->isHidden())
        return;
    showMainWindowIfNotVisible();
    m_searchField->setFocus();
}

void ZRMainControllerApplication::searchMore(QObject*)
{
    if (!ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        return;
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(m_groupItemsParent);
    // The button is disabled below whether or not more items could be asked for.
    if (group.canGetMoreOnlineChildren())
        group.sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(true);
    if (m_searchMoreButton)
        m_searchMoreButton->setEnabled(false);
}

void ZRMainControllerApplication::clearPlaylist(QObject*)
{
    const ZRDictionary temporary
        = controllerOf(this).existingTopLevelStorage(QStringLiteral("Temporary"));
    if (temporary.isNil())
        return;
    // rawChildren gives the storage's own list, which deleting changes, so the call is handed a
    // copy.
    deleteItems(ZRLibraryContainer(temporary).rawChildren().copy(), false, true, true);
}

// --- Freezing ---

ZRArray ZRMainControllerApplication::frozenLibrarySelection()
{
    ZRMainController& controller = controllerOf(this);
    // Entries take one of three forms: the item itself, the unique ID of a container, or the IDs
    // of parent and child joined by ">>". resolvedFrozenLibrarySelection tells them apart by type
    // and separator.
    ZRArray frozen = ZRArray::create();
    const ZRArray selected = selectedLibraryItems();
    if (selected.isNil())
        return frozen;
    ZRDictionary previousParent;
    for (const ZRValue& value : selected) {
        auto item = ZRLibraryItemFromValue(value);
        if (!item) {
            // A value that isn't a library item has no ID to go by and is kept as it is.
            frozen.addObject(value);
            continue;
        }
        if (item->isContainer()) {
            // The refresh makes generated subgroups and external-media containers anew.
            const QString uniqueID = (item->isSubsmartGroup() || item->isILifeItem()) ? item->uniqueLibraryID() : QString();
            // Containers that a refresh leaves in place are stored as themselves, and so are
            // generated ones without an ID, for which there is nothing better.
            frozen.addObject(uniqueID.isEmpty() ? value : ZRValue(uniqueID));
            continue;
        }
        // An ordinary movie survives a refresh as the same object, so no lookup is needed for it.
        if (!item->isProxy() && !item->isILifeItem()) {
            frozen.addObject(value);
            continue;
        }
        // A proxy or an external-media movie: its parent's and its own unique ID. The
        // parent of the previous entry is the likely one.
        ZRDictionary parent;
        if (!previousParent.isNil()) {
            // Saves a search of the whole library for each entry when many children of one
            // playlist are selected.
            const void* identity = ZRLibraryItemIdentity(value);
            for (const ZRValue& child : ZRLibraryContainer(previousParent).rawChildren()) {
                if (ZRLibraryItemIdentity(child) == identity) {
                    parent = previousParent;
                    break;
                }
            }
        }
        if (parent.isNil())
            parent = controller.parentOfLibraryItem(value);
        // Without a parent the pair of IDs can't be formed, so the item itself is the last resort.
        if (parent.isNil()) {
            frozen.addObject(value);
            continue;
        }
        previousParent = parent;
        // Parent "P1" and child "M7" give "P1>>M7". The parent's ID is needed because the child is
        // later looked up inside that container only.
        frozen.addObject(
            QStringLiteral("%1>>%2").arg(ZRLibraryContainer(parent).uniqueLibraryID(), item->uniqueLibraryID()));
    }
    return frozen;
}

ZRArray ZRMainControllerApplication::resolvedFrozenLibrarySelection()
{
    ZRMainController& controller = controllerOf(this);
    ZRArray resolved = ZRArray::create();
    const ZRDictionary containers = controller.containersByID();
    for (const ZRValue& entry : m_frozenLibrarySelection) {
        // Items stored as themselves go through unchecked. If one has left the library, it has no
        // row and revealLibraryItems drops it.
        if (!entry.isString()) {
            resolved.addObject(entry);
            continue;
        }
        const QString text = entry.toString();
        // The first separator counts, so a container's ID must not contain ">>". In "P1>>M7" it is
        // at 2: left(2) gives "P1" and mid(4) gives "M7".
        const qsizetype separator = text.indexOf(QLatin1String(">>"));
        ZRValue found;
        if (separator >= 0) {
            const ZRValue parent = containers.objectForKey(text.left(separator));
            // If the parent is gone, found stays nil and the entry is dropped without a
            // replacement.
            if (ZRLibraryContainer::isContainerValue(parent))
                found = ZRLibraryContainer::fromValue(parent).childWithUniqueLibraryID(text.mid(separator + 2));
        } else {
            found = containers.objectForKey(text);
        }
        if (!found.isNil())
            resolved.addObject(found);
    }
    return resolved;
}

void ZRMainControllerApplication::freezeSelections()
{
    ZRMainController& controller = controllerOf(this);
    // Only the outermost freeze records anything. A nested one may run while rows are being
    // rebuilt, and recording then would replace the good selection with a half-built one.
    if (m_selectionFreezeLevel == 0) {
        m_frozenLibraryListVisibleRect = m_libraryList ? scrollGeometry(m_libraryList).visible : QRectF();
        // The window shows a snapshot of itself while the interface is rebuilt; only
        // a freeze that took is undone.
        if (!m_mainWindowFrozen && m_mainWindow && !controller.isPresenting())
            m_mainWindowFrozen = freeze(m_mainWindow);
        m_frozenLibrarySelection = frozenLibrarySelection();
        m_frozenGroupSelection.clear();
        ZRArray groupSelection;
        auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
        // Page 1 of the tab view is the grid; on other pages the list's selection counts.
        // restoreFrozenGroupSelection makes the same test.
        if (m_groupTabView && m_groupTabView->currentIndex() == 1 && grid)
            groupSelection = grid->selectedItems();
        else
            groupSelection = selectedGroupListItems();
        for (const ZRValue& item : groupSelection) {
            const QString uniqueID = uniqueIDOf(item);
            // Movies without a unique ID couldn't be found again and are left out.
            if (!uniqueID.isEmpty())
                m_frozenGroupSelection.append(uniqueID);
        }
    }
    // Each call has to be matched by one unfreezeSelections or releaseFrozenSelections, otherwise
    // the selections stay frozen.
    ++m_selectionFreezeLevel;
}

void ZRMainControllerApplication::restoreFrozenGroupSelection()
{
    ZRMainController& controller = controllerOf(this);
    auto* grid = qobject_cast<ZRGroupView*>(controller.groupView());
    // The page is tested anew, so if it changed during the freeze, the IDs are applied to the view
    // that shows now.
    if (m_groupTabView && m_groupTabView->currentIndex() == 1 && grid) {
        grid->selectItemsWithIDs(m_frozenGroupSelection);
        return;
    }
    auto* list = qobject_cast<ZRGroupTableView*>(controller.groupList());
    if (!list)
        return;
    // The rows of the remembered unique IDs, found in one pass over the shown movies.
    const QSet<QString> wanted(m_frozenGroupSelection.cbegin(), m_frozenGroupSelection.cend());
    // Rows follow the new order of the movies, so the same movies are selected even if the refresh
    // sorted them differently. IDs without a movie select nothing.
    list->selectRows(rowsOf(m_groupMovieItems, wanted, [](const ZRValue& movie) { return uniqueIDOf(movie); }));
}

void ZRMainControllerApplication::updateLibraryWithFrozenSelectionsSoon()
{
    ZRMainController& controller = controllerOf(this);
    const QString refresh = QStringLiteral("updateLibraryWithFrozenSelections");
    // Leaves before freezing. Otherwise ten requests would raise the level ten times for a single
    // refresh.
    if (ZRDelayedPerformer::hasPendingPerformRequest(&controller, refresh))
        return;
    // The freeze is taken at once and not in the delayed call, so it records the selection as it
    // was when the refresh was asked for.
    freezeSelections();
    ZRDelayedPerformer::performSelector(
        &controller, refresh, [&controller] { controller.updateLibraryWithFrozenSelections(); }, 0.0);
}

void ZRMainControllerApplication::unfreezeSelections()
{
    // An unmatched call is ignored, which keeps the level from going below zero.
    if (m_selectionFreezeLevel == 0)
        return;
    // Lowered before anything is restored, so at the outermost level the selection change made
    // below is no longer treated as frozen.
    --m_selectionFreezeLevel;
    const bool outermost = m_selectionFreezeLevel == 0;
    // The restored selection may run a correction whose interface update freezes
    // and unfreezes on its own; the scroll position to restore is this pair's.
    const QRectF frozenVisibleRect = m_frozenLibraryListVisibleRect;

    // 2. The library selection, from its stable identifiers.
    const QList<QModelIndex> rowsBefore
        = m_libraryList && m_libraryList->selectionModel() ? m_libraryList->selectionModel()->selectedRows() : QList<QModelIndex>();
    // Resolved only now, after the refresh, so that the IDs lead to the new objects.
    const ZRArray resolved = resolvedFrozenLibrarySelection();
    bool selectedAny = false;
    if (libraryListModel()) {
        selectedAny = revealLibraryItems(resolved, true);
        // Items that vanished leave no selection behind, but only the outermost level clears it;
        // an inner one leaves the decision to the outer.
        if (!selectedAny && outermost)
            m_libraryList->clearSelection();
    } else if (!resolved.isEmpty() || outermost) {
        // As with the outline: an inner level with nothing to restore (a refresh
        // inside the outermost unfreeze) keeps the selection.
        m_selectedLibraryItems = resolved;
    }
    // 3.
    if (outermost) {
        // Emptied before the correction below, whose own freeze and unfreeze would otherwise
        // restore this selection once more.
        m_frozenLibrarySelection = ZRArray::create();
        const QList<QModelIndex> rowsAfter = m_libraryList && m_libraryList->selectionModel()
            ? m_libraryList->selectionModel()->selectedRows()
            : QList<QModelIndex>();
        // With the same rows selected as before, no change is reported and nobody else would run
        // the correction, although the items in those rows may be new.
        if (sortedRows(rowsAfter) == sortedRows(rowsBefore)) {
            // The level is raised for the call so that a freeze inside the interface update counts
            // as nested. At level 0 it would record afresh and its unfreeze would clear the group
            // selection that is still to be restored in the next step.
            ++m_selectionFreezeLevel;
            correctLibrarySelection();
            --m_selectionFreezeLevel;
        }
    }
    // 4.
    restoreFrozenGroupSelection();
    // 5.
    if (!outermost)
        return;
    m_frozenGroupSelection.clear();
    m_frozenLibraryListVisibleRect = frozenVisibleRect;
    // Without an outline at the time of the freeze the rectangle is null, with height 0, and there
    // is no position to restore.
    if (m_libraryList && m_frozenLibraryListVisibleRect.height() > 0.1) {
        const ZRScrollGeometry geometry = scrollGeometry(m_libraryList);
        // The list may have become shorter. A rectangle at 900 of height 400 in content of 1000 is
        // cut to height 100, and the scroll bar stops at its maximum.
        QRectF rect = m_frozenLibraryListVisibleRect.intersected(geometry.bounds);
        if (!rect.isEmpty()) {
            rect.setHeight(std::min(rect.height(), double(m_libraryList->height())));
            scrollToRect(geometry, rect);
            // Dropped only when it has been applied.
            m_frozenLibraryListVisibleRect = QRectF();
        }
    }
    // Comes last, so the window's snapshot goes away only after the rows, the selection and the
    // scroll position are back in place.
    unfreezeMainWindowIfFrozen();
}

void ZRMainControllerApplication::unfreezeMainWindowIfFrozen()
{
    if (!m_mainWindowFrozen)
        return;
    // Cleared before the window is checked, so the flag doesn't stay set if the window is gone.
    m_mainWindowFrozen = false;
    if (m_mainWindow)
        unfreeze(m_mainWindow);
}

void ZRMainControllerApplication::releaseFrozenSelections()
{
    if (m_selectionFreezeLevel == 0)
        return;
    // Ends a freeze without restoring anything. Inner levels only count down; the outermost throws
    // the records away and unfreezes the window.
    if (--m_selectionFreezeLevel > 0)
        return;
    m_frozenLibrarySelection = ZRArray::create();
    m_frozenGroupSelection.clear();
    m_frozenLibraryListVisibleRect = QRectF();
    unfreezeMainWindowIfFrozen();
}

void ZRMainControllerApplication::correctLibrarySelection()
{
    // Selecting rows below can report a change that leads back here. The flag ends that second
    // call at once.
    if (m_correctingLibrarySelection)
        return;
    m_correctingLibrarySelection = true;
    ZRMainController& controller = controllerOf(this);
    const ZRArray selected = selectedLibraryItems();
    if (!selected.isNil() && libraryListModel()) {
        ZRArray kept = ZRArray::create();
        ZRArray siblings;
        for (const ZRValue& item : selected) {
            // Spacers and storages are removed from the selection first.
            if (!outlineViewShouldSelectItem(m_libraryList, item))
                continue;
            // The first selectable item with known siblings decides the parent, and later items
            // stay only if they are among those siblings. With A1 and A2 under A and B1 under B
            // selected, B1 is dropped.
            if (siblings.isNil()) {
                siblings = controller.siblingsOfLibraryItem(item);
                if (siblings.isNil())
                    continue;
                kept.addObject(item);
                continue;
            }
            const void* identity = ZRLibraryItemIdentity(item);
            if (std::any_of(siblings.begin(), siblings.end(),
                    [identity](const ZRValue& sibling) { return ZRLibraryItemIdentity(sibling) == identity; }))
                kept.addObject(item);
        }
        // The outline is touched only if something was dropped. If nothing is left, the empty list
        // of rows clears the selection.
        if (kept.count() < selected.count()) {
            QList<QModelIndex> rows;
            for (const ZRValue& item : kept)
                rows.append(libraryListModel()->indexForItem(item));
            selectLibraryListRows(rows);
        }
    }
    // Runs even when the selection needed no correction, since this is also how the interface
    // follows an ordinary change of selection.
    updateUserInterface();
    // An online group without movies waits for a query, so the focus goes to the search field,
    // unless it has text or the focus already.
    if (ZRLibraryContainer::isContainerValue(m_groupItemsParent)
        && ZRLibraryContainer::fromValue(m_groupItemsParent).isOnlineItem() && m_groupMovieItems.isEmpty()
        && m_searchField && m_searchField->text().isEmpty() && !m_searchField->hasFocus())
        m_searchField->setFocus();
    m_correctingLibrarySelection = false;
}

// --- Expansion state ---

void ZRMainControllerApplication::storeExpansionStateOfLibraryItems(const ZRArray& items, ZRArray& expandedIDs)
{
    ZRLibraryOutlineModel* model = libraryListModel();
    if (!model || items.isNil())
        return;
    for (const ZRValue& item : items) {
        if (!ZRLibraryContainer::isContainerValue(item) || ZRLibraryContainer::fromValue(item).isSpacer())
            continue;
        const QModelIndex row = model->indexForItem(item);
        // A collapsed container ends the descent, so what is open inside it isn't remembered.
        if (!row.isValid() || !m_libraryList->isExpanded(row))
            continue;
        // Parents are added before their children, and all levels go into the one flat list the
        // caller passes in.
        expandedIDs.addObject(ZRLibraryContainer::fromValue(item).uniqueLibraryID());
        // The rows below, as the outline shows them.
        ZRArray children = ZRArray::create();
        for (int index = 0; index < model->rowCount(row); ++index)
            children.addObject(model->itemForIndex(model->index(index, 0, row)));
        storeExpansionStateOfLibraryItems(children, expandedIDs);
    }
}

void ZRMainControllerApplication::storeLibraryListExpansionState()
{
    // Without the outline the stored state is left alone and not overwritten by an empty list.
    if (!libraryListModel())
        return;
    ZRArray expanded = ZRArray::create();
    storeExpansionStateOfLibraryItems(visibleTopLevelItemsWithSpacers(false), expanded);
    defaults().setObject(expanded, QStringLiteral("Expanded Library Containers"));
}

void ZRMainControllerApplication::restoreLibraryListExpansionState()
{
    ZRLibraryOutlineModel* model = libraryListModel();
    if (!model)
        return;
    ZRMainController& controller = controllerOf(this);
    const ZRValue stored = defaults().objectForKey(QStringLiteral("Expanded Library Containers"));
    // A missing or unusable value counts as an empty list, so everything but the library storage
    // is collapsed.
    const QStringList expandedIDs = stored.isArray() ? stored.toArray().stringList() : QStringList();
    const void* libraryStorage = ZRLibraryItemIdentity(controller.libraryStorage());
    // Row by row; expanding adds the rows below, which come next.
    for (QModelIndex row = model->index(0, 0); row.isValid(); row = m_libraryList->indexBelow(row)) {
        const ZRValue item = model->itemForIndex(row);
        if (!outlineViewIsItemExpandable(m_libraryList, item))
            continue;
        // The library storage is opened whatever was stored.
        const bool expand = ZRLibraryItemIdentity(item) == libraryStorage
            || expandedIDs.contains(ZRLibraryContainer::fromValue(item).uniqueLibraryID());
        // Sets both states, so a container that is open now but not in the list is closed.
        m_libraryList->setExpanded(row, expand);
    }
}

// --- Visible rectangles of the groups ---

void ZRMainControllerApplication::storeOrRestore(bool restore, const QRectF& rect, bool saveToData)
{
    // Does one of three jobs. With saveToData both tables go to the user defaults and the other
    // arguments don't matter; without restore, rect is remembered for the shown group; with
    // restore, the view scrolls to the remembered place.
    ZRMainController& controller = controllerOf(this);
    if (saveToData) {
        // The tables are read from the defaults on the first restore. Saving before that would
        // replace the stored positions with nothing.
        if (!m_visibleRectTablesExist)
            return;
        ZRDictionary archive = ZRDictionary::create();
        for (const auto& [key, table] :
            { std::pair { QStringLiteral("View"), &m_visibleGridRects }, std::pair { QStringLiteral("List"), &m_visibleListRects } }) {
            if (table->isEmpty())
                continue;
            ZRDictionary entries = ZRDictionary::create();
            for (auto entry = table->cbegin(); entry != table->cend(); ++entry)
                entries.setObject(rectText(entry.value()), entry.key());
            archive.setObject(entries, key);
        }
        defaults().archiveObject(archive, QStringLiteral("Visible Rects"));
        return;
    }
    if (!ZRLibraryContainer::isContainerValue(m_groupItemsParent))
        return;
    const QString uniqueID = ZRLibraryContainer::fromValue(m_groupItemsParent).uniqueLibraryID();
    QWidget* grid = controller.groupView();
    // Grid and list have separate tables, since the same group scrolls differently in each.
    const bool gridShown = grid && windowOfView(grid) && grid->isVisible();
    QHash<QString, QRectF>& table = gridShown ? m_visibleGridRects : m_visibleListRects;
    QWidget* view = gridShown ? grid : controller.groupList();
    if (!restore) {
        if (!m_visibleRectTablesExist)
            return;
        // A group at its top needs no entry, because a missing one already means the top. This
        // also removes an older position.
        if (rect.y() < 1.0)
            table.remove(uniqueID);
        else
            table.insert(uniqueID, rect);
        return;
    }
    if (!m_visibleRectTablesExist) {
        // Set before reading, so the defaults are read once even if they hold nothing usable.
        m_visibleRectTablesExist = true;
        // With this setting the tables start out empty but still work until the program ends.
        if (!defaults().boolForKey(QStringLiteral("Do Not Remember Expansion"))) {
            const ZRValue archive = defaults().unarchivedObjectForKey(QStringLiteral("Visible Rects"));
            if (archive.isDictionary()) {
                for (const auto& [key, target] : { std::pair { QStringLiteral("View"), &m_visibleGridRects },
                         std::pair { QStringLiteral("List"), &m_visibleListRects } }) {
                    const ZRDictionary entries = archive.toDictionary().dictionaryForKey(key);
                    if (entries.isNil())
                        continue;
                    for (const auto& [id, value] : entries.entries()) {
                        const QRectF stored = rectFromText(value.toString());
                        if (stored.isValid())
                            target->insert(id, stored);
                    }
                }
            }
        }
    }
    // Checked after the loading above, so the tables exist even if there was no view to scroll.
    if (!view)
        return;
    const ZRScrollGeometry geometry = scrollGeometry(view);
    // Used when there is no entry: a small rectangle at the origin scrolls the view to the top.
    QRectF wanted(0, 0, 1, 1);
    const auto stored = table.constFind(uniqueID);
    if (stored != table.constEnd()) {
        // A changed width means a changed layout, where the old height position no longer fits.
        // Stored 600 against 620 now differs by 20, so the entry is removed; 600 against 595 is
        // kept.
        if (std::fabs(stored->width() - geometry.bounds.width()) > 9.9)
            table.remove(uniqueID);
        else
            wanted = *stored;
    }
    // A position wholly beyond the content, as after many movies were removed, leaves the view
    // where it is.
    const QRectF shown = wanted.intersected(geometry.bounds);
    if (!shown.isEmpty())
        scrollToRect(geometry, shown);
}

// --- Adding containers ---

void ZRMainControllerApplication::addAndSelectItem(
    const ZRDictionary& item, const ZRDictionary& storage, const ZRValue& selectedItem, ZRArray* getSiblings)
{
    ZRMainController& controller = controllerOf(this);
    // Remembers whether this call froze the window, so that one frozen earlier isn't released
    // here.
    const bool frozeWindow = m_mainWindow && !controller.isPresenting() && freeze(m_mainWindow);
    const ZRDictionary movies = controller.libraryStorageMoviesSection();
    const ZRDictionary library = controller.libraryStorage();
    const auto isExpanded = [this](const ZRValue& value) {
        ZRLibraryOutlineModel* model = libraryListModel();
        if (!model)
            return false;
        const QModelIndex row = model->indexForItem(value);
        return row.isValid() && m_libraryList->isExpanded(row);
    };
    // The ancestors don't include the item itself, which is why the callers also compare it with
    // the container directly.
    const auto isInside = [&controller](const ZRValue& value, const ZRDictionary& container) {
        const ZRArray ancestors = controller.ancestorsOfLibraryItem(value);
        return !ancestors.isNil()
            && std::any_of(ancestors.begin(), ancestors.end(),
                [&container](const ZRValue& ancestor) { return ancestor.isIdenticalTo(container); });
    };

    // Will be a container's own list and not a copy: inserting into it is what changes the
    // library.
    ZRArray target;
    qsizetype index = -1; // -1: at the end
    ZRValue x = selectedItem;
    // 2.1: a selected item outside the asked-for storage does not count.
    if (!x.isNil() && !storage.isNil()) {
        // An item belongs to the storage if its top-level ancestor is the storage or if it is the
        // storage.
        const bool otherStorage = !controller.topLevelAncestorOfItem(x).isIdenticalTo(storage)
            && !(x.isDictionary() && x.toDictionary().isIdenticalTo(storage));
        // In the library storage only the movies section takes new items, so a selected item in
        // another section is ignored as well.
        const bool outsideMovies = storage.isIdenticalTo(library) && !x.isIdenticalTo(movies) && !isInside(x, movies);
        if (otherStorage || outsideMovies)
            x = ZRValue();
    }
    if (!x.isNil() && ZRLibraryContainer::isContainerValue(x)) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(x);
        // 2.2.
        if (x.isIdenticalTo(movies) || !container.topLevelRole().isNull()) {
            target = container.rawChildren();
            // An open container gets the new item at its front, next to its heading; a closed one
            // gets it at the end.
            index = isExpanded(x) ? 0 : -1;
        } else if (isExpanded(x) && !container.isSmartGroup()) {
            // Reached only for open ordinary containers. A closed one, or a smart group, leaves
            // target nil and the item goes beside it in the next step.
            target = container.rawChildren();
            index = 0;
        }
    }
    if (target.isNil() && !x.isNil()) {
        // 2.3: right after the item, unless it is in a smart group.
        ZRArray ancestors;
        qsizetype at = -1;
        const ZRArray siblings = controller.siblingsOfLibraryItem(x, controller.library(), &at, nullptr, &ancestors);
        // The nearest ancestor is the first. The contents of a smart group come from its rules, so
        // nothing is inserted among them.
        const bool inSmartGroup = !ancestors.isNil() && !ancestors.isEmpty()
            && ZRLibraryContainer::fromValue(ancestors.firstObject()).isSmartGroup();
        if (!siblings.isNil() && !inSmartGroup && at >= 0) {
            target = siblings;
            // With the selected item at position 2, the new one goes to 3.
            index = at + 1;
        }
    }
    if (target.isNil()) {
        // 2.4.
        const ZRDictionary holder = storage.isNil() || storage.isIdenticalTo(library) ? movies : storage;
        target = ZRLibraryContainer(holder).rawChildren();
        index = -1;
    }
    // Both -1 and an index past the end mean appending. An index equal to the count is still
    // passed to insertObject, which puts the item last.
    if (index < 0 || index > target.count())
        target.addObject(item);
    else
        target.insertObject(item, index);
    // Has to follow the insertion and precede the selection, because the outline has no row for
    // the new item until the library is updated.
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    if (frozeWindow)
        unfreeze(m_mainWindow);
    selectLibraryItem(item);
    // The caller gets the live list the item was put in, so changing it changes the library.
    if (getSiblings)
        *getSiblings = target;
}

void ZRMainControllerApplication::addAndSelectItem(
    const ZRDictionary& item, const ZRDictionary& storage, ZRArray* getSiblings)
{
    const ZRArray selected = selectedLibraryItems();
    // The last selected item is the lowest in the outline, and the new item goes after or into
    // that one.
    addAndSelectItem(item, storage, selected.isNil() || selected.isEmpty() ? ZRValue() : selected.lastObject(),
        getSiblings);
}

void ZRMainControllerApplication::addContainer(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // Asks for the keys held down at this moment, not those of the last event handled.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    bool playlist = false;
    // From the button, Alt makes a smart playlist, Shift a folder and a plain click a playlist.
    // Other senders choose by their tag: above 0 is a playlist, 0 or less a folder.
    if (sender && sender == m_libraryAddButton) {
        if (modifiers & Qt::AltModifier) {
            controller.addSmartPlaylist(sender);
            return;
        }
        playlist = !(modifiers & Qt::ShiftModifier);
    } else {
        playlist = tagOfItem(sender) > 0;
    }
    // Playlist and folder are the same kind of record. They differ only in their name and in the
    // storage they are added to.
    const ZRDictionary item { { QStringLiteral("Type"), QStringLiteral("Container") },
        { QStringLiteral("Name"),
            playlist ? ZRLocalizedString("Untitled Playlist") : ZRLocalizedString("Untitled Folder") } };
    addAndSelectItem(item, playlist ? controller.smartGroupStorage() : controller.libraryStorage(), nullptr);
    // Comes after the item has been added and selected, since renaming in place needs its row.
    if (m_libraryList && isPlaylistAccessible())
        m_libraryList->selectAndRenameItem(item);
}

// --- Sorting and rearranging ---

void ZRMainControllerApplication::setGroupListSortColumn(int column)
{
    auto* list = qobject_cast<QTableView*>(controllerOf(this).groupList());
    // Remembered even without a list.
    m_groupListSortColumn = column;
    if (!list)
        return;
    QHeaderView* header = list->horizontalHeader();
    // A negative column means that the order follows no column, so the arrow is taken away.
    if (column < 0) {
        header->setSortIndicatorShown(false);
        return;
    }
    header->setSortIndicatorShown(true);
    // The direction comes from m_groupListSortsDescending, so that field has to be up to date
    // before this is called.
    header->setSortIndicator(column, m_groupListSortsDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ZRMainControllerApplication::setSortCriterionForSelectedContainer(const ZRListID& criterion, bool descending)
{
    ZRMainController& controller = controllerOf(this);
    const ZRDictionary selected = selectedContainer();
    // A selected container keeps its own order. Without one, the choice is stored in the user
    // defaults.
    if (!selected.isNil()) {
        ZRLibraryContainer container(selected);
        // A null criterion changes the direction alone, which the menu items for ascending and
        // descending use.
        if (!criterion.isNull())
            container.setSortCriterion(criterion, false);
        container.setSortsDescending(descending, true);
    } else {
        if (!criterion.isNull())
            defaults().setObject(criterion, QStringLiteral("Group Sorting Criterion"));
        defaults().setBool(descending, QStringLiteral("Group Sorting Direction"));
    }
    m_groupListSortsDescending = descending;
    // The update may build the rows anew, so it runs between freezing and unfreezing, and the same
    // items stay selected in their new places.
    freezeSelections();
    controller.updateLibraryAndInvalidateDependencies(false, false, true);
    unfreezeSelections();
}

void ZRMainControllerApplication::setSortCriterionForSelectedContainerFromMenuItem(QAction* menuItem)
{
    ZRMainController& controller = controllerOf(this);
    // A negative tag stands for giving up the container's temporary order.
    if (tagOfItem(menuItem) < 0) {
        const ZRDictionary selected = selectedContainer();
        if (!selected.isNil()) {
            ZRLibraryContainer container(selected);
            // The children are invalidated only if there was something to remove; the refresh
            // below runs either way.
            if (container.removeVolatileSortCriterionAndIndexSequence(true))
                container.invalidateChildrenRecursively(true);
        }
        freezeSelections();
        controller.updateLibraryAndInvalidateDependencies(false, false, true);
        unfreezeSelections();
        return;
    }
    const ZRValue criterion = representedObject(menuItem);
    // An item with a string sets the criterion and keeps the direction. One without sets only the
    // direction, descending for a tag above 0.
    if (criterion.isString())
        setSortCriterionForSelectedContainer(criterion.toString(), m_groupListSortsDescending);
    else
        setSortCriterionForSelectedContainer(ZRListID(), tagOfItem(menuItem) > 0);
}

void ZRMainControllerApplication::toggleAutomaticDuplicateSorting(QObject*)
{
    const QString key = QStringLiteral("Group Search Sorts By Duplicate Query Component");
    defaults().setBool(!defaults().boolForKey(key), key);
    freezeSelections();
    controllerOf(this).updateLibraryAndInvalidateDependencies(false, false, true);
    unfreezeSelections();
}

void ZRMainControllerApplication::rearrangeSelectedContainer(QAction* menuItem)
{
    ZRMainController& controller = controllerOf(this);
    const ZRDictionary selected = selectedContainer();
    // Returns before the freeze, so the level isn't raised without being lowered again.
    if (selected.isNil() || !ZRLibraryContainer(selected).canRearrangeChildrenInTheory(false))
        return;
    freezeSelections();
    ZRLibraryContainer container(selected);
    // The container's own list, so shuffling, inverting or sorting it in place already rearranges
    // the container.
    ZRArray children = container.rawChildren();
    // Two names stand for shuffling and inverting; other text is taken as a sort criterion.
    const QString order = representedObject(menuItem).toString();
    if (order == QLatin1String("GroupListShuffle")) {
        shuffle(children);
    } else if (order == QLatin1String("GroupListInvert")) {
        invert(children);
    } else {
        // Sorts ascending once and stores the result as the new manual order, unlike
        // setSortCriterionForSelectedContainer, which records a criterion.
        ZRSortContext context = ZRSortContext::sortContextWithCriterion(order, false);
        ZRSortLibraryItemArray(children, &ZRCompareLibraryItems, &context);
    }
    if (container.isSmartGroup()) {
        // A smart group's order is also stored as a sequence of its own, and the copy keeps it
        // apart from later changes to the children.
        ZRArray sequence = children.copy();
        controller.storeSequence(sequence, selected);
    }
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    unfreezeSelections();
}
