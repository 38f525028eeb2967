#pragma once

#include "browser/table/ZRTableColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class QAbstractItemView;
class ZRMainController;

// The model of every table whose data source and delegate is the application
// controller (the group list, the info panel's batch-rename preview and tag tables,
// the smart playlist editor's rules). It keeps no rows of its own: each question
// of the view goes to the controller's table operations with the table as the one
// asking, so the controller reads its own arrays in place (the group list's
// groupMovieItems) and a table of 100,000 rows costs only the rows painted.
//
// Roles: Qt::DisplayRole the value as text; Qt::EditRole and ZRTableObjectValueRole
// the value (a ZRValue); ZRTableCellAppearanceRole the cell's appearance with its
// value, which the delegates paint from (one question per painted cell);
// Qt::ToolTipRole the tooltip; Qt::ForegroundRole, Qt::FontRole and
// Qt::TextAlignmentRole from the appearance, for plain delegates. Header data:
// Qt::DisplayRole the title, ZRTableColumnIdentifierRole the identifier.
//
// A cell is editable (Qt::ItemIsEditable) when the controller's
// tableViewShouldEditTableColumnRow says so; rows are selectable by
// tableViewShouldSelectRow. setData hands an edit to
// tableViewSetObjectValueForTableColumnRow, whatever the controller then does.
class ZRTableDataSourceModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    ZRTableDataSourceModel(ZRMainController* controller, QAbstractItemView* table, QObject* parent = nullptr);
    ~ZRTableDataSourceModel() override;

    QAbstractItemView* table() const { return m_table; }

    // Every column the table knows, shown or hidden (the view's header hides).
    void setColumns(const QList<ZRTableColumn>& columns);
    const QList<ZRTableColumn>& columns() const { return m_columns; }
    const ZRTableColumn& column(int index) const { return m_columns.at(index); }
    // The index of the column with the identifier, or -1.
    int columnWithIdentifier(const QString& identifier) const;
    // Adds a column at the end; answers its index.
    int addColumn(const ZRTableColumn& column);
    void setColumnTitle(int index, const QString& title);

    // The rows and cells are asked again.
    void reloadData();
    // The cells are painted again, the row count staying (a change of values only).
    void redrawAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // How many times data() was asked since the process started (for benchmarks).
    static qint64 numberOfDataCalls();

    // The text a value shows: strings as they are, numbers in their plain form,
    // arrays of tokens joined with "; ".
    static QString displayStringForValue(const ZRValue& value);

private:
    ZRTableCellAppearance appearanceAt(const QModelIndex& index) const;

    ZRMainController* m_controller;
    QPointer<QAbstractItemView> m_table;
    QList<ZRTableColumn> m_columns;
};
