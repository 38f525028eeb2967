/*
 * Checks how a movie's tags are put together from the user's own values and those of a source,
 * which is a media library record or the attributes of the file. Own values are stored in the
 * settings only where they differ from the source, and they win when tags() combines both. The
 * lower-case values answered for single tags come from the same combination and have to follow
 * each change, so several tests check the stored record, the combined tags and these values side
 * by side. The defaults are reset before each test because one of them switches the reading of
 * file tags on.
 */
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSearchHooks.h"
#include "library/tags/ZRTagDictionary.h"
#include "platform/ZRExtendedAttributes.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
using Settings = ZRMovieUserSettings;

std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& path)
{
    return ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
}

// A movie of the iTunes library with a genre and a season.
std::shared_ptr<ZRMovieRepresentationOriginal> iTunesMovie()
{
    const auto movie = movieAt(QStringLiteral("/music/episode.m4v"));
    movie->setITunesItem(ZRDictionary {
        { "Album", "Old Series" }, { "Series", "The Show" }, { "Genre", "Drama" }, { "Season", 2 }, { "Year", 1999 } });
    return movie;
}

// Tag records are keyed by the lower-case tag name. Each entry is itself a record that also keeps
// the spelling for display under "Tag", so the value has to be looked up through ZRTagDictionary.
QString valueOf(const ZRDictionary& tags, const char* key)
{
    return ZRTagDictionary::valueForKey(tags, QString::fromUtf8(key));
}

class ZRMovieTagsTest : public ::testing::Test {
protected:
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
};
} // namespace

TEST_F(ZRMovieTagsTest, TagsOfTheITunesRecord)
{
    const auto movie = iTunesMovie();
    const ZRDictionary tags = movie->iTunesTags();
    // Five fields make four tags, because Album and Series both lead to "series".
    EXPECT_EQ(tags.count(), 4); // one "Series": the record's own wins over the album
    EXPECT_EQ(valueOf(tags, "series"), QStringLiteral("The Show"));
    // The season number is turned into a text with a word in front, while the year stays a bare
    // number as text.
    EXPECT_EQ(valueOf(tags, "season"), QStringLiteral("Season 2"));
    EXPECT_EQ(valueOf(tags, "year"), QStringLiteral("1999"));
    EXPECT_EQ(
        tags.dictionaryForKey(QStringLiteral("genre")).stringForKey(QStringLiteral("Tag")), QStringLiteral("Genre"));
    EXPECT_TRUE(movie->userSettings().dictionaryForKey(Settings::ITunesTags).isIdenticalTo(tags));
    EXPECT_TRUE(movieAt(QStringLiteral("/a.mov"))->iTunesTags().isNil());
    // An Aperture movie has an empty source; the others none.
    const auto aperture = movieAt(QStringLiteral("/a.mov"));
    aperture->setApertureItem(ZRDictionary { { "Caption", "x" } });
    // The two checks belong together: they tell an empty record from none at all.
    EXPECT_TRUE(aperture->apertureTags().isEmpty());
    EXPECT_FALSE(aperture->apertureTags().isNil());
}

