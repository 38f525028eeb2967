#include "metadata/info/ZRTagEditorTableView.h"

#include "browser/table/ZRTableCellDelegate.h"
#include "platform/gui/ZRTokenField.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

ZRTagEditorTableView::ZRTagEditorTableView(QWidget* parent)
    : ZRSingleClickEditTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->hide();
    // Tag values are edited as tokens: "; " between them, split again at ";".
    cellDelegate()->setEditorFactory(ZRTableCellKind::Token, [](QWidget* parent, const QModelIndex&) -> QWidget* {
        auto* field = new ZRTokenField(parent);
        field->setFrame(false);
        return field;
    });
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
    ZRSingleClickEditTableView::mousePressEvent(event);
    if (m_sibling)
        m_sibling->deselectAll();
}

void ZRTagEditorTableView::focusInEvent(QFocusEvent* event)
{
    ZRSingleClickEditTableView::focusInEvent(event);
    if (m_sibling)
        m_sibling->deselectAll();
}
