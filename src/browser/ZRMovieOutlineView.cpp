/*
 * Shows the library as a tree and turns mouse, keys and drags into selection, renaming, expanding
 * and drops, while the controller given to setDelegate fills the cells and decides what may be
 * edited, deleted or dropped. A left press is sorted in a fixed order: cancel glyph, triangle,
 * unselectable row, ordinary row. What it leaves in m_press or m_cancelTracking steers the moves
 * and the release that follow. A rename click waits for a timer that a double click stops. During
 * a drag, validateDrop keeps the accepted place in m_dropTarget, from which paintEvent draws the
 * indicator.
 */
#include "browser/ZRMovieOutlineView.h"

#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMainController.h"
#include "browser/ZRDropIndicator.h"
#include "foundation/gui/ZREventExtensions.h"
#include "browser/ZRMovieCellDelegate.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// A press held this long without moving may start a drag in any direction.
constexpr qint64 kDragDelayMilliseconds = 5000;
// The icon area at the left of a cell, where a press may always start a drag.
constexpr int kIconAreaWidth = 20;
// The cancel glyph's area at the right of a downloading or converting movie's row.
constexpr int kCancelAreaWidth = 15;

QColor white(float level) { return QColor::fromRgbF(level, level, level, 1.0f); }

bool isApplicationActive() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }
} // namespace

ZRMovieOutlineView::ZRMovieOutlineView(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Renaming starts from a click on a selected row, expanding from the triangle
    // and the arrow keys: both are the outline's own (see the mouse and key events).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This switches off the tree's own expanding by the user; expand() and collapse() called from
    // code still work.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformRowHeights(false);
    header()->setStretchLastSection(true);
    // paintEvent fills the background itself, because its colour changes with the window's
    // activation.
    viewport()->setAutoFillBackground(false);
    m_cellDelegate = new ZRMovieCellDelegate(ZRMovieCellDrawingContext::View::OutlineView, this);
    // Must equal the 4 points in frameOfCellAtColumn, or clicks would be tested against another
    // frame than the one drawn.
    m_cellDelegate->setCellLeftInset(4);
    setItemDelegate(m_cellDelegate);
    m_renameTimer.setSingleShot(true);
    connect(&m_renameTimer, &QTimer::timeout, this, &ZRMovieOutlineView::beginRenamingAfterClick);
}

ZRMovieOutlineView::~ZRMovieOutlineView()
{
    // A tracking that never saw its release leaves no highlight behind.
    if (!m_cancelTracking.movie.isNil())
        endCancelTracking(false);
}

void ZRMovieOutlineView::setDelegate(ZRMainController* delegate)
{
    // The configurator reads m_delegate at each call, so without a controller the cells keep just
    // their name, selection and context.
    m_delegate = delegate;
    m_cellDelegate->setConfigurator(
        [this](ZRMovieCell& cell, const QModelIndex& index) { configureCell(cell, index); });
}

void ZRMovieOutlineView::configureCell(ZRMovieCell& cell, const QModelIndex& index) const
{
    // Painting is const while the controller takes a view it may change, hence the cast. The 0 is
    // the outline's first column.
    if (m_delegate)
        m_delegate->outlineViewWillDisplayCellForTableColumnItem(
            const_cast<ZRMovieOutlineView*>(this), cell, 0, itemAtRow(index));
}

void ZRMovieOutlineView::registerForDraggedTypes(const QStringList& types)
{
    // Types add up over several calls and duplicates are skipped. Drops are switched on as soon as
    // one type is known; whether a particular drag is welcome is decided in validateDrop.
    for (const QString& type : types) {
        if (!m_registeredDraggedTypes.contains(type))
            m_registeredDraggedTypes.append(type);
    }
    setAcceptDrops(!m_registeredDraggedTypes.isEmpty());
}

void ZRMovieOutlineView::sizeLastColumnToFit()
{
    if (model() && model()->columnCount() > 0)
        setColumnWidth(model()->columnCount() - 1, viewport()->width());
}

void ZRMovieOutlineView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, then the column takes the viewport's width. drawRow limits the
    // cell to the width of column 0, so a stale width would cut the names or push the bezels out
    // of view.
    QTreeView::resizeEvent(event);
    sizeLastColumnToFit();
}

