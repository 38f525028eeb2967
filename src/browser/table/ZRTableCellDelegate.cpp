/*
 * Draws table cells and turns clicks and typed edits into values for the model. Painting, editing
 * and clicking each fetch the cell's appearance afresh and branch on its kind, so the only cell
 * remembered between calls is the one whose stars are being dragged. Text, movie and token cells
 * go through an editor widget: createEditor, setEditorData, then setModelData on commit. Other
 * kinds answer the mouse in editorEvent and write with setData directly. A star drag starts there
 * and is carried on by continueRatingTracking until the release clears it.
 */
#include "browser/table/ZRTableCellDelegate.h"

#include "browser/ZRMovieCell.h"
#include "browser/controls/ZRRatingCell.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/events/ZRCurrentEvent.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {
// The stars: five of 13 points, left in the cell, centred vertically.
constexpr double kRatingWidth = 13 * ZRRatingCell::maximumValue();
constexpr double kRatingHeight = 16;
// Shared by texts and tokens, so the first pill starts where a text would.
constexpr double kTextInset = 3;

// Null when the option has no widget or its widget is not an item view; showPopUpMenu checks for
// that before it touches the selection.
const QAbstractItemView* viewOf(const QStyleOptionViewItem& option)
{
    return qobject_cast<const QAbstractItemView*>(option.widget);
}

// The colour a text is drawn in: the cell's own, the control text colour turning
// into the highlighted text colour on a selected row (the style fills it with the
// highlight of the window's state).
QColor textColorFor(const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell)
{
    const QColor control = option.palette.color(QPalette::Active, QPalette::Text);
    const QColor own = cell.textColor.isValid() ? cell.textColor : control;
    // A cell colour equal to the control text colour counts as no colour of its own, so it turns
    // with the selection as well. A differing colour, grey for instance, stays as it is even on a
    // selected row.
    if (option.state.testFlag(QStyle::State_Selected) && own == control) {
        const bool active = option.widget && option.widget->isActiveWindow();
        return option.palette.color(active ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
    }
    return own;
}

// An array gives its strings as they are; other values are read as text, split at semicolons and
// trimmed. "a; b ;; c" gives a, b and c, as empty and blank parts are dropped. This undoes the ";
// " join of setEditorData.
QStringList tokensOf(const ZRValue& value)
{
    if (value.isArray())
        return value.toArray().stringList();
    const QString text = value.toString();
    QStringList tokens;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty())
            tokens.append(part.trimmed());
    }
    return tokens;
}

// The kinds createEditor opens an editor for; the rest are changed by clicks alone.
bool isTextKind(ZRTableCellKind kind)
{
    return kind == ZRTableCellKind::Text || kind == ZRTableCellKind::MovieCell || kind == ZRTableCellKind::Token;
}
} // namespace

ZRTableCellDelegate::ZRTableCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

ZRTableCellDelegate::~ZRTableCellDelegate() = default;

// One factory per kind, a later one replacing the earlier. Only the kinds isTextKind accepts are
// looked up, so a factory set for stars or check boxes is not used.
void ZRTableCellDelegate::setEditorFactory(ZRTableCellKind kind, EditorFactory factory)
{
    m_editorFactories.insert(int(kind), std::move(factory));
}

// One painter per kind, a later one replacing the earlier. It must be callable, since paint calls
// the entry it finds.
void ZRTableCellDelegate::setCellPainter(ZRTableCellKind kind, CellPainter painter)
{
    m_cellPainters.insert(int(kind), std::move(painter));
}

// Goes to the model, and through it to the controller, on each call, so the answer is current but
// not free: callers keep the result in a local. A model that answers nothing for the role yields a
// default appearance.
ZRTableCellAppearance ZRTableCellDelegate::appearanceOf(const QModelIndex& index)
{
    return index.data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>();
}

// Used for drawing and for hit testing alike, so a click lands on the star that is seen. A cell at
// 100, 40 that is 20 high gives a frame at 102, 42: (20 - 16) / 2 is 2 points down.
QRectF ZRTableCellDelegate::ratingFrameForRect(const QRect& rect)
{
    return QRectF(rect.x() + 2, rect.y() + (rect.height() - kRatingHeight) / 2, kRatingWidth, kRatingHeight);
}

// --- Painting ---

void ZRTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ZRTableCellAppearance cell = appearanceOf(index);
    // The row's background and selection, as the style draws them.
    QStyleOptionViewItem background = option;
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, option.widget);
    painter->save();
    painter->setClipRect(option.rect);
    // A painter set for the kind replaces the built-in one but still runs after the background and
    // inside the clip. This branch returns early and so needs its own restore to balance the save
    // above.
    if (const auto own = m_cellPainters.constFind(int(cell.kind)); own != m_cellPainters.constEnd()) {
        (*own)(painter, option, cell);
        painter->restore();
        return;
    }
    // There is no default: a kind without a case shows its background only, so a new kind needs a
    // case here or a painter of its own.
    switch (cell.kind) {
    case ZRTableCellKind::Text:
        paintText(painter, option, cell);
        break;
    case ZRTableCellKind::MovieCell:
        paintMovieCell(painter, option, cell);
        break;
    case ZRTableCellKind::Rating:
        paintRating(painter, option, cell);
        break;
    case ZRTableCellKind::CheckBox:
        paintCheckBox(painter, option, cell);
        break;
    case ZRTableCellKind::PopUp:
        paintPopUp(painter, option, cell);
        break;
    case ZRTableCellKind::Choice:
        paintChoice(painter, option, cell);
        break;
    case ZRTableCellKind::Token:
        paintTokens(painter, option, cell);
        break;
    }
    painter->restore();
}

void ZRTableCellDelegate::paintText(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    const QString text = ZRTableDataSourceModel::displayStringForValue(cell.objectValue);
    const QRect rect = option.rect.adjusted(int(kTextInset), 0, -int(kTextInset), 0);
    // The font is set before the text is elided, because the painter's metrics follow its current
    // font.
    painter->setFont(cell.font.value_or(option.font));
    // The placeholder takes the disabled text colour, on a selected row too; textColorFor is not
    // asked for it.
    if (text.isEmpty() && !cell.placeholder.isEmpty()) {
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rect, int(cell.alignment) | Qt::TextSingleLine,
            painter->fontMetrics().elidedText(cell.placeholder, Qt::ElideRight, rect.width()));
        return;
    }
    painter->setPen(textColorFor(option, cell));
    painter->drawText(rect, int(cell.alignment) | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

void ZRTableCellDelegate::paintMovieCell(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    ZRMovieCell movieCell;
    movieCell.setStringValue(ZRTableDataSourceModel::displayStringForValue(cell.objectValue));
    movieCell.setHighlighted(option.state.testFlag(QStyle::State_Selected));
    // updateEditorGeometry builds the same drawing context for its text frame. Change both
    // together, or the editor no longer lies over the drawn text.
    movieCell.setDrawingContext(
        ZRMovieCellDrawingContext::forView(option.widget, ZRMovieCellDrawingContext::View::GroupTableView));
    movieCell.setTextColor(textColorFor(option, cell));
    movieCell.setPlaying(cell.playing);
    movieCell.setStatus(cell.status, cell.percentage, cell.canCancel, false);
    movieCell.setImage(cell.image);
    movieCell.drawWithFrame(*painter, QRectF(option.rect));
}

void ZRTableCellDelegate::paintRating(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    ZRRatingCell stars;
    stars.setValue(cell.objectValue.intValue());
    stars.setTint(cell.tint);
    // The highlight comes from the appearance, not from the row's selection as it does for movie
    // cells.
    stars.setHighlighted(cell.highlighted);
    stars.drawWithFrame(*painter, ratingFrameForRect(option.rect));
}

void ZRTableCellDelegate::paintCheckBox(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    // An unavailable check box is not drawn at all.
    if (cell.enabled)
        drawCheckBox(painter, option, cell.objectValue.intValue() != 0, true);
}

void ZRTableCellDelegate::drawCheckBox(QPainter* painter, const QStyleOptionViewItem& option, bool on, bool enabled)
{
    QStyleOptionButton box;
    box.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) | (on ? QStyle::State_On : QStyle::State_Off);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // Only the size of this rectangle is used. The style answers it for a box that has no
    // rectangle yet, and the indicator is then centred in the cell.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

void ZRTableCellDelegate::paintPopUp(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    // The pop-up shows its title item: an image, or a small arrow pointing down.
    const QImage image = cell.menuItems.isEmpty() ? QImage() : cell.menuItems.first().image;
    if (!image.isNull()) {
        // The size is in points, not pixels: an image of 32 by 32 pixels with a device pixel ratio
        // of 2 is drawn 16 by 16, its corner 8 points left of and above the centre.
        const QSizeF size = image.deviceIndependentSize();
        painter->drawImage(QRectF(QPointF(option.rect.center()) - QPointF(size.width() / 2, size.height() / 2), size), image);
        return;
    }
    QStyleOption arrow;
    arrow.initFrom(option.widget ? option.widget : static_cast<QWidget*>(nullptr));
    arrow.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(9, 9), option.rect);
    arrow.palette = option.palette;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
}

