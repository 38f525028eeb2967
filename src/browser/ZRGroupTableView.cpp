/*
 * A table of one group's rows that keeps its own column layout, selection and drop mark and leaves
 * sorting, menus, drag data and drop rules to the controller. Columns are addressed by logical
 * index but saved and restored in visual order. An outgoing drag runs from press through move to
 * startDrag, which share the press time and position. An incoming one passes through validateDrop,
 * which sets the one drop target that painting reads. The model must be in place before columns
 * are set, stored or restored, and the autosave name before the last two.
 */
#include "browser/ZRGroupTableView.h"

#include "app/ZRMainController.h"
#include "kit/events/ZRCurrentEvent.h"
#include "browser/ZRDropIndicator.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
// Both builds the identifiers of tag columns and recognises them again in toggling and restoring.
// It is part of the stored records, so changing it would orphan the tag columns already saved.
const QString kAccessoryPrefix = QStringLiteral("AccessoryTagListName: ");
// Presses this close to the name cell's left edge are on the icon: they may drag at once.
constexpr int kNameIconWidth = 20;
// How long a press over unselected rows waits before a vertical drag moves rows.
constexpr int kDragDelayMilliseconds = 400;

// The template a new column is copied from, and what the copy changes.
ZRTableColumn columnFromTemplate(const ZRGroupTableView& table, const QString& identifier)
{
    QString source = QStringLiteral("GroupListName");
    if (identifier == QLatin1String("GroupListSize") || identifier == QLatin1String("GroupListCounter"))
        source = QStringLiteral("GroupListTime");
    else if (identifier == QLatin1String("GroupListCreationDate") || identifier == QLatin1String("GroupListPlaybackDate"))
        source = QStringLiteral("GroupListDate");
    const ZRTableDataSourceModel* model = table.tableModel();
    // Without a model or the template column, the copy starts from a default ZRTableColumn, so the
    // fields set below are the only ones certain to be filled.
    const int index = model ? model->columnWithIdentifier(source) : -1;
    ZRTableColumn column = index >= 0 ? model->column(index) : ZRTableColumn();
    // A tag column is text, as the name's is, without the movie cell.
    if (source == QLatin1String("GroupListName"))
        column.kind = ZRTableCellKind::Text;
    column.identifier = identifier;
    column.width = 150;
    // The limits set here take effect in showColumnAtEnd, where 0 or less means no limit.
    if (identifier == QLatin1String("GroupListSize"))
        column.maximumWidth = 150;
    if (identifier == QLatin1String("GroupListCounter"))
        column.minimumWidth = 30;
    return column;
}
} // namespace

ZRGroupTableView::ZRGroupTableView(QWidget* parent)
    : ZRSingleClickEditTableView(parent)
    , m_columnsMenu(new QMenu(ZRLocalizedString("Columns"), this))
    , m_cornerButton(new QToolButton(this))
    , m_reloadingTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("groupList"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    // A stretched last section would be resized to fill the view, and storeTableColumns would then
    // save that size instead of the width the user chose.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(16);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sorting is the controller's: the view never sorts by itself.
    setSortingEnabled(false);
    // The index passed on is logical, so it names the same column after the user has moved the
    // sections around.
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (controller())
            controller()->tableViewDidClickTableColumn(this, logical);
    });
    connect(header, &QWidget::customContextMenuRequested, this,
        [this, header](const QPoint& position) { m_columnsMenu->popup(header->mapToGlobal(position)); });
    // Filled at each opening rather than once, so that the header and the corner button, which
    // share the menu, both show the current columns.
    connect(m_columnsMenu, &QMenu::aboutToShow, this, &ZRGroupTableView::fillColumnsMenu);

    // The corner above the vertical scroll bar pops up the same menu.
    m_cornerButton->setObjectName(QStringLiteral("groupListCornerButton"));
    m_cornerButton->setMenu(m_columnsMenu);
    m_cornerButton->setPopupMode(QToolButton::InstantPopup);
    m_cornerButton->setAutoRaise(true);
    m_cornerButton->setFocusPolicy(Qt::NoFocus);
    m_cornerButton->setText(QStringLiteral("\u2261"));
    m_cornerButton->setToolTip(ZRLocalizedString("Columns"));
    addScrollBarWidget(m_cornerButton, Qt::AlignTop);

    // Single shot with 100 ms: m_isReloadingData falls back to false once, 100 ms after the last
    // reloadData, however many came in quick succession.
    m_reloadingTimer->setSingleShot(true);
    m_reloadingTimer->setInterval(100);
    connect(m_reloadingTimer, &QTimer::timeout, this, [this] { m_isReloadingData = false; });
}

