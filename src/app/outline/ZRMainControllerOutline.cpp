// The library outline's data source and delegate: what the lazy model of
// libraryList asks (app/ZRLibraryOutlineModel.h), what each row's cell shows,
// renaming, and the outline's requests (double clicks, Select All, deleting,
// context menus and drags).

#include "app/ZRMainController.h"

#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMimeDataExtensions.h"
#include "browser/ZRGroupView.h"
#include "browser/ZRMovieCell.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "playback/ZRMovieView.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {
// The downcast has no runtime check. It holds only while every facet passed in is the base part of
// a real ZRMainController.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QChar kMiddleDot(0x00B7);
const QString kDownloads = QStringLiteral("Downloads");
const QString kConversions = QStringLiteral("Conversions");

// Membership here means being the same item, not having equal contents: two groups with the same
// name and the same movies still count as different. The scan is linear and stops at the first
// match.
bool containsIdentically(const ZRArray& array, const ZRValue& item)
{
    const void* identity = ZRLibraryItemIdentity(item);
    return std::any_of(array.begin(), array.end(), [identity](const ZRValue& entry) { return ZRLibraryItemIdentity(entry) == identity; });
}

// A nil storage gives false, so callers can pass the result of a storage lookup without checking
// it first. Only the first level is searched; a movie inside a group of the storage doesn't count.
bool isDirectChildOf(const ZRDictionary& storage, const ZRValue& item)
{
    return !storage.isNil() && containsIdentically(ZRLibraryContainer(storage).rawChildren(), item);
}

// The percentage a fraction shows as: whole percents, rounded down.
int percentageOfFraction(double fraction) { return int(std::floor(fraction * 100.0)); }
} // namespace

// Gives null both when there is no list and when the list has a model of another class, so callers
// test the result before they use it.
ZRLibraryOutlineModel* ZRMainControllerApplication::libraryListModel() const
{
    return m_libraryList ? qobject_cast<ZRLibraryOutlineModel*>(m_libraryList->model()) : nullptr;
}

void ZRMainControllerApplication::reloadLibraryList()
{
    if (ZRLibraryOutlineModel* model = libraryListModel())
        model->reloadData();
}

