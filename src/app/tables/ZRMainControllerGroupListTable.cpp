// The group list's branches of the controller's table operations: its rows are
// groupMovieItems, read in place.

#include "app/tables/ZRMainControllerTables.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableCellAppearance.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

#include <cmath>

namespace {
// Shows the movies of the group list and carries edits back to them. A row number is a position in
// the controller's groupMovieItems, looked up anew on each call, so it holds just as long as that
// list is unchanged. A rename goes through the outline's own operation; ratings and tags are set
// on the movie here and followed by a library refresh and a save. Header clicks change the sort
// column and direction, which the controller keeps.
ZRMainController& controllerOf(ZRMainControllerTables* facet) { return static_cast<ZRMainController&>(*facet); }

// Starts the identifier of a tag column; the tag's name follows it.
const QString kAccessoryPrefix = QStringLiteral("AccessoryTagListName: ");

// The list's standard row height; its rows are 2 points lower unless "Large Font".
constexpr double kGroupListStandardRowHeight = 20;

// Gives null for a row outside the list and for an item that is not a movie, so callers test one
// result for both.
std::shared_ptr<ZRMovieRepresentationPrototype> movieAt(const ZRArray& items, qsizetype row)
{
    if (row < 0 || row >= items.count())
        return nullptr;
    return items.objectAtIndex(row).objectAs<ZRMovieRepresentationPrototype>();
}

// Read from the defaults on each call, so font and row height follow a changed setting the next
// time they are asked for.
bool largeFont() { return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Large Font")); }

// The table or the editor in one of its cells has the keyboard focus in the active window.
bool isFocusedInKeyWindow(const QAbstractItemView* table)
{
    if (!table || !table->isActiveWindow())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == table || table->isAncestorOf(focus));
}

// A row may hold a proxy of a movie. Comparing what lies behind it lets the playing movie be
// recognised although the two values are different objects.
const void* unproxiedIdentity(const ZRValue& item)
{
    if (const auto movie = item.objectAs<ZRMovieRepresentationPrototype>())
        return ZRLibraryItemIdentity(movie->unproxiedSelf());
    return ZRLibraryItemIdentity(item);
}
} // namespace

qsizetype ZRMainControllerTables::groupListNumberOfRows() { return controllerOf(this).groupMovieItems().count(); }

ZRValue ZRMainControllerTables::groupListObjectValue(const QString& column, qsizetype row)
{
    // Counts from 1: row 0 shows 1. It comes before the movie lookup, so an item that is no movie
    // is numbered too.
    if (column == QLatin1String("GroupListIndex"))
        return qint64(row + 1);
    const auto movie = movieAt(controllerOf(this).groupMovieItems(), row);
    return movie ? movie->valueForListID(column, false) : ZRValue();
}

bool ZRMainControllerTables::groupListCanEditColumn(const QString& column, qsizetype row)
{
    // Double clicks reach the controller as tableViewDidReceiveDoubleClickInRow (the
    // view never edits on them), so only the column and the movie decide here.
    if (column != QLatin1String("GroupListName") && !column.startsWith(kAccessoryPrefix))
        return false;
    const auto movie = movieAt(controllerOf(this).groupMovieItems(), row);
    // A movie still downloading can be neither renamed nor retagged in place.
    return movie && !movie->isDownloading();
}

void ZRMainControllerTables::groupListSetObjectValue(const ZRValue& value, const QString& column, qsizetype row)
{
    ZRMainController& controller = controllerOf(this);
    // The item is kept beside the movie because the rename below passes on the item itself.
    const ZRValue item = row >= 0 && row < controller.groupMovieItems().count()
        ? controller.groupMovieItems().objectAtIndex(row)
        : ZRValue();
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    if (!movie)
        return;
    if (column == QLatin1String("GroupListName")) {
        // As a rename in the outline: the file follows the name, the titles and the
        // status lines show it, one refresh on the next pass and a save soon.
        controller.outlineViewSetObjectValueForTableColumnByItem(nullptr, value.toString(), 0, item);
        return;
    }
    if (column == QLatin1String("GroupListRating")) {
        movie->setRating(value);
        // Dragging across the stars rates on every move and refreshes once, on the
        // release.
        if (ZRCurrentEvent::current().isLeftMouseUp()) {
            controller.updateLibraryWithFrozenSelectionsSoon();
            controller.saveLibrarySoon();
        }
        return;
    }
    if (column.startsWith(kAccessoryPrefix)) {
        // The tag's name as the header shows it (the identifier has it in lower case).
        QString tag = column.mid(kAccessoryPrefix.size());
        auto* table = qobject_cast<QAbstractItemView*>(controller.groupList());
        if (QAbstractItemModel* model = table ? table->model() : nullptr) {
            // Finds the column by identifier and takes its header text, for example "Genre". If
            // there is no model or no column matches, the lower-case name is used.
            for (int index = 0; index < model->columnCount(); ++index) {
                if (model->headerData(index, Qt::Horizontal, ZRTableColumnIdentifierRole).toString() == column)
                    tag = model->headerData(index, Qt::Horizontal).toString();
            }
        }
        movie->setValueForTag(ZRTableDataSourceModel::displayStringForValue(value), tag);
        controller.updateLibraryWithFrozenSelectionsSoon();
        controller.saveLibrarySoon();
    }
}