ZRGroupTableView::~ZRGroupTableView() = default;

// Titles arrive as localization keys and are translated here. The model gets the columns first,
// because the header needs their sections before it can size or show them. Without a table model
// nothing happens, so this must be called after the model is set.
void ZRGroupTableView::setInitialColumns(const QList<ZRTableColumn>& columns)
{
    if (!tableModel())
        return;
    QList<ZRTableColumn> localized = columns;
    for (ZRTableColumn& column : localized)
        column.title = ZRLocalizedString(column.title);
    tableModel()->setColumns(localized);
    QHeaderView* header = horizontalHeader();
    for (int logical = 0; logical < localized.count(); ++logical) {
        header->resizeSection(logical, localized.at(logical).width);
        header->setSectionHidden(logical, false);
    }
}

// metaObject() is virtual, so a subclass with its own Q_OBJECT gets a separate key, and two tables
// of one class are told apart by the autosave name alone.
QString ZRGroupTableView::visibleTableColumnsUserDefaultsKey() const
{
    return QStringLiteral("%1 Visible Columns %2").arg(QString::fromLatin1(metaObject()->className()), m_autosaveName);
}

QString ZRGroupTableView::columnIdentifier(int logicalIndex) const
{
    if (!model())
        return {};
    const QString identifier = model()->headerData(logicalIndex, Qt::Horizontal, ZRTableColumnIdentifierRole).toString();
    return identifier.isEmpty() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
                                : identifier;
}

// --- Columns ---

QString ZRGroupTableView::accessoryTableColumnIDForTitle(const QString& tagName)
{
    return kAccessoryPrefix + tagName.toLower();
}

// A null title means look up only; an empty but non-null one still makes the column. Callers use
// the difference to leave the header of a known column alone.
int ZRGroupTableView::storedTableColumnWithID(const QString& identifier, const QString& title)
{
    ZRTableDataSourceModel* model = tableModel();
    if (!model || identifier.isEmpty())
        return -1;
    int logical = model->columnWithIdentifier(identifier);
    if (logical < 0) {
        if (title.isNull())
            return -1;
        ZRTableColumn column = columnFromTemplate(*this, identifier);
        column.title = title;
        logical = model->addColumn(column);
        QHeaderView* header = horizontalHeader();
        // A new column starts hidden, and the caller decides whether and where it appears. The
        // header remembers the size given to a hidden section and uses it when the section is
        // shown.
        header->setSectionHidden(logical, true);
        header->resizeSection(logical, column.width);
    } else if (!title.isNull()) {
        model->setColumnTitle(logical, title);
    }
    return logical;
}

bool ZRGroupTableView::isColumnShown(const QString& identifier) const
{
    const int logical = tableModel() ? tableModel()->columnWithIdentifier(identifier) : -1;
    return logical >= 0 && !horizontalHeader()->isSectionHidden(logical);
}

void ZRGroupTableView::showColumnAtEnd(int logical)
{
    QHeaderView* header = horizontalHeader();
    // Must come before sectionSize is read below, since a hidden section reports a size of 0.
    header->setSectionHidden(logical, false);
    // moveSection takes visual positions, hence the conversion. count() includes hidden sections,
    // so the column lands behind those too.
    header->moveSection(header->visualIndex(logical), header->count() - 1);
    const ZRTableColumn& column = tableModel()->column(logical);
    // The width is fitted to the column's limits: a GroupListSize column that was 220 wide comes
    // back at 150, its maximum.
    int width = header->sectionSize(logical);
    if (column.minimumWidth > 0)
        width = std::max(width, column.minimumWidth);
    if (column.maximumWidth > 0)
        width = std::min(width, column.maximumWidth);
    header->resizeSection(logical, width);
}

