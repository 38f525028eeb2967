// The info panel's tag tables as the controller's table operations ask them
// (app/tables/ZRMainControllerTables.h): the one-row "Tags" table (infoTags
// element 0) and the property table (element r + 1 for row r); their values, which
// cells edit, what an edit does (renames with their question, the new-values
// sheet), how the cells look and what a selection enables.

#include "metadata/info/ZRMainControllerInfoEditor.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableCellAppearance.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/ZRArrayExtensions.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/gui/ZRImageResources.h"
#include "library/items/ZRItemArray.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRInfoTagRows.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRTokenField.h"
#include "platform/values/ZRUserDefaults.h"

#include <QTimer>

using Row = ZRInfoTagRow;

namespace {

// The cast is unchecked: it relies on the editor being a base part of the one controller object,
// never an object of its own.
ZRMainController& controllerOf(ZRMainControllerInfoEditor* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
// Read from the defaults at each use, so splitting and joining follow the setting of the moment.
int separatorIndex() { return defaults().integerForKey(QStringLiteral("Auto-Tag Separator")); }

const QString kValue = QStringLiteral("Value");
const QString kTag = QStringLiteral("Tag");
const QString kEnabled = QStringLiteral("Enabled");
const QString kChooseValue = QStringLiteral("ChooseValue");

ZRTableDataSourceModel* modelOf(QAbstractItemView* table)
{
    return table ? qobject_cast<ZRTableDataSourceModel*>(table->model()) : nullptr;
}

// Answers -1 when the table has no data source model.
int columnOf(QAbstractItemView* table, const QString& identifier)
{
    const ZRTableDataSourceModel* model = modelOf(table);
    return model ? model->columnWithIdentifier(identifier) : -1;
}

void redraw(QAbstractItemView* table)
{
    if (ZRTableDataSourceModel* model = modelOf(table))
        model->redrawAll();
}

// An edited value as the rows keep it: a text trimmed; tokens trimmed, each
// spelling once (the first kept), joined for display; the tokens handed out.
QString normalisedValue(const ZRValue& value, QStringList* tokens, bool* isTokens)
{
    *isTokens = value.isArray();
    // A plain text leaves the caller's token list untouched; setInfoTagRowValue is told through
    // the flag to skip the token bookkeeping.
    if (!*isTokens)
        return value.toString().trimmed();
    *tokens = uniqueStrings(trimmedStrings(value.toArray().stringList()));
    return tokens->join(seperatorStringWithIndex(separatorIndex(), true));
}

} // namespace

// --- Rows ---

ZRDictionary ZRMainControllerInfoEditor::infoTagTableRow(QAbstractItemView* table, qsizetype row) const
{
    // The row number is ignored here because this table stands for element 0 alone. The dictionary
    // handed out is the row itself, not a snapshot: edits made through it change infoTags.
    if (table && table == m_infoTagTagList.data())
        return m_infoTags.objectAtIndex(0).toDictionary();
    if (table && table == m_infoTagPropertyList.data() && row >= 0)
        return m_infoTags.objectAtIndex(row + 1).toDictionary();
    return {};
}

bool ZRMainControllerInfoEditor::editsSeveralMovies() const { return m_infoMovieRepresentations.count() >= 2; }

// With one movie there is no choice of which tags to write, so no check box reacts. A row made
// undisablable by a rename stays checked.
bool ZRMainControllerInfoEditor::canToggleInfoTagRow(const ZRDictionary& row) const
{
    return editsSeveralMovies() && !row.isNil() && !Row::isUndisablable(row);
}

qsizetype ZRMainControllerInfoEditor::infoTagTableNumberOfRows(QAbstractItemView* table)
{
    if (table && table == m_infoTagTagList.data())
        return 1;
    // The "Tags" row is not counted: four elements give three property rows. The lower bound keeps
    // an empty infoTags from answering -1.
    if (table && table == m_infoTagPropertyList.data())
        return std::max<qsizetype>(0, m_infoTags.count() - 1);
    return 0;
}

ZRValue ZRMainControllerInfoEditor::infoTagTableObjectValue(
    QAbstractItemView* table, const QString& column, qsizetype row)
{
    // A nil row is not an error here; it shows as an empty value or as the column's default below.
    const ZRDictionary record = infoTagTableRow(table, row);
    if (column == kValue) {
        const QString value = record.isNil() ? QString() : Row::value(record);
        // Tokens are cached under the joined text they came from. An edit stores its own token
        // list there too, so the cell gets back the tokens as entered instead of a new split of
        // the text.
        ZRDictionary cache = controllerOf(this).infoTagValueValues();
        const ZRValue cached = cache.objectForKey(value);
        if (cached.isArray())
            return cached;
        const ZRArray tokens = ZRArray::fromStringList(
            trimmedStrings(value.split(seperatorStringWithIndex(separatorIndex(), false))));
        cache.setObject(tokens, value);
        return tokens;
    }
    const ZRValue value = record.isNil() ? ZRValue() : record.objectForKey(column);
    if (!value.isNil())
        return value;
    // Defaults for a key the row lacks: the check box counts as on, and the pop-up stands on its
    // first item, the image.
    if (column == kEnabled)
        return 1;
    if (column == kChooseValue)
        return 0;
    return QStringLiteral("");
}

// Answers for the cells that take typed text. The "Tags" row has a fixed name, so just its value
// can be typed.
bool ZRMainControllerInfoEditor::infoTagTableCanEditColumn(QAbstractItemView* table, const QString& column, qsizetype)
{
    if (table && table == m_infoTagTagList.data())
        return column == kValue;
    if (table && table == m_infoTagPropertyList.data())
        return column == kTag || column == kValue;
    return false;
}

bool ZRMainControllerInfoEditor::infoTagTableShouldEditColumn(
    QAbstractItemView* table, const QString& column, qsizetype row)
{
    if (infoTagTableCanEditColumn(table, column, row))
        return true;
    if (column == kEnabled)
        return canToggleInfoTagRow(infoTagTableRow(table, row));
    // A name or value column that gets this far was refused as a text cell above, so it must not
    // be let through here. What remains is the value pop-up, which needs no editor.
    return !column.isEmpty() && column != kTag && column != kValue;
}

// --- Edits ---

void ZRMainControllerInfoEditor::infoTagTableSetObjectValue(
    QAbstractItemView* table, const ZRValue& value, const QString& column, qsizetype row)
{
    if (column.isEmpty())
        return;
    // A cell editor can commit after the rows have been released; such a late edit has no row to
    // go to and is dropped.
    if (m_infoTags.isEmpty()) {
        ZRDebugLog(QStringLiteral("cannot set value for undead property"));
        return;
    }
    ZRDictionary record = infoTagTableRow(table, row);
    if (record.isNil())
        return;
    QStringList tokens;
    bool isTokens = false;
    // Worked out before the column is known; the check box and the pop-up read the raw value
    // instead.
    const QString text = normalisedValue(value, &tokens, &isTokens);
    if (column == kTag) {
        renameInfoTagRow(record, text);
    } else if (column == kEnabled) {
        // The click is checked again here, so a row that may not be toggled keeps its state. Any
        // positive number is stored as 1, for example 2 as 1.
        if (canToggleInfoTagRow(record))
            record.setInteger(value.intValue() > 0 ? 1 : 0, Row::EnabledKey);
    } else if (column == kChooseValue) {
        // The choice is a position in the menu built by infoTagTableWillDisplayCell: 0 is the
        // image, 1 is "New...", 2 the separator and 3 "Clear". Everything from 2 on empties the
        // value, without touching the tag census or the token cache.
        const int choice = value.intValue();
        if (choice == 1)
            showNewTagValueSheetForRow(record);
        else if (choice >= 2)
            setInfoTagRowValue(table, record, QStringLiteral(""), {}, false);
    } else if (column == kValue) {
        setInfoTagRowValue(table, record, text, tokens, isTokens);
    }
    // While a rename still waits for its question the row holds its old name, so this redraw shows
    // the old name again.
    redraw(table);
}

void ZRMainControllerInfoEditor::setInfoTagRowValue(
    QAbstractItemView* table, ZRDictionary record, const QString& value, const QStringList& tokens, bool keptTokens)
{
    const ZRValue old = record.objectForKey(Row::ValueKey);
    const QString oldValue = old.toString();
    // A changed value checks the row. Leaving an empty cell of a row that has no value is not a
    // change, so passing through a "multiple values" row does not check it.
    if (value != oldValue && !(old.isNil() && value.isEmpty()))
        record.setInteger(1, Row::EnabledKey);
    if (keptTokens) {
        if (!tokens.isEmpty())
            storeTagTypeValuesForTag(tokens, record);
        // Keyed by the joined text, which is what infoTagTableObjectValue looks up when it draws
        // the cell again.
        controllerOf(this).infoTagValueValues().setObject(ZRArray::fromStringList(tokens), value);
    }
    // Tab goes on to the next property's value, after the last to the first.
    if (table && table == m_infoTagPropertyList.data()) {
        const qsizetype rows = infoTagTableNumberOfRows(table);
        // The position in infoTags is one more than the table row, because of the "Tags" row in
        // front.
        const qsizetype index = m_infoTags.indexOfObjectIdenticalTo(record) - 1;
        // A single row has no next one. With three rows, row 0 leads to row 1 and row 2 wraps
        // round to (2 + 1) % 3 = 0.
        if (rows >= 2 && index >= 0)
            controllerOf(this).tableViewEditColumnAfterDelayIfTabInRowSelectRowFirst(
                table, columnOf(table, kValue), (index + 1) % rows, true);
    }
    record.setObject(value, Row::ValueKey);
}

// Three ways to rename: a change of case alone and a tag that no other movie uses are done at
// once; a tag used elsewhere needs an answer first. An empty name leaves the row as it was.
void ZRMainControllerInfoEditor::renameInfoTagRow(ZRDictionary record, const QString& typedName)
{
    if (typedName.isEmpty())
        return;
    const QString oldKey = Row::name(record).toLower();
    const QString newName = uniqueTagName(m_infoTags, typedName, record);
    // Tags are keyed by their lower-case name, so "artist" to "Artist" keeps the key and concerns
    // no other entry.
    if (typedName.toLower() == oldKey) {
        finishRenamingInfoTagRow(record, newName);
        return;
    }
    if (!Row::isUsedBeyondEditedMovies(record)) {
        // The old key goes first; finishRenamingInfoTagRow then enters the new one and saves the
        // list.
        controllerOf(this).infoPersistentTagNames().removeObjectForKey(oldKey);
        finishRenamingInfoTagRow(record, newName);
        return;
    }
    // Other movies use the tag: ask, but only once the editor has closed (an alert
    // inside the commit of the edit would run with the editor still open).
    ZRMainController& controller = controllerOf(this);
    // The controller is the timer's context, so the call is dropped if the controller is
    // destroyed. The row is captured by value, which keeps it alive until it can be looked up
    // again.
    QTimer::singleShot(0, &controller, [this, record, oldKey, newName] {
        askAndRenameInfoTagRow(record, oldKey, newName);
    });
}

void ZRMainControllerInfoEditor::askAndRenameInfoTagRow(ZRDictionary record, const QString& oldKey, const QString& newName)
{
    // The panel may have closed or been rebuilt since the edit.
    if (m_infoTags.indexOfObjectIdenticalTo(record) < 0)
        return;
    ZRMainController& controller = controllerOf(this);
    // The answer is the index of the button: 0 for the selected movies, 1 for cancel, 2 for all.
    const int answer = controller.runAlert(ZRLocalizedString("Renaming Property"),
        ZRLocalizedString("Rename this property in all movies, or just the currently selected movies?"),
        { ZRLocalizedString("Rename in selected movies"), ZRLocalizedString("Cancel"), ZRLocalizedString("Rename all") });
    if (answer == 2) {
        // This notes the rename for all movies under the old lower-case key; just the row in the
        // panel changes now.
        controller.infoGloballyRenamedTagNames().setObject(newName, oldKey);
        finishRenamingInfoTagRow(record, newName);
    } else if (answer == 0) {
        // The old name stays on these movies only to be removed on OK; the copy
        // carries their value under the new name.
        ZRDictionary copy = record.deeplyMutableCopy();
        // The copy has to be made before the old row is emptied below, or the value would be lost.
        // With three edited movies its counter becomes 3, as if each of them had the tag.
        copy.setInteger(m_infoMovieRepresentations.count(), Row::CounterKey);
        m_infoTags.addObject(copy);
        record.setObject(QStringLiteral(""), Row::ValueKey);
        record.setInteger(1, Row::EnabledKey);
        // Without this the user could uncheck the emptied row, as canToggleInfoTagRow would allow
        // it.
        record.setInteger(1, Row::UndisablableKey);
        finishRenamingInfoTagRow(copy, newName);
    } else {
        redraw(m_infoTagPropertyList);
    }
}

// Shared end of every rename: stores the name, sorts and reloads the table, then selects the row
// and offers its value for editing.
void ZRMainControllerInfoEditor::finishRenamingInfoTagRow(ZRDictionary record, const QString& newName)
{
    ZRMainController& controller = controllerOf(this);
    record.setObject(newName, Row::TagKey);
    ZRDictionary persistentNames = controller.infoPersistentTagNames();
    // Spelling by lower-case key: "Director" is kept under "director".
    persistentNames.setObject(newName, newName.toLower());
    defaults().setObject(persistentNames, QStringLiteral("Persistent Tags"));
    // Sorting comes before the reload, so that the table reads the rows in their new order.
    ZRInfoTagRows::sort(m_infoTags);
    if (ZRTableDataSourceModel* model = modelOf(m_infoTagPropertyList))
        model->reloadData();
    updateInfoTagNotesFieldAndFixAttributes(false);
    // Looked up after sorting, since the new name may have moved the row. A missing row gives -2
    // and the "Tags" row -1, and neither is selected.
    const qsizetype row = m_infoTags.indexOfObjectIdenticalTo(record) - 1;
    if (m_infoTagPropertyList && row >= 0) {
        m_infoTagPropertyList->selectRow(int(row));
        controller.tableViewEditColumnAfterDelayIfTabInRowSelectRowFirst(
            m_infoTagPropertyList, columnOf(m_infoTagPropertyList, kValue), row, false);
    }
}

// The census maps a lower-case tag name to an entry, whose values map a lower-case value to its
// spelling. Missing levels are created and hung into their parent before they are filled.
void ZRMainControllerInfoEditor::storeTagTypeValuesForTag(const QStringList& values, const ZRDictionary& row)
{
    const QString name = Row::name(row);
    if (name.isEmpty()) {
        ZRDebugLog(QStringLiteral("missing name for property: %1").arg(ZRValue(row).debugDescription()));
        return;
    }
    ZRDictionary census = controllerOf(this).allTagTypes();
    if (census.isNil())
        return;
    ZRDictionary entry = census.dictionaryForKey(name.toLower());
    if (entry.isNil()) {
        entry = ZRDictionary { { ZRTagTypeEntry::NameKey, name }, { ZRTagTypeEntry::CounterKey, 1 } };
        census.setObject(entry, name.toLower());
    }
    ZRDictionary known = entry.dictionaryForKey(ZRTagTypeEntry::ValuesKey);
    if (known.isNil()) {
        known = ZRDictionary::create();
        entry.setObject(known, ZRTagTypeEntry::ValuesKey);
    }
    for (const QString& value : values) {
        // The first spelling stays: after "Drama", a later "drama" adds nothing.
        if (!known.containsKey(value.toLower()))
            known.setObject(value, value.toLower());
    }
}

// --- Display ---

void ZRMainControllerInfoEditor::infoTagTableWillDisplayCell(
    QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row)
{
    const ZRDictionary record = infoTagTableRow(table, row);
    if (column == kEnabled) {
        cell.enabled = canToggleInfoTagRow(record);
    } else if (column == kChooseValue) {
        // The order of these items is what infoTagTableSetObjectValue decodes, so both must change
        // together.
        ZRTableMenuItem add;
        add.image = ZRImageNamed(QStringLiteral("ZRAddPlaylist"));
        ZRTableMenuItem newValues;
        newValues.title = ZRLocalizedString("New...");
        cell.menuItems = { add, newValues };
        // Just the selected row gets "Clear" and, through its represented row, the known values.
        const bool selected = table && table->selectionModel() && table->selectionModel()->isRowSelected(int(row));
        if (selected) {
            ZRTableMenuItem clear;
            clear.title = ZRLocalizedString("Clear");
            clear.representedObject = record;
            cell.menuItems.append(ZRTableMenuItem::separatorItem());
            // The menu's filler puts the known values above it as check boxes.
            cell.menuItems.append(clear);
        }
    } else if (column == kValue) {
        const bool empty = record.isNil() || Row::value(record).isEmpty();
        // An unchecked, empty row that some edited movies do carry stands for values that differ;
        // the hint tells it from a tag that is simply empty. It takes precedence over the "Tags"
        // hint below.
        if (editsSeveralMovies() && !record.isNil() && record.integerForKey(Row::EnabledKey) < 1
            && record.longLongForKey(Row::CounterKey) > 0 && empty) {
            cell.placeholder = ZRLocalizedString("multiple values");
        } else if (table == m_infoTagTagList.data() && cell.objectValue.toArray().isEmpty()) {
            cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
            cell.placeholder = ZRLocalizedString("Click to add ->");
        }
    }
}

void ZRMainControllerInfoEditor::infoTagTableSelectionDidChange(QAbstractItemView*)
{
    // The button covers both tag tables, so it asks for the selected row instead of looking at the
    // table that reported.
    if (m_infoTagDeleteButton)
        m_infoTagDeleteButton->setEnabled(canDeleteSelectedTagListItem());
}

// --- The new-values sheet ---

void ZRMainControllerInfoEditor::showNewTagValueSheetForRow(const ZRDictionary& record)
{
    // A second request while the sheet shows is ignored, so the row it was opened for stays the
    // same.
    if (m_infoNewTagPanel && m_infoNewTagPanel->isVisible())
        return;
    if (!m_infoNewTagPanel) {
        ZRMainController& controller = controllerOf(this);
        // Loading has to fill the panel's outlet; the pointer is checked as well because a loaded
        // file does not prove that. The sheet is then kept and reused, hence the clearing below.
        if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("NewTagValue"), &controller) || !m_infoNewTagPanel)
            return;
    }
    if (m_infoNewTagTitleField) {
        m_infoNewTagTitleField->setText(Row::isTagsRow(record)
                ? ZRLocalizedString("New Tags")
                : ZRLocalizedString("New \"%@\" Values").replace(QLatin1String("%@"), Row::name(record)));
    }
    if (m_infoNewTagTokenField)
        m_infoNewTagTokenField->clear();
    // The field starts empty, so there is nothing to confirm yet.
    if (m_infoNewTagOKButton)
        m_infoNewTagOKButton->setEnabled(false);
    m_infoNewTagRow = record;
    // A sheet on the info panel: modal to it alone.
    m_infoNewTagPanel->setParent(m_infoWindow, m_infoNewTagPanel->windowFlags() | Qt::Sheet);
    m_infoNewTagPanel->setWindowModality(Qt::WindowModal);
    // Comes last because setParent() hides a widget, and a modality set on a visible window takes
    // no effect until it is shown again.
    m_infoNewTagPanel->show();
}