ZRValue ZRMovieOutlineView::itemAtRow(const QModelIndex& row) const
{
    // Without a model, or with one of another class, the cast gives null and the row counts as
    // having no item.
    const auto* outlineModel = qobject_cast<const ZRLibraryOutlineModel*>(model());
    return outlineModel ? outlineModel->itemForIndex(row) : ZRValue();
}

// --- Colours ---

QColor ZRMovieOutlineView::classBackgroundColor()
{
    // Both colours are built once, but the style is asked at each call, so a change of style shows
    // at the next paint.
    static const QColor classic = QColor::fromRgbF(0.855f, 0.875f, 0.898f, 1.0f);
    static const QColor flat = white(0.94f);
    return ZRDrawFlatUserInterface() ? flat : classic;
}

QColor ZRMovieOutlineView::backgroundColor() const
{
    return isApplicationActive() && isActiveWindow() ? classBackgroundColor() : white(0.96f);
}

QColor ZRMovieOutlineView::selectionColor() const
{
    // The same three conditions make a selected cell key highlighted in ZRMovieCell. They have to
    // agree, because the cell draws a white name on this colour.
    if (isApplicationActive() && isActiveWindow() && hasFocus())
        return palette().color(QPalette::Active, QPalette::Highlight);
    // The secondary selected control colour.
    return white(0.83f);
}

// --- Geometry ---

bool ZRMovieOutlineView::treatAsGroupItemAtRow(const QModelIndex& row, bool* hideOutlineCell) const
{
    const ZRValue item = itemAtRow(row);
    if (!m_delegate || item.isNil() || !m_delegate->treatAsGroupItem(item))
        return false;
    // Written for group items alone; callers set their flag to false beforehand and read it after
    // a true result.
    if (hideOutlineCell)
        *hideOutlineCell = ZRLibraryContainer::fromValue(item).topLevelRole() == QLatin1String("Library");
    return true;
}

QRect ZRMovieOutlineView::frameOfCellAtColumn(int column, const QModelIndex& row) const
{
    // Column 0 loses 4 points at its left and keeps its right edge: x 20, width 180 becomes x 24,
    // width 176. Other columns move as a whole. An empty rectangle, as for a row inside a closed
    // parent, is returned as it is.
    const QRect frame = QTreeView::visualRect(row.siblingAtColumn(column));
    if (frame.isEmpty())
        return frame;
    return column == 0 ? frame.adjusted(4, 0, 0, 0) : frame.translated(4, 0);
}

QRect ZRMovieOutlineView::frameOfOutlineCellAtRow(const QModelIndex& row) const
{
    // A heading with a hidden outline cell gets an empty rectangle, which contains no point, so a
    // press there never toggles the row.
    bool hidden = false;
    if (treatAsGroupItemAtRow(row, &hidden) && hidden)
        return {};
    const QRect cell = QTreeView::visualRect(row);
    if (cell.isEmpty())
        return {};
    // One indentation step wide, just left of the cell and 2 points to the right. drawBranches
    // places the triangle by the same sum, so a change here has to be made there too.
    return QRect(cell.x() - indentation() + 2, cell.y(), indentation(), cell.height());
}

// --- Drawing ---

void ZRMovieOutlineView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own on the viewport;
        // two painters can't be active on one widget at once.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), backgroundColor());
    }
    QTreeView::paintEvent(event);
    // Drawn after the rows, so that neither their selection colour nor their text covers it.
    ZRDrawDropIndicator(viewport(), dropIndicatorFrame(), true);
}

void ZRMovieOutlineView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's cell starts after the indentation of its level, as the tree lays it out.
    int level = rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++level;
    // With a decorated root and an indentation of 20, a row with two ancestors has level 3 and
    // starts at x 60; in a column 200 wide its cell is 140 wide.
    const int x = level * indentation();
    // The selection colour fills the whole viewport width, including the indentation, while the
    // cell keeps to its column.
    const QRect rowRect(0, option.rect.y(), viewport()->width(), option.rect.height());
    QStyleOptionViewItem cellOption = option;
    cellOption.rect = QRect(x, rowRect.y(), std::max(columnWidth(0) - x, 0), rowRect.height());
    // Cleared first and set again below, so the cell's highlight follows the selection model and
    // the spacer rule and not the state passed in.
    cellOption.state &= ~QStyle::State_Selected;
    // Spacers are never drawn selected, even when the selection holds one.
    const ZRValue item = itemAtRow(index);
    const bool spacer = ZRLibraryContainer::isContainerValue(item) && ZRLibraryContainer::fromValue(item).isSpacer();
    if (selectionModel() && selectionModel()->isSelected(index) && !spacer) {
        cellOption.state |= QStyle::State_Selected;
        const QRect clip = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : rowRect;
        if (rowRect.intersected(clip).height() > 0)
            painter->fillRect(rowRect, selectionColor());
    }
    // The triangle and the cell come after the selection colour, which would otherwise paint over
    // them.
    drawBranches(painter, QRect(0, rowRect.y(), x, rowRect.height()), index);
    itemDelegate(index)->paint(painter, cellOption, index);
}