// The item carries either a column identifier or a bare tag name. A visible column is hidden and
// the work ends there; in the other cases the column is found or made and then shown at the end.
void ZRGroupTableView::toggleColumnVisibility(QAction* menuItem)
{
    if (!menuItem || !tableModel())
        return;
    const QString named = representedObject(menuItem).toString();
    if (named.isEmpty())
        return;
    // The prefixes tell the two kinds apart: "GroupListTime" is used as it is, while a tag
    // "Comedy" becomes "AccessoryTagListName: comedy".
    const bool identifier = named.startsWith(QLatin1String("GroupList")) || named.startsWith(kAccessoryPrefix);
    const QString columnID = identifier ? named : accessoryTableColumnIDForTitle(named);
    const int known = tableModel()->columnWithIdentifier(columnID);
    if (known >= 0 && !horizontalHeader()->isSectionHidden(known)) {
        horizontalHeader()->setSectionHidden(known, true); // it keeps its width
        return;
    }
    // A tag column is titled with the tag as written, although its identifier is lower case. A
    // column the model already has gets a null title below and so keeps its header.
    const QString title = identifier ? menuItem->text() : named;
    const int logical = storedTableColumnWithID(columnID, known >= 0 ? QString() : title);
    if (logical >= 0)
        showColumnAtEnd(logical);
}

void ZRGroupTableView::fillColumnsMenu()
{
    // The controller fills it: every known column, the other list columns and the
    // library's tag names.
    if (controller())
        controller()->menuNeedsUpdate(m_columnsMenu);
}

void ZRGroupTableView::storeTableColumns()
{
    QHeaderView* header = horizontalHeader();
    if (!model())
        return;
    ZRArray columns = ZRArray::create();
    // Walking the visual positions makes the array order the order on screen, which is all
    // restoreTableColumns has to go by.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const ZRDictionary column {
            { QStringLiteral("Identifier"), columnIdentifier(logical) },
            { QStringLiteral("Title"), model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() },
            { QStringLiteral("Width"), qint64(header->sectionSize(logical)) },
        };
        // Each column is archived on its own, so one that fails to archive or to read back costs
        // only itself and not the whole layout.
        const QByteArray archived = ZRArchiving::archivedData(column);
        if (!archived.isEmpty())
            columns.addObject(archived);
    }
    ZRUserDefaults::standardUserDefaults().setObject(columns, visibleTableColumnsUserDefaultsKey());
}

// Works in two passes: the records are first resolved to logical indexes, making missing columns
// on the way, and only then is the header changed. New columns raise header->count(), so hiding
// has to wait until they are all made.
void ZRGroupTableView::restoreTableColumns()
{
    QHeaderView* header = horizontalHeader();
    if (!model())
        return;
    const ZRArray stored = ZRUserDefaults::standardUserDefaults().arrayForKey(visibleTableColumnsUserDefaultsKey());
    QHash<QString, int> logicalByIdentifier;
    for (int logical = 0; logical < header->count(); ++logical)
        logicalByIdentifier.insert(columnIdentifier(logical), logical);
    QList<std::pair<int, int>> shown; // logical index, width
    for (const ZRValue& item : stored) {
        const ZRDictionary column = ZRArchiving::unarchivedValue(item.toData()).toDictionary();
        const QString identifier = column.stringForKey(QStringLiteral("Identifier"));
        int logical = logicalByIdentifier.value(identifier, -1);
        // Columns the table has not made yet in this process (tag columns, the other
        // list columns) are made as the menu makes them.
        if (logical < 0 && (identifier.startsWith(QLatin1String("GroupList")) || identifier.startsWith(kAccessoryPrefix))) {
            // A record without a title falls back to the part of the identifier after the prefix:
            // "AccessoryTagListName: comedy" gives "comedy".
            const QString title = column.stringForKey(QStringLiteral("Title"));
            logical = storedTableColumnWithID(identifier,
                title.isEmpty() ? identifier.mid(kAccessoryPrefix.size()) : ZRLocalizedString(title));
            if (logical >= 0)
                logicalByIdentifier.insert(identifier, logical);
        }
        if (logical < 0)
            continue;
        shown.append({ logical, column.integerForKey(QStringLiteral("Width")) });
    }
    // Leaving before anything is hidden keeps the table from ending up without columns when
    // nothing is stored or readable.
    if (shown.isEmpty())
        return;
    for (int logical = 0; logical < header->count(); ++logical)
        header->setSectionHidden(logical, true);
    for (int position = 0; position < shown.count(); ++position) {
        // The visual index is looked up anew on each turn, because earlier moves shift the rest.
        // With logical columns 3 and 0 stored, 3 moves to place 0, which pushes column 0 to place
        // 1, where it belongs. The hidden ones end up behind.
        const auto [logical, width] = shown.at(position);
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), position);
        // A missing or zero width leaves the section at the size it has.
        if (width > 0)
            header->resizeSection(logical, width);
    }
}

