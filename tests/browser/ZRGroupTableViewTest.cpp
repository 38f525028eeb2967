/*
 * Checks that a table's column order, visibility and widths survive being stored in the defaults
 * and restored into another table. The tables share one model and one autosave name, and the
 * defaults key is built from that name, so the second and third table read what was stored for the
 * first.
 */
#include "browser/ZRGroupTableView.h"

#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {
const QStringList kColumns { "GroupListName", "GroupListTime", "GroupListDate", "GroupListRating" };

std::unique_ptr<QStandardItemModel> makeModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, int(kColumns.count()));
    for (int column = 0; column < kColumns.count(); ++column)
        model->setHeaderData(column, Qt::Horizontal, kColumns.at(column), Qt::UserRole);
    return model;
}

QStringList shownColumns(const ZRGroupTableView& table)
{
    QStringList shown;
    const QHeaderView* header = table.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Goes through the places on screen and asks which column stands there, so the result has
        // the order the user sees and not that of the model.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.append(table.columnIdentifier(logical));
    }
    return shown;
}
} // namespace

TEST(ZRGroupTableView, ShownColumnsRoundTripThroughTheDefaults)
{
    ZRTestEnvironment::resetUserDefaults();
    auto model = makeModel();
    ZRGroupTableView table;
    table.setAutosaveName(QStringLiteral("Group List"));
    table.setModel(model.get());
    EXPECT_EQ(table.visibleTableColumnsUserDefaultsKey(), "ZRGroupTableView Visible Columns Group List");

    QHeaderView* header = table.horizontalHeader();
    // Hidden and resized sections are named by logical index, but moveSection() takes places on
    // screen, hence visualIndex(3). The order becomes 3, 0, 1, 2; with 2 hidden, three columns are
    // left to store.
    header->setSectionHidden(2, true);
    header->moveSection(header->visualIndex(3), 0);
    header->resizeSection(1, 123);
    table.storeTableColumns();
    EXPECT_EQ(
        ZRUserDefaults::standardUserDefaults().arrayForKey(table.visibleTableColumnsUserDefaultsKey()).count(), 3);

    ZRGroupTableView restored;
    restored.setAutosaveName(QStringLiteral("Group List"));
    restored.setModel(model.get());
    restored.restoreTableColumns();
    EXPECT_EQ(shownColumns(restored), (QStringList { "GroupListRating", "GroupListName", "GroupListTime" }));
    EXPECT_EQ(restored.horizontalHeader()->sectionSize(1), 123);

    // Data that cannot be read, or names no column: the table keeps its columns.
    ZRUserDefaults::standardUserDefaults().setObject(
        ZRArray {
            QByteArray("junk"), ZRArchiving::archivedData(ZRDictionary { { "Identifier", "GroupListNothing" } }) },
        table.visibleTableColumnsUserDefaultsKey());
    ZRGroupTableView untouched;
    untouched.setAutosaveName(QStringLiteral("Group List"));
    untouched.setModel(model.get());
    untouched.restoreTableColumns();
    EXPECT_EQ(shownColumns(untouched), kColumns);
}
