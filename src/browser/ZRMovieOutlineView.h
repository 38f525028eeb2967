#pragma once

#include "platform/values/ZRValue.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

class QMenu;
class ZRMainController;
class ZRMovieCell;
class ZRMovieCellDelegate;

// The library outline of the main window (the controller's libraryList): one column
// of library items over the lazy model that asks the application controller's
// data-source operations (app/outline/ZRLibraryOutlineModel.h); no header, no expansion
// state of its own (the controller stores and restores it). Rows are drawn by a
// ZRMovieCell that the controller fills for each row painted.
//
// Beyond the tree view it draws headings (the Library heading without a disclosure
// triangle), its own background and selection colours, offers a context menu per
// row, decides when a press starts a drag, tracks the cancel glyph of downloading
// and converting movies, expands or collapses the whole tree with Option and Shift,
// expands and collapses with the arrow keys, sends the Delete keys and Select All to
// the controller, and ends a rename with Return or Tab on the same row.
class ZRMovieOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit ZRMovieOutlineView(QWidget* parent = nullptr);
    ~ZRMovieOutlineView() override;

    // The data source and delegate.
    void setDelegate(ZRMainController* delegate);
    ZRMainController* delegate() const { return m_delegate; }
    ZRMovieCellDelegate* cellDelegate() const { return m_cellDelegate; }

    // The drag types the outline accepts, in their order.
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return m_registeredDraggedTypes; }

    // The indentation of each level in points.
    void setIndentationPerLevel(double points) { setIndentation(int(points)); }
    double indentationPerLevel() const { return indentation(); }
    // The one column takes the view's width; it never grows by itself to its content.
    void sizeLastColumnToFit();
    void setAutoresizesOutlineColumn(bool flag) { m_autoresizesOutlineColumn = flag; }
    bool autoresizesOutlineColumn() const { return m_autoresizesOutlineColumn; }
    void setAutosaveExpandedItems(bool flag) { m_autosaveExpandedItems = flag; }
    bool autosaveExpandedItems() const { return m_autosaveExpandedItems; }

    // The item of a row (nil for none).
    ZRValue itemAtRow(const QModelIndex& row) const;

    // Colours: the class colour (blue-grey, or light grey when drawn flat); the
    // background, which fades while the window is not the active main window; the
    // selection, strong while the outline has the focus in the active window.
    static QColor classBackgroundColor();
    QColor backgroundColor() const;
    QColor selectionColor() const;

    // YES for a heading row; the out flag says that its triangle is hidden (the
    // Library heading).
    bool treatAsGroupItemAtRow(const QModelIndex& row, bool* hideOutlineCell) const;
    // The cell of a row, 4 points right of the tree's own and as much narrower in
    // column 0; the disclosure triangle's frame, 2 points right of the tree's own,
    // empty for the Library heading.
    QRect frameOfCellAtColumn(int column, const QModelIndex& row) const;
    QRect frameOfOutlineCellAtRow(const QModelIndex& row) const;

    // Selects the item's row alone and starts renaming it, when it has a row and
    // may be renamed.
    void selectAndRenameItem(const ZRValue& item);
    // The row under the point becomes the only selected one when it may be selected;
    // the menu is the controller's for that row's item, or for none.
    QMenu* menuForEvent(const QPoint& position);

    // Drags: within the application any operation, towards other applications copy
    // only (no file manager may move a library movie's file).
    Qt::DropActions draggingSourceOperationMaskForLocal(bool local) const;
    void setDropOnItemDragAction(bool flag) { m_isDropOnItemDragAction = flag; }
    bool isDropOnItemDragAction() const { return m_isDropOnItemDragAction; }
    // Items opened while a drag hovered close again after a drop onto an item and
    // when nothing was dropped; after a drop between rows they stay open.
    bool shouldCollapseAutoExpandedItemsForDeposited(bool deposited) const;

    // Where a drop may go: onto an item (child index -1; a nil item: onto nothing)
    // or between the shown children of an item (nil: the top level) at the index.
    struct DropPlace {
        ZRValue item;
        qsizetype childIndex = -1;
        bool isValid = false;
    };
    // The place a drag over the point proposes: the upper and lower quarter of a
    // container's row (the halves of another row) lie between rows.
    DropPlace proposedDropPlaceAt(const QPoint& position) const;
    // Where the drag now over the outline would drop, as the controller retargeted
    // it (invalid: nowhere); the indicator is drawn there, in the viewport's
    // coordinates (a row's frame, or a line between rows).
    DropPlace dropTarget() const { return m_dropTarget; }
    QRect dropIndicatorFrame() const;

    // Expands or collapses the row; with Option and Shift held the whole tree with
    // every descendant, with Option alone the row's descendants too.
    void expandItem(const QModelIndex& row, bool expandChildren);
    void collapseItem(const QModelIndex& row, bool collapseChildren);

    // The Delete command: the controller deletes the selection when it may.
    void deleteSelection();
    bool canDeleteSelection() const;
    // Select All: the controller may send it to the browser; else every row.
    void selectAll() override;

    // The movie whose cancel glyph is being pressed, while the tracking runs.
    ZRValue cancelTrackingItem() const { return m_cancelTracking.movie; }

signals:
    // A rename ended (Return, Tab or the focus leaving the field).
    void renameDidEnd();

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    // Headings and spacers are stepped over.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    struct CancelTracking {
        ZRValue movie;
        QPersistentModelIndex row;
        QRect area;
        bool inside = false;
    };
    // A press that may begin a drag: where, when, and whether vertical motion may.
    struct PendingPress {
        QPoint position;
        QPersistentModelIndex row;
        bool active = false;
        bool decided = false;
        bool verticalMotionCanBeginDrag = false;
        bool rowWasSelected = false;
        QElapsedTimer time;
    };

    void configureCell(ZRMovieCell& cell, const QModelIndex& index) const;
    bool trackCancelButtonWithMouseDown(QMouseEvent* event);
    void setCancelButtonHighlighted(bool highlighted);
    void endCancelTracking(bool releasedInside);
    void doDoubleClick(const QModelIndex& row);
    void moveLeftOrRight(QKeyEvent* event, bool right);
    void beginRenamingAfterClick();
    void toggleRowFromOutlineCell(const QModelIndex& row, Qt::KeyboardModifiers modifiers);
    // Asks the controller about the drag at its position; keeps and shows the place.
    int validateDrop(QDropEvent* event);
    void setDropTarget(const DropPlace& place);
    QModelIndex rowOfItem(const ZRValue& item) const;

    ZRMainController* m_delegate = nullptr;
    ZRMovieCellDelegate* m_cellDelegate = nullptr;
    QStringList m_registeredDraggedTypes;
    bool m_autoresizesOutlineColumn = false;
    bool m_autosaveExpandedItems = false;
    bool m_isDropOnItemDragAction = false;
    CancelTracking m_cancelTracking;
    PendingPress m_press;
    DropPlace m_dropTarget;
    // A click on the name of a row that was already selected renames it, unless a
    // double click follows.
    QTimer m_renameTimer;
    QPersistentModelIndex m_renameRow;
};
