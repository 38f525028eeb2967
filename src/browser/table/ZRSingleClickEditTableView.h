#pragma once

#include <QPointer>
#include <QTableView>

class QLineEdit;
class QTimer;
class ZRMainController;
class ZRTableCellDelegate;
class ZRTableDataSourceModel;

// The base of the application's editable tables (the group list, the info panel's
// tag tables): its model asks the application controller's table operations, its
// cells are painted by a ZRTableCellDelegate, and:
// - editing starts with a click on an editable cell of an already selected row
//   (the controller's tableViewShouldEditTableColumnRow decides what is editable); a
//   double click never edits but goes to the controller's
//   tableViewDidReceiveDoubleClickInRow;
// - Return and Tab end an edit without moving to another cell, and the table takes
//   the focus back;
// - the Delete and forward-delete keys delete through the controller, or beep;
// - while a text cell is typed into, the controller's completions are offered
//   after each key but Delete, forward delete and Escape (unless the last change
//   came from a completion);
// - stars follow the pointer from press to release.
// Rows are of one fixed height, which the controller gives.
class ZRSingleClickEditTableView : public QTableView {
    Q_OBJECT
public:
    explicit ZRSingleClickEditTableView(QWidget* parent = nullptr);
    ~ZRSingleClickEditTableView() override;

    using QTableView::edit;

    // The data source and delegate; makes the table's model (null: none).
    void setController(ZRMainController* controller);
    ZRMainController* controller() const { return m_controller; }
    ZRTableDataSourceModel* tableModel() const { return m_tableModel; }
    ZRTableCellDelegate* cellDelegate() const { return m_cellDelegate; }

    // Whether typing into a cell offers completions (YES here).
    virtual bool supportsAutoComplete() const { return true; }
    // Whether the vertical grid lines are drawn (NO here).
    virtual bool drawsVerticalGridline() const { return false; }

    // The row height again from the controller (after "Large Font" changed).
    void updateRowHeight();

    // A reset of the model (a reload while an edit is being committed, as renaming
    // a rule sorts the rules) releases the open editor: it is no longer this view's
    // to close, and the table takes the focus back.
    void reset() override;

    // The field editor of the cell being edited now, or null.
    QWidget* currentEditor() const { return m_editor; }
    // Whether the last text change came from an accepted or cancelled completion.
    bool lastTextChangeWasCompletion() const { return m_lastTextChangeWasCompletion; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Records the keys typed into the editor; a completion list that closes counts
    // as a completion accepted or cancelled.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The moves and the release of a press on stars go to the delegate, wherever
    // the pointer is; false when no stars are being dragged.
    bool continueRatingTracking(QMouseEvent* event);
    void editorCreated(QWidget* editor);
    void takeFocusBackSoon();
    void textDidChange(QLineEdit* field, const QString& text);
    void doTimedAutoComplete();

    ZRMainController* m_controller = nullptr; // lives for the process
    ZRTableDataSourceModel* m_tableModel = nullptr;
    ZRTableCellDelegate* m_cellDelegate = nullptr;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_completionPopup;
    QTimer* m_autoCompleteTimer = nullptr;
    bool m_lastTextChangeWasCompletion = false;
    int m_lastKey = 0;
};

// A table that never takes the keyboard focus.
class ZRNoKeyTableView : public QTableView {
    Q_OBJECT
public:
    explicit ZRNoKeyTableView(QWidget* parent = nullptr);
};
