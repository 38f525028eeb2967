#pragma once

#include "browser/table/ZRSingleClickEditTableView.h"

#include <QPointer>

// The info panel's tag tables: the one-row "Tags" table and, as the subclass
// ZRPropertyEditorTableView, the property table. The two behave as one list: at
// most one row of both is selected, and a click below the rows of either leaves
// none selected. Cells are painted and edited as every controller table's:
// check boxes (ZRInvisibleButtonCell), the value pop-up, tokens and placeholders,
// a click on a cell of the selected row editing it; an editor starts in natural
// alignment whatever the cell's (the delegate gives it none).
//
// Both tables show their vertical scroll bars, or both hide them, so that their
// columns line up: hidden only while the rows of each fit its height. This is
// decided when rows come or go and when either table changes size.
class ZRTagEditorTableView : public ZRSingleClickEditTableView {
    Q_OBJECT
public:
    explicit ZRTagEditorTableView(QWidget* parent = nullptr);

    ZRTagEditorTableView* siblingEditorTableView() const { return m_sibling; }
    void setSiblingEditorTableView(ZRTagEditorTableView* sibling);
    // The selected row, -1 without one.
    int selectedRow() const;
    void selectRow(int row);
    void deselectAll();

    // Shows both tables' vertical scroll bars unless the rows of each fit.
    void adjustScrollerAutohiding();

    void setModel(QAbstractItemModel* model) override;

    // The fill below the rows and the line left of the value pop-ups.
    static inline const QColor EmptyAreaColor = QColor::fromRgbF(0.98f, 0.98f, 0.98f);
    static constexpr int ChooserLineInset = 28;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool rowsFit() const;

    QPointer<ZRTagEditorTableView> m_sibling;
    bool m_adjustingScrollers = false;
};
