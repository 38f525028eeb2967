// Tag completion and tag values: the census's names and value components, the
// completions the controller offers each control (plain widgets stand in for the
// smart playlist editor's table and field), the value check boxes, and the token
// fields' completion list and paste rule.

#include "app/ZRAppTestFixture.h"

#include "library/tags/ZRTagEntry.h"
#include "metadata/completion/ZRTagCompletion.h"
#include "metadata/completion/ZRTagValueButton.h"
#include "platform/gui/ZRCompletionPopup.h"
#include "platform/gui/ZRTokenField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

// A census entry with the whole values given (lower case -> spelling).
ZRDictionary censusEntry(const QString& name, const QStringList& values)
{
    // Keys are the whole value in lower case, so two values that differ only in case would share
    // one entry and the later spelling would win. "sci-fi" and "Sci-Fi; Comedy" stay apart because
    // the joined value is not split here.
    ZRDictionary known = ZRDictionary::create();
    for (const QString& value : values)
        known.setObject(value, value.toLower());
    // The counter is the number of values passed in, so "Seen" with an empty list is a known tag
    // with a count of 0 and no values to offer.
    return ZRDictionary { { "Name", name }, { "Values", known }, { "Counter", qint64(values.size()) } };
}

// Entries are keyed by lower-case tag name while "Name" keeps the spelling that is shown. The
// sample mixes joined values, two spellings of one component, a name with an accent and a tag
// without values, and the expected lists below depend on exactly this content.
ZRDictionary sampleCensus()
{
    ZRDictionary census = ZRDictionary::create();
    census.setObject(censusEntry("Genre", { "Drama; War", "Western", "Crime", "sci-fi", "Sci-Fi; Comedy" }), "genre");
    census.setObject(censusEntry("Year", { "1999", "2001" }), "year");
    census.setObject(censusEntry("género", { "Ópera" }), "género");
    census.setObject(censusEntry("Seen", {}), "seen");
    return census;
}

} // namespace

TEST(ZRTagCompletionModelTest, NamesAndValueComponentsByPrefix)
{
    const ZRDictionary census = sampleCensus();
    // An empty prefix returns every name, sorted without regard to case or accents: "género" comes
    // before "Genre" because é counts as e and the fourth letter e precedes r. Plain code point
    // order would put it last.
    EXPECT_EQ(ZRTagCompletion::tagNamesWithPrefix(census, QString()), (QStringList { "género", "Genre", "Seen", "Year" }));
    // Matching ignores case but not accents, unlike the sorting, so "GE" finds "Genre" and leaves
    // "género" out.
    EXPECT_EQ(ZRTagCompletion::tagNamesWithPrefix(census, "GE"), (QStringList { "Genre" }));
    EXPECT_EQ(ZRTagCompletion::tagNamesWithPrefix(census, "gé"), (QStringList { "género" }));
    EXPECT_TRUE(ZRTagCompletion::tagNamesWithPrefix(census, "x").isEmpty());

    // One object answers all the cases in turn, so anything it remembers from one tag or prefix
    // must not show up in the next answer.
    ZRTagCompletion completion;
    const struct {
        const char* tag;
        QString prefix;
        bool keepTypedLetters;
        QStringList expected;
    } cases[] = {
        // "Drama; War" offers its two components; each lower-case spelling once.
        { "Genre", QString(), false, { "Comedy", "Crime", "Drama", "Sci-Fi", "War", "Western" } },
        { "genre", "w", false, { "War", "Western" } },
        { "GENRE", "WA", false, { "War" } },
        { "Genre", "wA", true, { "wAr" } },
        { "Genre", "w", true, { "war", "western" } },
        { "Genre", "q", false, {} },
        { "Year", "19", false, { "1999" } },
        { "Seen", QString(), false, {} },
        { "Unknown", "a", false, {} },
    };
    // With keepTypedLetters the prefix stays as typed and only the rest comes from the census:
    // "wA" and "War" give "wAr". Without it the census spelling replaces the typed letters, so
    // "WA" gives "War". No movies are passed, which leaves the order purely alphabetical.
    for (const auto& c : cases) {
        EXPECT_EQ(completion.valuesForTag(census, c.tag, c.prefix, ZRArray(), { 0, c.keepTypedLetters }), c.expected)
            << c.tag << " " << c.prefix.toStdString();
    }
}

