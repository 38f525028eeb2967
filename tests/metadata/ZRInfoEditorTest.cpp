// The info editor with the real controller, the "Meta" panel and real movies in a
// library: opening for one and several movies, the rating switch, OK, Cancel and
// what it keeps, stepping, the batch-rename question, and the bad inputs.

#include "app/ZRAppTestFixture.h"

#include "app/ZRButtonImage.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/tags/ZRTagDictionary.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "platform/gui/ZRTokenField.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using Row = ZRInfoTagRow;

// Drives the info panel of the main controller as its menu item does and checks what reaches the
// movies. Set-up puts three movies into a small library, open() hands some of them over, and the
// tests edit fields and rows before infoOK() writes them or infoCancel() drops them. The
// controller outlives each test, so tear-down closes the panel and takes the library and the alert
// runner away again. Questions are answered by that runner, which notes the message and returns
// alertAnswer.
class ZRInfoEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        // The persistent names outlive a test in the controller, as they outlive a panel.
        controller->infoPersistentTagNames().removeAllObjects();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // The order is fixed, because alpha(), bravo() and charlie() read positions 0, 1 and 2,
        // and the stepping test relies on it.
        for (const char* name : { "Alpha", "Bravo", "Charlie" })
            movies.append(makeMovie(folder->path(), QString::fromLatin1(name)));
        // Alpha and Bravo disagree on the genre and Charlie has none. The tests for merged rows,
        // multiple values and renaming start from this.
        alpha()->setValueForTag(QStringLiteral("Drama"), QStringLiteral("Genre"));
        bravo()->setValueForTag(QStringLiteral("War"), QStringLiteral("Genre"));
        alpha()->setValueForTag(QStringLiteral("Alpha's notes"), QStringLiteral("Notes"));
        ZRArray children = ZRArray::create();
        for (const auto& movie : movies)
            children.addObject(movie);
        group = makeGroup(QStringLiteral("Comedy"), children);
        ZRDictionary section = makeGroup(QStringLiteral("Movies"), ZRArray { group });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }) });
        // The genres are set before this call, so the library's counts include them. A test that
        // needs changed counts has to call it again before it opens the panel.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // The runner reads alertAnswer only when a question comes up, so a test can choose its
        // answer after set-up. Message text and buttons are ignored.
        controller->setLibraryAlertRunner([this](const QString& message, const QString&, const QStringList&) {
            alerts.append(message);
            return alertAnswer;
        });
    }
    void TearDown() override
    {
        // A test may end with the panel open, by design or after a failed assertion. While it is
        // visible, the next request would only switch chapters, so it is closed here. The window
        // is null if nothing was ever opened.
        if (controller->infoWindow() && controller->infoWindow()->isVisible())
            controller->infoCancel(nullptr);
        // The runner holds a pointer to this fixture, which is gone after the test while the
        // controller lives on.
        controller->setLibraryAlertRunner({});
        // The library is emptied while the movies' folder still exists; the folder goes only with
        // the fixture's members.
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    std::shared_ptr<ZRMovieRepresentationOriginal> alpha() { return movies[0]; }
    std::shared_ptr<ZRMovieRepresentationOriginal> bravo() { return movies[1]; }
    std::shared_ptr<ZRMovieRepresentationOriginal> charlie() { return movies[2]; }

    // Opens the panel as a menu item with an info record does.
    void open(const QList<std::shared_ptr<ZRMovieRepresentationOriginal>>& edited, int chapter = 0)
    {
        ZRArray list = ZRArray::create();
        for (const auto& movie : edited)
            list.addObject(movie);
        QAction item;
        // The "tag" property picks the chapter to show: 0 for the first tab, 1 for the second.
        item.setProperty("tag", chapter);
        ZRDictionary record { { "Movies", list } };
        // The pool is what previous and next step through, in this order. Only a single movie gets
        // one, as stepping is not offered for several.
        if (edited.size() == 1)
            record.setObject(ZRArray { movies[0], movies[1], movies[2] }, QStringLiteral("Pool"));
        setRepresentedObject(&item, record);
        controller->showMovieInfo(&item);
    }
    // Finds a row by name without regard to case, and gives a nil dictionary if there is none. A
    // row found here shares its contents with the controller, so setting an object in it changes
    // what infoOK() writes.
    ZRDictionary row(const QString& name)
    {
        for (const ZRValue& value : controller->infoTags()) {
            if (Row::name(value.toDictionary()).compare(name, Qt::CaseInsensitive) == 0)
                return value.toDictionary();
        }
        return {};
    }
    // The property table's row of the named tag.
    int propertyRow(const QString& name)
    {
        // Row 0 of infoTags() is the "Tags" row, which the other table shows, so the property
        // table is shifted by one: index 3 is its row 2. The lookup goes by identity, which works
        // because row() hands out the controller's own dictionary. The "Tags" row itself gives -1,
        // and so does a negative index.
        const qsizetype index = controller->infoTags().indexOfObjectIdenticalTo(row(name));
        return index < 1 ? -1 : int(index - 1);
    }
    ZRTableDataSourceModel* modelOf(QAbstractItemView* table)
    {
        return qobject_cast<ZRTableDataSourceModel*>(table->model());
    }
    // An edit of a cell as the table's editor hands it over.
    void edit(QAbstractItemView* table, const ZRValue& value, const char* column, qsizetype row)
    {
        controller->tableViewSetObjectValueForTableColumnRow(table, value, QString::fromLatin1(column), row);
    }
    // Batch rename on: the first movie's name is replaced, the others stay.
    void renameAlphaTo(const QString& name)
    {
        controller->infoBatchRenameSwitch()->setChecked(true);
        controller->infoBatchRenameActionSelector()->setCurrentIndex(1);
        controller->infoBatchRenameFRegExSwitch()->setChecked(false);
        // The text to find is Alpha's name at this moment, so the helper can be used again after a
        // renaming. With regular expressions off it is matched literally, and "Bravo" does not
        // contain it.
        controller->infoBatchRenameFFindField()->setText(alpha()->displayName());
        controller->infoBatchRenameFReplaceField()->setText(name);
    }
    static QString tagOf(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const char* key)
    {
        // A missing tag gives a null string. Tests that expect a removed tag ask for isNull(),
        // which an empty but stored value need not satisfy.
        return ZRTagDictionary::valueForKey(movie->tags(), QString::fromLatin1(key));
    }

    // Not owned: it points to the controller that controllerWithMainWindow() returns by reference.
    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    ZRDictionary group;
    QStringList alerts;
    // The button the runner presses. For a batch rename 0 goes ahead and 1 cancels; for a property
    // 0 renames in the selected movies, 1 cancels and 2 renames everywhere.
    int alertAnswer = 0;
};
} // namespace

