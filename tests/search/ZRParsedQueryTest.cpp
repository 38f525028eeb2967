/*
 * Parses query strings and runs them through the main controller against a library of six movies,
 * comparing the sorted IDs of what is found. Parsing is first checked alone, as text; the later
 * searches pass a parsed query to addMatchesForParsedQuery, which fills an array and either
 * reports a sort criterion or sorts at once. The fixture has to exist before a search, because its
 * constructor resets the user defaults, installs the search hooks and gives its library to the
 * shared controller. Tests that change movies or groups afterwards do so on that same library.
 */
#include "library/search/ZRParsedQuery.h"
#include "search/ZRSearchFixture.h"

#include <gtest/gtest.h>

namespace {

// A query's parts in a line: duplicate kinds as "?kind", words as their
// alternatives joined by "|", negated ones with "!".
QString describe(const std::optional<ZRParsedQuery>& query)
{
    // A query that failed to parse prints as "nil", which keeps it apart from one that parsed to
    // no parts.
    if (!query)
        return QStringLiteral("nil");
    QStringList parts;
    // Kinds are printed before the words wherever they stood in the text, so "cat ?=Size ?=time"
    // reads "?size ?time cat". The lower case comes from the parser, as nothing here changes it.
    for (const QString& kind : query->duplicateComponents())
        parts << u'?' + kind;
    for (const auto& alternatives : query->regularComponentAlternativeCollections()) {
        QStringList word;
        for (const ZRParsedQueryAlternative& alternative : alternatives)
            word << (alternative.negate() ? u'!' + alternative.string() : alternative.string());
        parts << word.join(u'|');
    }
    return parts.join(u' ');
}

TEST(ZRParsedQuery, ParsesWordsAlternativesNegationsAndDuplicateKinds)
{
    const struct {
        const char* text;
        const char* parsed;
    } cases[] = {
        { "", "nil" },
        { " \n\t ", "nil" },
        { "cat dog", "cat dog" },
        { "cat||dog", "cat|dog" },
        { "||cat||||", "cat" },
        { "||", "nil" },
        { "cat -dog", "cat !dog" },
        { "- -x", "- !x" }, // a lone "-" is searched literally
        { "?=Name", "?name" },
        { "cat ?=Size ?=time", "?size ?time cat" },
        { "?=", "nil" }, // a bare "?=" invalidates the whole query
        { "cat ?= dog", "nil" },
        { "==id1|id2", "==id1|id2" }, // one alternative: "|" is no separator of alternatives
        { "**", "**" },
    };
    // Empty alternatives are dropped: "||cat||||" leaves the one word "cat", while "||" leaves
    // nothing and makes the query nil.
    for (const auto& c : cases)
        EXPECT_EQ(describe(ZRParsedQuery::parsedQuery(QString::fromUtf8(c.text))), c.parsed) << c.text;
}

TEST(ZRParsedQuery, CollectsTheMatchingMoviesOfTheLibrary)
{
    ZRSearchFixture fixture;
    ZRMainController& controller = *ZRMainController::defaultController();
    // The bits stand for the three switches of the search call. The masked value converts to bool,
    // so any bit that is set counts as true.
    enum Options { Name = 1, Metadata = 2, Location = 4 };
    // Several duplicate kinds must all agree: "Cat Video" (60.4 s) and "Dog Video" (60.9 s) share
    // 100 bytes and 60 whole seconds, while "Cat and Dog" has the size but lasts 61 s. In "dog
    // ?=size" the first of these drops out because its name lacks the word, although its size
    // matches.
    const struct {
        const char* query;
        int options;
        QStringList ids;
    } cases[] = {
        { "cat -dog", Name | Metadata, { "id1", "id4", "id6" } }, // names and the tag value "cat"
        { "cat||dog", Name | Metadata, { "id1", "id2", "id3", "id4", "id6" } },
        { "cat dog", Name | Metadata, { "id3" } },
        { "CAT -dog", Name, { "id1" } },
        { "?=size ?=time", Name | Metadata, { "id1", "id2" } }, // 100 bytes and 60 whole seconds
        { "?=time", Name, { "id1", "id2", "id4", "id5" } },
        { "?=name", Name, { "id4", "id5" } }, // names equal ignoring case
        { "?=raster", Name, { "id3", "id6" } }, // not the unsigned ones, nor two parts of a picture
        { "?=animal", Name, { "id4", "id6" } }, // tag values; movies without the tag are no pairs
        { "?=size", Name, { "id1", "id2", "id3" } }, // the movie of unknown size pairs with nobody
        { "dog ?=size", Name, { "id2", "id3" } }, // the words choose the candidates
        { "==id1|id2", 0, { "id1", "id2" } },
        { "==id1|id2", Name | Metadata | Location, { "id1", "id2" } },
        { "==", Name, {} },
        { "**", Name | Metadata, { "id1", "id4" } },
        { "**", Name, {} },
        { "*a", Name | Metadata, {} },
        { "fav", Name | Metadata, { "id4" } }, // the name of a boolean tag
        { "fav", Name, {} },
        { "mplay", Name | Metadata, { "id5" } }, // the chosen application
        { "-", Name, { "id6" } },
        { "-goat", Name, { "id1", "id2", "id3", "id4", "id5" } },
        { "cats", Name | Metadata, {} },
        { "cats", Location, { "id6" } },
    };
    for (const auto& c : cases) {
        const std::optional<ZRParsedQuery> query = ZRParsedQuery::parsedQuery(QString::fromUtf8(c.query));
        // An assertion rather than an expectation, because the query is dereferenced below and
        // must hold a value.
        ASSERT_TRUE(query) << c.query;
        ZRArray matches = ZRArray::create();
        QString criterion;
        controller.addMatchesForParsedQuery(matches, *query, ZRLibraryContainer(), c.options & Name,
            c.options & Metadata, c.options & Location, &criterion);
        // Starts as true because uniqueIDs only ever clears the flag.
        bool proxies = true;
        EXPECT_EQ(ZRSearchFixture::uniqueIDs(matches, &proxies), c.ids) << c.query;
        EXPECT_TRUE(proxies) << c.query;
        // uniqueIDs collects into a set, which would hide a movie added twice; the count of the
        // raw results shows it.
        EXPECT_EQ(matches.count(), c.ids.size()) << c.query << ": each movie once";
    }
}

TEST(ZRParsedQuery, DuplicatesOfAGroupAndTheirSortCriterion)
{
    ZRSearchFixture fixture;
    ZRMainController& controller = *ZRMainController::defaultController();
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // Pets holds id1, id3 and id4. With outside duplicates excluded, "?=filesize" loses id2 and
    // keeps the pair of 100 bytes inside the group, while "?=duration" finds nothing, as 60, 61
    // and 30 whole seconds all differ.
    const struct {
        const char* query;
        bool excludesOutside;
        QStringList ids;
        const char* criterion;
    } cases[] = {
        // Pets holds only one of the two birds: its partner comes from Other.
        { "?=name", false, { "id4", "id5" }, "GroupListName" },
        { "?=name", true, {}, "GroupListName" },
        { "bird ?=name", false, { "id4", "id5" }, "GroupListName" },
        { "?=Animal", false, { "id4", "id6" }, "AccessoryTagListName: animal" },
        { "?=filesize", true, { "id1", "id3" }, "GroupListSize" },
        { "?=duration", false, { "id1", "id2", "id4", "id5" }, "GroupListTime" },
        { "?=duration", true, {}, "GroupListTime" },
        { "?=size ?=time", false, { "id1", "id2" }, "" }, // two kinds: no criterion
        { "?=location", false, { "id4", "id5" }, "GroupListLocation" }, // one file in two places
        { "?=signature", false, { "id3", "id6" }, "GroupListRasterSignature" },
    };
    for (const auto& c : cases) {
        // Set for every row, since the value of the row before would otherwise still apply.
        defaults.setBool(c.excludesOutside, QStringLiteral("Group Search Excludes Outside Duplicates"));
        const std::optional<ZRParsedQuery> query = ZRParsedQuery::parsedQuery(QString::fromUtf8(c.query));
        ASSERT_TRUE(query);
        ZRArray matches = ZRArray::create();
        QString criterion;
        // The sort hook appends to this list, so it is emptied to count only the sorts of the
        // current row.
        fixture.criterionSorts.clear();
        controller.addMatchesForParsedQuery(matches, *query, fixture.pets, true, true, false, &criterion);
        EXPECT_EQ(ZRSearchFixture::uniqueIDs(matches), c.ids) << c.query << " excludes " << c.excludesOutside;
        EXPECT_EQ(criterion, QString::fromUtf8(c.criterion)) << c.query;
        EXPECT_TRUE(fixture.criterionSorts.isEmpty()) << c.query << ": the caller sorts";

        // Without the out argument the matches are sorted by the criterion at once.
        matches = ZRArray::create();
        controller.addMatchesForParsedQuery(matches, *query, fixture.pets, true, true, false, nullptr);
        // An empty criterion expects no sort at all. Since the first call must have recorded none,
        // a single entry here comes from the second call.
        EXPECT_EQ(fixture.criterionSorts, *c.criterion ? QStringList { c.criterion } : QStringList()) << c.query;
    }
}

TEST(ZRParsedQuery, PairsOnlyNeighbouringPicturesThatOverlapEnough)
{
    ZRSearchFixture fixture;
    ZRMainController& controller = *ZRMainController::defaultController();
    const std::optional<ZRParsedQuery> query = ZRParsedQuery::parsedQuery(QStringLiteral("?=raster"));
    // The share is measured against the smaller area: the whole picture counts as a match because
    // it covers all 0.25 of the other. An offset of 0.1 leaves 0.4 * 0.4 = 0.16, or 64 percent,
    // and one of 0.3 leaves 0.2 * 0.2 = 0.04, or 16 percent. The rows do not pin down the limit
    // between these.
    const struct {
        QRectF area;
        bool pairs;
    } cases[] = {
        { QRectF(0, 0, 0.5, 0.5), true }, // equal
        { QRectF(0, 0, 1, 1), true }, // holds the other
        { QRectF(0.1, 0.1, 0.5, 0.5), true }, // overlaps by 0.16 of 0.25
        { QRectF(0.3, 0.3, 0.5, 0.5), false }, // overlaps by 0.04 of 0.25
    };
    fixture.bird->visibleArea = QRectF(0, 0, 0.5, 0.5);
    for (const auto& c : cases) {
        // The area is changed without a library refresh, so each search has to ask for it anew.
        fixture.lowerBird->visibleArea = c.area;
        ZRArray matches = ZRArray::create();
        controller.addMatchesForParsedQuery(matches, *query, ZRLibraryContainer(), true, true, false, nullptr);
        // Only the bird is looked for, because id3 and id6 share another signature and can pair in
        // every row.
        EXPECT_EQ(ZRSearchFixture::uniqueIDs(matches).contains("id4"), c.pairs) << c.area.x();
    }
}

TEST(ZRParsedQuery, AMovieListedTwiceInAGroupIsNoDuplicateOfItself)
{
    ZRSearchFixture fixture;
    // A folder that holds the same movie in two subgroups lists it twice below it.
    ZRLibraryContainer first = ZRLibraryContainer::create(QStringLiteral("First"));
    ZRLibraryContainer second = ZRLibraryContainer::create(QStringLiteral("Second"));
    // The fixture has already put the goat directly into Other, so with both subgroups it is
    // reached three times.
    first.rawChildren().addObject(fixture.goat);
    second.rawChildren().addObject(fixture.goat);
    fixture.other.rawChildren().addObjectsFromArray(ZRArray { first.record(), second.record() });
    // The raw children were changed after the fixture's refresh, so the group must drop the
    // children it worked out before.
    fixture.other.invalidateChildren();
    // Keeps "Bird" in Pets from being brought in as the partner of "bird" in Other, which would
    // give a result for another reason.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Group Search Excludes Outside Duplicates"));

    ZRArray matches = ZRArray::create();
    ZRMainController::defaultController()->addMatchesForParsedQuery(
        matches, *ZRParsedQuery::parsedQuery(QStringLiteral("?=name")), fixture.other, true, true, false, nullptr);
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(matches), QStringList());
}

