// The controller's table operations with the real controller: which table asks,
// the table model that asks them, and the batch-rename preview's and the rule
// table's branches on plain tables (their editors come later).

#include "app/ZRAppTestFixture.h"

#include "app/tables/ZRMainControllerTables.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/items/ZRLibraryContainer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Registers small table views with the shared controller under outlet names and checks how it
// answers for each: row counts, cell values, looks, edits and selection. Tests hand the controller
// arrays of movies, new names or rules, reload the model, then read cells through the model or put
// the same question to the controller directly. Edits go the other way, from the model's setData
// through the controller into the rule dictionaries, which the tests still hold and read back. The
// arrays live in the controller, so the fixture empties them after each test.
ZRTableColumn column(const char* identifier, ZRTableCellKind kind = ZRTableCellKind::Text)
{
    return { QString::fromLatin1(identifier), QString::fromLatin1(identifier), kind };
}

// The rule starts with "Enabled" at 0, so a test can tell that an edit switched it on.
ZRDictionary rule(const QString& tag, const QString& value)
{
    return ZRDictionary { { "Tag", tag }, { "Value", value }, { "Enabled", qint64(0) } };
}

// A plain table over the controller, known to it under an outlet name.
struct ZRPlainTable {
    std::unique_ptr<QTableView> view = std::make_unique<QTableView>();
    ZRTableDataSourceModel* model = nullptr;

