// The batch-rename preview of the info panel and the rule table of the smart
// playlist editor, as the controller's table operations answer for them.

#include "app/tables/ZRMainControllerTables.h"

#include "app/ZRMainController.h"
#include "browser/table/ZRTableCellAppearance.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/search/ZRSortFunctions.h"
#include "metadata/smarteditor/ZRSmartPlaylistChoices.h"
#include "platform/ZRLocalizedString.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>

#include <algorithm>

namespace {
// Answers for two tables of the controller, reading their contents from it on each call and
// keeping no copy here. The rename preview pairs the info panel's movies with a list of new names
// by row number and accepts no edits. A rule is a dictionary whose keys are mostly the column
// identifiers; the two "Choose" pop-ups instead write their pick into "Tag" or "Value". An edit
// changes the rule in place with nothing written back, so it relies on the dictionary and array
// handles sharing their contents, and then has the model reload or redraw.
ZRMainController& controllerOf(ZRMainControllerTables* facet) { return static_cast<ZRMainController&>(*facet); }

// The rule table's value column, by position.
constexpr int kRuleValueColumn = 5;

// A missing table or selection model counts as not selected, so callers need no check of their
// own.
bool isSelectedRow(const QAbstractItemView* table, qsizetype row)
{
    return table && table->selectionModel() && table->selectionModel()->isRowSelected(int(row), QModelIndex());
}

void setExplanationShown(QWidget* field, bool shown)
{
    if (field)
        field->setVisible(shown);
}
} // namespace

// --- The batch-rename preview ---

qsizetype ZRMainControllerTables::batchRenameNumberOfRows()
{
    // The movies set the row count. The new names are looked up with the same row number, so both
    // lists must be in the same order.
    return controllerOf(this).infoMovieRepresentations().count();
}

ZRValue ZRMainControllerTables::batchRenameObjectValue(const QString& column, qsizetype row)
{
    ZRMainController& controller = controllerOf(this);
    // Answered before the movie lookup, because the arrow is the same in each row.
    if (column == QLatin1String("Arrow"))
        return arrowString();
    if (column != QLatin1String("Old") && column != QLatin1String("New"))
        return QString();
    const auto movie = controller.infoMovieRepresentations().objectAtIndex(row).objectAs<ZRMovieRepresentationPrototype>();
    const QString oldName = movie ? movie->displayNameWithExtension(false) : QString();
    if (column == QLatin1String("Old"))
        return oldName;
    const QString newName = controller.infoBatchRenameNewNames().objectAtIndex(row).toString();
    // Without a new name the old one is shown again, so an empty name and an unchanged one look
    // alike in this value. batchRenameWillDisplayCell tells them apart by colour.
    return newName.isEmpty() ? oldName : newName;
}

void ZRMainControllerTables::batchRenameWillDisplayCell(ZRTableCellAppearance& cell, const QString& column, qsizetype row)
{
    if (column != QLatin1String("New"))
        return;
    ZRMainController& controller = controllerOf(this);
    // A missing switch counts as off, which greys the whole column.
    const bool on = controller.infoBatchRenameSwitch() && controller.infoBatchRenameSwitch()->isChecked();
    const QPalette palette = QApplication::palette();
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::Text);
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    // Read from the list itself: batchRenameObjectValue would put the old name in place of an
    // empty one, and the red case below could not be detected.
    const QString newName = controller.infoBatchRenameNewNames().objectAtIndex(row).toString();
    const QString oldName = batchRenameObjectValue(QStringLiteral("Old"), row).toString();
    if (newName.isEmpty()) {
        // Composed forms are compared, so an "é" stored as one character equals an "e" followed by
        // a combining accent and does not count as a rename.
        cell.textColor = on ? QColor(Qt::red) : disabled;
    } else if (newName.normalized(QString::NormalizationForm_C) != oldName.normalized(QString::NormalizationForm_C)) {
        cell.textColor = on ? palette.color(QPalette::Active, QPalette::Text) : disabled;
        // Bold marks a changed name even while the switch is off; then just the colour is grey.
        font.setBold(true);
    } else {
        cell.textColor = disabled;
    }
    cell.font = font;
}

// --- The smart playlist editor's rules ---