void ZRMovieOutlineView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    bool hidden = false;
    // Nothing is drawn for a hidden outline cell, for a row without children, or where less than
    // one indentation step is free.
    if ((treatAsGroupItemAtRow(index, &hidden) && hidden) || rect.width() < indentation() || !model()->hasChildren(index))
        return;
    // The triangle in the last step of the indentation, 2 points right.
    const QRect frame(rect.x() + rect.width() - indentation() + 2, rect.y(), indentation(), rect.height());
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    const bool key = selected && isApplicationActive() && isActiveWindow() && hasFocus();
    const QPointF c(frame.x() + frame.width() / 2.0 - 1, frame.y() + frame.height() / 2.0);
    QPainterPath triangle;
    // An open row gets a triangle pointing down, 8 wide and 5 high; a closed one points right, 5
    // wide and 8 high.
    if (isExpanded(index)) {
        triangle.moveTo(c.x() - 4, c.y() - 2.5);
        triangle.lineTo(c.x() + 4, c.y() - 2.5);
        triangle.lineTo(c.x(), c.y() + 2.5);
    } else {
        triangle.moveTo(c.x() - 2, c.y() - 4);
        triangle.lineTo(c.x() + 3, c.y());
        triangle.lineTo(c.x() - 2, c.y() + 4);
    }
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // White stands out on the highlight colour of a focused selection; the gray serves the other
    // backgrounds.
    painter->fillPath(triangle, key ? QColor(Qt::white) : white(0.45f));
    painter->restore();
}

// --- Selecting, renaming and menus ---

void ZRMovieOutlineView::selectAndRenameItem(const ZRValue& item)
{
    // Does nothing if the model isn't the library's, if the item has no row, or if the controller
    // refuses the edit; the selection is then left alone.
    auto* outlineModel = qobject_cast<ZRLibraryOutlineModel*>(model());
    if (!outlineModel || !m_delegate)
        return;
    const QModelIndex row = outlineModel->indexForItem(item);
    if (!row.isValid() || !m_delegate->outlineViewCanEditItem(this, item))
        return;
    // A row that is already the sole selection isn't selected again, which spares listeners a
    // needless change.
    if (!selectionModel()->isSelected(row) || selectionModel()->selectedRows().size() != 1)
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection made above.
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    scrollTo(row);
    // An edit started from code goes ahead although the edit triggers are switched off.
    edit(row);
}

void ZRMovieOutlineView::beginRenamingAfterClick()
{
    // The row is copied and the member cleared first, so one click leads to at most one rename. As
    // a persistent index it follows its row if the model changes during the wait, and turns
    // invalid if the row is removed.
    const QModelIndex row = m_renameRow;
    m_renameRow = QPersistentModelIndex();
    if (!row.isValid() || !m_delegate || state() == EditingState)
        return;
    // The selection may have changed while the timer ran, so the row has to be the sole selected
    // one still.
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.size() != 1 || selected.first() != row)
        return;
    if (m_delegate->outlineViewShouldEditTableColumnItem(this, 0, itemAtRow(row)))
        edit(row);
}

void ZRMovieOutlineView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Return and Tab end the rename where it is: no other row starts editing.
    QTreeView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    // Hands the keyboard back from the editor to the outline, so the arrow keys work again and the
    // selection gets its focused look. The signal follows after a commit as well as after a
    // cancelled edit.
    setFocus(Qt::OtherFocusReason);
    emit renameDidEnd();
}