void ZRMainControllerInfoEditor::newTagValueOK(QObject*)
{
    // The selected row has precedence; the row remembered at opening serves when the selection is
    // gone.
    ZRDictionary record = selectedTagListItem();
    if (record.isNil())
        record = m_infoNewTagRow;
    const QStringList tokens = m_infoNewTagTokenField ? uniqueStrings(m_infoNewTagTokenField->tokens()) : QStringList();
    if (!record.isNil() && !tokens.isEmpty()) {
        storeTagTypeValuesForTag(tokens, record);
        const QString joined = tokens.join(seperatorStringWithIndex(separatorIndex(), true));
        const QString old = Row::value(record);
        // The new tokens are added to the present value, not put in its place. The row is checked
        // just when the text really changes.
        const QString value = stringByAppendingComponentsString(old, joined, separatorIndex());
        if (value != old)
            record.setInteger(1, Row::EnabledKey);
        record.setObject(value, Row::ValueKey);
        infoTagRowsChanged();
    }
    // Closes the sheet in every case, also when no token was entered.
    newTagValueCancel(nullptr);
}

void ZRMainControllerInfoEditor::newTagValueCancel(QObject*)
{
    // The row is let go even if the sheet is already hidden, so that no row of an earlier edit is
    // kept.
    m_infoNewTagRow = ZRDictionary();
    if (m_infoNewTagPanel && m_infoNewTagPanel->isVisible())
        m_infoNewTagPanel->hide();
}
