/*
 * Makes two linked tables behave as one list. A selection, a press or the focus arriving in one
 * clears the selection of the other, and both get the same vertical scroll bar policy. Changes of
 * the rows, the model or the size all lead to adjustScrollerAutohiding(), which sets this table
 * and its sibling in one pass. The link runs one way, so each table must be given the other;
 * without a sibling a table works alone.
 */
#include "metadata/info/ZRTagEditorTableView.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "metadata/info/ZRInvisibleButtonCell.h"
#include "platform/gui/ZRTokenField.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

ZRTagEditorTableView::ZRTagEditorTableView(QWidget* parent)
    : ZRSingleClickEditTableView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->hide();
    // Tag values are edited as tokens: "; " between them, split again at ";".
    cellDelegate()->setEditorFactory(ZRTableCellKind::Token, [this](QWidget* parent, const QModelIndex&) -> QWidget* {
        auto* field = new ZRTokenField(parent);
        field->setFrame(false);
        // Pastes go by the controller's rule; completions come through the table.
        if (ZRMainController* owner = controller())
            field->setDelegate(owner);
        return field;
    });
    cellDelegate()->setCellPainter(ZRTableCellKind::CheckBox, &ZRInvisibleButtonCell::drawWithFrameInView);
}

void ZRTagEditorTableView::setSiblingEditorTableView(ZRTagEditorTableView* sibling)
{
    m_sibling = sibling;
    adjustScrollerAutohiding();
}

// selectedRows() lists only rows with every column selected, so a partly selected row also gives
// -1.
int ZRTagEditorTableView::selectedRow() const
{
    const QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return -1;
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row out of range leaves the selection as it is. A row newly selected here also clears the
// sibling, through selectionChanged().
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

void ZRTagEditorTableView::setModel(QAbstractItemModel* newModel)
{
    // The old model must be let go before the base class call, because model() returns the new one
    // afterwards.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    ZRSingleClickEditTableView::setModel(newModel);
    if (!newModel)
        return;
    // These two signals share one signature, so their pointers fit in one list; the other two
    // differ and are connected apart.
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connect(newModel, signal, this, &ZRTagEditorTableView::adjustScrollerAutohiding);
    connect(newModel, &QAbstractItemModel::modelReset, this, &ZRTagEditorTableView::adjustScrollerAutohiding);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &ZRTagEditorTableView::adjustScrollerAutohiding);
    adjustScrollerAutohiding();
}

// --- One selection between the two tables ---

void ZRTagEditorTableView::mousePressEvent(QMouseEvent* event)
{
    // rowAt() gives -1 below the last row. The press ends here and never reaches the base class; a
    // table without rows takes the usual path instead.
    if (model() && model()->rowCount() > 0 && rowAt(int(event->position().y())) < 0) {
        deselectAll();
        if (m_sibling)
            m_sibling->deselectAll();
        event->accept();
        return;
    }
    ZRSingleClickEditTableView::mousePressEvent(event);
    // Needed besides selectionChanged(), which does not run when the pressed row was already
    // selected.
    if (m_sibling)
        m_sibling->deselectAll();
}

void ZRTagEditorTableView::focusInEvent(QFocusEvent* event)
{
    ZRSingleClickEditTableView::focusInEvent(event);
    if (m_sibling)
        m_sibling->deselectAll();
}

// Clearing the sibling calls its own selectionChanged() with nothing selected, and the isEmpty()
// test stops it there. Without that test the sibling would clear the row just selected here.
void ZRTagEditorTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    ZRSingleClickEditTableView::selectionChanged(selected, deselected);
    // Also a row selected by the keys or by the controller.
    if (!selected.isEmpty() && m_sibling)
        m_sibling->deselectAll();
}

// --- Scroll bars ---

bool ZRTagEditorTableView::rowsFit() const
{
    // Each row counts with the default height: 10 rows of 20 need 200 pixels and fit a viewport of
    // 200, while 11 do not. Without a model the count is 0, which fits.
    const int unit = verticalHeader()->defaultSectionSize();
    const int rows = model() ? model()->rowCount() : 0;
    return qint64(rows) * unit <= viewport()->height();
}

void ZRTagEditorTableView::adjustScrollerAutohiding()
{
    // A new policy or margin can resize the viewport, and resizeEvent() calls this method again.
    // The flag belongs to this table alone; the sibling has its own.
    if (m_adjustingScrollers)
        return;
    m_adjustingScrollers = true;
    // One table that overflows decides for both: a single "Tags" row that fits still gets the
    // always-on policy when the property rows do not fit.
    const bool fit = rowsFit() && (!m_sibling || m_sibling->rowsFit());
    const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    for (ZRTagEditorTableView* table : { this, m_sibling.data() }) {
        if (!table)
            continue;
        if (table->verticalScrollBarPolicy() != policy)
            table->setVerticalScrollBarPolicy(policy);
        // A table too short for a scroll bar (the one-row "Tags" table) gets none
        // from Qt: it keeps the bar's room free instead, so that the columns still
        // line up.
        const bool missing = !fit && !table->verticalScrollBar()->isVisibleTo(table);
        const int room = missing ? table->verticalScrollBar()->sizeHint().width() : 0;
        if (table->viewportMargins().right() != room)
            table->setViewportMargins(0, 0, room, 0);
    }
    m_adjustingScrollers = false;
}

void ZRTagEditorTableView::resizeEvent(QResizeEvent* event)
{
    ZRSingleClickEditTableView::resizeEvent(event);
    adjustScrollerAutohiding();
}

// --- Drawing ---

void ZRTagEditorTableView::paintEvent(QPaintEvent* event)
{
    ZRSingleClickEditTableView::paintEvent(event);
    QPainter painter(viewport());
    const int rows = model() ? model()->rowCount() : 0;
    const int width = viewport()->width();
    // Positions include the scroll offset, so top is negative once the rows are scrolled up.
    const int top = rows > 0 ? rowViewportPosition(0) : 0;
    const int bottom = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
    // Three rows of 20 in a viewport 200 high end at 60, so the fill starts there and is 140 high.
    if (bottom < viewport()->height())
        painter.fillRect(QRect(0, std::max(bottom, 0), width, viewport()->height() - std::max(bottom, 0)), EmptyAreaColor);
    // In a viewport 300 wide the line stands at x = 272. It is drawn over the painted cells and
    // ends with the last row.
    if (rows > 0)
        painter.fillRect(QRect(width - ChooserLineInset, top, 1, bottom - top), QColor::fromRgbF(0, 0, 0, 0.02f));
}