void ZRMainControllerTables::groupListWillDisplayCell(
    QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row)
{
    ZRMainController& controller = controllerOf(this);
    const ZRArray items = controller.groupMovieItems();
    if (row < 0 || row >= items.count())
        return;
    const ZRValue item = items.objectAtIndex(row);
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    const bool selected = table && table->selectionModel() && table->selectionModel()->isRowSelected(int(row), QModelIndex());
    const QPalette palette = table ? table->palette() : QApplication::palette();
    const QColor controlText = palette.color(QPalette::Active, QPalette::Text);

    if (column == QLatin1String("GroupListRating")) {
        // Stars are highlighted in a selected row and wherever a rating is set; an unrated,
        // unselected row stays plain.
        cell.highlighted = selected || (movie && movie->rating().intValue() > 0);
        // 1 needs both a selected row and keyboard focus in the table; any other state gives 2.
        cell.tint = selected && isFocusedInKeyWindow(table) ? 1 : 2;
        return;
    }
    QFont font = QApplication::font();
    // Goes with groupListHeightOfRow: 12 points in rows of 20, 11 points in rows of 18. Change
    // both together.
    font.setPointSizeF(largeFont() ? 12 : 11);
    cell.font = font;
    if (column == QLatin1String("GroupListIndex")) {
        cell.textColor = selected ? controlText : QColor::fromRgbF(0, 0, 0, 0.4f);
        return;
    }
    cell.textColor = controlText;
    if (column != QLatin1String("GroupListName") || !movie)
        return; // other columns: a movie cell there stays cleared (not playing, no status, no image)
    if (movie->isDownloading()) {
        cell.playing = false;
        cell.status = movie->shortDownloadStatus();
        // Rounded down, so a fraction of 0.999 shows 99 and 100 is not reached early.
        cell.percentage = int(std::floor(movie->downloadFraction() * 100));
        cell.canCancel = false;
    } else {
        // Decided for finished movies alone; one that is downloading is marked as not playing
        // above.
        cell.playing = unproxiedIdentity(item) == unproxiedIdentity(controller.currentMovieRepresentation());
    }
    cell.image = movie->icon();
    if (movie->isMissing()) {
        // A missing volume is tested first and gives grey whether or not the row is selected.
        // Otherwise the file itself is missing: pale red in a selected row, dark red elsewhere.
        cell.textColor = movie->isMissingVolume() ? palette.color(QPalette::Disabled, QPalette::Text)
            : selected                            ? QColor::fromRgbF(1.0f, 0.8f, 0.8f)
                                                  : QColor::fromRgbF(0.65f, 0, 0);
    }
}

QString ZRMainControllerTables::groupListToolTip(const QString&, qsizetype row)
{
    const auto movie = movieAt(controllerOf(this).groupMovieItems(), row);
    // A row without a movie gives a null string, which means no tooltip.
    return movie ? movie->toolTip() : QString();
}

double ZRMainControllerTables::groupListHeightOfRow(QAbstractItemView*)
{
    return largeFont() ? kGroupListStandardRowHeight : kGroupListStandardRowHeight - 2;
}

void ZRMainControllerTables::groupListDidClickColumn(QAbstractItemView* table, int column)
{
    ZRMainController& controller = controllerOf(this);
    // The parent may be something other than a container; it then counts as nil and cannot forbid
    // sorting.
    const ZRDictionary shown = ZRLibraryContainer::isContainerValue(controller.groupItemsParent())
        ? controller.groupItemsParent().toDictionary()
        : ZRDictionary();
    // A container whose search disables sorting ignores header clicks, so column and direction
    // stay as they were.
    if (!shown.isNil() && shown.dictionaryForKey(QStringLiteral("Search")).boolForKey(QStringLiteral("Disable Sorting")))
        return;
    if (!table || !table->model() || column < 0 || column >= table->model()->columnCount())
        return;
    // Must be compared before the new column is stored below, or each click would look like a
    // repeated one.
    const bool again = controller.groupListSortColumn() == column;
    // A new column keeps the current direction; a repeated click reverses it. Sorted descending by
    // column 2, a click on column 4 sorts descending by 4, and the next click there ascending.
    const bool descending = again ? !controller.groupListSortsDescending() : controller.groupListSortsDescending();
    controller.setGroupListSortColumn(column);
    controller.setSortCriterionForSelectedContainer(
        table->model()->headerData(column, Qt::Horizontal, ZRTableColumnIdentifierRole).toString(), descending);
}