QMenu* ZRMovieOutlineView::menuForEvent(const QPoint& position)
{
    if (!m_delegate)
        return nullptr;
    const QModelIndex row = indexAt(position);
    const ZRValue item = itemAtRow(row);
    // The subject stays nil for empty space and for rows the controller won't select; the
    // selection is then kept. A selectable row becomes the sole selection, even if it was one of
    // several.
    ZRValue subject;
    if (!item.isNil() && m_delegate->outlineViewShouldSelectItem(this, item)) {
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        subject = item;
    }
    return m_delegate->contextMenuForLibraryItem(subject);
}

void ZRMovieOutlineView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = menuForEvent(event->pos());
    if (!menu)
        return;
    // The menu belongs to this method once it is returned: an empty one is deleted here, a shown
    // one deletes itself when it closes, since popup() returns at once.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void ZRMovieOutlineView::selectAll()
{
    // The controller is asked first; the tree's own selection of all rows follows if it declines.
    if (m_delegate && m_delegate->handleSelectAllRequestFromCollectionView(this))
        return;
    QTreeView::selectAll();
}

void ZRMovieOutlineView::deleteSelection()
{
    if (m_delegate)
        m_delegate->deleteSelectedItemsFromCollectionView(this);
}

bool ZRMovieOutlineView::canDeleteSelection() const
{
    return m_delegate && m_delegate->canDeleteSelectedItemsFromCollectionView(const_cast<ZRMovieOutlineView*>(this));
}

// --- Expanding ---

void ZRMovieOutlineView::expandItem(const QModelIndex& row, bool expandChildren)
{
    // Alt and Shift together open every top-level row with all its descendants, whichever row was
    // meant. The keys are read from the keyboard here, not from the event that led to the call.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ShiftModifier)) {
        const int count = model()->rowCount();
        for (int top = 0; top < count; ++top)
            expandRecursively(model()->index(top, 0));
        return;
    }
    if (expandChildren)
        expandRecursively(row);
    else
        expand(row);
}

void ZRMovieOutlineView::collapseItem(const QModelIndex& row, bool collapseChildren)
{
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers.testFlag(Qt::AltModifier) && modifiers.testFlag(Qt::ShiftModifier)) {
        collapseAll();
        return;
    }
    if (!collapseChildren) {
        collapse(row);
        return;
    }
    // The row and every open row below it.
    QList<QModelIndex> open { row };
    // A closed row is skipped together with what lies below it, so open rows beneath a closed one
    // keep their state and reappear open later.
    while (!open.isEmpty()) {
        const QModelIndex current = open.takeLast();
        if (!isExpanded(current))
            continue;
        for (int child = 0; child < model()->rowCount(current); ++child)
            open.append(model()->index(child, 0, current));
        collapse(current);
    }
}

void ZRMovieOutlineView::toggleRowFromOutlineCell(const QModelIndex& row, Qt::KeyboardModifiers modifiers)
{
    // Alt takes the children along. Shift on top of it widens the action to the whole outline,
    // which expandItem and collapseItem check themselves.
    const bool withChildren = modifiers.testFlag(Qt::AltModifier);
    if (isExpanded(row))
        collapseItem(row, withChildren);
    else
        expandItem(row, withChildren);
}

// --- The mouse ---