TEST(ZRTagCompletionModelTest, TheMoviesOwnValuesComeFirst)
{
    const ZRDictionary census = sampleCensus();
    // Held until the end of the test because the movies are made under its path.
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    auto western = makeMovie(folder->path(), "Western");
    western->setValueForTag("Western", "Genre");
    auto crime = makeMovie(folder->path(), "Crime");
    // Lower case on purpose: the movie's value is matched to the census without regard to case,
    // and the census spelling "Crime" is what gets offered.
    crime->setValueForTag("crime", "Genre");
    // A value of several components matches no single component.
    auto both = makeMovie(folder->path(), "Both");
    both->setValueForTag("Drama; War", "Genre");
    ZRTagCompletion completion;
    // Two groups, each sorted by itself: first the components the movies hold, then the rest. The
    // movies are passed as Western, Both, Crime, yet "Crime" leads, so their order does not
    // matter. "Drama" and "War" stay in the second group.
    EXPECT_EQ(completion.valuesForTag(census, "Genre", QString(), ZRArray { western, both, crime }, {}),
        (QStringList { "Crime", "Western", "Comedy", "Drama", "Sci-Fi", "War" }));
    // The prefix filters both groups but does not merge them, which is why "Western" precedes
    // "War" here.
    EXPECT_EQ(completion.valuesForTag(census, "Genre", "w", ZRArray { western }, {}), (QStringList { "Western", "War" }));
}

TEST(ZRTagCompletionModelTest, AValueAddedToTheCensusIsOfferedAtOnce)
{
    ZRDictionary census = sampleCensus();
    ZRTagCompletion completion;
    // This first call makes the object read the tag's values before they change, so the next one
    // would show an answer kept from an earlier state.
    EXPECT_EQ(completion.valuesForTag(census, "Year", "2", ZRArray(), {}), (QStringList { "2001" }));
    // The write goes through the nested dictionaries into the census itself, so this relies on
    // dictionaryForKey handing out shared content and not a copy.
    census.dictionaryForKey("year").dictionaryForKey("Values").setObject("2024", "2024");
    EXPECT_EQ(completion.valuesForTag(census, "Year", "2", ZRArray(), {}), (QStringList { "2001", "2024" }));
    // A new census (a refresh) is read anew.
    ZRDictionary refreshed = sampleCensus();
    // Replaces the whole entry. Neither 1999 nor 2001 may survive from the census read before.
    refreshed.setObject(censusEntry("Year", { "1984" }), "year");
    EXPECT_EQ(completion.valuesForTag(refreshed, "Year", QString(), ZRArray(), {}), (QStringList { "1984" }));
}

TEST(ZRTagCompletionModelTest, ASingleCompletionEqualToThePrefixOffersNothing)
{
    // The comparison is exact. "War" typed in full has nothing left to complete, while "war" still
    // gets an offer because accepting it corrects the case. With two completions the list stays,
    // even if one equals the prefix.
    EXPECT_TRUE(ZRTagCompletion::offeredCompletions({ "War" }, "War").isEmpty());
    EXPECT_EQ(ZRTagCompletion::offeredCompletions({ "War" }, "war"), (QStringList { "War" }));
    EXPECT_EQ(ZRTagCompletion::offeredCompletions({ "War", "Warlock" }, "War"), (QStringList { "War", "Warlock" }));
}