TEST_F(ZRInfoEditorTest, OneMovieShowsItsInfoAndHidesTheRatingSwitch)
{
    open({ alpha() });
    ASSERT_TRUE(controller->infoWindow());
    EXPECT_TRUE(controller->infoWindow()->isVisible());
    EXPECT_EQ(controller->infoWindow()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(controller->infoWindow()->windowTitle(), QStringLiteral("\"Alpha\""));
    EXPECT_EQ(controller->infoNameField()->text(), QStringLiteral("Alpha"));
    EXPECT_FALSE(controller->infoNameField()->isHidden());
    EXPECT_EQ(controller->infoLocationField()->text(), QStringLiteral("Show in Finder"));
    EXPECT_EQ(controller->infoChapterSelector()->tabText(1), QStringLiteral("Info"));
    // With one movie there is nothing to decide about taking over a value, so the switches for
    // rating and notes stay hidden.
    EXPECT_TRUE(controller->infoRatingSwitch()->isHidden());
    EXPECT_TRUE(controller->infoTagNotesSwitch()->isHidden());
    EXPECT_EQ(controller->infoTagNotesField()->toPlainText(), QStringLiteral("Alpha's notes"));
    // The siblings are the pool: previous and next show.
    EXPECT_EQ(controller->infoMovieRepresentationsPool().count(), 3);
    EXPECT_FALSE(controller->infoNextButton()->isHidden());
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Drama"));
    // propertyRow() relies on this row being the first.
    EXPECT_TRUE(Row::isTagsRow(controller->infoTags().objectAtIndex(0).toDictionary()));
    ZRSaveScreenshot(QStringLiteral("info-one-movie"));
    // A second request while it shows only selects the chapter.
    QAction info;
    info.setProperty("tag", 1);
    // This item carries no record of movies. The visible panel therefore keeps its one movie and
    // merely changes the tab.
    controller->showMovieInfo(&info);
    EXPECT_EQ(controller->infoChapterSelector()->currentIndex(), 1);
    EXPECT_EQ(controller->infoMovieRepresentations().count(), 1);
    ZRSaveScreenshot(QStringLiteral("info-one-movie-info-chapter"));
}

TEST_F(ZRInfoEditorTest, TheRatingSwitchByMovieCount)
{
    // The columns after count describe the switch, and shown is the rating displayed. Where the
    // movies agree, the switch is checked but cannot be changed. Where they differ it starts
    // unchecked and can be ticked. Ratings of 2 and 4 show 5, which is neither of them nor their
    // mean.
    const struct {
        const char* what;
        int alphaRating, bravoRating;
        bool showAll;
        int count;
        bool hidden, enabled, checked;
        int shown;
    } cases[] = {
        { "one movie", 3, 0, false, 1, true, false, true, 3 },
        { "one movie, every check box shown", 3, 0, true, 1, true, false, true, 3 },
        { "several with one rating", 2, 2, false, 2, true, false, true, 2 },
        { "several with one rating, every check box shown", 2, 2, true, 2, false, false, true, 2 },
        { "several with different ratings", 2, 4, false, 2, false, true, false, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alpha()->setRatingFloatValue(float(c.alphaRating));
        bravo()->setRatingFloatValue(float(c.bravoRating));
        // Set in each pass, because the value of the pass before would otherwise still hold.
        appDefaults().setBool(c.showAll, QStringLiteral("Show All Tag Editor Checkboxes"));
        open(c.count == 1 ? QList { alpha() } : QList { alpha(), bravo() });
        EXPECT_EQ(controller->infoRatingSwitch()->isHidden(), c.hidden);
        EXPECT_EQ(controller->infoRatingSwitch()->isEnabled(), c.enabled);
        EXPECT_EQ(controller->infoRatingSwitch()->isChecked(), c.checked);
        EXPECT_EQ(controller->infoRatingSelector()->rating(), c.shown);
        // Without closing the panel, the next open() would only select a chapter and the case
        // would test the movies of the one before.
        controller->infoCancel(nullptr);
    }
}

TEST_F(ZRInfoEditorTest, SeveralMoviesMergeTheirRowsAndOKWritesThem)
{
    open({ alpha(), bravo() });
    EXPECT_EQ(controller->infoWindow()->windowTitle(), QStringLiteral("2 movies"));
    EXPECT_TRUE(controller->infoNameField()->isHidden());
    EXPECT_EQ(controller->infoChapterSelector()->tabText(1), QStringLiteral("Names"));
    EXPECT_TRUE(controller->infoNextButton()->isHidden());
    // The genres disagree; the notes only the first movie has.
    const ZRDictionary genre = row("Genre");
    EXPECT_EQ(Row::value(genre), QString());
    EXPECT_FALSE(Row::isEnabled(genre));
    // Both movies have a genre, so the counter is 2 although no common value can be shown.
    EXPECT_EQ(genre.longLongForKey(Row::CounterKey), 2);
    EXPECT_FALSE(controller->infoTagNotesSwitch()->isHidden());
    EXPECT_FALSE(controller->infoTagNotesSwitch()->isChecked());
    ZRSaveScreenshot(QStringLiteral("info-several-movies"));

    // A new value for both, the rating for both; the notes stay each movie's own.
    ZRDictionary tags = row("Tags");
    // Neither movie has tags yet, so they agree on this row and the new value goes to both, with
    // no check box to tick first.
    tags.setObject("Favourite", Row::ValueKey);
    controller->infoRatingSwitch()->setChecked(true);
    controller->infoRatingSelector()->setRating(4);
    controller->infoOK(nullptr);
    EXPECT_FALSE(controller->infoWindow()->isVisible());
    EXPECT_TRUE(controller->infoMovieRepresentations().isNil());
    for (const auto& movie : { alpha(), bravo() }) {
        EXPECT_EQ(tagOf(movie, "tags"), QStringLiteral("Favourite"));
        EXPECT_EQ(movie->rating().intValue(), 4);
    }
    // The genre row was left switched off, so OK passes over it and the empty text shown for it
    // does not erase either movie's value.
    EXPECT_EQ(tagOf(alpha(), "genre"), QStringLiteral("Drama"));
    EXPECT_EQ(tagOf(bravo(), "genre"), QStringLiteral("War"));
    EXPECT_EQ(tagOf(alpha(), "notes"), QStringLiteral("Alpha's notes"));
    // Null, not merely empty: Bravo gets no notes entry just because the panel showed the field.
    EXPECT_TRUE(tagOf(bravo(), "notes").isNull());
    // Charlie was not handed over and must stay untouched. Both forms of having no tags are
    // accepted.
    EXPECT_TRUE(charlie()->tags().isNil() || charlie()->tags().isEmpty());
}

TEST_F(ZRInfoEditorTest, TheNotesSwitchDecidesWithSeveralMovies)
{
    // The pass with the switch off comes first and changes nothing, so the second starts from the
    // same notes. After it both movies hold "Shared notes".
    for (bool on : { false, true }) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        alpha()->setValueForTag(QStringLiteral("Alpha's notes"), QStringLiteral("Notes"));
        open({ alpha(), bravo() });
        controller->infoTagNotesField()->setPlainText(QStringLiteral("Shared notes"));
        // Typing ticks the switch; the test sets the state it checks.
        controller->infoTagNotesSwitch()->setChecked(on);
        controller->infoOK(nullptr);
        EXPECT_EQ(tagOf(alpha(), "notes"), on ? QStringLiteral("Shared notes") : QStringLiteral("Alpha's notes"));
        EXPECT_EQ(tagOf(bravo(), "notes"), on ? QStringLiteral("Shared notes") : QString());
    }
    // Blank notes are removed.
    open({ alpha() });
    // Text of nothing but white space counts as no notes, so the tag is removed rather than stored
    // blank.
    controller->infoTagNotesField()->setPlainText(QStringLiteral("  \n "));
    controller->infoOK(nullptr);
    EXPECT_TRUE(tagOf(alpha(), "notes").isNull());
}

TEST_F(ZRInfoEditorTest, CancelThrowsEditsAwayButDeletedPersistentRowsAndClearStay)
{
    // Persistent names are kept under the lower-case key with the displayed spelling as value.
    // Both the controller and the defaults get the entry, so that its removal can be seen in the
    // defaults.
    controller->infoPersistentTagNames().setObject(QStringLiteral("Mood"), QStringLiteral("mood"));
    appDefaults().setObject(controller->infoPersistentTagNames(), QStringLiteral("Persistent Tags"));
    alpha()->userSettings().setObject(ZRArray { "item" }, QStringLiteral("Auto-Tag XML Items"));
    alpha()->setRatingFloatValue(1);
    open({ alpha() });
    controller->infoNameField()->setText(QStringLiteral("Renamed"));
    controller->infoRatingSelector()->setRating(5);
    ZRDictionary genre = row("Genre");
    // Changes the panel's row only. The movie itself still says "Drama" until OK, which is why
    // Cancel can drop the edit.
    genre.setObject("Comedy", Row::ValueKey);
    const ZRDictionary mood = row("Mood");
    ASSERT_FALSE(mood.isNil());
    // Deleting takes the name out of the persistent ones at once, not at OK, so the later Cancel
    // does not bring it back.
    EXPECT_TRUE(controller->deleteTag(mood));
    EXPECT_TRUE(row("Mood").isNil());
    controller->infoCancel(nullptr);

    EXPECT_FALSE(controller->infoWindow()->isVisible());
    EXPECT_EQ(alpha()->displayName(), QStringLiteral("Alpha"));
    EXPECT_EQ(alpha()->rating().intValue(), 1);
    EXPECT_EQ(tagOf(alpha(), "genre"), QStringLiteral("Drama"));
    // Cancel lets go of rows and pool. A test has to open the panel again before it can use row().
    EXPECT_TRUE(controller->infoTags().isNil());
    EXPECT_TRUE(controller->infoMovieRepresentationsPool().isNil());
    EXPECT_FALSE(appDefaults().dictionaryForKey(QStringLiteral("Persistent Tags")).containsKey(QStringLiteral("mood")));

    // "Clear" drops the auto-tag results at once; the rows are only emptied.
    open({ alpha() });
    controller->infoClearTags(nullptr);
    // Checked before the panel closes: this entry goes from the movie's settings straight away,
    // while the emptied genre row never reaches the movie because Cancel follows.
    EXPECT_FALSE(alpha()->userSettings().containsKey(QStringLiteral("Auto-Tag XML Items")));
    EXPECT_EQ(Row::value(row("Genre")), QString());
    controller->infoCancel(nullptr);
    EXPECT_EQ(tagOf(alpha(), "genre"), QStringLiteral("Drama"));
}

TEST_F(ZRInfoEditorTest, SteppingWrapsAndKeepsTheEdits)
{
    open({ charlie() });
    controller->infoNameField()->setText(QStringLiteral("Charlie Renamed"));
    // The button passed in tells the direction. Charlie is at position 2 of 3, so the next one
    // would be 3 and wraps to 0, which is Alpha.
    controller->infoStep(controller->infoNextButton());
    // Past the last sibling: the first; the left movie's edit was applied.
    EXPECT_TRUE(controller->infoWindow()->isVisible());
    // The new name was written without OK being called, since stepping applies the edits of the
    // movie it leaves.
    EXPECT_EQ(charlie()->displayName(), QStringLiteral("Charlie Renamed"));
    ASSERT_EQ(controller->infoMovieRepresentations().count(), 1);
    EXPECT_EQ(controller->infoMovieRepresentations().firstObject().objectAs<ZRMovieRepresentationOriginal>(),
        alpha());
    EXPECT_EQ(controller->infoNameField()->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(controller->infoMovieRepresentationsPool().count(), 3);
    // And back before the first.
    controller->infoStep(controller->infoPreviousButton());
    // From position 0 one step back wraps to 2, so Charlie is shown again, now loaded with the
    // name stored by the first step.
    EXPECT_EQ(controller->infoMovieRepresentations().firstObject().objectAs<ZRMovieRepresentationOriginal>(),
        charlie());
    EXPECT_EQ(controller->infoNameField()->text(), QStringLiteral("Charlie Renamed"));
}

TEST_F(ZRInfoEditorTest, TheBatchRenameQuestionOnlyOffTheNamesChapter)
{
    // With several movies, tab 1 is the names chapter. From tab 0 the batch rename is out of sight
    // when OK is pressed, so the question comes only in that pass.
    for (int chapter : { 0, 1 }) {
        SCOPED_TRACE(chapter);
        alerts.clear();
        alertAnswer = 0;
        open({ alpha(), bravo() }, chapter);
        // The second pass looks for "First 0", the name the first one gave, and turns it into
        // "First 1".
        renameAlphaTo(QStringLiteral("First %1").arg(chapter));
        controller->infoOK(nullptr);
        EXPECT_EQ(alerts, chapter == 0 ? QStringList { "Batch Rename Movies?" } : QStringList());
        EXPECT_EQ(alpha()->displayName(), QStringLiteral("First %1").arg(chapter));
        EXPECT_EQ(bravo()->displayName(), QStringLiteral("Bravo"));
    }
    // Answered with Cancel: no renaming, but the tags are written.
    alerts.clear();
    // The answer concerns the renaming alone: OK goes on and still writes the "Tags" value to both
    // movies.
    alertAnswer = 1;
    open({ alpha(), bravo() }, 0);
    renameAlphaTo(QStringLiteral("Not This"));
    ZRDictionary tags = row("Tags");
    tags.setObject("Seen", Row::ValueKey);
    controller->infoOK(nullptr);
    EXPECT_EQ(alerts.size(), 1);
    // The name left by the second pass of the loop above.
    EXPECT_EQ(alpha()->displayName(), QStringLiteral("First 1"));
    EXPECT_EQ(tagOf(bravo(), "tags"), QStringLiteral("Seen"));
}

TEST_F(ZRInfoEditorTest, NoMoviesOrAnOnlineOneOpenNothing)
{
    QAction none;
    setRepresentedObject(&none, ZRDictionary { { "Movies", ZRArray::create() } });
    controller->showMovieInfo(&none);
    // The window may exist from an earlier test in the same process, so either no window or a
    // hidden one is right.
    EXPECT_TRUE(!controller->infoWindow() || !controller->infoWindow()->isVisible());
    // Without a represented record: the movies an action applies to, none here.
    controller->showMovieInfo(nullptr);
    EXPECT_TRUE(!controller->infoWindow() || !controller->infoWindow()->isVisible());
}

// --- The tag tables ---

TEST_F(ZRInfoEditorTest, TheEnabledColumnOnlyWithSeveralMovies)
{
    // The second 1 checks that the column goes away again after several movies were shown, as the
    // tables are used anew each time.
    for (int count : { 1, 2, 1 }) {
        SCOPED_TRACE(count);
        open(count == 1 ? QList { alpha() } : QList { alpha(), bravo() });
        for (QAbstractItemView* table : { static_cast<QAbstractItemView*>(controller->infoTagTagList()),
                 static_cast<QAbstractItemView*>(controller->infoTagPropertyList()) }) {
            const int enabled = modelOf(table)->columnWithIdentifier("Enabled");
            const int value = modelOf(table)->columnWithIdentifier("Value");
            const bool tagList = table == controller->infoTagTagList();
            // The check box stands just before the value and pushes it one to the right. In the
            // tag list the value moves from column 1 to 2, in the property list from 2 to 3.
            EXPECT_EQ(enabled, count == 1 ? -1 : (tagList ? 1 : 2));
            // The value column: tag list 1 or 2, property list 2 or 3.
            EXPECT_EQ(value, (tagList ? 1 : 2) + (count == 1 ? 0 : 1));
        }
        // The check box of a row the movies disagree on (only with several).
        EXPECT_EQ(controller->tableViewShouldEditTableColumnRow(
                      controller->infoTagPropertyList(), "Enabled", propertyRow("Genre")),
            count > 1);
        // The next pass needs a closed panel, otherwise open() would keep the movies of this one.
        controller->infoCancel(nullptr);
    }
}

TEST_F(ZRInfoEditorTest, CellValuesAndTokens)
{
    open({ alpha() });
    QAbstractItemView* properties = controller->infoTagPropertyList();
    QAbstractItemView* tagList = controller->infoTagTagList();
    EXPECT_EQ(controller->numberOfRowsInTableView(tagList), 1);
    // The two tables share one list of rows: the first goes to the tag list, the rest to the
    // properties. With four rows the property table would have three.
    EXPECT_EQ(controller->numberOfRowsInTableView(properties), controller->infoTags().count() - 1);
    const int genre = propertyRow("Genre");
    EXPECT_EQ(controller->tableViewObjectValueForTableColumnRow(properties, "Tag", genre).toString(), QStringLiteral("Genre"));
    const ZRValue value = controller->tableViewObjectValueForTableColumnRow(properties, "Value", genre);
    // A cell hands out its value as an array of tokens, even for a single one, while the row
    // stores joined text.
    EXPECT_EQ(value.toArray().stringList(), QStringList { "Drama" });
    // The same array comes back for the same value.
    EXPECT_TRUE(value.toArray().isIdenticalTo(
        controller->tableViewObjectValueForTableColumnRow(properties, "Value", genre).toArray()));
    // This column is a pop-up, and 0 is its title item, so nothing counts as chosen.
    EXPECT_EQ(controller->tableViewObjectValueForTableColumnRow(properties, "ChooseValue", genre).intValue(), 0);
    EXPECT_EQ(controller->tableViewObjectValueForTableColumnRow(properties, "Enabled", genre).intValue(), 1);
    // Which cells edit in place.
    EXPECT_TRUE(controller->tableViewCanEditColumnWithIdentifierRow(tagList, "Value", 0));
    EXPECT_FALSE(controller->tableViewCanEditColumnWithIdentifierRow(tagList, "Tag", 0));
    EXPECT_TRUE(controller->tableViewCanEditColumnWithIdentifierRow(properties, "Tag", genre));
    EXPECT_TRUE(controller->tableViewShouldEditTableColumnRow(properties, "ChooseValue", genre));
    EXPECT_FALSE(controller->tableViewShouldEditTableColumnRow(properties, "Enabled", genre));

    // Tokens: a spelling only once (the first), joined; the cache holds the array.
    edit(tagList, ZRArray { " Drama", "drama", "Crime " }, "Value", 0);
    // Blanks around a token are cut off and case is ignored when comparing: " Drama" becomes
    // "Drama", "drama" is dropped as its double, and "Crime " becomes "Crime".
    EXPECT_EQ(Row::value(row("Tags")), QStringLiteral("Drama; Crime"));
    EXPECT_EQ(controller->infoTagValueValues().arrayForKey("Drama; Crime").stringList(), (QStringList { "Drama", "Crime" }));
    // "Clear" empties it; the empty "Tags" value asks to be clicked.
    edit(tagList, 0, "ChooseValue", 0); // the pop-up's title item: nothing
    EXPECT_EQ(Row::value(row("Tags")), QStringLiteral("Drama; Crime"));
    // Item 2 of the pop-up is "Clear". Item 1 opens the sheet for new values, as a later test
    // shows.
    edit(tagList, 2, "ChooseValue", 0);
    EXPECT_EQ(Row::value(row("Tags")), QString());
    // Asks the model for the role the cell delegate draws from, so the placeholder is checked
    // without painting.
    const auto appearance = modelOf(tagList)->index(0, modelOf(tagList)->columnWithIdentifier("Value"))
                                .data(ZRTableCellAppearanceRole)
                                .value<ZRTableCellAppearance>();
    EXPECT_EQ(appearance.placeholder, QStringLiteral("Click to add ->"));
    EXPECT_TRUE(appearance.alignment & Qt::AlignRight);
    controller->infoOK(nullptr);
    // An emptied row removes the tag at OK instead of storing an empty one.
    EXPECT_TRUE(tagOf(alpha(), "tags").isNull());
}

TEST_F(ZRInfoEditorTest, MultipleValuesAndAnEditEnablesTheRow)
{
    open({ alpha(), bravo() });
    QAbstractItemView* properties = controller->infoTagPropertyList();
    const int genre = propertyRow("Genre");
    const int value = modelOf(properties)->columnWithIdentifier("Value");
    const auto appearance = modelOf(properties)->index(genre, value).data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>();
    // The text separates a disagreement from a value that is really empty, as the row's value is
    // an empty string in both cases.
    EXPECT_EQ(appearance.placeholder, QStringLiteral("multiple values"));
    // The row was switched off because the genres differ. Editing the cell switches it on, and
    // without that OK would leave each movie its own genre.
    edit(properties, ZRArray { "Crime" }, "Value", genre);
    EXPECT_TRUE(Row::isEnabled(row("Genre")));
    controller->infoOK(nullptr);
    EXPECT_EQ(tagOf(alpha(), "genre"), QStringLiteral("Crime"));
    EXPECT_EQ(tagOf(bravo(), "genre"), QStringLiteral("Crime"));
}

TEST_F(ZRInfoEditorTest, TabWrapsInThePropertyListOnly)
{
    // Adds a second property row. With the genre alone, the last row would also be the first and a
    // wrap could not be seen.
    alpha()->setValueForTag(QStringLiteral("1999"), QStringLiteral("Year"));
    open({ alpha() });
    QAbstractItemView* properties = controller->infoTagPropertyList();
    const int value = modelOf(properties)->columnWithIdentifier("Value");
    const int last = int(controller->numberOfRowsInTableView(properties)) - 1;
    ASSERT_GE(last, 1);
    {
        // Makes Tab the current event for the length of this block, so the edit looks as if that
        // key had ended it. The scope closes before the selection is checked.
        const ZRCurrentEvent::Scope tab(ZRCurrentEvent::keyDown(Qt::Key_Tab));
        edit(properties, ZRArray { "2001" }, "Value", last);
    }
    // Moving on happens after the edit has ended, so the event loop needs time to run first.
    QTest::qWait(50);
    EXPECT_EQ(properties->currentIndex().row(), 0);
    EXPECT_EQ(properties->currentIndex().column(), value);
    EXPECT_EQ(controller->infoTagPropertyList()->selectedRow(), 0);
    // In the tag list Tab does not go on.
    QAbstractItemView* tagList = controller->infoTagTagList();
    {
        const ZRCurrentEvent::Scope tab(ZRCurrentEvent::keyDown(Qt::Key_Tab));
        edit(tagList, ZRArray { "Seen" }, "Value", 0);
    }
    QTest::qWait(50);
    // No row of the tag list gets selected, and the property list keeps the selection from the
    // wrap above.
    EXPECT_EQ(controller->infoTagTagList()->selectedRow(), -1);
    EXPECT_EQ(controller->infoTagPropertyList()->selectedRow(), 0);
}

TEST_F(ZRInfoEditorTest, TheTagTablesToggleAndEditByClicking)
{
    alpha()->setValueForTag(QStringLiteral("1999"), QStringLiteral("Year"));
    open({ alpha(), bravo() });
    ZRPropertyEditorTableView* properties = controller->infoTagPropertyList();
    EXPECT_TRUE(qobject_cast<ZRTableCellDelegate*>(properties->itemDelegate()));
    EXPECT_TRUE(qobject_cast<ZRTableCellDelegate*>(controller->infoTagTagList()->itemDelegate()));
    const int genre = propertyRow("Genre");
    const int year = propertyRow("Year");
    // Tab is expected to lead from the genre to the year, which needs the two rows to be
    // neighbours.
    ASSERT_EQ(year, genre + 1);
    // Gives the middle of a cell in viewport coordinates, which is where the clicks are sent.
    // Columns are found by identifier, because their positions depend on the number of movies.
    const auto cell = [&](int row, const char* column) {
        return properties->visualRect(modelOf(properties)->index(row, modelOf(properties)->columnWithIdentifier(column)))
            .center();
    };
    // The movies disagree on the genre: its check box is off, and a click toggles it.
    ASSERT_FALSE(Row::isEnabled(row("Genre")));
    // The box starts off, so the first click must switch it on and the second off again.
    for (bool expected : { true, false }) {
        QTest::mouseClick(properties->viewport(), Qt::LeftButton, {}, cell(genre, "Enabled"));
        EXPECT_EQ(Row::isEnabled(row("Genre")), expected);
    }

    // A click on the value of a row not selected only selects it; on the selected
    // row it edits the value, in a token field.
    properties->deselectAll();
    QTest::mouseClick(properties->viewport(), Qt::LeftButton, {}, cell(genre, "Value"));
    EXPECT_EQ(properties->selectedRow(), genre);
    // Waits longer than a double click may take. An edit that was merely delayed would have begun
    // by then, and the next click counts as a new single one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_FALSE(properties->currentEditor());
    QTest::mouseClick(properties->viewport(), Qt::LeftButton, {}, cell(genre, "Value"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return properties->currentEditor() != nullptr; }));
    auto* field = qobject_cast<ZRTokenField*>(properties->currentEditor());
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("Crime; Thriller"));
    // Tab commits and goes on to the next row's value.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Crime; Thriller"));
    EXPECT_TRUE(Row::isEnabled(row("Genre")));
    // Waits for an editor other than the one just left. The old pointer is only compared, not
    // used, since that editor may be deleted by now.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return properties->currentEditor() != nullptr && properties->currentEditor() != field;
    }));
    EXPECT_EQ(properties->selectedRow(), year);
    EXPECT_EQ(properties->currentIndex().column(), modelOf(properties)->columnWithIdentifier("Value"));
    // Escape closes the editor without writing, so the year stays as it was.
    QTest::keyClick(properties->currentEditor(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return properties->currentEditor() == nullptr; }));
    EXPECT_EQ(Row::value(row("Year")), QStringLiteral("1999"));
}