    ZRPlainTable(ZRMainController& controller, const char* outlet, const QList<ZRTableColumn>& columns)
    {
        // The model asks about the same view that is registered below. The controller tells tables
        // apart by their view, so both must be one object.
        model = new ZRTableDataSourceModel(&controller, view.get(), view.get());
        model->setColumns(columns);
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // A null outlet leaves the view unregistered, which gives the table the controller doesn't
        // know. Registration comes after the model is set, so the tests call reloadData once their
        // rows are in place.
        if (outlet)
            controller.setOutlet(QString::fromLatin1(outlet), view.get());
    }
    // Reads the display role. An index outside the table has no data and gives an empty string.
    QString value(int row, int column) const { return model->index(row, column).data().toString(); }
    // Asks for the look afresh on each call, so a changed switch or selection shows without a
    // reload. If the model has no look to give, the result is a default one.
    ZRTableCellAppearance appearance(int row, int column) const
    {
        return model->index(row, column).data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>();
    }
    // Replaces the earlier selection with the whole row. The current index stays as it was,
    // because select on the selection model doesn't move it.
    void select(int row)
    {
        view->selectionModel()->select(
            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

class ZRTableOperationsTest : public ::testing::Test {
protected:
    // The defaults are reset before the controller is fetched, so each test starts from default
    // settings.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    // Empties the arrays a test may have set, so the next test doesn't begin with this one's
    // movies, names or rules.
    void TearDown() override
    {
        controller->setInfoMovieRepresentations(ZRArray());
        controller->setInfoBatchRenameNewNames(ZRArray());
        controller->setCurrentlyEditedSmartPlaylistTags(ZRArray());
    }

    // Points at the controller the test support hands out by reference. The fixture doesn't own it
    // and must not delete it.
    ZRMainController* controller = nullptr;
    // The directory goes when the fixture is destroyed, which is after TearDown has taken the
    // movies in it away from the controller.
    std::unique_ptr<QTemporaryDir> folder;
};
} // namespace

TEST_F(ZRTableOperationsTest, ATableTheControllerDoesNotKnowHasNoRowsAndTakesNoEdits)
{
    ZRPlainTable stranger(*controller, nullptr, { column("Tag"), column("Value") });
    // One rule is set, so a count of 0 below comes from the unknown view and not from an empty
    // list.
    controller->setCurrentlyEditedSmartPlaylistTags(ZRArray { rule("Genre", "Drama") });
    EXPECT_EQ(controller->numberOfRowsInTableView(stranger.view.get()), 0);
    EXPECT_EQ(stranger.model->rowCount(), 0);
    EXPECT_TRUE(controller->tableViewObjectValueForTableColumnRow(stranger.view.get(), "Tag", 0).isNil());
    EXPECT_FALSE(controller->tableViewShouldEditTableColumnRow(stranger.view.get(), "Tag", 0));
    // A null view counts as an unknown table and has no rows.
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0);
}

TEST_F(ZRTableOperationsTest, TheBatchRenamePreviewShowsOldArrowAndNewNamesAndIsNeverEditedOrSelected)
{
    // "Other" is a column the preview has no content for; its cells must come out empty.
    ZRPlainTable preview(*controller, "infoBatchRenameList", { column("Old"), column("Arrow"), column("New"), column("Other") });
    controller->setInfoMovieRepresentations(ZRArray { makeMovie(folder->path(), "Alpha"), makeMovie(folder->path(), "Beta"),
        makeMovie(folder->path(), "Gamma") });
    // The new names reach the second movie only, and its entry is empty.
    controller->setInfoBatchRenameNewNames(ZRArray { QStringLiteral("Alpha 1"), QString() });
    preview.model->reloadData();
    ASSERT_EQ(preview.model->rowCount(), 3);
    // Row 0 has a new name and shows "Alpha 1". Row 1 has an empty entry and row 2 has none at
    // all, since there are two names for three movies; both fall back to the movie's own name.
    const struct {
        int row;
        const char *oldName, *newName;
    } cases[] = { { 0, "Alpha", "Alpha 1" }, { 1, "Beta", "Beta" }, { 2, "Gamma", "Gamma" } };
    for (const auto& c : cases) {
        EXPECT_EQ(preview.value(c.row, 0), QString::fromUtf8(c.oldName)) << c.row;
        EXPECT_EQ(preview.value(c.row, 1), QString(QChar(0x2192))) << c.row;
        EXPECT_EQ(preview.value(c.row, 2), QString::fromUtf8(c.newName)) << c.row;
        EXPECT_EQ(preview.value(c.row, 3), QString()) << c.row;
        EXPECT_FALSE(preview.model->flags(preview.model->index(c.row, 2)).testFlag(Qt::ItemIsEditable)) << c.row;
        EXPECT_FALSE(preview.model->flags(preview.model->index(c.row, 0)).testFlag(Qt::ItemIsSelectable)) << c.row;
    }
    // Fails only if setData reports success and the cell then shows "X". A refusal, or an accepted
    // call that changes nothing, both pass.
    EXPECT_FALSE(preview.model->setData(preview.model->index(0, 2), QStringLiteral("X"), Qt::EditRole)
        && preview.value(0, 2) == QStringLiteral("X"));
}

TEST_F(ZRTableOperationsTest, TheBatchRenamePreviewMarksEmptyChangedAndUnchangedNewNames)
{
    ZRPlainTable preview(*controller, "infoBatchRenameList", { column("Old"), column("Arrow"), column("New") });
    QCheckBox batchSwitch;
    // The switch decides between the live colours and the disabled one, so the loop can flip it
    // without touching the names.
    controller->setOutlet(QStringLiteral("infoBatchRenameSwitch"), &batchSwitch);
    // "Caf\u00e9" written decomposed is the same name as the precomposed one.
    controller->setInfoMovieRepresentations(ZRArray { makeMovie(folder->path(), "One"), makeMovie(folder->path(), "Two"),
        makeMovie(folder->path(), QString::fromUtf8("Caf\u00e9")) });
    controller->setInfoBatchRenameNewNames(
        ZRArray { QString(), QStringLiteral("Second"), QString::fromUtf8("Cafe\u0301") });
    preview.model->reloadData();
    // The expected colours come from the application's palette, so the test holds under any style.
    const QColor disabled = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::Text);
    // An empty new name is red while the switch is on. A changed one has the text colour and is
    // bold, and stays bold in the disabled colour when the switch is off. The third differs from
    // the old name only in how its accent is encoded, so it counts as unchanged: disabled colour
    // and plain, even with the switch on.
    const struct {
        bool on;
        int row;
        QColor color;
        bool bold;
    } cases[] = { { true, 0, QColor(Qt::red), false }, { false, 0, disabled, false }, { true, 1, text, true },
        { false, 1, disabled, true }, { true, 2, disabled, false } };
    for (const auto& c : cases) {
        batchSwitch.setChecked(c.on);
        const ZRTableCellAppearance cell = preview.appearance(c.row, 2);
        EXPECT_EQ(cell.textColor, c.color) << c.row << c.on;
        // The font is optional and is dereferenced next, so a missing one has to end the test
        // here.
        ASSERT_TRUE(cell.font.has_value());
        EXPECT_EQ(cell.font->bold(), c.bold) << c.row << c.on;
        EXPECT_EQ(cell.font->pointSizeF(), 11);
    }
    // An invalid colour means that none was set. Row 1 is the changed name, so its "Old" cell
    // would be the likely one to be marked by mistake.
    EXPECT_FALSE(preview.appearance(1, 0).textColor.isValid()) << "only the new names are marked";
}