void ZRTableCellDelegate::paintChoice(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    // A combo box showing the chosen item's title.
    QStyleOptionComboBox box;
    box.initFrom(option.widget);
    box.rect = option.rect.adjusted(1, 1, -1, -1);
    box.palette = option.palette;
    // Replaces the state initFrom took from the whole table, so that the table's focus or hover
    // does not show in each combo box.
    box.state = QStyle::State_Enabled;
    box.frame = true;
    // The value is a position in the full item list, separators included, the same number
    // showPopUpMenu hands to the model. A value outside the list, such as -1, leaves the box
    // without a title.
    const qsizetype chosen = cell.objectValue.longLongValue();
    if (chosen >= 0 && chosen < cell.menuItems.count())
        box.currentText = cell.menuItems.at(chosen).title;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, option.widget);
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, option.widget);
}

void ZRTableCellDelegate::paintTokens(
    QPainter* painter, const QStyleOptionViewItem& option, const ZRTableCellAppearance& cell) const
{
    const QStringList tokens = tokensOf(cell.objectValue);
    if (tokens.isEmpty()) {
        paintText(painter, option, cell); // the placeholder
        return;
    }
    painter->setFont(cell.font.value_or(option.font));
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = painter->fontMetrics();
    // At the height sizeHint asks for, both limits agree: with a font 16 high the row is 20 and
    // the pill 18, one point free above and below. In a lower row the pill shrinks to fit.
    const double height = std::min<double>(option.rect.height() - 2, metrics.height() + 2);
    double x = option.rect.x() + kTextInset;
    const double y = option.rect.y() + (option.rect.height() - height) / 2;
    const QColor fill = option.palette.color(QPalette::Active, QPalette::Highlight).lighter(170);
    for (const QString& token : tokens) {
        // The 12 extra points leave 6 on each side of the text. A token 30 wide makes a pill 42
        // wide, and the next one starts 46 further on.
        const double width = metrics.horizontalAdvance(token) + 12;
        // Pills that would start beyond the right edge are left out. One that starts inside but
        // runs over is cut by the clip paint has set, not elided.
        if (x >= option.rect.right())
            break;
        const QRectF pill(x, y, width, height);
        painter->setPen(fill.darker(130));
        painter->setBrush(fill);
        painter->drawRoundedRect(pill, height / 2, height / 2);
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
        painter->drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, token);
        x += width + 4;
    }
}

QSize ZRTableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Rows are of one fixed height; the width is the column's.
    return QSize(option.rect.width(), option.fontMetrics.height() + 4);
}

// --- Editing text ---

QWidget* ZRTableCellDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ZRTableCellAppearance cell = appearanceOf(index);
    // No editor for the clicked kinds, even where the controller allows the edit: their changes
    // are made in editorEvent.
    if (!isTextKind(cell.kind))
        return nullptr;
    // A factory may answer null; that is passed on, so no editor opens and editorCreated is not
    // sent.
    if (const auto factory = m_editorFactories.constFind(int(cell.kind)); factory != m_editorFactories.constEnd()) {
        QWidget* editor = (*factory)(parent, index);
        if (editor) {
            // The filter is how endEditingOnKey gets to see the keys typed into this editor.
            editor->installEventFilter(const_cast<ZRTableCellDelegate*>(this));
            emit const_cast<ZRTableCellDelegate*>(this)->editorCreated(editor, index);
        }
        return editor;
    }
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(cell.font.value_or(option.font));
    emit const_cast<ZRTableCellDelegate*>(this)->editorCreated(editor, index);
    return editor;
}

void ZRTableCellDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect frame = option.rect;
    // The editor covers only the text part of a movie cell, and that part depends on the cell's
    // image, so the image is set before the frame is asked for. Other kinds are covered whole.
    if (appearanceOf(index).kind == ZRTableCellKind::MovieCell) {
        ZRMovieCell cell;
        cell.setDrawingContext(
            ZRMovieCellDrawingContext::forView(option.widget, ZRMovieCellDrawingContext::View::GroupTableView));
        cell.setImage(appearanceOf(index).image);
        // Rounds outwards to whole points, so the editor never ends up smaller than the text
        // frame.
        frame = cell.textFrameForCellFrame(QRectF(option.rect), true).toAlignedRect();
    }
    editor->setGeometry(frame);
}

void ZRTableCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const ZRValue value = index.data(ZRTableObjectValueRole).value<ZRValue>();
    const bool tokens = appearanceOf(index).kind == ZRTableCellKind::Token;
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        field->setText(tokens ? tokensOf(value).join(QStringLiteral("; ")) : ZRTableDataSourceModel::displayStringForValue(value));
        // With everything selected, the first key typed replaces the old text.
        field->selectAll();
        return;
    }
    // An editor from a factory gets its value through its user property: a list of strings for
    // tokens, a string otherwise. setModelData reads the same property back.
    const QMetaProperty user = editor->metaObject()->userProperty();
    if (user.isValid())
        user.write(editor, tokens ? QVariant(tokensOf(value)) : QVariant(ZRTableDataSourceModel::displayStringForValue(value)));
}

void ZRTableCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const bool tokens = appearanceOf(index).kind == ZRTableCellKind::Token;
    QVariant value;
    if (auto* field = qobject_cast<QLineEdit*>(editor))
        value = field->text();
    else if (const QMetaProperty user = editor->metaObject()->userProperty(); user.isValid())
        value = user.read(editor);
    // Only typed text is split. A token editor that already answers a list of strings keeps it as
    // it is, even when a token contains a semicolon.
    if (tokens && value.typeId() == QMetaType::QString)
        value = tokensOf(value.toString());
    model->setData(index, value, Qt::EditRole);
}

bool ZRTableCellDelegate::endEditingOnKey(QAbstractItemDelegate* delegate, QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The controller asks which key ended the edit (Tab goes on in the next cell).
        ZRCurrentEvent::Scope current(ZRCurrentEvent::keyDown(key == Qt::Key_Backtab ? Qt::Key_Tab : key));
        // The commit comes before the close, while the editor still holds its text, and both run
        // within the life of the scope above, so that handlers called directly find the key as the
        // current event.
        emit delegate->commitData(editor);
        // The hint asks the view not to open a neighbouring cell, which the base class would do
        // for Tab.
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }
    default:
        return false;
    }
}

bool ZRTableCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // A taken key stops here, so the base class does not end the same edit a second time. Other
    // events, Escape among them, get the base class's handling.
    return endEditingOnKey(this, object, event) || QStyledItemDelegate::eventFilter(object, event);
}

// --- Clicks: stars, check boxes, pop-ups ---

bool ZRTableCellDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The editable flag governs clicks as well as typing: stars, check boxes and menus do not
    // react where the controller refuses the edit.
    if (mouse->button() != Qt::LeftButton || !index.flags().testFlag(Qt::ItemIsEditable))
        return false;
    const ZRTableCellAppearance cell = appearanceOf(index);
    switch (cell.kind) {
    case ZRTableCellKind::Rating: {
        // Only a press starts a drag. A double click is taken without setting anything, and the
        // release is left to continueRatingTracking.
        if (type != QEvent::MouseButtonPress)
            return type == QEvent::MouseButtonDblClick;
        // Kept as a persistent index, so it follows its row through inserts and removals and turns
        // invalid when the model is reset.
        m_trackedRating = index;
        ZRRatingCell stars;
        stars.setValue(cell.objectValue.intValue());
        stars.startTrackingAt(mouse->position(), ratingFrameForRect(option.rect));
        m_trackedRatingValue = stars.value();
        ZRCurrentEvent::Scope current(ZRCurrentEvent::leftMouseDown());
        // The write uses qint64 so that the model hands over a number and not a text.
        model->setData(index, qint64(m_trackedRatingValue), Qt::EditRole);
        return true;
    }
    case ZRTableCellKind::CheckBox:
        if (!cell.enabled)
            return false;
        // The press is taken but changes nothing; the toggle waits for a release inside the cell.
        if (type == QEvent::MouseButtonRelease && option.rect.contains(mouse->position().toPoint())) {
            ZRCurrentEvent::Scope current(ZRCurrentEvent::leftMouseUp());
            // Any value other than 0 counts as on, so 1 and -1 both become 0, and 0 becomes 1.
            model->setData(index, qint64(cell.objectValue.intValue() ? 0 : 1), Qt::EditRole);
        }
        return true;
    case ZRTableCellKind::PopUp:
    case ZRTableCellKind::Choice:
        // Item 0 of a pop-up is the title drawn in the cell, so its menu starts at item 1. A
        // choice offers all its items.
        if (type == QEvent::MouseButtonPress)
            return showPopUpMenu(model, option, index, cell.kind == ZRTableCellKind::PopUp ? 1 : 0);
        return true;
    default:
        return false;
    }
}

