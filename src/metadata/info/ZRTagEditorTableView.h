#pragma once

#include "browser/table/ZRSingleClickEditTableView.h"

#include <QPointer>

// The info panel's tag tables: the one-row "Tags" table and, as the subclass
// ZRPropertyEditorTableView, the property table. The two behave as one list: at
// most one row of both is selected. Cells are painted and edited as every
// controller table's: check boxes, the value pop-up, tokens and placeholders, a
// click on a cell of the selected row editing it.
// Still to come with the tag editor tables: the empty area below the rows,
// scroller autohiding and the edited row's alignment.
class ZRTagEditorTableView : public ZRSingleClickEditTableView {
    Q_OBJECT
public:
    explicit ZRTagEditorTableView(QWidget* parent = nullptr);

    ZRTagEditorTableView* siblingEditorTableView() const { return m_sibling; }
    void setSiblingEditorTableView(ZRTagEditorTableView* sibling) { m_sibling = sibling; }
    // The selected row, -1 without one.
    int selectedRow() const;
    void selectRow(int row);
    void deselectAll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointer<ZRTagEditorTableView> m_sibling;
};
