#pragma once

#include "platform/values/ZRValue.h"

#include <QPointer>
#include <QString>

class QAbstractItemView;
struct ZRTableCellAppearance;

// The application controller as data source and delegate of its five tables: the
// group list (groupList), the info panel's batch-rename preview
// (infoBatchRenameList) and tag tables (infoTagTagList, infoTagPropertyList) and
// the smart playlist editor's rules (smartPlaylistTagList). Each operation finds
// out which table asks by comparing it with the controller's outlets and answers
// for that table; a table it does not know gets no rows and no edits.
//
// The tables' model (browser/table/ZRTableDataSourceModel) asks these with a column
// identifier and a row. The group list's branches are in
// ZRMainControllerGroupListTable.cpp, the batch-rename and rule tables' in
// ZRMainControllerEditorTables.cpp; the tag tables' belong to the info editor
// (the metadata facet's infoTagTable... operations).
class ZRMainControllerTables {
public:
    qsizetype numberOfRowsInTableView(QAbstractItemView* table);
    ZRValue tableViewObjectValueForTableColumnRow(QAbstractItemView* table, const QString& column, qsizetype row);
    void tableViewSetObjectValueForTableColumnRow(
        QAbstractItemView* table, const ZRValue& value, const QString& column, qsizetype row);
    // The text of this cell may be edited in place.
    bool tableViewCanEditColumnWithIdentifierRow(QAbstractItemView* table, const QString& column, qsizetype row);
    // The table may start editing or clicking this cell (text, check box, pop-up, stars).
    bool tableViewShouldEditTableColumnRow(QAbstractItemView* table, const QString& column, qsizetype row);
    // Fills the appearance of a cell about to be painted (its value is set already).
    void tableViewWillDisplayCellForTableColumnRow(
        QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row);
    double tableViewHeightOfRow(QAbstractItemView* table, qsizetype row);
    bool tableViewShouldSelectRow(QAbstractItemView* table, qsizetype row);
    void tableViewSelectionDidChange(QAbstractItemView* table);
    // The tooltip of a cell, or a null string.
    QString tableViewToolTipForCell(QAbstractItemView* table, const QString& column, qsizetype row);
    // A header click: sorts the group list by the column (a logical index).
    void tableViewDidClickTableColumn(QAbstractItemView* table, int column);

    // Continues editing after Tab: only while the Tab key is the current event
    // (kit/events/ZRCurrentEvent.h). Optionally selects and reveals the row first;
    // then, on the next pass of the event loop (also inside a modal panel's loop),
    // delayedEditTableViewCell edits the cell when the row is still the selected one.
    void tableViewEditColumnAfterDelayIfTabInRowSelectRowFirst(
        QAbstractItemView* table, int column, qsizetype row, bool selectRowFirst);
    void delayedEditTableViewCell(QAbstractItemView* table, int column, qsizetype row);

    // The token arrays of joined tag values, made on first use: a joined value ->
    // its components, so that token cells get the same array back.
    ZRDictionary infoTagValueValues();
    void releaseInfoTagValueValues() { m_infoTagValueValues = ZRDictionary(); }
    // Lower-case old tag name -> new name of tags renamed in every movie (made on
    // first use).
    ZRDictionary infoGloballyRenamedTagNames();
    void releaseInfoGloballyRenamedTagNames() { m_infoGloballyRenamedTagNames = ZRDictionary(); }

    // The arrow of the batch-rename preview, U+2192.
    static QString arrowString();

protected:
    ZRMainControllerTables() = default;
    ~ZRMainControllerTables() = default;

private:
    enum class Table { None, GroupList, BatchRename, TagList, PropertyList, Rules };
    Table tableOf(const QAbstractItemView* table);

    // The group list (ZRMainControllerGroupListTable.cpp).
    qsizetype groupListNumberOfRows();
    ZRValue groupListObjectValue(const QString& column, qsizetype row);
    void groupListSetObjectValue(const ZRValue& value, const QString& column, qsizetype row);
    bool groupListCanEditColumn(const QString& column, qsizetype row);
    void groupListWillDisplayCell(QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row);
    QString groupListToolTip(const QString& column, qsizetype row);
    double groupListHeightOfRow(QAbstractItemView* table);
    void groupListDidClickColumn(QAbstractItemView* table, int column);

    // The batch-rename preview and the rule table (ZRMainControllerEditorTables.cpp).
    qsizetype batchRenameNumberOfRows();
    ZRValue batchRenameObjectValue(const QString& column, qsizetype row);
    void batchRenameWillDisplayCell(ZRTableCellAppearance& cell, const QString& column, qsizetype row);
    qsizetype rulesNumberOfRows();
    ZRValue rulesObjectValue(const QString& column, qsizetype row);
    void rulesSetObjectValue(QAbstractItemView* table, const ZRValue& value, const QString& column, qsizetype row);
    bool rulesCanEditColumn(const QString& column);
    bool rulesShouldEditColumn(const QString& column);
    void rulesWillDisplayCell(QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row);

    ZRDictionary m_infoTagValueValues;
    ZRDictionary m_infoGloballyRenamedTagNames;
};