// The option's rectangle must be that of the tracked cell, not of the cell under the pointer,
// since the star is worked out from it.
void ZRTableCellDelegate::continueRatingTracking(QMouseEvent* event, const QStyleOptionViewItem& option)
{
    if (!m_trackedRating.isValid())
        return;
    // Copied first, as the release clears the member before the value is written.
    // trackedRatingIndex is then already invalid while the controller handles the final value.
    const QModelIndex index = m_trackedRating;
    auto* model = const_cast<QAbstractItemModel*>(index.model());
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const int value = ZRRatingCell::valueAtPoint(event->position(), ratingFrameForRect(option.rect));
    if (release)
        m_trackedRating = QPersistentModelIndex();
    // Moves within one star write nothing. After a press on star 3, a move to star 4 writes 4
    // once, and the release there writes 4 again: the release goes through even when unchanged, as
    // the controller waits for it.
    if (!release && value == m_trackedRatingValue)
        return;
    m_trackedRatingValue = value;
    ZRCurrentEvent::Scope current(release ? ZRCurrentEvent::leftMouseUp() : ZRCurrentEvent::leftMouseDragged());
    model->setData(index, qint64(value), Qt::EditRole);
}

bool ZRTableCellDelegate::showPopUpMenu(
    QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index, int firstItem)
{
    // The controller fills the menu of the selected row only: the row is selected first.
    auto* view = const_cast<QAbstractItemView*>(viewOf(option));
    // A row already selected is left alone, so a selection of several rows survives the opening of
    // the menu.
    if (view && view->selectionModel() && !view->selectionModel()->isRowSelected(index.row(), QModelIndex())) {
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    // Read only after the selection has changed, as appearances fetched earlier would lack the
    // items of a newly selected row.
    const QList<ZRTableMenuItem> items = appearanceOf(index).menuItems;
    QMenu menu(view);
    // Maps each action to its place in the full list, not in the menu. With the items A,
    // separator, B, choosing B hands over 2.
    QHash<QAction*, int> positions;
    for (int position = firstItem; position < items.count(); ++position) {
        const ZRTableMenuItem& item = items.at(position);
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QIcon(QPixmap::fromImage(item.image)), item.title);
        action->setEnabled(item.enabled);
        // Only a checked item is made checkable; the others stay plain entries.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        if (!item.representedObject.isNil())
            setRepresentedObject(action, item.representedObject);
        positions.insert(action, position);
    }
    // With no item of its own the cell opens no menu and the filler is not run, but the press
    // still counts as handled.
    if (menu.isEmpty())
        return true;
    // Items the filler adds have no index: choosing one hands nothing to the model.
    if (m_menuFiller)
        setMenuNeedsUpdate(&menu, m_menuFiller);
    const QPoint below = option.widget ? option.widget->mapToGlobal(option.rect.bottomLeft()) : option.rect.bottomLeft();
    // Blocks in an event loop of its own until the menu closes, and answers null when it is
    // dismissed; nothing is written then.
    QAction* chosen = menu.exec(below);
    const QPersistentModelIndex target(index);
    if (chosen && positions.contains(chosen) && target.isValid()) {
        ZRCurrentEvent::Scope current(ZRCurrentEvent::leftMouseUp());
        model->setData(target, qint64(positions.value(chosen)), Qt::EditRole);
    }
    return true;
}
