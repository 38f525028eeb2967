/*
 * Checks both directions of the tag editing path: movies' tag dictionaries are merged into
 * editable rows, and edited rows are applied back to a movie's tags. The merge tests pass lists of
 * movies with an optional census and persistent names, then look rows up by name and read them
 * through the row accessors. The application tests build rows by hand and read the resulting
 * dictionary, so neither half depends on the other being right. The link between the halves is the
 * original lower-case tag name stored in a row, which leads back to the movie's entry even after
 * the row was renamed.
 */
#include "library/tags/ZRTagEntry.h"
#include "metadata/info/ZRInfoTagApplication.h"
#include "metadata/info/ZRInfoTagRow.h"
#include "metadata/info/ZRInfoTagRows.h"

#include <gtest/gtest.h>

namespace {
using Row = ZRInfoTagRow;

// A movie's tags from name -> value pairs.
ZRDictionary tagsOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // Entries are filed under the lower-case name while the entry itself keeps the spelling:
    // "Genre" is stored under "genre". Two names that differ in case alone would therefore share
    // one key, and the later pair would win.
    ZRDictionary tags = ZRDictionary::create();
    for (const auto& [name, value] : entries)
        tags.setObject(ZRTagEntry::entryWithTag(QString::fromUtf8(name), QString::fromUtf8(value)),
            QString::fromUtf8(name).toLower());
    return tags;
}

// The name is compared without regard to case, and a nil dictionary comes back when no row
// matches, so tests use isNil() both to demand a row and to prove that it has gone.
ZRDictionary rowNamed(const ZRArray& rows, const QString& name)
{
    for (const ZRValue& row : rows) {
        if (Row::name(row.toDictionary()).compare(name, Qt::CaseInsensitive) == 0)
            return row.toDictionary();
    }
    return {};
}

// Builds the library-wide tag count that a merge compares with the edited movies. The counter is
// the number given by the test; the value dictionaries stay empty.
ZRDictionary census(std::initializer_list<std::pair<const char*, int>> entries)
{
    ZRDictionary all = ZRDictionary::create();
    for (const auto& [name, counter] : entries)
        all.setObject(ZRDictionary { { "Name", name }, { "Values", ZRDictionary::create() }, { "Counter", counter } },
            QString::fromUtf8(name).toLower());
    return all;
}
} // namespace