// The prepared texts fold as Qt's case-insensitive comparison does, for every
// character of the basic plane and for pairs of another plane.
TEST(ZRParsedQuery, FoldedTextsMatchAsComparisonsIgnoringCase)
{
    // Tells whether both ways give the same answer, not whether they find the string; two misses
    // also agree.
    const auto agree = [](const QString& text, const QString& string) {
        const bool ignoringCase = text.contains(string, Qt::CaseInsensitive);
        const bool folded = ZRSearchIndex::folded(text).contains(ZRSearchIndex::folded(string));
        return ignoringCase == folded;
    };
    // Counted and checked once after the loop, so a broken folding gives one failure instead of
    // thousands.
    int disagreements = 0;
    for (char32_t code = 1; code < 0x10000; ++code) {
        // Half of a surrogate pair is no character by itself; the table below covers characters
        // made of pairs.
        if (QChar::isSurrogate(code))
            continue;
        const QString character = QString(QChar(char16_t(code)));
        const QString text = QStringLiteral("a") + character + QStringLiteral("b");
        // A character without a case mapping maps to itself, so it is still tested against its own
        // text.
        for (const char32_t other : { QChar::toUpper(code), QChar::toLower(code), QChar::toTitleCase(code) }) {
            // A mapping outside the basic plane would be cut off by the cast to one 16-bit unit.
            if (other < 0x10000 && !agree(text, QString(QChar(char16_t(other)))))
                ++disagreements;
        }
    }
    EXPECT_EQ(disagreements, 0);
    const struct {
        const char* text;
        const char* string;
    } cases[] = {
        { "Straße", "STRASSE" }, { "Straße", "straSSe" }, { "STRAẞE", "straße" }, { "ΣΊΣΥΦΟΣ", "σίσυφος" },
        { "İstanbul", "istanbul" }, { "Kelvin", "Kelvin" }, { "ſoft", "SOFT" }, { "µs", "ΜS" },
        { "𐐀𐐁 Deseret", "𐐨𐐩" }, { "𐐨𐐩", "𐐀" }, { "ǅemal", "ǆ" }, { "oﬀice", "OFF" },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString string = QString::fromUtf8(c.string);
        EXPECT_TRUE(agree(text, string)) << c.text << " / " << c.string;
    }
}

