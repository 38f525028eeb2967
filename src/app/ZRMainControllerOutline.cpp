// The library outline's data source and delegate: what the lazy model of
// libraryList asks (app/ZRLibraryOutlineModel.h).
//
// Still to come with the outline's rows: the row cell (icons, the playing mark,
// counts, status texts, progress and the cancel glyph) and renaming in place.

#include "app/ZRMainController.h"

#include "app/ZRLibraryOutlineModel.h"
#include "browser/ZRMovieOutlineView.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QTreeView>

#include <algorithm>

namespace {
// The downcast isn't checked at run time, so the facet has to be the base part of a real
// ZRMainController. It can't be used on a facet that stands alone.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
} // namespace

ZRLibraryOutlineModel* ZRMainControllerApplication::libraryListModel() const
{
    // Null both when there is no outline and when its model is of another class. Callers take null
    // to mean that they work without an outline.
    return m_libraryList ? qobject_cast<ZRLibraryOutlineModel*>(m_libraryList->model()) : nullptr;
}

void ZRMainControllerApplication::reloadLibraryList()
{
    if (ZRLibraryOutlineModel* model = libraryListModel())
        model->reloadData();
}

ZRArray ZRMainControllerApplication::visibleTopLevelItemsWithSpacers(bool withSpacers)
{
    // With spacers, each shown storage is preceded by one. Three shown storages give six entries:
    // a spacer of 2 points, a storage, a spacer of 8, a storage, a spacer of 8, a storage.
    ZRArray items = ZRArray::create();
    qsizetype shown = 0;
    for (const ZRValue& storage : controllerOf(this).library()) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(storage);
        // The storage with the role "Library" is shown even when empty; the others disappear as
        // long as their filtered children are empty.
        if (container.topLevelRole() != QLatin1String("Library") && container.filteredChildren().isEmpty())
            continue;
        if (withSpacers) {
            // Spacer rows are records made once and never changed: the first is
            // 2 points high, the ones between storages 8.
            while (m_spacers.count() <= shown)
                m_spacers.addObject(
                    ZRDictionary { { QStringLiteral("Library Spacing"), m_spacers.isEmpty() ? 2.0 : 8.0 } });
            // Spacers are picked by position, so the nth shown storage gets the same record on
            // each call and the row keeps its identity over a reload.
            items.addObject(m_spacers.objectAtIndex(shown));
        }
        items.addObject(storage);
        // Counts shown storages only, so a hidden one uses up no spacer and the first visible row
        // still gets the small one.
        ++shown;
    }
    return items;
}

bool ZRMainControllerApplication::outlineViewShowMovieChildrenOfContainer(
    QTreeView* outlineView, const ZRValue& container)
{
    if (!ZRLibraryContainer::isContainerValue(container))
        return false;
    // A container without a role, such as an ordinary group, matches none of the names below and
    // lists its movies only in mode 1.
    const QString role = ZRLibraryContainer::fromValue(container).topLevelRole();
    const bool transient = role == QLatin1String("Downloads") || role == QLatin1String("Conversions");
    // Mode 0 lists movies under Downloads, Conversions and Temporary, mode 1 under each container,
    // and other values under Downloads and Conversions only. Where this returns false,
    // childrenInOutline lists just the groups.
    switch (defaults().integerForKey(QStringLiteral("Source List Display Mode"))) {
    case 0:
        return transient || role == QLatin1String("Temporary");
    case 1:
        return true;
    default:
        return transient;
    }
}

// The children the outline shows below an item (the root: nil).
static ZRArray childrenInOutline(ZRMainControllerApplication& facet, QTreeView* outlineView, const ZRValue& item)
{
    if (item.isNil())
        return facet.visibleTopLevelItemsWithSpacers(true);
    // Movies and other non-containers give a nil array, which the callers below treat as no
    // children.
    if (!ZRLibraryContainer::isContainerValue(item))
        return ZRArray();
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    if (container.isSpacer())
        return ZRArray();
    return facet.outlineViewShowMovieChildrenOfContainer(outlineView, item) ? container.sortedChildren()
                                                                           : container.sortedGroupChildren();
}