// Builds the top level of the outline, afresh on each call. With spacers, each storage shown is
// preceded by its own spacer row, so three visible storages give six rows; without them only the
// storages are returned.
ZRArray ZRMainControllerApplication::visibleTopLevelItemsWithSpacers(bool withSpacers)
{
    ZRArray items = ZRArray::create();
    qsizetype shown = 0;
    for (const ZRValue& storage : controllerOf(this).library()) {
        // An empty storage is left out, except the Library, which stays even when its filtered
        // children are empty.
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(storage);
        if (container.topLevelRole() != QLatin1String("Library") && container.filteredChildren().isEmpty())
            continue;
        // Spacers are picked by the number of storages shown so far, not by position in the
        // library. Whichever storage comes first therefore gets the 2 point spacer, even when
        // those before it were skipped, and later calls hand out the same records again.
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

// Decides whether a container's rows include its movies or only its groups. In mode 0 that is so
// for Downloads, Conversions and Temporary, in mode 1 for every container, and in any other mode
// for Downloads and Conversions alone.
bool ZRMainControllerApplication::outlineViewShowMovieChildrenOfContainer(
    QTreeView* outlineView, const ZRValue& container)
{
    if (!ZRLibraryContainer::isContainerValue(container))
        return false;
    const QString role = ZRLibraryContainer::fromValue(container).topLevelRole();
    const bool transient = role == QLatin1String("Downloads") || role == QLatin1String("Conversions");
    switch (defaults().integerForKey(QStringLiteral("Source List Display Mode"))) {
    case 0:
        return transient || role == QLatin1String("Temporary");
    case 1:
        return true;
    default:
        return transient;
    }
}

// The one source of the outline's tree: the count and the child lookup below both go through it,
// so they agree as long as the library and the display mode don't change between the calls. A nil
// item stands for the invisible root.
ZRArray ZRMainControllerApplication::outlineViewChildrenOfItem(QTreeView* outlineView, const ZRValue& item)
{
    if (item.isNil())
        return visibleTopLevelItemsWithSpacers(true);
    // Movies are leaves, and so are spacers, although a spacer passes the container test and has
    // to be sorted out separately.
    if (!ZRLibraryContainer::isContainerValue(item))
        return ZRArray();
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    if (container.isSpacer())
        return ZRArray();
    return outlineViewShowMovieChildrenOfContainer(outlineView, item) ? container.sortedChildren()
                                                                      : container.sortedGroupChildren();
}

qsizetype ZRMainControllerApplication::outlineViewNumberOfChildrenOfItem(QTreeView* outlineView, const ZRValue& item)
{
    const ZRArray children = outlineViewChildrenOfItem(outlineView, item);
    return children.isNil() ? 0 : children.count();
}

// An index outside the current children gives an empty value instead of reaching past the array,
// which covers a row asked for after the list has shrunk.
ZRValue ZRMainControllerApplication::outlineViewChildOfItem(QTreeView* outlineView, qsizetype index, const ZRValue& item)
{
    const ZRArray children = outlineViewChildrenOfItem(outlineView, item);
    if (children.isNil() || index < 0 || index >= children.count())
        return {};
    return children.objectAtIndex(index);
}

// Expandable doesn't mean that there are children: in mode 1 every container that is neither a
// spacer nor an online item can be opened, even an empty one.
bool ZRMainControllerApplication::outlineViewIsItemExpandable(QTreeView* outlineView, const ZRValue& item)
{
    if (!ZRLibraryContainer::isContainerValue(item))
        return false;
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    if (container.isSpacer() || container.isOnlineItem())
        return false;
    if (defaults().integerForKey(QStringLiteral("Source List Display Mode")) == 1)
        return true;
    // Headings other than the Library can be opened whatever they hold. The Library and containers
    // without a role fall through to the last test and need at least one group inside.
    const QString role = container.topLevelRole();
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

// Spacer records carry their own height, so they are answered first and neither the font nor the
// settings affect them.
double ZRMainControllerApplication::outlineViewHeightOfRowByItem(QTreeView* outlineView, const ZRValue& item)
{
    const ZRDictionary record = item.toDictionary();
    if (record.containsKey(QStringLiteral("Library Spacing")))
        return record.doubleForKey(QStringLiteral("Library Spacing"));
    auto libraryItem = ZRLibraryItemFromValue(item);
    // The large size applies to rows without a top-level role; headings keep the height worked out
    // from the font below.
    if (defaults().boolForKey(QStringLiteral("Large Font")) && libraryItem && libraryItem->topLevelRole().isNull())
        return 20.0;
    // Four points are added to the font's height, with 17 as the floor: a font height of 12 gives
    // 17, one of 15 gives 19.
    return outlineView ? std::max(17, outlineView->fontMetrics().height() + 4) : 17.0;
}

// A row is a heading when it has a top-level role, so groups and movies, which have none, are
// ordinary rows.
bool ZRMainControllerApplication::treatAsGroupItem(const ZRValue& item)
{
    auto libraryItem = ZRLibraryItemFromValue(item);
    return libraryItem && !libraryItem->isSpacer() && !libraryItem->topLevelRole().isNull();
}

// Headings and spacers can't be selected, which leaves movies and the containers below the
// headings.
bool ZRMainControllerApplication::outlineViewShouldSelectItem(QTreeView* outlineView, const ZRValue& item)
{
    auto libraryItem = ZRLibraryItemFromValue(item);
    return libraryItem && !libraryItem->isSpacer() && !treatAsGroupItem(item);
}

void ZRMainControllerApplication::outlineViewSelectionDidChange(QTreeView* outlineView)
{
    // While the info panel shows, a frozen selection is corrected too.
    QWidget* infoWindow = controllerOf(this).infoWindow();
    // The correction is skipped only when the selection is frozen and the info panel is absent or
    // hidden.
    if (!isSelectionFrozen() || (infoWindow && infoWindow->isVisible()))
        correctLibrarySelection();
}

// --- What each row shows ---

// The status of a container that holds the current movie: its position among
// the nearest ancestor's movies, with the arrows of its depth; empty when the
// container is not on the movie's way or, being above it, is open.
QString ZRMainControllerApplication::currentMoviePositionStatus(QTreeView* outlineView, const ZRValue& container)
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue current = controller.currentMovieRepresentation();
    const ZRArray ancestors = controller.currentMovieRepresentationAncestors();
    if (current.isNil() || ancestors.isNil())
        return {};
    // The ancestors run from the nearest outwards, so the index found is the container's distance
    // from the movie: 0 for the one that directly holds it, 1 for the next one out.
    const void* identity = ZRLibraryItemIdentity(container);
    qsizetype depth = -1;
    for (qsizetype index = 0; index < ancestors.count(); ++index) {
        if (ZRLibraryItemIdentity(ancestors.objectAtIndex(index)) == identity) {
            depth = index;
            break;
        }
    }
    if (depth < 0)
        return {};
    const QModelIndex row = libraryListModel() ? libraryListModel()->indexForItem(container) : QModelIndex();
    const bool expanded = outlineView && row.isValid() && outlineView->isExpanded(row);
    // An open outer container leaves the status to a row further in. The nearest container, at
    // depth 0, has no such row below it and shows the position even when open.
    if (depth > 0 && expanded)
        return {};
    qsizetype position = 0;
    qsizetype movieSiblings = 0;
    // The position is always counted in the nearest ancestor, whichever row is being drawn. If the
    // movie can't be found there, the status stays empty and the caller falls back to the plain
    // count.
    if (!ZRLibraryContainer::fromValue(ancestors.firstObject()).getIndex(&position, &movieSiblings, current))
        return QString();
    const bool reflectDepth = defaults().boolForKey(QStringLiteral("Source List Arrows Reflect Current Movie Depth"));
    const QString arrows = rightTriangleArrowString().repeated(reflectDepth ? int(depth + 1) : 1);
    const quint64 count = ZRLibraryContainer::fromValue(container).numberOfChildrenToDisplay();
    // Positions start at 0 and are shown from 1. For the third of 10 movies, a container that also
    // displays 10 children shows "3 / 10" after the arrows; one that displays 25 adds the middle
    // dot and 25. With the depth setting on, a container at depth 1 gets two arrows instead of
    // one.
    if (quint64(movieSiblings) == count)
        return QStringLiteral("%1 %2 / %3").arg(arrows).arg(position + 1).arg(movieSiblings);
    return QStringLiteral("%1 %2 / %3 %4 %5").arg(arrows).arg(position + 1).arg(movieSiblings).arg(kMiddleDot).arg(count);
}

void ZRMainControllerApplication::willDisplayMovieCell(ZRMovieCell& cell, const ZRValue& item)
{
    ZRMainController& controller = controllerOf(this);
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    cell.setPlaying(ZRLibraryItemIdentity(item) == ZRLibraryItemIdentity(controller.currentMovieRepresentation()));
    // An item that holds no movie object gets a blank status and image, so nothing from an earlier
    // use of the cell remains.
    if (!movie) {
        cell.setStatus(QString());
        cell.setImage(QImage());
        return;
    }
    const bool highlighted = movie->userSettings().boolForKey(ZRMovieUserSettings::HighlightCancelButton);
    // Drawing only looks: a missing storage is not made here.
    if (movie->isConverting() && isDirectChildOf(controller.existingTopLevelStorage(kConversions), item)) {
        // Conversion progress is shown only on the movie's row directly inside Conversions. The
        // same movie listed in another container goes on to the download and missing checks and
        // keeps its own icon.
        cell.setStatus(
            movie->shortConversionStatus(), percentageOfFraction(movie->conversionFraction()), true, highlighted);
        cell.setImage(ZRImageNamed(QStringLiteral("ZRConversionSmall")));
        return;
    }
    if (movie->isDownloading()) {
        // Download progress shows wherever the movie is listed, but the flag after the percentage
        // is set only for its row directly inside Downloads.
        cell.setStatus(movie->shortDownloadStatus(), percentageOfFraction(movie->downloadFraction()),
            isDirectChildOf(controller.existingTopLevelStorage(kDownloads), item), highlighted);
    } else {
        cell.setStatus(movie->isMissing() ? QStringLiteral("?") : QString());
    }
    cell.setImage(movie->icon());
}

// The first case that applies decides the status: hidden counts, an online item's query, the
// current movie's position, an open heading, and last the number of children. The image is left to
// the caller.
void ZRMainControllerApplication::willDisplayContainerCell(
    QTreeView* outlineView, ZRMovieCell& cell, const ZRValue& item)
{
    ZRMainController& controller = controllerOf(this);
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
    const bool heading = treatAsGroupItem(item);
    const QModelIndex row = libraryListModel() ? libraryListModel()->indexForItem(item) : QModelIndex();
    const bool expanded = outlineView && row.isValid() && outlineView->isExpanded(row);
    if (defaults().boolForKey(QStringLiteral("Hide Item Counts"))) {
        cell.setStatus(QString());
        // With counts hidden there is no position text either, so a closed container on the way to
        // the current movie gets the playing mark instead. Once it is open the mark goes, as a row
        // inside can carry it.
        cell.setPlaying(!controller.currentMovieRepresentation().isNil() && !expanded
            && containsIdentically(controller.currentMovieRepresentationAncestors(), item));
        return;
    }
    cell.setPlaying(false);
    if (container.isOnlineItem()) {
        const QString query = container.query();
        cell.setStatus(query.isEmpty() ? QString() : query);
        return;
    }
    const QString position = currentMoviePositionStatus(outlineView, item);
    if (!position.isEmpty()) {
        cell.setStatus(position);
        return;
    }
    // An open heading stays blank because its children are in view. This comes after the position
    // check, so a heading that directly holds the current movie still shows the position while
    // open.
    if (heading && expanded) {
        cell.setStatus(QString());
        return;
    }
    double fraction = 0;
    // Only a heading can match, and it must be the storage itself, so groups inside Downloads or
    // Conversions never show the summed progress.
    const auto isStorage = [&](const QString& role) {
        return heading && ZRLibraryItemIdentity(item) == ZRLibraryItemIdentity(controller.existingTopLevelStorage(role));
    };
    if (isStorage(kDownloads))
        fraction = container.downloadFractionWithLongTermCount(controller.longTermNumberOfDownloads());
    else if (isStorage(kConversions))
        fraction = container.conversionFractionWithLongTermCount(controller.longTermNumberOfConversions());
    // A fraction of 0.456 becomes 45; zero or a negative fraction gives 0. Rows other than the two
    // storages keep the initial 0.
    const int percentage = fraction > 0 ? percentageOfFraction(fraction) : 0;
    const quint64 count = container.numberOfChildrenToDisplay();
    QString text;
    // A count of zero leaves the text empty unless the count mode is other than 1 and showing
    // zeros is switched on.
    if (count >= 1)
        text = QString::number(count);
    else if (defaults().integerForKey(QStringLiteral("Item Count Mode")) != 1
        && defaults().boolForKey(QStringLiteral("Show Zero Item Counts")))
        text = QStringLiteral("0");
    cell.setStatus(text, percentage, false, false);
}

void ZRMainControllerApplication::outlineViewWillDisplayCellForTableColumnItem(
    QTreeView* outlineView, ZRMovieCell& cell, int column, const ZRValue& item)
{
    // Spacers are handled before anything else because they too pass the container test. Every
    // property set further down, apart from the text colour, is cleared here.
    if (ZRLibraryContainer::isContainerValue(item) && ZRLibraryContainer::fromValue(item).isSpacer()) {
        cell.setPlaying(false);
        cell.setStatus(QString());
        cell.setImage(QImage());
        cell.setGroupItem(false);
        cell.setShifted(false);
        return;
    }
    const bool heading = treatAsGroupItem(item);
    if (ZRLibraryContainer::isMovieValue(item)) {
        willDisplayMovieCell(cell, item);
    } else if (ZRLibraryContainer::isContainerValue(item)) {
        willDisplayContainerCell(outlineView, cell, item);
        cell.setImage(heading ? QImage() : ZRLibraryContainer::fromValue(item).icon());
    }
    const QPalette palette = outlineView ? outlineView->palette() : QApplication::palette();
    // The colour is taken from the active group, so the text doesn't change when the window loses
    // focus.
    cell.setTextColor(palette.color(QPalette::Active, QPalette::WindowText));
    cell.setGroupItem(heading);
    const bool library = ZRLibraryContainer::fromValue(item).topLevelRole() == QLatin1String("Library");
    cell.setShifted(heading && (library || !outlineViewIsItemExpandable(outlineView, item)));
}

// --- Renaming ---

bool ZRMainControllerApplication::outlineViewCanEditItem(QTreeView* outlineView, const ZRValue& item)
{
    auto libraryItem = ZRLibraryItemFromValue(item);
    if (!libraryItem || libraryItem->isSpacer() || libraryItem->isStorageSection() || libraryItem->isOnlineItem()
        || libraryItem->isSubsmartGroup())
        return false;
    if (const auto movie = item.objectAs<ZRMovieRepresentationPrototype>())
        return !movie->isDownloading();
    return true;
}

bool ZRMainControllerApplication::outlineViewShouldEditTableColumnItem(
    QTreeView* outlineView, int column, const ZRValue& item)
{
    return outlineViewCanEditItem(outlineView, item);
}

// Stores the new name, then brings the files, the window titles, the status fields and the lists
// into line with it before asking for the library to be saved.
void ZRMainControllerApplication::outlineViewSetObjectValueForTableColumnByItem(
    QTreeView* outlineView, const QString& value, int column, const ZRValue& item)
{
    ZRMainController& controller = controllerOf(this);
    auto libraryItem = ZRLibraryItemFromValue(item);
    if (!libraryItem || libraryItem->isSpacer() || libraryItem->isStorageSection() || libraryItem->isSubsmartGroup())
        return;
    if (const auto movie = item.objectAs<ZRMovieRepresentationPrototype>()) {
        // Unlike a container, a movie also takes an empty name here; the blank check below applies
        // to containers only. The player is repainted whichever movie was renamed.
        movie->setDisplayName(value);
        if (QWidget* player = controller.playerView())
            player->update();
    } else {
        // A container needs a name: one of white space alone leaves it as it was (a
        // nameless folder on disk is no folder the user can find).
        if (value.trimmed().isEmpty())
            return;
        ZRDictionary(item.toDictionary()).setObject(QString(value), QStringLiteral("Name"));
        // This has to follow the change of the record, so that display names worked out again
        // afterwards start from the new name.
        libraryItem->invalidateDisplayNameRecursively();
    }
    // The setting is worded as a refusal, hence the negation: the third argument is true unless
    // the user has turned organizing off.
    controller.updateFileLocations(ZRArray { item }, ZRArray(),
        !defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder")), false, false, nullptr, QString(),
        ZRDate());
    updateWindowTitles();
    updateStatusFields();
    updateLibraryWithFrozenSelectionsSoon();
    controller.saveLibrarySoon();
}

// --- Requests of the outline ---

bool ZRMainControllerApplication::handleSelectAllRequestFromCollectionView(QWidget* view)
{
    ZRMainController& controller = controllerOf(this);
    if (!view || view != m_libraryList)
        return false;
    // The request is taken over only when the selected container is the very one whose items the
    // browser holds; otherwise Select All would act on the contents of another group.
    const ZRDictionary selected = selectedContainer();
    if (selected.isNil() || !ZRLibraryContainer::isContainerValue(m_groupItemsParent)
        || !selected.isIdenticalTo(m_groupItemsParent.toDictionary()))
        return false;
    // Tab 0 is the list; any other tab, or no tab widget at all, means the grid.
    QWidget* browser = m_groupTabView && m_groupTabView->currentIndex() == 0 ? controller.groupList() : controller.groupView();
    if (!browser)
        return false;
    // Focus moves to the browser along with the selection, so that the keys pressed next go there
    // and not to the library list.
    browser->setFocus(Qt::OtherFocusReason);
    if (auto* list = qobject_cast<QAbstractItemView*>(browser))
        list->selectAll();
    else if (auto* grid = qobject_cast<ZRGroupView*>(browser))
        grid->selectAll();
    return true;
}

void ZRMainControllerApplication::tableViewDidReceiveDoubleClickInRow(QAbstractItemView* table, const QModelIndex& row)
{
    ZRMainController& controller = controllerOf(this);
    // The null test matters because a null table would otherwise equal a list that doesn't exist.
    if (table && table == m_libraryList) {
        doubleClickItem(libraryListModel()->itemForIndex(row));
        return;
    }
    // Rows of the group list are matched to the movie items by position, so both must be in the
    // same order. The bounds check covers a row beyond the end of the array.
    if (table && table == controller.groupList() && row.isValid() && row.row() < m_groupMovieItems.count())
        doubleClickItem(m_groupMovieItems.objectAtIndex(row.row()));
}

// A movie is opened, and played unless the setting forbids it. Anything else, an empty item
// included, calls for the group view, but only while the player sits in the main window.
void ZRMainControllerApplication::doubleClickItem(const ZRValue& item)
{
    ZRMainController& controller = controllerOf(this);
    if (ZRLibraryContainer::isMovieValue(item)) {
        controller.chooseMovieRepresentation(
            item, QUrl(), true, !defaults().boolForKey(QStringLiteral("Do Not Play On Open")), false);
        return;
    }
    // Without the second test, a player that has no window would match a main window that doesn't
    // exist.
    if (windowOfView(controller.playerView()) == m_mainWindow && m_mainWindow)
        chooseGroup(ZRValue());
}

