/*
 * Joins a Qt table to the application controller, which supplies the data, the row height and the
 * completions, and hears of deletions, double clicks and selection changes. m_editor follows the
 * one open editor from editorCreated to closeEditor or reset, and requests to close any other
 * editor are ignored. A press on stars is followed through the delegate's tracked index, which
 * takes precedence over the table's own mouse handling until it becomes invalid. Without a
 * controller the table has no model.
 */
#include "browser/table/ZRSingleClickEditTableView.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/gui/ZREventExtensions.h"
#include "platform/gui/ZRCompletionPopup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>


ZRSingleClickEditTableView::ZRSingleClickEditTableView(QWidget* parent)
    : QTableView(parent)
    , m_cellDelegate(new ZRTableCellDelegate(this))
{
    setItemDelegate(m_cellDelegate);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Fixed sections keep the user from resizing rows, which all take the default size set in
    // updateRowHeight.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    connect(m_cellDelegate, &ZRTableCellDelegate::editorCreated, this, &ZRSingleClickEditTableView::editorCreated);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_controller)
            m_controller->tableViewDidReceiveDoubleClickInRow(this, index);
    });
}

ZRSingleClickEditTableView::~ZRSingleClickEditTableView() = default;

void ZRSingleClickEditTableView::setController(ZRMainController* controller)
{
    m_controller = controller;
    QAbstractItemModel* old = model();
    m_tableModel = controller ? new ZRTableDataSourceModel(controller, this, this) : nullptr;
    setModel(m_tableModel);
    // setModel leaves the old model alive, so one owned by this table is deleted here, after it
    // has been replaced. The deletion is deferred because the call may come from code still
    // running in that model.
    if (old && old->parent() == this)
        old->deleteLater();
    updateRowHeight();
}

void ZRSingleClickEditTableView::updateRowHeight()
{
    // Row 0 stands for all rows. Without a controller, or with an answer of zero or less, the
    // height comes from the font.
    const double height = m_controller ? m_controller->tableViewHeightOfRow(this, 0) : -1;
    // Lowered first, so that the style's own minimum cannot stand above a small row height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height > 0 ? int(height) : fontMetrics().height() + 6);
}

// --- Keys ---

void ZRSingleClickEditTableView::keyPressEvent(QKeyEvent* event)
{
    // A Delete that reaches the table during an edit belongs to the text and must not delete rows.
    if (state() == EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (isDeleteKey(event)) {
        if (m_controller && m_controller->canDeleteSelectedItemsFromCollectionView(this))
            m_controller->deleteSelectedItemsFromCollectionView(this);
        else
            QApplication::beep();
        // Consumed even when nothing could be deleted, so the key does not travel on to a parent
        // widget after the beep.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// --- Stars ---

void ZRSingleClickEditTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Stars pressed in an unselected row rate that row, which becomes the selected one.
    if (event->button() == Qt::LeftButton && index.isValid() && index.flags().testFlag(Qt::ItemIsEditable)
        && index.data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>().kind == ZRTableCellKind::Rating
        && !selectionModel()->isRowSelected(index.row(), QModelIndex())) {
        // This comes before the base class handles the press, so the row is already selected when
        // the stars receive it.
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves only the current cell; the selection just made stays as it is.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    QTableView::mousePressEvent(event);
    // The pressed cell becomes the current one: a click on a selected row edits the
    // cell clicked, not the one that was current before.
    if (event->button() == Qt::LeftButton && index.isValid() && selectionModel()
        && selectionModel()->isRowSelected(index.row(), QModelIndex()))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

bool ZRSingleClickEditTableView::continueRatingTracking(QMouseEvent* event)
{
    const QModelIndex tracked = m_cellDelegate->trackedRatingIndex();
    if (!tracked.isValid())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The rectangle is that of the cell where the press began, not of the one under the pointer,
    // so a drag that leaves the row still rates the first one. It is computed for each event, as
    // the table may have scrolled.
    option.rect = visualRect(tracked);
    m_cellDelegate->continueRatingTracking(event, option);
    event->accept();
    return true;
}

void ZRSingleClickEditTableView::mouseMoveEvent(QMouseEvent* event)
{
    // While stars are tracked the base class does not see the moves, so they do not extend the
    // selection.
    if (!continueRatingTracking(event))
        QTableView::mouseMoveEvent(event);
}

void ZRSingleClickEditTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The button is tested first: releasing another button must not reach the delegate as the end
    // of the rating.
    if (event->button() != Qt::LeftButton || !continueRatingTracking(event))
        QTableView::mouseReleaseEvent(event);
}

// --- Editing ---

bool ZRSingleClickEditTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    return QTableView::edit(index, trigger, event);
}

void ZRSingleClickEditTableView::editorCreated(QWidget* editor, const QModelIndex& index)
{
    m_editor = editor;
    m_editedIndex = index;
    m_editorHasMarkedText = false;
    editor->installEventFilter(this);
    auto* field = qobject_cast<QLineEdit*>(editor);
    if (!field || !supportsAutoComplete())
        return;
    // The cells' completions come from the controller, asked with the table.
    ZRCompletionPopup::of(field)->setProvider([this](const QString& partialWord, int* selectedIndex) {
        // The controller is read at each request, so a change through setController applies to an
        // open editor too.
        return m_controller ? m_controller->controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
                                  this, partialWord, selectedIndex)
                            : QStringList();
    });
}

// Only RevertModelCache is passed on; every other hint becomes NoHint, which keeps the base class
// from opening the next or previous cell.
void ZRSingleClickEditTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // An editor closes once: a commit that moved the current cell (Tab selecting
    // the next row first) has closed it already when the delegate asks again.
    if (editor != m_editor)
        return;
    // Return and Tab never start editing another cell here: the controller goes on
    // after Tab itself.
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    m_editor = nullptr;
    m_editedIndex = QPersistentModelIndex();
    m_editorHasMarkedText = false;
    takeFocusBackSoon();
}