TEST_F(ZRMovieTagsTest, OwnTagsWinAndValuesOfTheSourceAreNotStored)
{
    // The record of the movie gives "Drama". Only the exact same text is left out of the settings;
    // "drama" differs in case and is stored as an own value.
    const struct {
        const char* what;
        const char* genre;
        bool stored;
        const char* combinedGenre;
    } cases[] = {
        { "a different genre is stored and wins", "Comedy", true, "Comedy" },
        { "the source's genre is not stored", "Drama", false, "Drama" },
        { "values are compared exactly", "drama", true, "drama" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs each case twice, once replacing all tags and once setting a single value through
        // the proxy, since both ways must leave out what the source already gives.
        for (bool oneValue : { false, true }) {
            const auto movie = iTunesMovie();
            if (oneValue) {
                movie->proxy()->setValueForTag(QString::fromUtf8(c.genre), QStringLiteral("Genre"));
            } else {
                ZRDictionary own = ZRDictionary::create();
                ZRTagDictionary::setValueForTag(own, QString::fromUtf8(c.genre), QStringLiteral("Genre"));
                movie->setTags(own);
            }
            const ZRDictionary stored = movie->userSettings().dictionaryForKey(Settings::Tags);
            EXPECT_EQ(stored.containsKey(QStringLiteral("genre")), c.stored) << oneValue;
            // "Tags" holds no empty record.
            EXPECT_EQ(movie->userSettings().containsKey(Settings::Tags), c.stored) << oneValue;
            EXPECT_EQ(valueOf(movie->tags(), "genre"), QString::fromUtf8(c.combinedGenre)) << oneValue;
            EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("genre")),
                QString::fromUtf8(c.combinedGenre).toLower())
                << oneValue;
            // An own genre must not push out the other tags of the source.
            EXPECT_EQ(valueOf(movie->tags(), "series"), QStringLiteral("The Show"));
        }
    }

    // Setting the value the record gives removes the own entry again.
    const auto movie = iTunesMovie();
    movie->setValueForTag(QStringLiteral("Comedy"), QStringLiteral("Genre"));
    // The second own tag keeps "Tags" from vanishing when the genre goes, so the check below looks
    // at a record that still exists.
    movie->setValueForTag(QStringLiteral("Rome"), QStringLiteral("Place"));
    // Reading here matters: it lets the lower-case value be cached, so the later "drama" shows
    // that a change of the tag renews it.
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("genre")), QStringLiteral("comedy"));
    movie->setValueForTag(QStringLiteral("Drama"), QStringLiteral("Genre"));
    EXPECT_FALSE(movie->userSettings().dictionaryForKey(Settings::Tags).containsKey(QStringLiteral("genre")));
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("genre")), QStringLiteral("drama"));
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("place")), QStringLiteral("rome"));
}

TEST_F(ZRMovieTagsTest, RemovingTheLastOwnTagRemovesTags)
{
    const auto movie = movieAt(QStringLiteral("/a.mov"));
    movie->setValueForTag(QStringLiteral("Rome"), QStringLiteral("Place"));
    movie->setValueForTag(QStringLiteral("Tom"), QStringLiteral("Actor"));
    // Tag names are matched without regard to case, so "PLACE" removes "Place". A null value
    // removes a tag just as the empty text does for "Actor" below. "Tags" stays until the last
    // entry is gone.
    movie->setValueForTag(QString(), QStringLiteral("PLACE"));
    EXPECT_TRUE(movie->userSettings().containsKey(Settings::Tags));
    movie->setValueForTag(QStringLiteral(""), QStringLiteral("Actor"));
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::Tags));
    EXPECT_TRUE(movie->tags().isNil());
    // An unknown tag gives an empty text rather than an error.
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("?")), QStringLiteral(""));
    movie->setTags(ZRDictionary::create());
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::Tags));
    // Asked for more than the instance, a movie without any tags gets an empty record.
    EXPECT_TRUE(movie->tagsInstanceOnly(false).isEmpty());
    // Unlike the setters above, this request leaves an empty record behind in the settings, which
    // is why it comes last.
    EXPECT_TRUE(movie->userSettings().containsKey(Settings::Tags));
}

