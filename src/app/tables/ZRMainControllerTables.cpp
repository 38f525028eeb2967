// The controller's table operations: which table asks, and what every table shares
// (tooltips of plain strings, Tab continuation, the fields of the tag tables).

#include "app/tables/ZRMainControllerTables.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableCellAppearance.h"
#include "foundation/ZRDelayedPerformer.h"
#include "kit/events/ZRCurrentEvent.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {
// Receives the questions and edits of the tables' model and passes them to the branch of the table
// that asks. The table is identified anew on each call by comparing pointers with the controller's
// outlets, so no registration is needed. The two tag tables share their operations, which get the
// table to tell them apart. Editing is decided in two steps, first in-place text and then
// clickable cells; Tab continuation checks the key at once but opens the editor on a later pass of
// the event loop.
ZRMainController& controllerOf(ZRMainControllerTables* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

ZRMainControllerTables::Table ZRMainControllerTables::tableOf(const QAbstractItemView* table)
{
    ZRMainController& controller = controllerOf(this);
    // Tested first: an outlet that is still null would equal a null table, which would then pass
    // for the group list.
    if (!table)
        return Table::None;
    if (table == controller.groupList())
        return Table::GroupList;
    if (table == controller.infoBatchRenameList())
        return Table::BatchRename;
    if (table == controller.infoTagTagList())
        return Table::TagList;
    if (table == controller.infoTagPropertyList())
        return Table::PropertyList;
    if (table == controller.smartPlaylistTagList())
        return Table::Rules;
    return Table::None;
}

qsizetype ZRMainControllerTables::numberOfRowsInTableView(QAbstractItemView* table)
{
    switch (tableOf(table)) {
    case Table::GroupList:
        return groupListNumberOfRows();
    case Table::BatchRename:
        return batchRenameNumberOfRows();
    case Table::TagList:
    case Table::PropertyList:
        return controllerOf(this).infoTagTableNumberOfRows(table);
    case Table::Rules:
        return rulesNumberOfRows();
    case Table::None:
        break;
    }
    // An unknown table is an empty one.
    return 0;
}

ZRValue ZRMainControllerTables::tableViewObjectValueForTableColumnRow(
    QAbstractItemView* table, const QString& column, qsizetype row)
{
    switch (tableOf(table)) {
    case Table::GroupList:
        return groupListObjectValue(column, row);
    case Table::BatchRename:
        return batchRenameObjectValue(column, row);
    case Table::TagList:
    case Table::PropertyList:
        return controllerOf(this).infoTagTableObjectValue(table, column, row);
    case Table::Rules:
        return rulesObjectValue(column, row);
    case Table::None:
        break;
    }
    return {};
}

void ZRMainControllerTables::tableViewSetObjectValueForTableColumnRow(
    QAbstractItemView* table, const ZRValue& value, const QString& column, qsizetype row)
{
    // A column without an identifier has nowhere to store a value, so the edit is dropped for any
    // table.
    if (column.isEmpty())
        return;
    switch (tableOf(table)) {
    case Table::GroupList:
        groupListSetObjectValue(value, column, row);
        break;
    case Table::TagList:
    case Table::PropertyList:
        controllerOf(this).infoTagTableSetObjectValue(table, value, column, row);
        break;
    case Table::Rules:
        rulesSetObjectValue(table, value, column, row);
        break;
    case Table::BatchRename: // a preview only
    case Table::None:
        break;
    }
}

bool ZRMainControllerTables::tableViewCanEditColumnWithIdentifierRow(
    QAbstractItemView* table, const QString& column, qsizetype row)
{
    switch (tableOf(table)) {
    case Table::GroupList:
        return groupListCanEditColumn(column, row);
    case Table::TagList:
    case Table::PropertyList:
        return controllerOf(this).infoTagTableCanEditColumn(table, column, row);
    case Table::Rules:
        // For the rules, asking also shows or hides the explanation field.
        return rulesCanEditColumn(column);
    case Table::BatchRename:
    case Table::None:
        break;
    }
    return false;
}

bool ZRMainControllerTables::tableViewShouldEditTableColumnRow(
    QAbstractItemView* table, const QString& column, qsizetype row)
{
    const Table which = tableOf(table);
    // The preview and unknown tables are refused before any branch is asked.
    if (which == Table::BatchRename || which == Table::None)
        return false;
    // Text that can be edited in place may also start editing. The switch below is reached just
    // for the remaining cells, those that react to clicks.
    if (tableViewCanEditColumnWithIdentifierRow(table, column, row))
        return true;
    switch (which) {
    case Table::GroupList:
        // The stars are set by clicking.
        return column == QLatin1String("GroupListRating");
    case Table::Rules:
        return rulesShouldEditColumn(column);
    case Table::TagList:
    case Table::PropertyList:
        return controllerOf(this).infoTagTableShouldEditColumn(table, column, row);
    // The preview and unknown tables have returned already.
    default:
        return false;
    }
}

void ZRMainControllerTables::tableViewWillDisplayCellForTableColumnRow(
    QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row)
{
    switch (tableOf(table)) {
    case Table::GroupList:
        groupListWillDisplayCell(table, cell, column, row);
        break;
    case Table::BatchRename:
        batchRenameWillDisplayCell(cell, column, row);
        break;
    case Table::TagList:
    case Table::PropertyList:
        controllerOf(this).infoTagTableWillDisplayCell(table, cell, column, row);
        break;
    case Table::Rules:
        rulesWillDisplayCell(table, cell, column, row);
        break;
    case Table::None:
        break;
    }
}

double ZRMainControllerTables::tableViewHeightOfRow(QAbstractItemView* table, qsizetype)
{
    if (tableOf(table) == Table::GroupList)
        return groupListHeightOfRow(table);
    return -1; // the table's standard height
}

bool ZRMainControllerTables::tableViewShouldSelectRow(QAbstractItemView* table, qsizetype)
{
    // The preview's rows are for reading, so they cannot be selected; other tables, unknown ones
    // included, allow it.
    return tableOf(table) != Table::BatchRename;
}

void ZRMainControllerTables::tableViewSelectionDidChange(QAbstractItemView* table)
{
    ZRMainController& controller = controllerOf(this);
    switch (tableOf(table)) {
    case Table::TagList:
    case Table::PropertyList:
        controller.infoTagTableSelectionDidChange(table);
        break;
    case Table::Rules:
        // The delete button works while a rule is selected. The table needs no null test here,
        // since tableOf does not answer Rules for a null one.
        if (QWidget* button = controller.smartPlaylistTagDeleteButton())
            button->setEnabled(table->selectionModel() && table->selectionModel()->hasSelection());
        break;
    case Table::BatchRename:
        break;
    case Table::GroupList:
    case Table::None:
        // An unknown table also refreshes the status lines, as the group list does.
        controller.updateStatusFields();
        break;
    }
}

QString ZRMainControllerTables::tableViewToolTipForCell(QAbstractItemView* table, const QString& column, qsizetype row)
{
    // The name column has a tooltip composed by the movie; other cells repeat their own text.
    if (tableOf(table) == Table::GroupList && column == QLatin1String("GroupListName"))
        return groupListToolTip(column, row);
    const ZRValue value = tableViewObjectValueForTableColumnRow(table, column, row);
    // Numbers give no tooltip: "GroupListIndex" holds an integer and so yields a null string.
    return value.isString() ? value.toString() : QString();
}

void ZRMainControllerTables::tableViewDidClickTableColumn(QAbstractItemView* table, int column)
{
    if (tableOf(table) == Table::GroupList)
        groupListDidClickColumn(table, column);
}

// --- Tab continuation ---

void ZRMainControllerTables::tableViewEditColumnAfterDelayIfTabInRowSelectRowFirst(
    QAbstractItemView* table, int column, qsizetype row, bool selectRowFirst)
{
    // The key has to be checked now. On the next pass of the event loop the Tab press is no longer
    // the current event.
    if (!table || !table->model() || !ZRCurrentEvent::current().isTabKeyDown())
        return;
    const QModelIndex index = table->model()->index(int(row), column);
    // A row or column outside the model gives an invalid index, and there is nothing to continue
    // with, as after Tab in the last row.
    if (!index.isValid())
        return;
    if (selectRowFirst && table->selectionModel()) {
        table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current cell without disturbing the row selection made just before.
        table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        table->scrollTo(index);
    }
    // The table may be deleted before the delayed call. The guarded pointer then becomes null and
    // delayedEditTableViewCell returns at once.
    QPointer<QAbstractItemView> guarded(table);
    ZRDelayedPerformer::performSelector(
        &controllerOf(this), QStringLiteral("delayedEditTableViewCell"),
        [this, guarded, column, row] { delayedEditTableViewCell(guarded, column, row); }, 0.0);
}

void ZRMainControllerTables::delayedEditTableViewCell(QAbstractItemView* table, int column, qsizetype row)
{
    if (!table || !table->model() || !table->selectionModel())
        return;
    // The selection may have moved since the Tab press; opening an editor in the old row would
    // then pull the user back, so the request is dropped.
    if (!table->selectionModel()->isRowSelected(int(row), QModelIndex()))
        return;
    const QModelIndex index = table->model()->index(int(row), column);
    // Made current before it is opened, so that keyboard movement goes on from this cell.
    table->setCurrentIndex(index);
    table->edit(index);
}

// --- The tag tables' fields ---

ZRDictionary ZRMainControllerTables::infoTagValueValues()
{
    // Nil before the first use and again after releaseInfoTagValueValues, so the next call starts
    // with an empty dictionary. Entries a caller adds to the returned handle are kept as long as
    // it shares its contents with this member.
    if (m_infoTagValueValues.isNil())
        m_infoTagValueValues = ZRDictionary::create();
    return m_infoTagValueValues;
}

ZRDictionary ZRMainControllerTables::infoGloballyRenamedTagNames()
{
    // Created the same way but released separately, so dropping the joined values does not lose
    // pending renames.
    if (m_infoGloballyRenamedTagNames.isNil())
        m_infoGloballyRenamedTagNames = ZRDictionary::create();
    return m_infoGloballyRenamedTagNames;
}

QString ZRMainControllerTables::arrowString() { return QString(QChar(0x2192)); }
