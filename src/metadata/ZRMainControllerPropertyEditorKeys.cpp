// The info panel's keys, which the panel hands the controller before its own
// handling (ZRPropertyEditorPanel): they make the two tag tables quick to edit as
// one list.

#include "metadata/ZRMainControllerMetadata.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "kit/events/ZREventGenerator.h"
#include "metadata/info/ZRInfoTagRow.h"

#include <QHeaderView>
#include <QKeyEvent>

using Row = ZRInfoTagRow;

namespace {

// Null for a null table and for a table whose model is of another class, so callers test the
// result before use.
ZRTableDataSourceModel* modelOf(QAbstractItemView* table)
{
    return table ? qobject_cast<ZRTableDataSourceModel*>(table->model()) : nullptr;
}

// Takes a null table as not editing, which lets the handlers pass the lists without a test of
// their own.
bool isEditing(const ZRTagEditorTableView* table) { return table && table->currentEditor(); }

} // namespace

bool ZRMainControllerMetadata::handlePopertyEditorKeyDown(QKeyEvent* event, QWidget* window)
{
    // A non-null window equal to m_infoWindow proves that pointer set, which is why the code below
    // uses it untested.
    if (!event || !window || window != m_infoWindow.data())
        return false;
    const int key = event->key();
    if (event->text() == QLatin1String(" "))
        return handleInfoTagSpace();
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return handleInfoTagArrow();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // While a tag cell is edited or the notes field has the focus, Return belongs to the text,
        // so the panel is not confirmed.
        if (isEditing(m_infoTagTagList) || isEditing(m_infoTagPropertyList)
            || (m_infoTagNotesField && m_infoWindow->focusWidget() == m_infoTagNotesField.data()))
            return false;
        infoOK(nullptr);
        return true;
    }
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier; both go
    // backwards.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return handleInfoTagTab(key == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier));
    return false;
}

bool ZRMainControllerMetadata::handleInfoTagSpace()
{
    if (m_infoMovieRepresentations.count() < 2)
        return false;
    QWidget* focus = m_infoWindow->focusWidget();
    for (ZRTagEditorTableView* table : { static_cast<ZRTagEditorTableView*>(m_infoTagTagList),
             static_cast<ZRTagEditorTableView*>(m_infoTagPropertyList) }) {
        // Space acts on a table that has the focus itself, with a row selected and no open editor;
        // otherwise it stays free for typing.
        if (!table || focus != table || isEditing(table) || table->selectedRow() < 0)
            continue;
        ZRDictionary row = infoTagTableRow(table, table->selectedRow());
        if (row.isNil() || Row::isUndisablable(row))
            return false;
        // A row at 1 goes to 0; any other state goes to 1.
        row.setInteger(row.integerForKey(Row::EnabledKey) == 1 ? 0 : 1, Row::EnabledKey);
        if (ZRTableDataSourceModel* model = modelOf(table))
            model->redrawAll();
        return true;
    }
    return false;
}

bool ZRMainControllerMetadata::handleInfoTagArrow()
{
    ZRTagEditorTableView* table = isEditing(m_infoTagTagList) ? static_cast<ZRTagEditorTableView*>(m_infoTagTagList)
                                                              : static_cast<ZRTagEditorTableView*>(m_infoTagPropertyList);
    // With marked text the arrows are left to the input method's composition.
    if (!isEditing(table) || table->editorHasMarkedText())
        return false;
    // The value chooser sits right of the value: a click on it opens the menu.
    const bool several = m_infoMovieRepresentations.count() >= 2;
    // These are places in the visible order, not logical columns; with several movies the value
    // sits one place further right in both tables.
    const int valueColumn = table == m_infoTagTagList.data() ? (several ? 2 : 1) : (several ? 3 : 2);
    const QHeaderView* header = table->horizontalHeader();
    if (header->visualIndex(table->editedColumn()) == valueColumn) {
        const int chooser = header->logicalIndex(valueColumn + 1);
        const QRect cell = table->visualRect(table->model()->index(table->editedRow(), chooser));
        // Without a column to the right, logicalIndex gives -1 and the rectangle is invalid, so
        // nothing is clicked.
        if (cell.isValid())
            ZREventGenerator::generateLeftMouseClickAtLocationInView(cell.topLeft(), table->viewport());
    }
    // Taken even when another column is edited and no menu opens.
    return true;
}

bool ZRMainControllerMetadata::handleInfoTagTab(bool backwards)
{
    ZRTagEditorTableView* tagList = m_infoTagTagList;
    ZRPropertyEditorTableView* propertyList = m_infoTagPropertyList;
    // Entry 0 of m_infoTags belongs to the tag list and the rest to the property list, so at least
    // two entries are needed.
    if (!tagList || !propertyList || m_infoTags.count() < 2
        || (m_infoChapterSelector && m_infoChapterSelector->indexOfSelectedItem() != 0))
        return false;
    const int properties = int(m_infoTags.count() - 1);
    ZRTagEditorTableView* target = tagList;
    int row = 0;
    const int selectedProperty = propertyList->selectedRow();
    // A selected row that is not being edited is opened where it is; Tab moves on only from an
    // open editor.
    if (tagList->selectedRow() >= 0) {
        if (isEditing(tagList)) {
            tagList->endEditing();
            target = propertyList;
            row = backwards ? properties - 1 : 0;
        }
    } else if (selectedProperty >= 0) {
        target = propertyList;
        row = selectedProperty;
        if (isEditing(propertyList)) {
            propertyList->endEditing();
            // With 3 properties, Tab from row 2 gives 3 and Shift+Tab from row 0 gives -1; both
            // are out of range and lead to the tag list.
            row = backwards ? selectedProperty - 1 : selectedProperty + 1;
            if (row < 0 || row >= properties) {
                target = tagList;
                row = 0;
            }
        }
    }
    // Looking the column up by identifier keeps this independent of the shift that several movies
    // cause.
    if (ZRTableDataSourceModel* model = modelOf(target))
        target->editColumnRow(model->columnWithIdentifier(Row::ValueKey), row);
    return true;
}
