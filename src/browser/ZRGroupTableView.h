#pragma once

#include "app/dragging/ZRTableViewDropOperation.h"
#include "browser/table/ZRSingleClickEditTableView.h"
#include "browser/table/ZRTableColumn.h"

#include <QElapsedTimer>
#include <QString>

class QMenu;
class QToolButton;

// The list mode of the browser (the controller's groupList): the shown group's
// movies (the controller's groupMovieItems, read in place) in columns the user
// chooses from the "Columns" menu of the header and of the corner button above the
// vertical scroll bar. Every column the table ever showed stays in its model, shown
// or hidden, so a column shown again comes back with its width. The shown columns,
// their order and widths are kept in the user defaults and travel with the library.
//
// A header click asks the controller to sort (never the view itself); an empty list
// says "Empty" or "No Matches"; a right click selects as menus expect; drags to
// other applications offer copy only; a vertical drag over unselected rows extends
// the selection unless it starts on the name's icon or waits 0.4 s.
//
// A column is known by its identifier, the model's ZRTableColumnIdentifierRole header
// data (a list ID such as "GroupListName", or "AccessoryTagListName: " and a
// lower-case tag name), else its header text.
class ZRGroupTableView : public ZRSingleClickEditTableView {
    Q_OBJECT
public:
    explicit ZRGroupTableView(QWidget* parent = nullptr);
    ~ZRGroupTableView() override;

    // The name the table's settings are kept under.
    QString autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const QString& name) { m_autosaveName = name; }

    // The columns the interface file gives the table (shown in this order).
    void setInitialColumns(const QList<ZRTableColumn>& columns);

    // "%@ Visible Columns %@" with the class name and the autosave name.
    QString visibleTableColumnsUserDefaultsKey() const;
    // Stores the shown columns in their order, each an archived record
    // {"Identifier", "Title", "Width"}.
    void storeTableColumns();
    // Shows the stored columns in their order and widths and hides the others;
    // stored columns the table lacks are made (tag columns and the other list
    // columns); records that cannot be read are skipped, and with none readable the
    // table keeps its columns.
    void restoreTableColumns();

    // The logical index of the stored column; with a title a missing column is made
    // first (a copy of a template column of width 150) and its header titled; -1
    // when there is none.
    int storedTableColumnWithID(const QString& identifier, const QString& title = QString());
    // "AccessoryTagListName: " and the tag's name in lower case.
    static QString accessoryTableColumnIDForTitle(const QString& tagName);
    // Shows or hides a column: the item's data is a column identifier (shown: hidden,
    // hidden: shown at the end), or a tag name (its column is made when missing and
    // shown at the end).
    void toggleColumnVisibility(QAction* menuItem);
    // Whether the column is shown.
    bool isColumnShown(const QString& identifier) const;
    // The "Columns" menu of the header and the corner button.
    QMenu* columnsMenu() const { return m_columnsMenu; }
    QToolButton* cornerButton() const { return m_cornerButton; }

    // Shows the shown group's rows afresh (the row height too). The scroll position
    // is not reported to the controller while it reloads and for 0.1 s after.
    void reloadData();
    bool isReloadingData() const { return m_isReloadingData; }

    // Selects the rows (in any order) as few ranges, the first one current and
    // revealed; none deselects all.
    void selectRows(QList<int> rows);

    // The identifier of a column of the model.
    QString columnIdentifier(int logicalIndex) const;

    // The text the empty list shows now: "No Matches", "Empty" or nothing.
    QString emptyStateText() const;

    // Where a drag over the point proposes to drop: onto the row in its middle half,
    // else above it (or above the next row); below the rows, after the last one.
    struct DropPlace {
        int row = -1; // -1 onto: the whole table
        ZRTableViewDropOperation operation
            = ZRTableViewDropOperation::On;
        bool isValid = false;
    };
    DropPlace proposedDropPlaceAt(const QPoint& position) const;
    // Where the drag now over the table would drop, as the controller retargeted it;
    // the indicator's frame in the viewport (the table, a row, or a line).
    DropPlace dropTarget() const { return m_dropTarget; }
    QRect dropIndicatorFrame() const;

    bool drawsVerticalGridline() const override { return true; }
    bool supportsAutoComplete() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fillColumnsMenu();
    void showColumnAtEnd(int logical);
    QRect nameIconFrameOfRow(int row) const;
    int validateDrop(QDropEvent* event);
    void setDropTarget(const DropPlace& place);
    void drawDropIndicator();

    QString m_autosaveName;
    QMenu* m_columnsMenu = nullptr;
    QToolButton* m_cornerButton = nullptr;
    bool m_isReloadingData = false;
    QTimer* m_reloadingTimer = nullptr;
    // The press that may start a drag: at once, or only after 0.4 s.
    QElapsedTimer m_pressTime;
    bool m_mayDragImmediately = true;
    QPoint m_pressPosition;
    DropPlace m_dropTarget;
};