TEST_F(ZRInfoEditorTest, RenamingProperties)
{
    // Genre is used by Bravo too (the census counts 2): renaming it in Alpha asks,
    // after the edit has ended.
    open({ alpha() });
    QAbstractItemView* properties = controller->infoTagPropertyList();
    EXPECT_EQ(row("Genre").longLongForKey(Row::CounterKey), Row::CensusCounter);
    // Only the case: no question.
    edit(properties, "genre", "Tag", propertyRow("Genre"));
    // The question would come up only after the edit, so without this wait an empty list of alerts
    // would prove nothing.
    QTest::qWait(20);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(Row::name(row("genre")), QStringLiteral("genre"));

    // "Rename in selected movies": two rows, the old one emptied for removal.
    alertAnswer = 0;
    edit(properties, "Kind", "Tag", propertyRow("genre"));
    EXPECT_TRUE(alerts.isEmpty()); // not inside the edit
    QTest::qWait(20);
    EXPECT_EQ(alerts, QStringList { "Renaming Property" });
    const ZRDictionary old = row("genre");
    const ZRDictionary kind = row("Kind");
    ASSERT_FALSE(old.isNil());
    ASSERT_FALSE(kind.isNil());
    EXPECT_EQ(Row::value(old), QString());
    // An emptied row that cannot be switched off is what makes OK remove the old tag from the
    // movie, while the new row carries "Drama" over.
    EXPECT_TRUE(Row::isUndisablable(old));
    EXPECT_EQ(Row::value(kind), QStringLiteral("Drama"));
    EXPECT_EQ(kind.longLongForKey(Row::CounterKey), 1);
    // The new name is made persistent right away, before OK is pressed.
    EXPECT_TRUE(appDefaults().dictionaryForKey("Persistent Tags").containsKey("kind"));
    controller->infoOK(nullptr);
    EXPECT_TRUE(tagOf(alpha(), "genre").isNull());
    EXPECT_EQ(tagOf(alpha(), "kind"), QStringLiteral("Drama"));
    // Answer 0 covers the movies being edited, and Bravo was not one of them.
    EXPECT_EQ(tagOf(bravo(), "genre"), QStringLiteral("War"));

    // "Cancel" changes nothing (Charlie shares Bravo's genre now).
    charlie()->setValueForTag(QStringLiteral("War"), QStringLiteral("Genre"));
    // Alpha lost its genre above, so only Bravo would be left with one. Charlie's brings the count
    // back to two, and this call makes the library notice it.
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    alerts.clear();
    alertAnswer = 1;
    open({ bravo() });
    edit(controller->infoTagPropertyList(), "Style", "Tag", propertyRow("Genre"));
    QTest::qWait(20);
    EXPECT_EQ(alerts.size(), 1);
    // After Cancel the old row is still there and no row of the new name was added.
    EXPECT_FALSE(row("Genre").isNil());
    EXPECT_TRUE(row("Style").isNil());
    controller->infoCancel(nullptr);
}