void ZRSingleClickEditTableView::reset()
{
    // Read before the editor is forgotten. Clearing m_editor ahead of the base reset makes
    // closeEditor ignore a request for the old editor that arrives meanwhile.
    const bool wasEditing = m_editor != nullptr;
    m_editor = nullptr;
    m_editedIndex = QPersistentModelIndex();
    m_editorHasMarkedText = false;
    QTableView::reset();
    if (wasEditing)
        takeFocusBackSoon();
}

void ZRSingleClickEditTableView::takeFocusBackSoon()
{
    // The table keeps the focus once the editor is gone, unless it went elsewhere.
    QTimer::singleShot(0, this, [this] {
        // This runs once control is back in the event loop, when the focus has settled. No focus
        // widget, or the window itself, means that nothing else claimed it; a field the user
        // clicked keeps it.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == window())
            setFocus(Qt::OtherFocusReason);
    });
}

void ZRSingleClickEditTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class goes first, so the controller finds the view up to date. The controller is
    // also told of selections made by this class, for instance in the middle of a mouse press.
    QTableView::selectionChanged(selected, deselected);
    if (m_controller)
        m_controller->tableViewSelectionDidChange(this);
}

bool ZRSingleClickEditTableView::endEditing()
{
    // Committing may reset the model, and reset clears m_editor; closeEditor then sees a different
    // editor and returns. The result tells that an edit was open, not that its value was accepted.
    QWidget* editor = m_editor;
    if (!editor)
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void ZRSingleClickEditTableView::editColumnRow(int column, int row)
{
    // A cell outside the model is ignored, leaving selection and focus untouched.
    if (!model() || row < 0 || row >= model()->rowCount() || column < 0 || column >= model()->columnCount())
        return;
    const QModelIndex index = model()->index(row, column);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    // The table takes the focus before the edit starts; done afterwards, it would take the focus
    // from the new editor.
    setFocus(Qt::OtherFocusReason);
    // This form of edit starts without a click, whatever the edit triggers are, but the cell must
    // still be editable.
    edit(index);
}

bool ZRSingleClickEditTableView::eventFilter(QObject* object, QEvent* event)
{
    // An input method composing text marks it until it commits or cancels.
    if (object == m_editor && event->type() == QEvent::InputMethod)
        m_editorHasMarkedText = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    return QTableView::eventFilter(object, event);
}

// --- Drawing ---

void ZRSingleClickEditTableView::paintEvent(QPaintEvent* event)
{
    // The cells are painted first, so the lines lie on top of them.
    QTableView::paintEvent(event);
    if (!drawsVerticalGridline() || !model())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Midlight));
    const QHeaderView* header = horizontalHeader();
    // The lines end at the bottom of the last row, or at the viewport's edge if that comes sooner.
    const int bottom = model()->rowCount() > 0 ? std::min(viewport()->height(), rowViewportPosition(model()->rowCount() - 1)
                                                         + rowHeight(model()->rowCount() - 1))
                                               : 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Columns can be reordered, so the place on screen is turned into the column's own index
        // before asking for its size.
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        // The last pixel inside the column: one starting at 100 with a width of 80 gets its line
        // at 179.
        const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
        if (x >= 0 && x < viewport()->width())
            painter.drawLine(x, 0, x, bottom);
    }
}

ZRNoKeyTableView::ZRNoKeyTableView(QWidget* parent)
    : QTableView(parent)
{
    // Neither Tab nor a click gives this table the focus, so clicking in it leaves the keyboard
    // with the widget that had it.
    setFocusPolicy(Qt::NoFocus);
}