TEST_F(ZRTableOperationsTest, RuleValuesAnswerZeroOrEmptyWhereTheRuleHasNone)
{
    ZRPlainTable rules(*controller, "smartPlaylistTagList",
        { column("Enabled", ZRTableCellKind::CheckBox), column("Tag"), column("ChooseTag", ZRTableCellKind::PopUp),
            column("Action", ZRTableCellKind::PopUp), column("Value"), column("ChooseValue", ZRTableCellKind::PopUp) });
    // The rule holds nothing but its tag, so the other columns have to answer without a stored
    // value.
    controller->setCurrentlyEditedSmartPlaylistTags(ZRArray { ZRDictionary { { "Tag", "Genre" } } });
    rules.model->reloadData();
    const struct {
        const char* column;
        ZRValue expected;
    } cases[] = { { "Enabled", qint64(0) }, { "Action", qint64(0) }, { "ChooseTag", qint64(0) },
        { "ChooseValue", qint64(0) }, { "Value", QString() }, { "Tag", QStringLiteral("Genre") } };
    for (const auto& c : cases) {
        // Asks the controller directly, so the type of the answer can be checked before the model
        // turns it into display text.
        const ZRValue value = controller->tableViewObjectValueForTableColumnRow(rules.view.get(), c.column, 0);
        EXPECT_TRUE(value.isEqual(c.expected)) << c.column;
        // Tells an empty string from a zero: "Value" must stay text even when the rule has none,
        // while the check box and pop-ups need a number.
        EXPECT_EQ(value.isString(), c.expected.isString()) << c.column;
    }
}

TEST_F(ZRTableOperationsTest, RuleEditsEnableTheRuleAndShowTheExplanationForValues)
{
    ZRPlainTable rules(*controller, "smartPlaylistTagList",
        { column("Enabled", ZRTableCellKind::CheckBox), column("Tag"), column("ChooseTag", ZRTableCellKind::PopUp),
            column("Action", ZRTableCellKind::PopUp), column("Value"), column("ChooseValue", ZRTableCellKind::PopUp) });
    QLabel explanation;
    QPushButton deleteButton;
    controller->setOutlet(QStringLiteral("smartPlaylistTagExplanationField"), &explanation);
    controller->setOutlet(QStringLiteral("smartPlaylistTagDeleteButton"), &deleteButton);
    // This handle and the array's element share one dictionary, so edits made through the model
    // can be read back from it.
    ZRDictionary genre = rule("Genre", "Drama");
    controller->setCurrentlyEditedSmartPlaylistTags(ZRArray { genre });
    rules.model->reloadData();
    QTableView* view = rules.view.get();

    // Which cells edit how: text in "Tag" and "Value", clicks in the check box and pop-ups.
    const struct {
        const char* column;
        bool canEdit, shouldEdit;
    } editing[] = { { "Enabled", false, true }, { "Tag", true, true }, { "ChooseTag", false, true },
        { "Action", false, true }, { "Value", true, true }, { "", false, false } };
    // The first question is about typing text into a cell, the second about any edit at all. A
    // column with no identifier refuses both.
    for (const auto& c : editing) {
        EXPECT_EQ(controller->tableViewCanEditColumnWithIdentifierRow(view, c.column, 0), c.canEdit) << c.column;
        EXPECT_EQ(controller->tableViewShouldEditTableColumnRow(view, c.column, 0), c.shouldEdit) << c.column;
    }
    // The question has a side effect: asking about "Value" shows the explanation label, and asking
    // about another column hides it. The answer itself was checked above.
    controller->tableViewCanEditColumnWithIdentifierRow(view, "Value", 0);
    EXPECT_FALSE(explanation.isHidden());
    controller->tableViewCanEditColumnWithIdentifierRow(view, "Tag", 0);
    EXPECT_TRUE(explanation.isHidden()) << "asking for another column hides the explanation";

    // Columns are numbered in the order given above: 0 "Enabled", 1 "Tag", 2 "ChooseTag", 3
    // "Action", 4 "Value", 5 "ChooseValue".
    rules.model->setData(rules.model->index(0, 3), qint64(2), Qt::EditRole);
    EXPECT_EQ(genre.integerForKey("Action"), 2);
    EXPECT_EQ(genre.integerForKey("Enabled"), 1) << "any edit of the action enables the rule";
    // Put back to 0 by hand, as the action edit has just set it to 1 and the next edit must be
    // seen to do so itself.
    genre.setObject(qint64(0), "Enabled");
    rules.model->setData(rules.model->index(0, 4), QStringLiteral("  Crime "), Qt::EditRole);
    EXPECT_EQ(genre.stringForKey("Value"), QStringLiteral("Crime")) << "text is trimmed";
    EXPECT_EQ(genre.integerForKey("Enabled"), 1);
    EXPECT_FALSE(explanation.isHidden());
    // The check box stores what it is given. Were it to enable the rule like the other edits, a
    // rule could never be switched off.
    rules.model->setData(rules.model->index(0, 0), qint64(0), Qt::EditRole);
    EXPECT_EQ(genre.integerForKey("Enabled"), 0);

    // Pop-up indexes below 1 do nothing; past the known names or values the text
    // becomes empty (the value pop-up's last item is "no value").
    rules.model->setData(rules.model->index(0, 2), qint64(0), Qt::EditRole);
    rules.model->setData(rules.model->index(0, 5), qint64(0), Qt::EditRole);
    EXPECT_EQ(genre.stringForKey("Tag"), QStringLiteral("Genre"));
    EXPECT_EQ(genre.stringForKey("Value"), QStringLiteral("Crime"));
    // Still 0 from the check box, so the ignored pop-up indexes didn't enable the rule either.
    EXPECT_EQ(genre.integerForKey("Enabled"), 0);
    // Index 2 lies past the known values, so "Crime" becomes empty. Unlike index 0 this counts as
    // an edit, and "Enabled" goes from 0 to 1.
    rules.model->setData(rules.model->index(0, 5), qint64(2), Qt::EditRole);
    EXPECT_EQ(genre.stringForKey("Value"), QString());
    EXPECT_EQ(genre.integerForKey("Enabled"), 1);

    // The delete button follows the selection.
    rules.select(0);
    // The test calls the handler itself after each change of selection; the button's state then
    // depends on whether the view has a selected row.
    controller->tableViewSelectionDidChange(view);
    EXPECT_TRUE(deleteButton.isEnabled());
    view->clearSelection();
    controller->tableViewSelectionDidChange(view);
    EXPECT_FALSE(deleteButton.isEnabled());
}