qsizetype ZRMainControllerTables::rulesNumberOfRows()
{
    return controllerOf(this).currentlyEditedSmartPlaylistTags().count();
}

ZRValue ZRMainControllerTables::rulesObjectValue(const QString& column, qsizetype row)
{
    const ZRDictionary rule = controllerOf(this).currentlyEditedSmartPlaylistTags().objectAtIndex(row).toDictionary();
    // A rule may lack a key. The fallback has the type the column needs: a rule without "Action"
    // gives the number 0, one without "Value" an empty string.
    const ZRValue value = rule.isNil() ? ZRValue() : rule.objectForKey(column);
    if (!value.isNil())
        return value;
    // "ChooseTag" and "ChooseValue" are not stored by rulesSetObjectValue, so they normally read
    // as 0, the position of the pop-up's title item.
    static const QStringList numeric { QStringLiteral("Enabled"), QStringLiteral("Action"), QStringLiteral("ChooseTag"),
        QStringLiteral("ChooseValue") };
    return numeric.contains(column) ? ZRValue(qint64(0)) : ZRValue(QString());
}

bool ZRMainControllerTables::rulesCanEditColumn(const QString& column)
{
    const bool value = column == QLatin1String("Value");
    // Asking has a side effect: the explanation appears for "Value" and is hidden for any other
    // column, "Tag" included.
    setExplanationShown(controllerOf(this).smartPlaylistTagExplanationField(), value);
    return value || column == QLatin1String("Tag");
}

// Asked after rulesCanEditColumn has refused the column, so this decides about cells that are
// clicked rather than typed into.
bool ZRMainControllerTables::rulesShouldEditColumn(const QString& column)
{
    if (column == QLatin1String("Value")) {
        setExplanationShown(controllerOf(this).smartPlaylistTagExplanationField(), true);
        return false;
    }
    // Check box and pop-ups.
    return column != QLatin1String("Tag") && !column.isEmpty();
}

void ZRMainControllerTables::rulesSetObjectValue(
    QAbstractItemView* table, const ZRValue& edited, const QString& column, qsizetype row)
{
    ZRMainController& controller = controllerOf(this);
    ZRArray rules = controller.currentlyEditedSmartPlaylistTags();
    ZRDictionary rule = rules.objectAtIndex(row).toDictionary();
    if (rule.isNil())
        return;
    // Text loses its surrounding blanks before it is tested or stored; check box states and menu
    // positions pass unchanged.
    const ZRValue value = edited.isString() ? ZRValue(edited.toString().trimmed()) : edited;
    auto* model = table ? qobject_cast<ZRTableDataSourceModel*>(table->model()) : nullptr;
    QWidget* explanation = controller.smartPlaylistTagExplanationField();
    // The picked menu position, used by the two "Choose" branches alone.
    const qint64 chosen = value.longLongValue();

    if (column == QLatin1String("Tag")) {
        // A blank tag is refused and the rule keeps its former one.
        if (value.toString().isEmpty())
            return;
        rule.setObject(value, QStringLiteral("Tag"));
        // The new tag must be stored before sorting, as it decides the rule's place. The stable
        // sort leaves rules that compare equal in their previous order.
        std::stable_sort(rules.mutableList().begin(), rules.mutableList().end(),
            [](const ZRValue& a, const ZRValue& b) { return ZRSortTags(a, b) < 0; });
        if (model)
            model->reloadData();
        // Sorting may have moved the rule, say from row 3 to row 0. It is found by identity
        // because another rule may have the same contents.
        const qsizetype newRow = rules.indexOfObjectIdenticalTo(rule);
        if (table && table->model() && newRow >= 0) {
            const QModelIndex index = table->model()->index(int(newRow), 0);
            table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            table->scrollTo(index);
            // The row was selected just above, hence false. That selection is needed:
            // delayedEditTableViewCell gives up on a row that is not selected.
            tableViewEditColumnAfterDelayIfTabInRowSelectRowFirst(table, kRuleValueColumn, newRow, false);
        }
        return;
    }
    // Has its own branch because the other edits switch the rule on, which would make it
    // impossible to untick the box.
    if (column == QLatin1String("Enabled")) {
        rule.setObject(value, QStringLiteral("Enabled"));
    } else if (column == QLatin1String("ChooseTag")) {
        // Position 0 is the title and chooses nothing. Position 2 is names.at(1), so the names
        // must come in the order rulesWillDisplayCell lists them.
        if (chosen < 1)
            return;
        const QStringList names = controller.tagNamesWithPrefix(QString());
        rule.setObject(qint64(1), QStringLiteral("Enabled"));
        rule.setObject(chosen <= names.count() ? names.at(chosen - 1) : QString(), QStringLiteral("Tag"));
    } else if (column == QLatin1String("ChooseValue")) {
        if (chosen < 1)
            return;
        // Asked with the same arguments as for the menu, so that positions match. With 3 values,
        // positions 1 to 3 are values, 4 is the separator and 5 is "no value"; 5 > 3 stores an
        // empty string.
        const QStringList values = controller.valuesForTagPrefixPreferValuesFromMovieRepresentations(
            rule.stringForKey(QStringLiteral("Tag")), QString(), ZRArray());
        setExplanationShown(explanation, true);
        rule.setObject(qint64(1), QStringLiteral("Enabled"));
        // Past the values come a separator and "no value": both leave the value empty.
        rule.setObject(chosen <= values.count() ? values.at(chosen - 1) : QString(), QStringLiteral("Value"));
    } else {
        rule.setObject(qint64(1), QStringLiteral("Enabled"));
        rule.setObject(value, column);
        if (column == QLatin1String("Value"))
            setExplanationShown(explanation, true);
    }
    // A pick also changes cells beside the edited one, such as "Enabled" and "Tag", so more than
    // one cell needs repainting.
    if (model)
        model->redrawAll();
}