TEST(ZRInfoTagRowsTest, MergingSeveralMovies)
{
    // The counter is the number of edited movies that have the tag, whether or not they agree:
    // Drama, War, Drama gives 3 with an empty, disabled row. A row starts enabled only if all the
    // movies have the tag with the same value, so a tag missing from one of two movies starts
    // disabled although its value is shown.
    const struct {
        const char* what;
        QList<ZRDictionary> movies;
        const char* tag;
        const char* value;
        int enabled;
        bool undisablable;
        qint64 counter;
    } cases[] = {
        { "values differing only in case agree, the first spelling kept",
            { tagsOf({ { "Genre", "Drama" } }), tagsOf({ { "Genre", "drama" } }) }, "Genre", "Drama", 1, true, 2 },
        { "different values disagree and are emptied", { tagsOf({ { "Genre", "Drama" } }), tagsOf({ { "Genre", "War" } }) },
            "Genre", "", 0, false, 2 },
        { "a tag only the second movie has", { tagsOf({}), tagsOf({ { "Year", "1999" } }) }, "Year", "1999", 0, false, 1 },
        { "a tag the second movie lacks keeps its value", { tagsOf({ { "Year", "1999" } }), ZRDictionary() }, "Year",
            "1999", 0, false, 1 },
        { "one movie: every row agrees", { tagsOf({ { "Year", "1999" } }) }, "Year", "1999", 1, true, 1 },
        { "a disagreement stays when a third movie agrees with the first",
            { tagsOf({ { "Genre", "Drama" } }), tagsOf({ { "Genre", "War" } }), tagsOf({ { "Genre", "Drama" } }) }, "Genre",
            "", 0, false, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Census and persistent names are empty here, so neither can add a row or change a
        // counter.
        const ZRInfoTagRows::Merge merge = ZRInfoTagRows::mergeTags(c.movies, ZRDictionary(), ZRDictionary());
        const ZRDictionary row = rowNamed(merge.rows, QString::fromUtf8(c.tag));
        // A missing row ends the whole test here, because the checks below would read from a nil
        // dictionary.
        ASSERT_FALSE(row.isNil());
        EXPECT_EQ(Row::value(row), QString::fromUtf8(c.value));
        EXPECT_EQ(row.integerForKey(Row::EnabledKey), c.enabled);
        EXPECT_EQ(Row::isUndisablable(row), c.undisablable);
        EXPECT_EQ(row.longLongForKey(Row::CounterKey), c.counter);
        // This name must be that of the movie's entry, since applying the row uses it to find the
        // value to keep, change or move.
        EXPECT_EQ(row.stringForKey(Row::OriginalLowercaseTagNameKey), QString::fromUtf8(c.tag).toLower());
    }
}

TEST(ZRInfoTagRowsTest, CensusPersistentNamesTagsAndNotes)
{
    ZRDictionary persistent { { "mood", "Mood" }, { "genre", "Genre" } };
    // One movie is edited. The census counts Genre 4 times against 1 edited movie and Studio 3
    // times against none, so both get the census counter; Year is counted once and that is the
    // edited movie, so its counter stays 1.
    const ZRInfoTagRows::Merge merge = ZRInfoTagRows::mergeTags(
        { tagsOf({ { "Genre", "Drama" }, { "Notes", "Seen twice" }, { "Year", "1999" } }) },
        census({ { "Genre", 4 }, { "Studio", 3 }, { "Year", 1 } }), persistent);
    // The "Tags" row first, the notes apart, the rest by name.
    QStringList names;
    for (const ZRValue& row : merge.rows)
        names.append(Row::name(row.toDictionary()));
    // "Mood" comes from the persistent names alone and "Studio" from the census alone, yet both
    // are sorted in among the movie's own tags. "Notes" must not appear, although the movie has
    // it.
    EXPECT_EQ(names, (QStringList { "Tags", "Genre", "Mood", "Studio", "Year" }));
    EXPECT_EQ(Row::value(merge.notesRow), QStringLiteral("Seen twice"));

    // Used by other movies too: the census counter.
    EXPECT_EQ(rowNamed(merge.rows, "Genre").longLongForKey(Row::CounterKey), Row::CensusCounter);
    EXPECT_EQ(rowNamed(merge.rows, "Year").longLongForKey(Row::CounterKey), 1);
    // A census tag no edited movie has: listed empty, enabled, agreed; it cannot be
    // deleted until it has a value, and then it is only emptied.
    ZRDictionary studio = rowNamed(merge.rows, "Studio");
    EXPECT_EQ(studio.longLongForKey(Row::CounterKey), Row::CensusCounter);
    EXPECT_TRUE(Row::isEnabled(studio));
    EXPECT_TRUE(Row::isUndisablable(studio));
    ZRArray rows = merge.rows;
    EXPECT_EQ(ZRInfoTagRows::deleteTag(rows, studio, persistent), ZRInfoTagRows::Deletion::Refused);
    // The same deletion is tried again with a value present, which turns the refusal above into an
    // emptying. The row has to stay because other movies still use the tag.
    studio.setObject("Paramount", Row::ValueKey);
    EXPECT_EQ(ZRInfoTagRows::deleteTag(rows, studio, persistent), ZRInfoTagRows::Deletion::Emptied);
    EXPECT_EQ(Row::value(studio), QString());
    EXPECT_FALSE(rowNamed(rows, "Studio").isNil());
    // A persistent name alone: no counter; deleting removes the row and the name.
    const ZRDictionary mood = rowNamed(rows, "Mood");
    // The key itself must be absent; a counter of 0 would not be the same thing.
    EXPECT_FALSE(mood.containsKey(Row::CounterKey));
    EXPECT_EQ(ZRInfoTagRows::deleteTag(rows, mood, persistent), ZRInfoTagRows::Deletion::Removed);
    EXPECT_TRUE(rowNamed(rows, "Mood").isNil());
    // The deletion also changes the dictionary of persistent names passed in. Otherwise the next
    // merge with it would bring the row back.
    EXPECT_FALSE(persistent.containsKey("mood"));
    // The "Tags" row is never removed, only emptied.
    ZRDictionary tagsRow = rows.objectAtIndex(0).toDictionary();
    tagsRow.setObject("Favourite", Row::ValueKey);
    EXPECT_EQ(ZRInfoTagRows::deleteTag(rows, tagsRow, persistent), ZRInfoTagRows::Deletion::Emptied);
    EXPECT_TRUE(Row::isTagsRow(rows.objectAtIndex(0).toDictionary()));
    // Studio and Tags have been emptied by now, while Genre and Year still have their values.
    EXPECT_TRUE(ZRInfoTagRows::canClear(rows));
}

TEST(ZRInfoTagRowsTest, NoMoviesStillGiveTheTagsAndNotesRows)
{
    const ZRInfoTagRows::Merge merge = ZRInfoTagRows::mergeTags({}, ZRDictionary(), ZRDictionary());
    ASSERT_EQ(merge.rows.count(), 1);
    EXPECT_EQ(Row::name(merge.rows.objectAtIndex(0).toDictionary()), QStringLiteral("Tags"));
    EXPECT_EQ(Row::name(merge.notesRow), QStringLiteral("Notes"));
    EXPECT_TRUE(Row::isUndisablable(merge.notesRow));
}

// --- Applying rows ---

namespace {
// Without an original name the row stands for a tag newly added in the editor. With one it refers
// to an existing entry, and a name that differs from the original means a rename.
ZRDictionary row(const char* name, const char* value, int enabled, const char* original = nullptr)
{
    ZRDictionary r { { Row::TagKey, name }, { Row::ValueKey, value }, { Row::EnabledKey, enabled } };
    if (original)
        r.setObject(original, Row::OriginalLowercaseTagNameKey);
    return r;
}

QString valueIn(const ZRDictionary& tags, const char* key)
{
    return tags.dictionaryForKey(QString::fromUtf8(key)).stringForKey("Value");
}
} // namespace

TEST(ZRInfoTagRowsTest, ValueArithmetic)
{
    // In the first case "drama" replaces "Drama" because they are equal apart from case, "Comedy"
    // is new, and sorting gives "Comedy; drama; War". The text counts as arithmetic only with the
    // switch on and both the opening sign with its brace and the closing brace present.
    const struct {
        const char* what;
        bool arithmetic;
        const char* current;
        const char* text;
        const char* result;
    } cases[] = {
        { "adding: each component once, the later spelling kept, sorted", true, "Drama; War", "+{Comedy; drama}",
            "Comedy; drama; War" },
        { "removing ignores case", true, "Drama; War", "-{war}", "Drama" },
        { "an empty inner text changes nothing", true, "Drama; War", "+{  }", "Drama; War" },
        { "without the closing brace the text is literal", true, "Drama", "+{Comedy", "+{Comedy" },
        { "without the arithmetic the text is literal", false, "Drama", "+{Comedy}", "+{Comedy}" },
        { "adding to no value", true, "", "+{Comedy}", "Comedy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZRInfoTagApplication application;
        application.arithmetic = c.arithmetic;
        application.rows = ZRArray { row("Genre", c.text, 1, "genre") };
        // An empty current value stands for a movie without the tag at all, not for one with an
        // empty entry.
        const ZRDictionary current = QString::fromUtf8(c.current).isEmpty() ? tagsOf({}) : tagsOf({ { "Genre", c.current } });
        EXPECT_EQ(valueIn(application.newTags(current), "genre"), QString::fromUtf8(c.result));
    }
}

TEST(ZRInfoTagRowsTest, ApplyingToSeveralMovies)
{
    ZRInfoTagApplication application;
    application.severalMovies = true;
    // Two rows share the original name "genre": the disabled one keeps the movie's entry and the
    // "Kind" row writes its own, so the result holds both "genre" and "kind".
    application.rows = ZRArray { row("Genre", "", 0, "genre"), row("Year", "", 1, "year"), row("Mood", "Calm", 1),
        row("Kind", "Thriller", 1, "genre") };
    const ZRDictionary tags
        = application.newTags(tagsOf({ { "Genre", "Drama" }, { "Year", "1999" }, { "Notes", "own notes" } }));
    // Disabled: each movie keeps its own; enabled and empty: removed; new: added;
    // a renamed row takes the movie's entry under the new name.
    EXPECT_EQ(valueIn(tags, "genre"), QStringLiteral("Drama"));
    EXPECT_FALSE(tags.containsKey("year"));
    EXPECT_EQ(valueIn(tags, "mood"), QStringLiteral("Calm"));
    EXPECT_EQ(tags.dictionaryForKey("kind").stringForKey("Tag"), QStringLiteral("Kind"));
    // No notes row: the movie's notes stay; a notes row writes them (blank: removed).
    EXPECT_EQ(valueIn(tags, "notes"), QStringLiteral("own notes"));
    // The same application is used again with a notes row, and the flag is set along with it. The
    // blank value now removes the notes that the first call left alone.
    application.notesRowAdded = true;
    application.rows.addObject(row("Notes", "", 1));
    EXPECT_FALSE(application.newTags(tagsOf({ { "Notes", "own notes" } })).containsKey("notes"));
}

TEST(ZRInfoTagRowsTest, RenamedInAllMoviesADisabledRowKeepsEachValue)
{
    // "Genre" renamed to "Kind" for the library: the movies' entries moved first,
    // then the disabled row (several movies disagreed) is applied.
    const ZRDictionary renames { { "genre", "Kind" } };
    const ZRDictionary first = ZRInfoTagApplication::tagsMovedToNewNames(tagsOf({ { "Genre", "Drama" } }), renames);
    const ZRDictionary second = ZRInfoTagApplication::tagsMovedToNewNames(tagsOf({ { "Genre", "War" } }), renames);
    EXPECT_FALSE(first.containsKey("genre"));
    EXPECT_EQ(first.dictionaryForKey("kind").stringForKey("Tag"), QStringLiteral("Kind"));
    // A movie with none of the renamed tags gives nil instead of an unchanged copy, so a caller
    // can tell that there is nothing to write.
    EXPECT_TRUE(ZRInfoTagApplication::tagsMovedToNewNames(tagsOf({ { "Year", "1" } }), renames).isNil());

    ZRInfoTagApplication application;
    application.severalMovies = true;
    // The row still carries the original name "genre", but the entries already lie under "kind".
    // The renames tell the application where to look; without them the disabled row would have no
    // value to keep.
    application.globallyRenamedTagNames = renames;
    application.rows = ZRArray { row("Kind", "", 0, "genre") };
    EXPECT_EQ(valueIn(application.newTags(first), "kind"), QStringLiteral("Drama"));
    EXPECT_EQ(valueIn(application.newTags(second), "kind"), QStringLiteral("War"));
    // An enabled "+{...}" row adds to each movie's own value.
    application.arithmetic = true;
    // The sum is formed from the value of the movie being applied: "War" plus "Crime" gives
    // "Crime; War" after sorting.
    application.rows = ZRArray { row("Kind", "+{Crime}", 1, "genre") };
    EXPECT_EQ(valueIn(application.newTags(second), "kind"), QStringLiteral("Crime; War"));
}