namespace {

// The real controller over a small library: Genre with "Drama; War", "Western"
// and "Crime", Year "1999".
class ZRTagCompletionControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Also undoes "Auto-Auto-Complete", which some of the tests below switch on and do not
        // switch off.
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        ZRArray children = ZRArray::create();
        const QList<std::pair<const char*, const char*>> genres { { "Alpha", "Drama; War" }, { "Bravo", "Western" },
            { "Charlie", "Crime" } };
        for (const auto& [name, genre] : genres) {
            auto movie = makeMovie(folder->path(), name);
            movie->setValueForTag(genre, "Genre");
            children.addObject(movie);
        }
        // Index 0 is Alpha, as the movies are added in the order of the list. It alone has a year,
        // so "1999" is the only value of that tag.
        children.objectAtIndex(0).objectAs<ZRMovieRepresentationOriginal>()->setValueForTag("1999", "Year");
        // The library has to be in place before the update that follows, since the completions are
        // drawn from the tags of its movies.
        controller->setLibrary(ZRArray { makeStorage("Library", ZRArray { makeGroup("Movies", children) }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);

        // The smart playlist editor's rule table and subdividing tag field.
        rules.setModel(new QStandardItemModel(2, 6, &rules));
        controller->setOutlet("smartPlaylistTagList", &rules);
        controller->setOutlet("smartPlaylistDividerTagTokenField", &divider);
        // The rules match the model's rows by position: row 0 edits Genre and row 1 edits Year.
        // Completion in the value column takes its tag from here, not from the cells, which are
        // empty.
        controller->setCurrentlyEditedSmartPlaylistTags(ZRArray {
            ZRDictionary { { "Tag", "Genre" }, { "Value", "" } }, ZRDictionary { { "Tag", "Year" }, { "Value", "" } } });
        rules.resize(600, 200);
        rules.show();
    }
    void TearDown() override
    {
        // The table and the field are members that die with the fixture, while the controller is
        // only pointed to. Leaving them set would leave it with dangling pointers.
        controller->setOutlet("smartPlaylistTagList", nullptr);
        controller->setOutlet("smartPlaylistDividerTagTokenField", nullptr);
        controller->setCurrentlyEditedSmartPlaylistTags(ZRArray());
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Opens the rule table's editor on the cell, as a click on it does.
    void editRule(int row, int column)
    {
        // Closes the editor of the previous cell, found through the current index, so this must
        // come before that index moves. On the first call there is no current cell and nothing
        // happens.
        rules.closePersistentEditor(rules.currentIndex());
        const QModelIndex index = rules.model()->index(row, column);
        rules.setCurrentIndex(index);
        // With the default edit triggers, making a cell current does not open its editor, so it is
        // asked for explicitly.
        rules.edit(index);
    }
    QStringList completions(QWidget* control, const QString& prefix, int* selected = nullptr)
    {
        // Takes the selected row for callers that pass no pointer of their own.
        int index = 0;
        const QStringList answer
            = controller->controlCompletionsForPrefixIndexOfSelectedItem(control, prefix, selected ? selected : &index);
        return answer;
    }

    // Not owned; TearDown has to detach everything the fixture handed to it.
    ZRMainController* controller = nullptr;
    // Deletes the folder with the movies' files when the fixture goes.
    std::unique_ptr<QTemporaryDir> folder;
    // Parent, and so owner, of the model set in SetUp.
    QTableView rules;
    ZRTokenField divider;
};

} // namespace

TEST_F(ZRTagCompletionControllerTest, EachControlCompletesWhatItEdits)
{
    // The rule table: tag names in column 1, the rule's tag's values in column 5,
    // nothing in the other columns.
    editRule(0, 1);
    // Starts at 0 so that the -1 expected below, no row selected, must have been written by the
    // controller.
    int selected = 0;
    EXPECT_EQ(completions(&rules, "ge", &selected), (QStringList { "Genre" }));
    EXPECT_EQ(selected, -1);
    editRule(0, 5);
    EXPECT_EQ(completions(&rules, "w"), (QStringList { "War", "Western" }));
    editRule(1, 5);
    EXPECT_EQ(completions(&rules, "1"), (QStringList { "1999" }));
    // The prefix "w" has matches in this row's tag, so the empty answer comes from the column
    // alone.
    editRule(0, 3);
    EXPECT_TRUE(completions(&rules, "w").isEmpty());
    // The subdividing tag field: tag names.
    EXPECT_EQ(completions(&divider, "y"), (QStringList { "Year" }));
    // No prefix, another control, or nothing to complete: none.
    EXPECT_TRUE(completions(&divider, QString()).isEmpty());
    // A line edit that is set as no outlet of the controller.
    QLineEdit other;
    EXPECT_TRUE(completions(&other, "ge").isEmpty());
    EXPECT_TRUE(completions(&divider, "Genre").isEmpty());
    EXPECT_EQ(completions(&divider, "genre"), (QStringList { "Genre" }));
}

TEST_F(ZRTagCompletionControllerTest, AutoAutoCompleteKeepsTheTypedLettersAndTheFirstRow)
{
    appDefaults().setBool(true, "Auto-Auto-Complete");
    editRule(0, 5);
    int selected = 0;
    // The typed "wA" is kept and completed with the "r" of "War". "Western" drops out because its
    // second letter is not an a.
    EXPECT_EQ(completions(&rules, "wA", &selected), (QStringList { "wAr" }));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(controller->valuesForTagPrefixPreferValuesFromMovieRepresentations("genre", "D", ZRArray()),
        (QStringList { "Drama" }));
}

TEST_F(ZRTagCompletionControllerTest, TheTokenFieldShowsTheListWithoutACurrentRowUnlessAutoAutoComplete)
{
    divider.setDelegate(controller);
    divider.resize(200, 24);
    divider.show();
    ZRCompletionPopup* popup = ZRCompletionPopup::of(&divider);
    // Only the piece after the last separator is completed: the partial word is "g", and "Drama; "
    // must stay untouched by whatever is inserted.
    QTest::keyClicks(&divider, "Drama; g");
    // The list opens some time after the key press, so the test polls for up to two seconds and
    // stops here if it never appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isShown(); }, 2000));
    EXPECT_EQ(popup->partialWord(), QStringLiteral("g"));
    EXPECT_EQ(popup->completions(), (QStringList { "Genre" }));
    EXPECT_EQ(popup->currentRow(), -1);
    // Return without a current row closes the list and keeps the text as typed.
    QTest::keyClick(popup->popup(), Qt::Key_Return);
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(divider.text(), QStringLiteral("Drama; g"));

    appDefaults().setBool(true, "Auto-Auto-Complete");
    // Makes the partial word "ge". The setting is picked up by this new completion without the
    // field being set up again.
    QTest::keyClick(&divider, Qt::Key_E);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isShown(); }, 2000));
    EXPECT_EQ(popup->currentRow(), 0);
    QTest::keyClick(popup->popup(), Qt::Key_Return);
    // Return inserts the current row in place of "ge". A tag name keeps its own capital even with
    // this setting on, unlike the tag values, which keep the typed letters.
    EXPECT_EQ(divider.text(), QStringLiteral("Drama; Genre"));
    EXPECT_EQ(divider.cursorPosition(), divider.text().size());
    // Deleting offers nothing.
    QTest::keyClick(&divider, Qt::Key_Backspace);
    // Leaves time for a delayed list to open; checking at once would pass even if one were on its
    // way.
    QTest::qWait(20);
    EXPECT_FALSE(popup->isShown());
}