qsizetype ZRMainControllerApplication::outlineViewNumberOfChildrenOfItem(QTreeView* outlineView, const ZRValue& item)
{
    // The list is worked out anew on each call, so a count and an index belong together only while
    // the library doesn't change in between.
    const ZRArray children = childrenInOutline(*this, outlineView, item);
    return children.isNil() ? 0 : children.count();
}

ZRValue ZRMainControllerApplication::outlineViewChildOfItem(QTreeView* outlineView, qsizetype index, const ZRValue& item)
{
    const ZRArray children = childrenInOutline(*this, outlineView, item);
    // An index left over from a longer list gives a nil value here and is never passed on to the
    // array.
    if (children.isNil() || index < 0 || index >= children.count())
        return {};
    return children.objectAtIndex(index);
}

bool ZRMainControllerApplication::outlineViewIsItemExpandable(QTreeView* outlineView, const ZRValue& item)
{
    if (!ZRLibraryContainer::isContainerValue(item))
        return false;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    if (container.isSpacer() || container.isOnlineItem())
        return false;
    // In mode 1 a container can be opened even when it is empty, as its movies may show up as rows
    // later.
    if (defaults().integerForKey(QStringLiteral("Source List Display Mode")) == 1)
        return true;
    const QString role = container.topLevelRole();
    // Storages other than "Library" are expandable without a look at their children. "Library"
    // itself and ordinary groups need at least one subgroup.
    if (!role.isNull() && role != QLatin1String("Library"))
        return true;
    return !container.sortedGroupChildren().isEmpty();
}

QString ZRMainControllerApplication::outlineViewObjectValueForTableColumnByItem(
    QTreeView* outlineView, int column, const ZRValue& item)
{
    auto libraryItem = ZRLibraryItemFromValue(item);
    if (!libraryItem || libraryItem->isSpacer())
        return {};
    return libraryItem->displayName();
}

double ZRMainControllerApplication::outlineViewHeightOfRowByItem(QTreeView* outlineView, const ZRValue& item)
{
    const ZRDictionary record = item.toDictionary();
    // Tested first, because a spacer carries its own height and must not fall through to the text
    // heights below.
    if (record.containsKey(QStringLiteral("Library Spacing")))
        return record.doubleForKey(QStringLiteral("Library Spacing"));
    auto libraryItem = ZRLibraryItemFromValue(item);
    // The large height applies to rows below the top level only; storage rows have a role and keep
    // the normal one.
    if (defaults().boolForKey(QStringLiteral("Large Font")) && libraryItem && libraryItem->topLevelRole().isNull())
        return 20.0;
    // At least 17, or the font's height plus 4 if that is more: a font of height 12 gives 17, one
    // of 15 gives 19.
    return outlineView ? std::max(17, outlineView->fontMetrics().height() + 4) : 17.0;
}

bool ZRMainControllerApplication::treatAsGroupItem(const ZRValue& item)
{
    auto libraryItem = ZRLibraryItemFromValue(item);
    // An item counts as a group heading when it has a top-level role, which is also what makes it
    // unselectable in outlineViewShouldSelectItem.
    return libraryItem && !libraryItem->isSpacer() && !libraryItem->topLevelRole().isNull();
}

bool ZRMainControllerApplication::outlineViewShouldSelectItem(QTreeView* outlineView, const ZRValue& item)
{
    auto libraryItem = ZRLibraryItemFromValue(item);
    return libraryItem && !libraryItem->isSpacer() && !treatAsGroupItem(item);
}

// A change made while the selection is frozen is passed over, because the rows are then being
// rebuilt. unfreezeSelections runs the correction itself if the restored rows turn out the same as
// before.
void ZRMainControllerApplication::outlineViewSelectionDidChange(QTreeView* outlineView)
{
    // Still to come with the info editor: correcting also while frozen when its
    // panel is visible.
    if (!isSelectionFrozen())
        correctLibrarySelection();
}

void ZRMainControllerApplication::outlineViewWillDisplayCellForTableColumnItem(
    QTreeView* outlineView, QObject* cell, QObject* tableColumn, const ZRValue& item)
{
    // Still to come with the outline's row cell: its status, progress and cancel
    // button ("Highlight Cancel Button" in the movie's settings).
}
