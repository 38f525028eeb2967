#include "metadata/info/ZRTagEditorTableView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

// Still to come with the tag editor tables: as a ZRSingleClickEditTableView, the
// cells painted by the controller's tables' cell delegate.
ZRTagEditorTableView::ZRTagEditorTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
}

int ZRTagEditorTableView::selectedRow() const
{
    const QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ZRTagEditorTableView::selectRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    QTableView::selectRow(row);
    scrollTo(model()->index(row, 0));
}

void ZRTagEditorTableView::deselectAll()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

void ZRTagEditorTableView::mousePressEvent(QMouseEvent* event)
{
    if (model() && model()->rowCount() > 0 && rowAt(int(event->position().y())) < 0) {
        deselectAll();
        if (m_sibling)
            m_sibling->deselectAll();
        return;
    }
    QTableView::mousePressEvent(event);
    if (m_sibling)
        m_sibling->deselectAll();
}

void ZRTagEditorTableView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (m_sibling)
        m_sibling->deselectAll();
}
