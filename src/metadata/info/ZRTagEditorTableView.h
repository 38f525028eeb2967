#pragma once

#include <QPointer>
#include <QTableView>

// The info panel's tag tables: the one-row "Tags" table and, as the subclass
// ZRPropertyEditorTableView, the property table. The two behave as one list: at
// most one row of both is selected.
// Still to come with the tag editor tables: click-to-edit, the empty area below the
// rows, scroller autohiding and the edited row's alignment.
class ZRTagEditorTableView : public QTableView {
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