void ZRMovieOutlineView::mousePressEvent(QMouseEvent* event)
{
    // Any new press calls off a rename that is still waiting, and the record of the previous press
    // is dropped.
    m_renameTimer.stop();
    m_press = PendingPress();
    const QPoint position = event->position().toPoint();
    const QModelIndex row = indexAt(position);
    if (event->button() == Qt::RightButton) {
        // The context menu decides what the right button selects.
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // Tested before the triangle and the selection, so a press on the glyph changes neither.
    if (trackCancelButtonWithMouseDown(event))
        return;
    // The row is checked for validity first, because an invalid index stands for the root, which
    // may well have children.
    if (row.isValid() && frameOfOutlineCellAtRow(row).contains(position) && model()->hasChildren(row)) {
        toggleRowFromOutlineCell(row, event->modifiers());
        event->accept();
        return;
    }
    // Headings and spacers cannot be selected: a press on them keeps the selection.
    if (row.isValid() && !row.flags().testFlag(Qt::ItemIsSelectable)) {
        event->accept();
        return;
    }
    if (row.isValid()) {
        m_press.active = true;
        m_press.position = position;
        m_press.row = row;
        m_press.rowWasSelected = selectionModel()->isSelected(row);
        const QRect cell = frameOfCellAtColumn(0, row);
        // A selected row, or a press in the icon area, may be dragged in any direction at once.
        // With the cell's left edge at 24 the icon area covers x 24 to 43. Elsewhere the question
        // stays open until the first motion.
        m_press.verticalMotionCanBeginDrag
            = m_press.rowWasSelected || (position.x() >= cell.left() && position.x() < cell.left() + kIconAreaWidth);
        m_press.decided = m_press.verticalMotionCanBeginDrag;
        m_press.time.start();
    }
    // Until the motion shows whether this press drags, drags stay off; the first
    // motion decides (below).
    setDragEnabled(false);
    QTreeView::mousePressEvent(event);
}

void ZRMovieOutlineView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // While the glyph is tracked, motion goes no further: no row is selected and no drag begins.
    // The highlight changes just when the pointer crosses the edge of the area.
    if (!m_cancelTracking.movie.isNil()) {
        const bool inside = m_cancelTracking.area.contains(position);
        if (inside != m_cancelTracking.inside) {
            m_cancelTracking.inside = inside;
            setCancelButtonHighlighted(inside);
        }
        return;
    }
    if (m_press.active && event->buttons().testFlag(Qt::LeftButton)) {
        // A press on an unselected row's name: motion within 5 seconds selects
        // rows vertically; after 5 seconds held still it may drag any way.
        if (!m_press.decided) {
            // The time held is taken at the first move event, even one of a single point, and
            // isn't measured again for this press.
            m_press.decided = true;
            m_press.verticalMotionCanBeginDrag = m_press.time.elapsed() >= kDragDelayMilliseconds;
        }
        const QPoint motion = position - m_press.position;
        // Motion under 3 points waits. On an unselected name pressed briefly, a move of (4, 1) is
        // horizontal and enables the drag, while (1, 6) leaves it off, so the base class extends
        // the selection.
        if (motion.manhattanLength() < 3)
            return;
        const bool horizontal = std::abs(motion.x()) > std::abs(motion.y());
        setDragEnabled(m_press.verticalMotionCanBeginDrag || horizontal);
        // The direction is judged once per press; later moves go straight to the base class.
        m_press.active = false;
    }
    QTreeView::mouseMoveEvent(event);
}

void ZRMovieOutlineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_cancelTracking.movie.isNil()) {
        // The release point alone decides between cancelling the movie's work and leaving it
        // running.
        endCancelTracking(m_cancelTracking.area.contains(event->position().toPoint()));
        return;
    }
    const QModelIndex row = indexAt(event->position().toPoint());
    // Worked out before m_press is cleared and before the base class handles the release and ends
    // its drag-selecting state; both are needed for the answer. A release on another row, with a
    // modifier or outside the cell is no rename click.
    const bool renameClick = event->button() == Qt::LeftButton && m_press.rowWasSelected && row.isValid()
        && row == m_press.row && event->modifiers() == Qt::NoModifier && state() != DragSelectingState
        && frameOfCellAtColumn(0, row).contains(event->position().toPoint());
    m_press = PendingPress();
    QTreeView::mouseReleaseEvent(event);
    if (renameClick) {
        // The name of a row that was already selected: renamed unless a double
        // click follows.
        m_renameRow = row;
        m_renameTimer.start(QApplication::doubleClickInterval());
    }
}

void ZRMovieOutlineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of the pair may have started the rename timer; stopping it here keeps the
    // editor from opening on top of the double click's action.
    m_renameTimer.stop();
    m_renameRow = QPersistentModelIndex();
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex row = indexAt(event->position().toPoint());
    // Double clicks on the triangle or on empty space aren't passed on.
    if (row.isValid() && !frameOfOutlineCellAtRow(row).contains(event->position().toPoint()))
        doDoubleClick(row);
    event->accept();
}

void ZRMovieOutlineView::doDoubleClick(const QModelIndex& row)
{
    if (m_delegate)
        m_delegate->tableViewDidReceiveDoubleClickInRow(this, row);
}

// --- The cancel glyph ---