TEST_F(ZRMovieTagsTest, AddingValuesKeepsTheExistingSpelling)
{
    // The added text is split at semicolons, trimmed and stripped of blank parts. Values already
    // there are recognised in either case and keep their spelling, and the result is sorted:
    // "Drama" with "Thriller;  ;drama" becomes "Drama; Thriller".
    const struct {
        const char* current;
        const char* added;
        const char* result;
    } cases[] = {
        { "Drama; Comedy", "comedy", "Comedy; Drama" },
        { nullptr, "comedy", "comedy" },
        { "Drama", "Thriller;  ;drama", "Drama; Thriller" },
        { "Drama", "", "Drama" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        const auto movie = movieAt(QStringLiteral("/a.mov"));
        if (c.current)
            movie->setValueForTag(QString::fromUtf8(c.current), QStringLiteral("Genre"));
        movie->addValue(QString::fromUtf8(c.added), QStringLiteral("Genre"), 0);
        EXPECT_EQ(valueOf(movie->tags(), "genre"), QString::fromUtf8(c.result));
    }

    // A movie dropped on a generated subgroup takes the values of its branch.
    const auto movie = movieAt(QStringLiteral("/a.mov"));
    movie->setValueForTag(QStringLiteral("Drama"), QStringLiteral("Genre"));
    // Values of the branch are added to those the movie has and do not replace them: "Drama" stays
    // beside "Western". "Place" was empty and receives both cities in sorted order.
    movie->proxy()->addTagValuesFromSubdivisionBranch(ZRDictionary {
        { "Tags", ZRDictionary { { "Genre", ZRArray { "Western" } }, { "Place", ZRArray { "Rome", "Paris" } } } },
        { "Separator", 0 } });
    EXPECT_EQ(valueOf(movie->tags(), "genre"), QStringLiteral("Drama; Western"));
    EXPECT_EQ(valueOf(movie->tags(), "place"), QStringLiteral("Paris; Rome"));
    // The tag is the part after the colon. A tag without a value and a list ID that names no tag
    // both give an empty text.
    EXPECT_EQ(movie->tagValueForListID(QStringLiteral("AccessoryTagListName: place")), QStringLiteral("Paris; Rome"));
    EXPECT_EQ(movie->tagValueForListID(QStringLiteral("AccessoryTagListName: year")), QStringLiteral(""));
    EXPECT_EQ(movie->tagValueForListID(QStringLiteral("GroupListName")), QStringLiteral(""));
}

TEST_F(ZRMovieTagsTest, FileBrowserTagsAndComments)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString path = folder->filePath(QStringLiteral("clip.mov"));
    // The file object is a temporary and closes at once, leaving an empty file. It has to exist
    // before attributes can be attached to it.
    QFile(path).open(QIODevice::WriteOnly);
    // Support for user attributes depends on the file system under the temporary folder, so a
    // refusal skips the test instead of failing it.
    if (!ZRExtendedAttributes::setAttribute(path, QStringLiteral("user.xdg.tags"), "Red,Work"))
        GTEST_SKIP() << "the file system refuses user extended attributes";
    setSpotlightComment(path, QStringLiteral("  from the trip "));
    const auto movie = movieAt(path);

    EXPECT_TRUE(movie->finderTags().isNil()); // "Import Finder Tags" is off
    EXPECT_TRUE(movie->tags().isNil());
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Import Finder Tags"));
    // The attribute separates tags with commas, the tag value with semicolons. The comment has
    // lost the spaces around it. The movie is the same as before, so switching the default takes
    // effect without making it anew.
    EXPECT_EQ(valueOf(movie->tags(), "tags"), QStringLiteral("Red;Work"));
    EXPECT_EQ(valueOf(movie->tags(), "notes"), QStringLiteral("from the trip"));
    // The search reaches the tags of a movie through hooks, which have to be connected first and
    // must give the file's tags too.
    ZRMovieRepresentationPrototype::connectSearchHooks();
    EXPECT_EQ(valueOf(ZRCurrentSearchHooks().tags(*movie), "tags"), QStringLiteral("Red;Work"));

    // Own values win over the file's; the file's are read anew.
    movie->setValueForTag(QStringLiteral("My notes"), QStringLiteral("Notes"));
    movie->setValueForTag(QStringLiteral("Red;Work"), QStringLiteral("Tags")); // the file gives it
    EXPECT_EQ(valueOf(movie->userSettings().dictionaryForKey(Settings::Tags), "notes"), QStringLiteral("My notes"));
    EXPECT_FALSE(movie->userSettings().dictionaryForKey(Settings::Tags).containsKey(QStringLiteral("tags")));
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("notes")), QStringLiteral("my notes"));
    // The attribute changes without the movie being told. As "Red;Work" was not stored as an own
    // value, the new "Blue" shows through, while the own notes stay.
    ZRExtendedAttributes::setAttribute(path, QStringLiteral("user.xdg.tags"), "Blue");
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("tags")), QStringLiteral("blue"));
    EXPECT_EQ(valueOf(movie->tags(), "notes"), QStringLiteral("My notes"));

    // The file is still on disk and the default is still on, so the missing flag alone keeps its
    // tags from being answered.
    movie->setMissing(true, false);
    EXPECT_TRUE(movie->finderTags().isNil());
}