TEST_F(ZRInfoEditorTest, RenameAllWithADisabledRowKeepsEachMoviesValue)
{
    // Charlie has a genre too, so the census counts more movies than are edited.
    charlie()->setValueForTag(QStringLiteral("Comedy"), QStringLiteral("Genre"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    open({ alpha(), bravo() });
    EXPECT_FALSE(Row::isEnabled(row("Genre")));
    alertAnswer = 2; // "Rename all"
    // The row is switched off and shows no common value, so the renaming must not write that empty
    // value into the movies.
    edit(controller->infoTagPropertyList(), "Kind", "Tag", propertyRow("Genre"));
    QTest::qWait(20);
    EXPECT_EQ(alerts, QStringList { "Renaming Property" });
    // The old name is kept in lower case and leads to the new spelling. At OK this reaches movies
    // that are not being edited, such as Charlie.
    EXPECT_EQ(controller->infoGloballyRenamedTagNames().stringForKey("genre"), QStringLiteral("Kind"));
    controller->infoOK(nullptr);
    EXPECT_EQ(tagOf(alpha(), "kind"), QStringLiteral("Drama"));
    EXPECT_EQ(tagOf(bravo(), "kind"), QStringLiteral("War"));
    EXPECT_EQ(tagOf(charlie(), "kind"), QStringLiteral("Comedy"));
    for (const auto& movie : movies)
        EXPECT_TRUE(tagOf(movie, "genre").isNull());
    // The lower-case key is for finding the tag. The spelling to show is stored inside its entry.
    EXPECT_EQ(alpha()->tags().dictionaryForKey("kind").stringForKey("Tag"), QStringLiteral("Kind"));
}

TEST_F(ZRInfoEditorTest, TheNewValuesSheet)
{
    open({ alpha() });
    QAbstractItemView* properties = controller->infoTagPropertyList();
    const int genre = propertyRow("Genre");
    controller->infoTagPropertyList()->selectRow(genre);
    edit(properties, 1, "ChooseValue", genre);
    ASSERT_TRUE(controller->infoNewTagPanel());
    EXPECT_TRUE(controller->infoNewTagPanel()->isVisible());
    EXPECT_EQ(controller->infoNewTagTitleField()->text(), QStringLiteral("New \"Genre\" Values"));
    // Nothing has been typed, so there is nothing to add. The button comes on once the field holds
    // a token.
    EXPECT_FALSE(controller->infoNewTagOKButton()->isEnabled());
    QTest::keyClicks(controller->infoNewTagTokenField(), QStringLiteral("War; war; Crime"));
    // The field leaves the double "war" as typed; it is dropped only when the values are taken
    // over.
    EXPECT_EQ(controller->infoNewTagTokenField()->text(), QStringLiteral("War; war; Crime"));
    EXPECT_TRUE(controller->infoNewTagOKButton()->isEnabled());
    controller->infoNewTagOKButton()->click();
    EXPECT_FALSE(controller->infoNewTagPanel()->isVisible());
    // The new values join the one already there: "Drama" with "War; war; Crime" becomes three
    // different values, in alphabetical order.
    EXPECT_EQ(Row::value(row("Genre")), QStringLiteral("Crime; Drama; War"));
    // The values are also remembered for the tag itself, under lower-case keys, although the info
    // panel has not been closed with OK.
    EXPECT_TRUE(controller->allTagTypes().dictionaryForKey("genre").dictionaryForKey("Values").containsKey("crime"));
}

TEST_F(ZRInfoEditorTest, AnEditWithoutRowsIsLogged)
{
    open({ alpha() });
    // The pointer is fetched while the panel is open and still used after Cancel, which hides the
    // window but keeps its table.
    QAbstractItemView* properties = controller->infoTagPropertyList();
    controller->infoCancel(nullptr);
    ZRLogCapture log;
    // Switches on the debug lines, one of which is looked for below.
    appDefaults().setBool(true, QStringLiteral("ZRDebugLog"));
    edit(properties, "x", "Value", 0);
    // The edit that came too late must not bring any rows back.
    EXPECT_TRUE(controller->infoTags().isNil());
    EXPECT_TRUE(log.lines.contains(QStringLiteral("[Movra Debug Log] cannot set value for undead property")));
}

TEST_F(ZRInfoEditorTest, ShiftAndAltSwitchTheButtons)
{
    open({ alpha() });
    QAbstractButton* rotate = controller->rotateButton();
    QAbstractButton* add = controller->libraryAddButton();
    // Each row gives the images expected while the keys are held. The rotate and delete buttons
    // change for Shift and Alt, the add button for Alt alone. The last row also shows that the
    // images return once no alternate is held.
    const struct {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        const char *rotateImage, *addImage, *deleteImage;
    } cases[] = {
        // "Rotate Counterclockwise" is off: the held alternate shows the other way.
        { "none", Qt::NoModifier, "ZRRotateClockwise", "ZRAddPlaylist", "ZRRemove" },
        { "Shift", Qt::ShiftModifier, "ZRRotateCounterclockwise", "ZRAddPlaylist", "ZRStopProgress" },
        { "Alt", Qt::AltModifier, "ZRRotateCounterclockwise", "ZRSmartBadge", "ZRStopProgress" },
        { "Control is no alternate", Qt::ControlModifier, "ZRRotateClockwise", "ZRAddPlaylist", "ZRRemove" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Qt folds a modifier key's own flag into its event's modifiers; the state
        // after the change is what counts, so any key stands in for it here.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, c.modifiers);
        controller->flagsChanged(&event);
        EXPECT_EQ(buttonImageName(rotate), QString::fromLatin1(c.rotateImage));
        EXPECT_EQ(buttonImageName(add), QString::fromLatin1(c.addImage));
        EXPECT_EQ(buttonImageName(controller->infoTagDeleteButton()), QString::fromLatin1(c.deleteImage));
    }
    // Clearing is possible (Genre has a value), so the button is enabled for it.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_unknown, Qt::AltModifier);
    // The last case left the button in its normal state, so Alt is sent again to bring back the
    // clearing one.
    controller->flagsChanged(&alt);
    EXPECT_TRUE(controller->infoTagDeleteButton()->isEnabled());
}

TEST_F(ZRInfoEditorTest, ImageWellsTakePastedAndDroppedImagesAndOKWritesThem)
{
    open({ alpha() }, 1);
    ZRImageWell* cover = controller->infoCoverImageWell();
    ZRImageWell* preview = controller->infoPreviewImageWell();
    // The well's tag tells OK what to do: 0 means untouched, 1 a new image and 2 emptied.
    EXPECT_EQ(cover->tag(), 0);
    QImage red(40, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    QApplication::clipboard()->setImage(red);
    cover->setFocus();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // sendEvent() delivers the key directly and returns when it is handled, so the result can be
    // checked in the next line.
    QApplication::sendEvent(cover, &paste);
    EXPECT_EQ(cover->tag(), 1);
    EXPECT_EQ(cover->image().size(), red.size());
    // A dropped image file.
    QImage blue(64, 36, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString file = folder->path() + QStringLiteral("/poster.png");
    ASSERT_TRUE(blue.save(file));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(file) });
    EXPECT_EQ(ZRImageWell::imageFromMimeData(&data).size(), blue.size());
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // Dropping is sent as its own event after the drag has been accepted, the order a real drop
    // has too.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &drop);
    EXPECT_EQ(preview->tag(), 1);
    controller->infoOK(nullptr);
    EXPECT_FALSE(alpha()->cacheCircumventingCoverImage().isNull());
    EXPECT_TRUE(alpha()->hasCustomPosterImage());
    // Deleting empties the well: the cover goes.
    open({ alpha() }, 1);
    // The cover written by the first OK must be loaded again here, or the deletion below would
    // have nothing to remove.
    EXPECT_FALSE(controller->infoCoverImageWell()->image().isNull());
    QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(controller->infoCoverImageWell(), &remove);
    EXPECT_EQ(controller->infoCoverImageWell()->tag(), 2);
    controller->infoOK(nullptr);
    // Tag 2 makes OK delete the stored cover, where 0 would have left it in place.
    EXPECT_TRUE(alpha()->cacheCircumventingCoverImage().isNull());
}