TEST_F(ZRTagCompletionControllerTest, PastingOneWordInsertsTextSeveralAddTokens)
{
    // The delegate decides what a paste adds; the end of this test shows the field without one.
    divider.setDelegate(controller);
    const struct {
        QString text;
        int selectionStart;
        int selectionLength;
        QString pasted;
        QString expected;
        int cursor;
    } cases[] = {
        // One piece goes in as text at the insertion point (and can be completed).
        { "Crime; Dr", 9, 0, "ama", "Crime; Drama", 12 },
        { "Crime; Drama", 7, 5, "War", "Crime; War", 10 },
        { "Crime", 5, 0, "; War ;", "CrimeWar", 8 },
        // Several become tokens between the tokens around the insertion point.
        { "Crime; ", 7, 0, "Drama; War;Comedy", "Crime; Drama; War; Comedy", 25 },
        { "Crime; Year", 7, 0, "a;b;a\nc", "Crime; a; b; c; Year", 14 },
        { "", 0, 0, " ; ", "", 0 },
    };
    // Empty pieces and repeats are dropped before counting: "; War ;" is one piece and goes in as
    // text, giving "CrimeWar". "a;b;a\nc" splits at the line break too and leaves a, b and c, with
    // the cursor after c at 7 + 7 = 14.
    for (const auto& c : cases) {
        divider.setText(c.text);
        divider.setSelection(c.selectionStart, c.selectionLength);
        // setText leaves the cursor at the end, so a plain insertion point has to be set. With a
        // selection this must not run, because moving the cursor would clear it.
        if (c.selectionLength == 0)
            divider.setCursorPosition(c.selectionStart);
        QApplication::clipboard()->setText(c.pasted);
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        // sendEvent delivers the key before it returns, so the text can be checked directly and
        // the event may live on the stack.
        QApplication::sendEvent(&divider, &paste);
        EXPECT_EQ(divider.text(), c.expected) << c.pasted.toStdString();
        EXPECT_EQ(divider.cursorPosition(), c.cursor) << c.pasted.toStdString();
    }
    // The marker token adds nothing; other tokens are added as they are.
    EXPECT_TRUE(controller->tokenFieldCellShouldAddObjectsAtIndex(&divider, { "a", ZRMainController::IgnoreToken }, 0).isEmpty());
    EXPECT_EQ(controller->tokenFieldCellShouldAddObjectsAtIndex(&divider, { "a", "b" }, 0), (QStringList { "a", "b" }));
    // Without a delegate the text is pasted as it is.
    ZRTokenField plain;
    // The cursor ends up behind the "x", which is where the paste goes in.
    plain.setText("x");
    QApplication::clipboard()->setText("a; b");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(&plain, &paste);
    EXPECT_EQ(plain.text(), QStringLiteral("xa; b"));
}

