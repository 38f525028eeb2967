// Tag completion and tag values: the names and value components of the tag
// census for every editor that types a tag (the info panel's tag tables, the
// smart playlist editor's rules and subdividing tag field), the value check boxes
// of a tag row, and the token fields' paste rule.

#include "metadata/ZRMainControllerMetadata.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRSingleClickEditTableView.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMimeData>
#include <QTableView>

using Row = ZRInfoTagRow;

namespace {

ZRMainController& controllerOf(ZRMainControllerMetadata* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
int separatorIndex() { return defaults().integerForKey(QStringLiteral("Auto-Tag Separator")); }
bool autoAutoComplete() { return defaults().boolForKey(QStringLiteral("Auto-Auto-Complete")); }

// The rule table's columns, in its order: the tag name and the value.
constexpr int kRuleTagColumn = 1;
constexpr int kRuleValueColumn = 5;

// The cell a table edits now: its row and its column's place in the table's
// current order; {-1, -1} while it edits none. A table of ours knows it; another
// holds its field editor over the cell as the focused child of its viewport.
struct EditedCell {
    int row = -1;
    int column = -1;
};

EditedCell editedCellOf(QWidget* control)
{
    auto* table = qobject_cast<QAbstractItemView*>(control);
    if (!table)
        return {};
    QModelIndex index;
    if (auto* editable = qobject_cast<ZRSingleClickEditTableView*>(table)) {
        index = editable->currentEditor() ? editable->editedIndex() : QModelIndex();
    } else if (QWidget* editor = table->viewport()->focusWidget();
               editor && editor != table->viewport() && editor->isVisible()) {
        index = table->indexAt(editor->geometry().center());
    }
    if (!index.isValid())
        return {};
    const auto* grid = qobject_cast<QTableView*>(table);
    return { index.row(), grid ? grid->horizontalHeader()->visualIndex(index.column()) : index.column() };
}

// The text of the pasteboard's items; the clipboard here holds one text, whose
// lines stand for separate items.
QStringList pasteboardStrings(const QMimeData* pasteboard)
{
    return pasteboard && pasteboard->hasText() ? pasteboard->text().split(QLatin1Char('\n')) : QStringList();
}

} // namespace

// --- Names and values ---

QStringList ZRMainControllerMetadata::tagNamesWithPrefix(const QString& prefix)
{
    return ZRTagCompletion::tagNamesWithPrefix(controllerOf(this).allTagTypes(), prefix);
}

QStringList ZRMainControllerMetadata::valuesForTagPrefixPreferValuesFromMovieRepresentations(
    const QString& tag, const QString& prefix, const ZRArray& movies)
{
    return m_tagCompletion.valuesForTag(
        controllerOf(this).allTagTypes(), tag, prefix, movies, { separatorIndex(), autoAutoComplete() });
}

// --- The value check boxes ---

void ZRMainControllerMetadata::toggleTagValue(QObject* sender)
{
    QAbstractItemView* table = nullptr;
    ZRDictionary row;
    if (m_infoTagTagList && m_infoTagTagList->selectedRow() >= 0) {
        table = m_infoTagTagList;
        row = m_infoTags.objectAtIndex(0).toDictionary();
    } else if (m_infoTagPropertyList && m_infoTagPropertyList->selectedRow() >= 0) {
        table = m_infoTagPropertyList;
        row = m_infoTags.objectAtIndex(m_infoTagPropertyList->selectedRow() + 1).toDictionary();
    }
    if (row.isNil())
        return;
    QStringList values = valuesForTagPrefixPreferValuesFromMovieRepresentations(Row::name(row), QString(), ZRArray());
    if (values.isEmpty())
        values = QStringList { checkMarkString() };
    const int index = tagOfItem(sender);
    const auto* button = qobject_cast<const QAbstractButton*>(sender);
    if (!button || index < 0 || index >= values.size())
        return;
    const ZRValue old = row.objectForKey(Row::ValueKey);
    const QString oldValue = old.isNil() ? QStringLiteral("") : old.toString();
    QString value = button->isChecked() ? stringByAppendingComponentsString(oldValue, values.at(index), separatorIndex())
                                        : stringByDeletingComponentsString(oldValue, values.at(index), separatorIndex());
    if (value.isNull())
        value = QStringLiteral("");
    if (value != oldValue && !(old.isNil() && value.isEmpty()))
        row.setInteger(1, Row::EnabledKey);
    row.setObject(value, Row::ValueKey);
    // The rows stay: the table redraws and keeps its selection.
    if (auto* model = qobject_cast<ZRTableDataSourceModel*>(table->model()))
        model->redrawAll();
}

// --- Completion ---

QStringList ZRMainControllerMetadata::controlCompletionsForPrefixIndexOfSelectedItem(
    QWidget* control, const QString& prefix, int* selectedIndex)
{
    if (prefix.isEmpty() || !control)
        return {};
    const bool several = m_infoMovieRepresentations.count() >= 2;
    QStringList completions;
    if (control == smartPlaylistDividerTagTokenField()) {
        completions = tagNamesWithPrefix(prefix);
    } else if (control == m_infoTagTagList.data()) {
        if (editedCellOf(control).column != (several ? 2 : 1))
            return {};
        completions = valuesForTagPrefixPreferValuesFromMovieRepresentations(
            Row::name(m_infoTags.objectAtIndex(0).toDictionary()), prefix, ZRArray());
    } else if (control == m_infoTagPropertyList.data()) {
        const EditedCell cell = editedCellOf(control);
        if (cell.column != (several ? 3 : 2))
            return {};
        completions = valuesForTagPrefixPreferValuesFromMovieRepresentations(
            Row::name(m_infoTags.objectAtIndex(cell.row + 1).toDictionary()), prefix, ZRArray());
    } else if (control == smartPlaylistTagList()) {
        const EditedCell cell = editedCellOf(control);
        if (cell.column == kRuleTagColumn) {
            completions = tagNamesWithPrefix(prefix);
        } else if (cell.column == kRuleValueColumn) {
            const ZRDictionary rule = currentlyEditedSmartPlaylistTags().objectAtIndex(cell.row).toDictionary();
            completions = valuesForTagPrefixPreferValuesFromMovieRepresentations(
                rule.stringForKey(QStringLiteral("Tag")), prefix, ZRArray());
        } else {
            return {};
        }
    } else {
        return {};
    }
    completions = ZRTagCompletion::offeredCompletions(completions, prefix);
    if (!completions.isEmpty() && selectedIndex && !autoAutoComplete())
        *selectedIndex = -1;
    return completions;
}

QStringList ZRMainControllerMetadata::controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
    QWidget* control, const QString& partialWord, int* selectedIndex)
{
    return controlCompletionsForPrefixIndexOfSelectedItem(control, partialWord, selectedIndex);
}