// --- Rows ---

void ZRGroupTableView::reloadData()
{
    // Set before the model reloads, because the reload itself can scroll the view, and
    // scrollContentsBy would then store a position the user never chose.
    m_isReloadingData = true;
    m_reloadingTimer->start(); // a newer reload restarts the pending clear
    if (tableModel())
        tableModel()->reloadData();
    else
        reset();
    updateRowHeight();
    viewport()->update();
}

// Sorts, drops duplicates and joins neighbours into ranges: 5, 2, 3, 3 becomes 2 to 3 and 5. The
// whole selection is then applied in one call, so the selection model is not changed row by row.
void ZRGroupTableView::selectRows(QList<int> rows)
{
    if (!model() || !selectionModel())
        return;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int count = model()->rowCount();
    const int lastColumn = std::max(0, model()->columnCount() - 1);
    QItemSelection selection;
    for (qsizetype at = 0; at < rows.count();) {
        const int first = rows.at(at);
        qsizetype end = at;
        while (end + 1 < rows.count() && rows.at(end + 1) == rows.at(end) + 1)
            ++end;
        // Rows are sorted, so testing both ends of a run covers what lies between. A run that
        // reaches outside the model is left out as a whole.
        if (first >= 0 && rows.at(end) < count)
            selection.select(model()->index(first, 0), model()->index(rows.at(end), lastColumn));
        at = end + 1;
    }
    if (selection.isEmpty()) {
        clearSelection();
        return;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QModelIndex first = selection.first().topLeft();
    // NoUpdate moves the current cell only; an updating flag could replace the ranges just
    // selected.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    scrollTo(first);
}

// Both scroll modes are per pixel, so the scroll bar values give the rectangle's origin in pixels.
// The base class runs first.
void ZRGroupTableView::scrollContentsBy(int dx, int dy)
{
    ZRSingleClickEditTableView::scrollContentsBy(dx, dy);
    // The list's scroll position is remembered per group, but not while a reload moves it.
    if (!m_isReloadingData && controller())
        controller()->storeVisibleGroupViewRect(QRectF(horizontalScrollBar()->value(), verticalScrollBar()->value(),
            viewport()->width(), viewport()->height()));
}

// --- The empty state ---

QString ZRGroupTableView::emptyStateText() const
{
    ZRMainController* owner = controller();
    const ZRDictionary container = owner ? owner->selectedContainer() : ZRDictionary();
    // With no controller or no selected container there is no group to inspect, and the plain text
    // is shown.
    if (container.isNil())
        return ZRLocalizedString("Empty");
    ZRLibraryContainer group(container);
    const bool online = group.isOnlineItem();
    const bool searching = container.dictionaryForKey(QStringLiteral("Search")).boolForKey(QStringLiteral("Searching"));
    const bool allScope = ZRUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("Group Search Scope"))
        == QLatin1String("[All]");
    // "No Matches" is for a list that came up empty although something was looked through: an
    // online group whose search is over, a group that has children of which none is listed, or a
    // local group while the scope is "[All]".
    if ((online && !searching) || group.sortedChildren().count() > 0 || (!online && allScope))
        return ZRLocalizedString("No Matches");
    // An online group gets this far only while it is searching. The list then stays blank, so that
    // it does not announce a result too early; a local group being searched is treated alike.
    if (online || searching)
        return QString();
    return ZRLocalizedString("Empty");
}

void ZRGroupTableView::paintEvent(QPaintEvent* event)
{
    // The base class paints the cells first and the mark goes on top; the other way round the
    // cells would cover it.
    if (!model() || model()->rowCount() > 0) {
        ZRSingleClickEditTableView::paintEvent(event);
        drawDropIndicator();
        return;
    }
    drawDropIndicator();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    const QString text = emptyStateText();
    if (text.isEmpty())
        return;
    // The viewport lies below the header already.
    ZRTextAttributes attributes;
    attributes.alignment = Qt::AlignCenter;
    scaleToFitAndDrawInRect(painter, text, QRectF(viewport()->rect()), &attributes, QColor(Qt::lightGray), nullptr, 48);
}

// --- Mouse: drags and the context menu ---