// Searches match on the texts prepared at the first search after a refresh; the
// next refresh prepares them again.
TEST(ZRParsedQuery, SearchesFollowTheTextsOfTheLastRefresh)
{
    ZRSearchFixture fixture;
    ZRMainController& controller = *ZRMainController::defaultController();
    const auto search = [&](const char* text) {
        ZRArray matches = ZRArray::create();
        controller.addMatchesForParsedQuery(matches, *ZRParsedQuery::parsedQuery(QString::fromUtf8(text)),
            ZRLibraryContainer(), true, true, true, nullptr);
        return ZRSearchFixture::uniqueIDs(matches);
    };
    // This search also makes the controller prepare the old texts, so the results further down
    // show that the refresh replaced them.
    EXPECT_EQ(search("STRASSE"), QStringList());
    fixture.goat->name = QStringLiteral("Goat in der STRAẞE");
    fixture.bird->addTag(QStringLiteral("Place"), QStringLiteral("ΣΊΣΥΦΟΣ"));
    fixture.catVideo->location = QStringLiteral("/media/Straße/cat.mov");
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    // The movies match through different texts: id1 by its location and id6 by its name, where the
    // capital ẞ folds to ß.
    EXPECT_EQ(search("straße"), (QStringList { "id1", "id6" }));
    EXPECT_EQ(search("σίσυφος -goat"), QStringList { "id4" });
    // Folding maps one character to one, so ß never becomes "ss" and this spelling finds neither
    // movie.
    EXPECT_EQ(search("strasse"), QStringList());
}

} // namespace