bool ZRMovieOutlineView::trackCancelButtonWithMouseDown(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex row = indexAt(position);
    const ZRValue item = itemAtRow(row);
    // Items that aren't movies give null here, and the press goes on to the other tests.
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    if (!movie || !movie->canCancelDownloadOrConversionViaMouseInCell())
        return false;
    const QRect frame = frameOfCellAtColumn(0, row);
    // The last 15 points of the cell: a frame at x 24, 176 wide, gives an area from x 185 to 200.
    const QRect area(frame.x() + frame.width() - kCancelAreaWidth, frame.y(), kCancelAreaWidth, frame.height());
    if (!area.contains(position))
        return false;
    // A movie set here marks the tracking as running for the mouse, hide and activation handlers.
    // It must be in place before the highlight is set, which reads the movie and the row from it.
    m_cancelTracking.movie = item;
    m_cancelTracking.row = row;
    m_cancelTracking.area = area;
    m_cancelTracking.inside = true;
    setCancelButtonHighlighted(true);
    event->accept();
    return true;
}

void ZRMovieOutlineView::setCancelButtonHighlighted(bool highlighted)
{
    // The pressed state is kept in the movie's settings because cells are built anew for each
    // painting and can't hold it.
    if (const auto movie = m_cancelTracking.movie.objectAs<ZRMovieRepresentationPrototype>())
        movie->userSettings().setBool(highlighted, ZRMovieUserSettings::HighlightCancelButton);
    viewport()->update(frameOfCellAtColumn(0, m_cancelTracking.row));
}

void ZRMovieOutlineView::endCancelTracking(bool releasedInside)
{
    // The movie is fetched before the reset drops it. Resetting before the calls below means that
    // a hide or activation change they cause finds no tracking and doesn't end it a second time.
    const auto movie = m_cancelTracking.movie.objectAs<ZRMovieRepresentationPrototype>();
    m_cancelTracking = CancelTracking();
    if (!movie)
        return;
    // The key is removed, not set to false, so a finished press leaves no entry in the settings.
    movie->userSettings().removeObjectForKey(ZRMovieUserSettings::HighlightCancelButton);
    if (releasedInside)
        movie->cancelDownloadOrConversionViaMouseInCell();
    viewport()->update();
}

void ZRMovieOutlineView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // A window that loses the focus never sees the release: the press ends as one
    // outside the glyph.
    if (!isActiveWindow() && !m_cancelTracking.movie.isNil())
        endCancelTracking(false);
    // Background, selection colour and triangles depend on the window being active, so the whole
    // viewport is repainted.
    viewport()->update();
}

void ZRMovieOutlineView::hideEvent(QHideEvent* event)
{
    // A hidden outline can't count on the release either, so the press ends as one outside the
    // glyph.
    if (!m_cancelTracking.movie.isNil())
        endCancelTracking(false);
    QTreeView::hideEvent(event);
}

void ZRMovieOutlineView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Selection colour, bold names and white triangles depend on the focus; the same holds for
    // losing it below.
    viewport()->update();
}

void ZRMovieOutlineView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

// --- Keys ---