QRect ZRGroupTableView::nameIconFrameOfRow(int row) const
{
    const int name = tableModel() ? tableModel()->columnWithIdentifier(QStringLiteral("GroupListName")) : -1;
    // The empty rectangle contains no point, so with the name column missing or hidden only a
    // selected row can be dragged at once.
    if (name < 0 || horizontalHeader()->isSectionHidden(name))
        return {};
    // visualRect is in viewport coordinates and follows scrolling and moved columns, so it can be
    // compared with mouse positions directly.
    const QRect cell = visualRect(model()->index(row, name));
    return QRect(cell.topLeft(), QSize(kNameIconWidth, cell.height()));
}

void ZRGroupTableView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    m_pressTime.start();
    m_pressPosition = position;
    // A vertical drag may move rows at once from a selected row or the name's
    // icon; elsewhere it first extends the selection, unless the press is held.
    m_mayDragImmediately = index.isValid()
        && (selectionModel()->isRowSelected(index.row(), QModelIndex()) || nameIconFrameOfRow(index.row()).contains(position));
    // Undoes what a move of an earlier gesture may have switched off, in case its release never
    // arrived here.
    setDragEnabled(true);
    // Comes after the test above, because the base class may select the pressed row, and then a
    // fresh row would look as if it had been selected all along.
    ZRSingleClickEditTableView::mousePressEvent(event);
}

// Switching dragging off makes the base class treat the movement as extending the selection. That
// holds until the release or the next press: a move after 150 ms keeps selecting even when it goes
// on past 400 ms, while a press held still for 400 ms leaves dragging on for the first move.
void ZRGroupTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton) && !m_mayDragImmediately && m_pressTime.isValid()
        && m_pressTime.elapsed() < kDragDelayMilliseconds && dragEnabled())
        setDragEnabled(false);
    ZRSingleClickEditTableView::mouseMoveEvent(event);
}

void ZRGroupTableView::mouseReleaseEvent(QMouseEvent* event)
{
    ZRSingleClickEditTableView::mouseReleaseEvent(event);
    // Restored only after the base class has finished the gesture. Invalidating the time stops
    // later moves from being measured against an old press.
    setDragEnabled(true);
    m_pressTime.invalidate();
}

// The selection is settled before the menu is asked for: empty space clears it, an unselected row
// becomes the only one, and a row already selected keeps the whole selection. The controller then
// gets the sorted rows, or an empty list.
void ZRGroupTableView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        clearSelection();
    else if (!selectionModel()->isRowSelected(index.row(), QModelIndex()))
        selectRows({ index.row() });
    if (!controller())
        return;
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    QMenu* menu = controller()->contextMenuForGroupListRowIndexes(rows);
    if (!menu)
        return;
    // popup returns at once, so the menu has to outlive this call and delete itself when closed.
    // The controller must therefore hand over a new heap-allocated menu each time, not one it
    // keeps.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Replaces the base class drag entirely, and the actions passed in are not used. The controller
// supplies the data for the sorted rows and the pressed column; no rows or no data means no drag.
void ZRGroupTableView::startDrag(Qt::DropActions)
{
    if (!controller())
        return;
    QList<int> rows;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        rows.append(row.row());
    std::sort(rows.begin(), rows.end());
    // The place of the press is used, not the cursor, which has already moved by the time a drag
    // starts and may be over another column.
    const QModelIndex pressed = indexAt(m_pressPosition);
    QMimeData* data = nullptr;
    {
        // This object lives for the block only, so it is gone before exec below starts handling
        // events of its own.
        const ZRCurrentEvent::Scope dragging(ZRCurrentEvent::leftMouseDragged());
        data = rows.isEmpty() ? nullptr
                              : controller()->tableViewWriteRowsWithIndexesToPasteboard(
                                  this, rows, pressed.isValid() ? columnIdentifier(pressed.column()) : QString());
    }
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag object owns the data from here on, so it must not be deleted here.
    drag->setMimeData(data);
    // Copying only, so that no other application (a file manager) moves a library
    // movie's file; Movra's own views take the operation the controller decides.
    QPointer<ZRGroupTableView> table(this);
    // exec returns only when the drag is over and processes events meanwhile, in which the table
    // may be destroyed; hence the check of the guarded pointer before members are touched. The
    // cache is dropped whatever the outcome of the drag.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    if (table && controller())
        controller()->invalidateDraggedLibraryItemsCache();
}

// --- Drops ---