// --- Token fields ---

QStringList ZRMainControllerMetadata::tokenFieldCompletionsForSubstringIndexOfTokenIndexOfSelectedItem(
    ZRTokenField* field, const QString& substring, qsizetype, int* selectedIndex)
{
    return controlCompletionsForPrefixIndexOfSelectedItem(field, substring, selectedIndex);
}

std::optional<QStringList> ZRMainControllerMetadata::tokenFieldCellReadFromPasteboard(
    ZRTokenField* field, const QMimeData* pasteboard)
{
    QStringList pieces;
    for (const QString& string : pasteboardStrings(pasteboard)) {
        for (const QString& piece : ZRTokenField::tokensFromString(string)) {
            if (!pieces.contains(piece))
                pieces.append(piece);
        }
    }
    // One word goes in as text, in place of the selection, and can be completed.
    if (pieces.size() == 1 && field && !field->isReadOnly()) {
        field->insert(pieces.first());
        pieces.append(IgnoreToken);
    }
    return pieces;
}

QStringList ZRMainControllerMetadata::tokenFieldCellShouldAddObjectsAtIndex(
    ZRTokenField*, const QStringList& tokens, qsizetype)
{
    return !tokens.isEmpty() && tokens.last() == IgnoreToken ? QStringList() : tokens;
}
