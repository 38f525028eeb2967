/*
 * Connects an item view to ZRMovieCell: for a row it builds a fresh cell from the model's name,
 * the view's state and the configurator, then lets the cell paint itself or supply the font and
 * frame of the rename editor. Painting and editing share cellForIndex and cellFrameForRect, so the
 * editor lies where the name is drawn.
 */
#include "browser/ZRMovieCellDelegate.h"
#include "browser/table/ZRTableCellDelegate.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <atomic>

namespace {
// Shared by the delegates of the whole process; cells built for an editor count as well as painted
// ones.
std::atomic<qint64> configuredCells { 0 };
} // namespace

ZRMovieCellDelegate::ZRMovieCellDelegate(ZRMovieCellDrawingContext::View kind, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
{
}

ZRMovieCellDelegate::~ZRMovieCellDelegate() = default;

qint64 ZRMovieCellDelegate::numberOfConfiguredCells() { return configuredCells.load(); }

QRectF ZRMovieCellDelegate::cellFrameForRect(const QRect& rect) const
{
    // With an inset of 4, a rectangle at x 20 and 180 wide becomes a frame at x 24, 176 wide.
    return QRectF(rect).adjusted(m_cellLeftInset, 0, 0, 0);
}

ZRMovieCell ZRMovieCellDelegate::cellForIndex(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    ZRMovieCell cell;
    cell.setStringValue(index.data(Qt::DisplayRole).toString());
    cell.setHighlighted(option.state.testFlag(QStyle::State_Selected));
    cell.setDrawingContext(ZRMovieCellDrawingContext::forView(option.widget, m_kind));
    // The configurator runs last, so it sees the name, selection and context and may replace them.
    if (m_configurator) {
        m_configurator(cell, index);
        ++configuredCells;
    }
    return cell;
}

void ZRMovieCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ZRMovieCell cell = cellForIndex(option, index);
    cell.drawWithFrame(*painter, cellFrameForRect(option.rect));
}

QSize ZRMovieCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();
    return QStyledItemDelegate::sizeHint(option, index);
}

QWidget* ZRMovieCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(cellForIndex(option, index).font());
    return editor;
}

void ZRMovieCellDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ZRMovieCell cell = cellForIndex(option, index);
    // The edit frame leaves out the room for bezel and playing mark, so the field may cover both.
    editor->setGeometry(cell.textFrameForCellFrame(cellFrameForRect(option.rect), true).toAlignedRect());
}

void ZRMovieCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        field->setText(index.data(Qt::EditRole).toString());
        field->selectAll();
    }
}

void ZRMovieCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<QLineEdit*>(editor))
        model->setData(index, field->text(), Qt::EditRole);
}

bool ZRMovieCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    return ZRTableCellDelegate::endEditingOnKey(this, object, event) || QStyledItemDelegate::eventFilter(object, event);
}