ZRGroupTableView::DropPlace ZRGroupTableView::proposedDropPlaceAt(const QPoint& position) const
{
    using Operation = ZRTableViewDropOperation;
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return { model() ? model()->rowCount() : 0, Operation::Above, true };
    const QRect frame = visualRect(index);
    // Quarters of the row decide. In a row 20 pixels high, 0 to 4 means above it, 5 to 14 onto it,
    // and 15 to 19 above the next row, which for the last row is the row count.
    const int y = position.y() - frame.top();
    if (y < frame.height() / 4)
        return { index.row(), Operation::Above, true };
    if (y >= frame.height() * 3 / 4)
        return { index.row() + 1, Operation::Above, true };
    return { index.row(), Operation::On, true };
}

QRect ZRGroupTableView::dropIndicatorFrame() const
{
    using Operation = ZRTableViewDropOperation;
    // An empty rectangle makes ZRDrawDropIndicator draw nothing, so painting can call it without
    // asking whether a drag is going on.
    if (!m_dropTarget.isValid || !model())
        return {};
    if (m_dropTarget.row < 0)
        return viewport()->rect();
    const int rows = model()->rowCount();
    if (m_dropTarget.operation == Operation::On) {
        const int y = rowViewportPosition(m_dropTarget.row);
        return QRect(0, y, viewport()->width(), rowHeight(m_dropTarget.row));
    }
    // The boundary is the top of the target row, the bottom of the last row when the target lies
    // past it, or 0 in an empty table.
    const int y = m_dropTarget.row < rows ? rowViewportPosition(m_dropTarget.row)
        : rows > 0                        ? rowViewportPosition(rows - 1) + rowHeight(rows - 1)
                                          : 0;
    // The strip straddles the boundary, and its height of 2 selects the line shape. With three
    // unscrolled rows of 20, a drop after the last gives 60, so the strip starts at 59.
    return QRect(0, y - 1, viewport()->width(), 2);
}

void ZRGroupTableView::drawDropIndicator() { ZRDrawDropIndicator(viewport(), dropIndicatorFrame(), false); }

void ZRGroupTableView::setDropTarget(const DropPlace& place)
{
    m_dropTarget = place;
    // The whole viewport is repainted, since the old mark has to vanish as well as the new one
    // appear.
    viewport()->update();
}

// Shared by moving and dropping, so both follow the same rules. The place starts as the pointer's
// proposal, the controller may retarget it, and the result becomes the drop target. Without a
// controller the operation is 0, which equals Qt::IgnoreAction, and the drag is refused.
int ZRGroupTableView::validateDrop(QDropEvent* event)
{
    DropPlace place = proposedDropPlaceAt(event->position().toPoint());
    const int operation
        = controller() ? controller()->tableViewValidateDrop(this, *event, place.row, place.operation) : 0;
    place.isValid = operation != Qt::IgnoreAction;
    // A refused drag stores a default place, whose isValid is false, so no mark stays from an
    // earlier position.
    setDropTarget(place.isValid ? place : DropPlace());
    return operation;
}

// An enter event is also a move event and gets the same answer. Qt sends the moves that follow
// only if the enter was accepted.
void ZRGroupTableView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ZRGroupTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base class handler is not called, so scrolling has to be started here; leaving and
    // dropping stop it.
    if (ZRDragWantsAutoScroll(this, event->position().toPoint()))
        startAutoScroll();
    ZRAnswerDragEvent(event, validateDrop(event));
}

void ZRGroupTableView::dragLeaveEvent(QDragLeaveEvent*)
{
    stopAutoScroll();
    setDropTarget(DropPlace());
}

void ZRGroupTableView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    // Asked again rather than reusing the last move's answer, because the drop event brings its
    // own position and state.
    const int operation = validateDrop(event);
    // Copied before the next line resets m_dropTarget; the controller needs the retargeted place,
    // while the mark should go away.
    const DropPlace place = m_dropTarget;
    setDropTarget(DropPlace());
    // The controller is asked to carry out the drop only when validation allowed it. If it
    // declines, the event is ignored, so the drag source is not told of a drop that did not
    // happen.
    const bool accepted = operation != Qt::IgnoreAction && controller()
        && controller()->tableViewAcceptDrop(this, *event, place.row, place.operation);
    ZRAnswerDragEvent(event, accepted ? operation : int(Qt::IgnoreAction));
}