TEST_F(ZRTableOperationsTest, RenamingARuleSortsTheRulesSelectsItAndTabGoesOnInItsValue)
{
    ZRPlainTable rules(*controller, "smartPlaylistTagList",
        { column("Enabled", ZRTableCellKind::CheckBox), column("Tag"), column("ChooseTag", ZRTableCellKind::PopUp),
            column("Action", ZRTableCellKind::PopUp), column("Value"), column("ChooseValue", ZRTableCellKind::PopUp) });
    rules.view->resize(600, 300);
    // The view has to be on screen, because an editor inside a hidden view never becomes visible.
    rules.view->show();
    ZRDictionary cast = rule("Cast", "A"), genre = rule("Genre", "B"), year = rule("Year", "1999");
    // The controller sorts this very array, so the new order can be read from it below.
    ZRArray all { cast, genre, year };
    controller->setCurrentlyEditedSmartPlaylistTags(all);
    rules.model->reloadData();

    // A single blank is trimmed to nothing, so the rule keeps "Cast".
    rules.model->setData(rules.model->index(0, 1), QStringLiteral(" "), Qt::EditRole);
    EXPECT_EQ(cast.stringForKey("Tag"), QStringLiteral("Cast")) << "an empty name is refused";

    {
        // Makes a Tab press the current event until the block ends. The edit must happen inside
        // the block, since that is how the controller learns which key ended it.
        ZRCurrentEvent::Scope tab(ZRCurrentEvent::keyDown(Qt::Key_Tab));
        rules.model->setData(rules.model->index(0, 1), QStringLiteral("Zone"), Qt::EditRole);
    }
    // With "Cast" renamed to "Zone" the order becomes "Genre", "Year", "Zone", so the rule moves
    // from row 0 to row 2. The search goes by identity, as the rule's content has changed.
    EXPECT_EQ(all.indexOfObjectIdenticalTo(cast), 2) << "sorted by tag name";
    EXPECT_TRUE(rules.view->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(rules.value(2, 1), QStringLiteral("Zone"));
    // Tab goes on editing the value of the renamed rule's row.
    const auto editor = [&] { return rules.view->viewport()->findChild<QLineEdit*>(); };
    // The editor may open only after control returns to the event loop, so the test waits up to
    // two seconds for it.
    EXPECT_TRUE(waitUntil([&] { return editor() && editor()->isVisible(); }, 2000));
    EXPECT_EQ(rules.view->currentIndex(), rules.model->index(2, 5));
    // Escape closes the editor, so the last check can't mistake it for one opened by the second
    // rename. The failed expectation above wouldn't stop the test, hence the guard.
    if (editor())
        QTest::keyClick(editor(), Qt::Key_Escape);

    // Without Tab the edit ends there.
    rules.model->setData(rules.model->index(1, 1), QStringLiteral("Beta"), Qt::EditRole);
    // Lets the event loop run, so that an editor opened with a delay would show up before the
    // check.
    QTest::qWait(20);
    // Row 1 held "Year". As "Beta" it sorts before "Genre" and "Zone" and moves to row 0.
    EXPECT_EQ(all.indexOfObjectIdenticalTo(year), 0);
    EXPECT_TRUE(rules.view->selectionModel()->isRowSelected(0, QModelIndex()));
    // A closed editor can remain a child of the viewport until it is deleted, so visibility counts
    // as well as existence.
    EXPECT_FALSE(editor() && editor()->isVisible());
}

TEST_F(ZRTableOperationsTest, TheRulePopUpsListNamesAndValuesInTheSelectedRowOnly)
{
    ZRPlainTable rules(*controller, "smartPlaylistTagList",
        { column("Enabled", ZRTableCellKind::CheckBox), column("Tag"), column("ChooseTag", ZRTableCellKind::PopUp),
            column("Action", ZRTableCellKind::PopUp), column("Value"), column("ChooseValue", ZRTableCellKind::PopUp) });
    // Two rules, so that one row can be selected while the other shows the short menu.
    controller->setCurrentlyEditedSmartPlaylistTags(ZRArray { rule("Genre", ""), rule("Year", "") });
    rules.model->reloadData();
    rules.select(1);
    EXPECT_EQ(rules.appearance(0, 2).menuItems.count(), 1) << "an unselected row keeps the title item only";
    // No tag has values yet: the tag pop-up says so, the value pop-up offers "no value".
    const QList<ZRTableMenuItem> tags = rules.appearance(1, 2).menuItems;
    // The count is asserted because reading item 1 of a shorter list is out of range.
    ASSERT_EQ(tags.count(), 2);
    EXPECT_EQ(tags.at(1).title, QStringLiteral("no values defined yet"));
    EXPECT_FALSE(tags.at(1).enabled);
    const QList<ZRTableMenuItem> values = rules.appearance(1, 5).menuItems;
    ASSERT_EQ(values.count(), 2);
    EXPECT_EQ(values.at(1).title, QStringLiteral("no value"));
    // "no value" is a real choice that empties the rule's value, so it can be picked, while the
    // notice in the tag pop-up cannot.
    EXPECT_TRUE(values.at(1).enabled);
}

TEST_F(ZRTableOperationsTest, TheModelHandsValuesAppearanceAndEditsThroughTheController)
{
    // With just two columns, 0 is "Tag" and 1 is "Value" here.
    ZRPlainTable rules(*controller, "smartPlaylistTagList", { column("Tag"), column("Value") });
    ZRDictionary genre = rule("Genre", "Drama");
    controller->setCurrentlyEditedSmartPlaylistTags(ZRArray { genre });
    rules.model->reloadData();
    // The index stays usable through the edit below, because changing a value neither adds nor
    // moves rows.
    const QModelIndex value = rules.model->index(0, 1);
    EXPECT_EQ(value.data(Qt::DisplayRole).toString(), QStringLiteral("Drama"));
    EXPECT_EQ(value.data(ZRTableObjectValueRole).value<ZRValue>().toString(), QStringLiteral("Drama"));
    EXPECT_EQ(value.data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>().objectValue.toString(),
        QStringLiteral("Drama"));
    EXPECT_EQ(value.data(Qt::ToolTipRole).toString(), QStringLiteral("Drama")) << "a string value is its own tooltip";
    EXPECT_EQ(rules.model->headerData(1, Qt::Horizontal, ZRTableColumnIdentifierRole).toString(), QStringLiteral("Value"));
    EXPECT_TRUE(rules.model->flags(value).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(rules.model->setData(value, QStringLiteral("Crime"), Qt::EditRole));
    EXPECT_EQ(genre.stringForKey("Value"), QStringLiteral("Crime"));
    EXPECT_FALSE(rules.model->index(1, 0).isValid()) << "one row";
    // An array is shown as its items joined by "; ". The method is static and needs no table.
    EXPECT_EQ(ZRTableDataSourceModel::displayStringForValue(ZRArray { QStringLiteral("Drama"), QStringLiteral("Crime") }),
        QStringLiteral("Drama; Crime"));
    EXPECT_EQ(ZRTableDataSourceModel::displayStringForValue(qint64(42)), QStringLiteral("42"));
}