void ZRMainControllerTables::rulesWillDisplayCell(
    QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row)
{
    if (column == QLatin1String("Action")) {
        // The actions in the order of their codes: the chosen item's index is the code.
        const qint64 action = cell.objectValue.longLongValue();
        for (const ZRSmartPlaylistChoices::Item& choice : ZRSmartPlaylistChoices::tagActions()) {
            ZRTableMenuItem item;
            item.title = choice.title;
            // A rule without an action arrives here as 0 and so checks the choice whose code is 0.
            item.checked = choice.code == action;
            cell.menuItems.append(item);
        }
        return;
    }
    const bool chooseTag = column == QLatin1String("ChooseTag");
    if (!chooseTag && column != QLatin1String("ChooseValue"))
        return;
    // The first item is the pop-up's title; only the selected row's menu is filled.
    cell.menuItems = { ZRTableMenuItem() };
    if (!isSelectedRow(table, row))
        return;
    ZRMainController& controller = controllerOf(this);
    const QString tag = controller.currentlyEditedSmartPlaylistTags().objectAtIndex(row).toDictionary().stringForKey(
        QStringLiteral("Tag"));
    if (chooseTag) {
        const QStringList names = controller.tagNamesWithPrefix(QString());
        for (const QString& name : names) {
            ZRTableMenuItem item;
            item.title = name;
            // Case is ignored, so a rule with "genre" still checks an item named "Genre".
            item.checked = name.toLower() == tag.toLower();
            cell.menuItems.append(item);
        }
        if (names.isEmpty()) {
            ZRTableMenuItem none;
            none.title = ZRLocalizedString("no values defined yet");
            // Tells the user why the menu is empty; being disabled, it cannot be picked as a tag.
            none.enabled = false;
            cell.menuItems.append(none);
        }
        return;
    }
    const QString current = controller.currentlyEditedSmartPlaylistTags().objectAtIndex(row).toDictionary().stringForKey(
        QStringLiteral("Value"));
    const QStringList values = controller.valuesForTagPrefixPreferValuesFromMovieRepresentations(tag, QString(), ZRArray());
    for (const QString& value : values) {
        ZRTableMenuItem item;
        item.title = value;
        item.checked = value.toLower() == current.toLower();
        cell.menuItems.append(item);
    }
    // Without values there is no separator and "no value" sits at position 1. rulesSetObjectValue
    // still stores an empty string for it, since 1 > 0.
    if (!values.isEmpty())
        cell.menuItems.append(ZRTableMenuItem::separatorItem());
    ZRTableMenuItem none;
    none.title = ZRLocalizedString("no value");
    cell.menuItems.append(none);
}
