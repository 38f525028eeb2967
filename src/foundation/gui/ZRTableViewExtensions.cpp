/*
 * Makes one row of an item view current, selected and visible.
 */
#include "foundation/gui/ZRTableViewExtensions.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void selectAndRevealRow(QAbstractItemView* table, int row)
{
    if (!table || row < 0 || !table->model() || !table->selectionModel())
        return;
    const QModelIndex index = table->model()->index(row, 0, table->rootIndex());
    if (!index.isValid())
        return;
    // The current index moves with the selection, so keyboard navigation continues from this row.
    table->selectionModel()->setCurrentIndex(index,
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->scrollTo(index);
}