void ZRMovieOutlineView::keyPressEvent(QKeyEvent* event)
{
    // During a rename the keys belong to the editor; without this test a delete key could remove
    // the selected items instead of a character.
    if (state() == EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // The key is used up in both cases: a selection that can't be deleted gives a beep, and the
    // base class never sees it.
    if (isDeleteKey(event)) {
        if (canDeleteSelection())
            deleteSelection();
        else
            QApplication::beep();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveLeftOrRight(event, event->key() == Qt::Key_Right);
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void ZRMovieOutlineView::moveLeftOrRight(QKeyEvent* event, bool right)
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    // With one selected row and no modifier, Right opens a closed row and Left closes an open one.
    // Any other combination, such as Left on a closed row, is left to the base class.
    if (selected.size() == 1 && event->modifiers() == Qt::NoModifier) {
        const QModelIndex row = selected.first();
        if (model()->hasChildren(row)) {
            if (!right && isExpanded(row)) {
                collapse(row);
                event->accept();
                return;
            }
            if (right && !isExpanded(row)) {
                expand(row);
                event->accept();
                return;
            }
        }
    }
    QTreeView::keyPressEvent(event);
}

QModelIndex ZRMovieOutlineView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The base class proposes a row, which is corrected if it can't be selected. With a heading
    // between two movies, Down from the upper one proposes the heading and ends on the lower one.
    const QModelIndex target = QTreeView::moveCursor(action, modifiers);
    const auto selectable = [](const QModelIndex& row) { return row.flags().testFlag(Qt::ItemIsSelectable); };
    if (!target.isValid() || selectable(target))
        return target;
    // Headings and spacers are stepped over in the direction of the move.
    bool down = false;
    switch (action) {
    case MoveDown:
    case MovePageDown:
    case MoveNext:
    // Home searches downwards and End upwards, because they land on the first and last rows, from
    // where the other direction leads out of the list.
    case MoveHome:
        down = true;
        break;
    case MoveUp:
    case MovePageUp:
    case MovePrevious:
    case MoveEnd:
        break;
    default:
        return currentIndex();
    }
    for (QModelIndex row = target; row.isValid(); row = down ? indexBelow(row) : indexAbove(row)) {
        if (selectable(row))
            return row;
    }
    // No selectable row lies in that direction, so the cursor stays where it is.
    return currentIndex();
}

// --- Drags ---

Qt::DropActions ZRMovieOutlineView::draggingSourceOperationMaskForLocal(bool local) const
{
    return local ? Qt::DropActions(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) : Qt::DropActions(Qt::CopyAction);
}

bool ZRMovieOutlineView::shouldCollapseAutoExpandedItemsForDeposited(bool deposited) const
{
    return !deposited || m_isDropOnItemDragAction;
}

void ZRMovieOutlineView::startDrag(Qt::DropActions)
{
    if (!m_delegate)
        return;
    // Without selected items, or when the controller supplies no data for them, no drag begins.
    const ZRArray items = m_delegate->selectedLibraryItems();
    QMimeData* data = items.isNil() ? nullptr : m_delegate->outlineViewWriteItemsToPasteboard(this, items);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        // The picture shows the cell of the first selected row, even when several are dragged. The
        // hot spot is the press relative to that cell: a press at (60, 110) on a cell at (24, 100)
        // gives (36, 10).
        const QRect frame = frameOfCellAtColumn(0, rows.first());
        drag->setPixmap(viewport()->grab(frame));
        drag->setHotSpot(m_press.position - frame.topLeft());
    }
    // The drag offers copying only, so that no other application (a file manager)
    // moves a library movie's file; Movra's own views take the operation the
    // controller decides for them.
    QPointer<ZRMovieOutlineView> outline(this);
    // exec() runs its own event loop until the drag ends, and the outline may be destroyed
    // meanwhile. The guarded pointer is therefore tested before m_delegate, a member, is read.
    drag->exec(draggingSourceOperationMaskForLocal(false), Qt::CopyAction);
    if (outline && m_delegate)
        m_delegate->invalidateDraggedLibraryItemsCache();
}

// --- Drops ---

ZRMovieOutlineView::DropPlace ZRMovieOutlineView::proposedDropPlaceAt(const QPoint& position) const
{
    // A child index of -1 means on the item itself; 0 or more means before the child at that
    // index. Empty space gives a nil item with -1, the outline as a whole.
    const QModelIndex row = indexAt(position);
    if (!row.isValid())
        return { ZRValue(), -1, true };
    const QRect frame = visualRect(row);
    const ZRValue item = itemAtRow(row);
    const ZRValue parent = itemAtRow(row.parent());
    const int y = position.y() - frame.top();
    const bool container
        = ZRLibraryContainer::isContainerValue(item) && !ZRLibraryContainer::fromValue(item).isSpacer();
    // Movies and spacers take nothing in, so the halves of the row mean before and after: in a row
    // 20 high at index 3, y 9 gives index 3 and y 10 gives index 4 in the parent.
    if (!container)
        return { parent, y < frame.height() / 2 ? row.row() : row.row() + 1, true };
    // A container 20 high has three zones: y 0 to 4 is before it, 5 to 14 on it, and from 15 on
    // after it. Below an open container with children the next row is its first child, so the last
    // zone means index 0 inside it.
    if (y < frame.height() / 4)
        return { parent, row.row(), true };
    if (y >= frame.height() * 3 / 4)
        return isExpanded(row) && model()->rowCount(row) > 0 ? DropPlace { item, 0, true }
                                                              : DropPlace { parent, row.row() + 1, true };
    return { item, -1, true };
}

