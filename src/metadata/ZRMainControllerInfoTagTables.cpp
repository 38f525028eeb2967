// The info panel's tag tables as the controller's table operations ask them
// (app/tables/ZRMainControllerTables.h), and the tag completion the rule table uses.

#include "metadata/ZRMainControllerMetadata.h"

#include "browser/table/ZRTableCellAppearance.h"

// Still to come with the info editor: the tag tables' rows, values, edits and display.

qsizetype ZRMainControllerMetadata::infoTagTableNumberOfRows(QAbstractItemView*) { return 0; }

ZRValue ZRMainControllerMetadata::infoTagTableObjectValue(QAbstractItemView*, const QString&, qsizetype) { return {}; }

void ZRMainControllerMetadata::infoTagTableSetObjectValue(QAbstractItemView*, const ZRValue&, const QString&, qsizetype) { }

bool ZRMainControllerMetadata::infoTagTableCanEditColumn(QAbstractItemView*, const QString&, qsizetype) { return false; }

bool ZRMainControllerMetadata::infoTagTableShouldEditColumn(QAbstractItemView*, const QString&, qsizetype) { return false; }

void ZRMainControllerMetadata::infoTagTableWillDisplayCell(
    QAbstractItemView*, ZRTableCellAppearance&, const QString&, qsizetype)
{
}

void ZRMainControllerMetadata::infoTagTableSelectionDidChange(QAbstractItemView*) { }

// Still to come with tag completion: the names and values of the tag census.

QStringList ZRMainControllerMetadata::tagNamesWithPrefix(const QString&) { return {}; }

QStringList ZRMainControllerMetadata::valuesForTagPrefixPreferValuesFromMovieRepresentations(
    const QString&, const QString&, const ZRArray&)
{
    return {};
}

QStringList ZRMainControllerMetadata::controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
    QWidget*, const QString&, int* selectedIndex)
{
    if (selectedIndex)
        *selectedIndex = -1;
    return {};
}