TEST(ZRTagValueButtonTest, AClickSendsTheButtonWithItsNewState)
{
    ZRTagValueButton button(QStringLiteral("War"));
    button.setTag(3);
    EXPECT_EQ(button.property("tag").toInt(), 3);
    // Sending needs both an action and a living target, and the return value tells whether it
    // happened. The checks below add them one at a time.
    EXPECT_FALSE(button.sendAction()); // no action
    QObject target;
    QList<std::pair<int, bool>> sent;
    // The state is read inside the action, so the list records what the button shows after the
    // click has toggled it.
    button.setAction([&](ZRTagValueButton* sender) { sent.append({ sender->tag(), sender->isChecked() }); });
    EXPECT_FALSE(button.sendAction()); // no target
    button.setTarget(&target);

    button.setChecked(true); // filling the menu sends nothing
    EXPECT_TRUE(sent.isEmpty());
    // The button is never shown or laid out, so it gets a size here to make its centre a usable
    // point to click.
    button.resize(button.sizeHint());
    // The button starts ticked, so the first click reports false and the second true.
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(sent, (QList<std::pair<int, bool>> { { 3, false }, { 3, true } }));

    {
        QObject gone;
        button.setTarget(&gone);
    }
    // The target was destroyed at the end of the block. The button must notice this and send
    // nothing instead of using the old pointer.
    EXPECT_FALSE(button.sendAction());
}

TEST(ZRTagValueButtonTest, AMenuItemHoldsTheButtonInset)
{
    QMenu menu;
    // Created without a parent: makeMenuItem moves it into the item's view, and QWidgetAction
    // deletes its default widget, so the test does not delete the button.
    auto* button = new ZRTagValueButton(QStringLiteral("Science Fiction"));
    QWidgetAction* item = button->makeMenuItem(&menu);
    menu.addAction(item);
    QWidget* view = item->defaultWidget();
    ASSERT_TRUE(view);
    EXPECT_EQ(button->parentWidget(), view);
    EXPECT_EQ(button->x(), ZRTagValueButton::MenuItemInset);
    // The inset appears on both sides, hence twice.
    EXPECT_EQ(view->width(), button->width() + 2 * ZRTagValueButton::MenuItemInset);
    // At least the preferred width, so that a long title is not cut off.
    EXPECT_GE(button->width(), button->sizeHint().width());
    // The title is on the button only; the item itself carries no text.
    EXPECT_TRUE(item->text().isEmpty());
}