QModelIndex ZRMovieOutlineView::rowOfItem(const ZRValue& item) const
{
    auto* outlineModel = qobject_cast<ZRLibraryOutlineModel*>(model());
    // A nil item gives an invalid index, which the model methods take as the root.
    return item.isNil() || !outlineModel ? QModelIndex() : outlineModel->indexForItem(item);
}

QRect ZRMovieOutlineView::dropIndicatorFrame() const
{
    if (!m_dropTarget.isValid)
        return {};
    const QModelIndex parent = rowOfItem(m_dropTarget.item);
    // An invalid parent is right for a nil item, the root. For any other item it means that its
    // row is gone, so no indicator is drawn.
    if (!m_dropTarget.item.isNil() && !parent.isValid())
        return {};
    if (m_dropTarget.childIndex < 0) {
        if (!parent.isValid())
            return viewport()->rect();
        const QRect frame = visualRect(parent);
        return QRect(0, frame.top(), viewport()->width(), frame.height());
    }
    // A line at the top of the child at the index, or below the last shown row of
    // the item's subtree.
    int level = rootIsDecorated() ? 1 : 0;
    for (QModelIndex ancestor = parent; ancestor.isValid(); ancestor = ancestor.parent())
        ++level;
    // The line starts one step left of the children's cells, where their triangles stand. With an
    // indentation of 20 that is x 0 for top-level rows and x 20 for children of a top-level row.
    const int x = std::max(level - 1, 0) * indentation();
    const int count = model()->rowCount(parent);
    int y = 0;
    if (m_dropTarget.childIndex < count && (!parent.isValid() || isExpanded(parent))) {
        y = visualRect(model()->index(int(m_dropTarget.childIndex), 0, parent)).top();
    } else {
        // Goes to the last child again and again while the rows are open. The second half of the
        // loop condition lets the root in, whose index is invalid; an empty outline leaves it
        // invalid and puts the line at 0.
        QModelIndex last = parent;
        while (last.isValid() || last == parent) {
            const int rows = model()->rowCount(last);
            if (rows == 0 || (last.isValid() && !isExpanded(last)))
                break;
            last = model()->index(rows - 1, 0, last);
        }
        y = last.isValid() ? visualRect(last).bottom() + 1 : 0;
    }
    // Two points high and centred on the boundary: for y 40 the line covers 39 to 41.
    return QRect(x, y - 1, std::max(viewport()->width() - x, 0), 2);
}

void ZRMovieOutlineView::setDropTarget(const DropPlace& place)
{
    m_dropTarget = place;
    viewport()->update();
}

int ZRMovieOutlineView::validateDrop(QDropEvent* event)
{
    // The controller judges the place under the pointer, and without one the answer is 0, a
    // refusal. An accepted place is stored for the indicator and for dropEvent; a refused one is
    // replaced by a default DropPlace.
    DropPlace place = proposedDropPlaceAt(event->position().toPoint());
    const int operation
        = m_delegate ? m_delegate->outlineViewValidateDrop(this, *event, place.item, place.childIndex) : 0;
    place.isValid = operation != Qt::IgnoreAction;
    setDropTarget(place.isValid ? place : DropPlace());
    return operation;
}

// Entering is answered like a move, so the indicator and the operation are right from the first
// event.
void ZRMovieOutlineView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ZRMovieOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    if (ZRDragWantsAutoScroll(this, event->position().toPoint()))
        startAutoScroll();
    ZRAnswerDragEvent(event, validateDrop(event));
}

void ZRMovieOutlineView::dragLeaveEvent(QDragLeaveEvent*)
{
    stopAutoScroll();
    setDropTarget(DropPlace());
}

void ZRMovieOutlineView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    // The place is judged again at the point of the drop. It is copied out before the target is
    // cleared, so the indicator is already reset when the controller carries out the drop.
    const int operation = validateDrop(event);
    const DropPlace place = m_dropTarget;
    setDropTarget(DropPlace());
    const bool accepted = operation != Qt::IgnoreAction && m_delegate
        && m_delegate->outlineViewAcceptDrop(this, *event, place.item, place.childIndex);
    // A drop the controller turns down is reported as ignored, so the source doesn't take it for a
    // finished copy or move.
    ZRAnswerDragEvent(event, accepted ? operation : int(Qt::IgnoreAction));
}
