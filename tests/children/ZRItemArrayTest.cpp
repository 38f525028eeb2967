/*
 * Checks the functions that reduce a list of library items to one answer, such as a total duration
 * and size, a common rating, the kinds contained or the item with a given ID, and those that make
 * a name unique among others. The movie files are empty, so durations, sizes and ratings are
 * written into the user settings of each movie. Groups, downloads and online movies are mixed in
 * because they count differently from ordinary movies.
 */
#include "children/ZRChildrenFixture.h"

#include "library/items/ZRItemArray.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"

namespace {
// Made from its code point, so the expected texts do not depend on the encoding of the source
// file.
const QString kMiddleDot = QString(QChar(0x00B7));
}

class ZRItemArrayTest : public ZRChildrenTest {
protected:
    // A movie with a stored duration (none when negative) and size (none when 0).
    std::shared_ptr<ZRMovieRepresentationOriginal> stored(
        const QString& name, double seconds, quint64 bytes, float rating = 0)
    {
        auto m = movie(name + QStringLiteral(".mov"));
        fill(*m, seconds, bytes, rating);
        return m;
    }
    // Takes the common base type so that it can also fill downloads and online stubs. A duration
    // of 0 is stored while a negative one leaves the setting out; a size of 0 is left out; the
    // rating is written even when it is 0.
    static void fill(ZRMovieRepresentationPrototype& m, double seconds, quint64 bytes, float rating = 0)
    {
        if (seconds >= 0)
            m.userSettings().setObject(seconds, ZRMovieUserSettings::Duration);
        if (bytes)
            m.userSettings().setObject(bytes, ZRMovieUserSettings::Size);
        m.userSettings().setObject(rating, ZRMovieUserSettings::Rating);
    }
};

TEST_F(ZRItemArrayTest, DurationAndSizeTexts)
{
    const auto short30 = stored(QStringLiteral("Thirty"), 30, 1000);
    const auto long90 = stored(QStringLiteral("Ninety"), 90, 2000);
    const auto sixty = stored(QStringLiteral("Sixty"), 60, 0);
    const auto unknown = stored(QStringLiteral("Unknown"), -1, 0);
    const auto sizeOnly = stored(QStringLiteral("Picture"), 0, 5000);
    const auto downloading
        = ZRMovieRepresentationOriginal::initWithURL(QUrl(QStringLiteral("https://example.org/d.mov")), true);
    // The download gets a duration and a size on purpose: if they are missing from a total, its
    // state is the reason and not a lack of values.
    fill(*downloading, 45, 7000);
    ASSERT_TRUE(downloading->isDownloading());
    const ZRValue aGroup = group(QStringLiteral("G"), ZRArray { short30 }).record();

    const struct {
        const char* label;
        ZRArray items;
        // For two movies, 30 + 90 seconds give "2:00" and 1000 + 2000 bytes give "3 KB", so a KB
        // is 1000 bytes here. For the long ones, 3600 + 1800 = 5400 seconds read as "1.5 hours".
        QString description;
    } cases[] = {
        { "two movies", ZRArray { short30, long90 }, QStringLiteral("2:00 ") + kMiddleDot + QStringLiteral(" 3 KB") },
        { "a group adds nothing", ZRArray { short30, aGroup }, QStringLiteral("0:30 ") + kMiddleDot + " 1 KB" },
        { "one movie still downloading: size given up", ZRArray { short30, downloading }, QStringLiteral("0:30") },
        { "a stored -1 is added", ZRArray { unknown, sixty }, QStringLiteral("0:59") },
        { "size alone", ZRArray { sizeOnly }, QStringLiteral("5 KB") },
        { "hours in words for several items", ZRArray { stored("H1", 3600, 0), stored("H2", 1800, 0) },
            QStringLiteral("1.5 hours") },
        { "nothing to say", ZRArray { aGroup }, QStringLiteral("") },
        { "empty", ZRArray::create(), QStringLiteral("") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(durationAndMovieFileSizeDescription(c.items), c.description);
        const QString spaced = spacedParanthesizedDurationAndMovieFileSizeDescription(c.items);
        // The leading space and the parentheses belong to the returned text, so it can be appended
        // directly to a name. An empty description gives an empty text, not a pair of empty
        // parentheses.
        EXPECT_EQ(spaced, c.description.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(c.description));
    }

    double duration = 0;
    quint64 size = 1;
    getAggregateDuration(ZRArray { short30, downloading }, &duration, &size, false);
    EXPECT_EQ(duration, 30) << "a movie being downloaded has no duration yet";
    EXPECT_EQ(size, 1000u) << "without doubt the downloading movie is skipped";
    // The last argument decides what a movie of doubtful size does: with false it is skipped and
    // the sum stays 1000, with true it turns the whole size into 0. The duration pointer may be
    // null.
    getAggregateDuration(ZRArray { short30, downloading }, nullptr, &size, true);
    EXPECT_EQ(size, 0u);
    const auto online
        = ZRMovieRepresentationOnlineStub::initWithURL(QUrl(QStringLiteral("https://example.org/o")), false);
    fill(*online, 10, 9000);
    // An online movie adds its duration but not its size: 90 + 10 = 100 seconds, yet 2000 bytes
    // and not 11000.
    getAggregateDuration(ZRArray { long90, online }, &duration, &size, false);
    EXPECT_EQ(duration, 100);
    EXPECT_EQ(size, 2000u);
}

TEST_F(ZRItemArrayTest, CommonRatingAndKinds)
{
    const auto three = stored(QStringLiteral("Three"), 1, 1, 3);
    // Ratings are compared as whole numbers, so 3.4 agrees with 3.
    const auto alsoThree = stored(QStringLiteral("AlsoThree"), 1, 1, 3.4f);
    const auto four = stored(QStringLiteral("Four"), 1, 1, 4);
    const ZRValue aGroup = group(QStringLiteral("G"), {}).record();
    const struct {
        const char* label;
        ZRArray items;
        // The value -1 stands for "no common rating", both when movies differ and when the list
        // holds no movie at all.
        int rating;
    } cases[] = {
        { "3 and 3", ZRArray { three, alsoThree }, 3 },
        { "3 and 4", ZRArray { three, four }, -1 },
        { "groups are skipped", ZRArray { aGroup, four }, 4 },
        { "a group alone", ZRArray { aGroup }, -1 },
        { "nothing", ZRArray::create(), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(commonRating(c.items), c.rating) << c.label;

    // An empty list counts as movies only, so a caller that needs at least one movie must check
    // for that separately.
    EXPECT_TRUE(containsMovieRepresentationsOnly(ZRArray::create()));
    EXPECT_TRUE(containsMovieRepresentationsOnly(ZRArray { three, four }));
    EXPECT_FALSE(containsMovieRepresentationsOnly(ZRArray { aGroup }));
    const auto online
        = ZRMovieRepresentationOnlineStub::initWithURL(QUrl(QStringLiteral("https://example.org/o")), false);
    EXPECT_TRUE(containsOnlineItem(ZRArray { three, online }));
    EXPECT_FALSE(containsOnlineItem(ZRArray { three, aGroup }));
    // The file is empty, so its content cannot identify it as a picture; the name has to be
    // enough.
    const auto png = movie(QStringLiteral("Photo.png"));
    EXPECT_TRUE(containsMovieRepresentationConsideredStillImage(ZRArray { three, png }));
    EXPECT_FALSE(containsMovieRepresentationConsideredStillImage(ZRArray { three, aGroup }));

    EXPECT_TRUE(objectWithUniqueLibraryID(ZRArray { aGroup, four }, four->uniqueLibraryID()).isIdenticalTo(four));
    // IDs are compared with regard to case: the same ID in lower case finds nothing.
    EXPECT_TRUE(objectWithUniqueLibraryID(ZRArray { four }, four->uniqueLibraryID().toLower()).isNil());
}

TEST_F(ZRItemArrayTest, UniqueNames)
{
    // Case is ignored, the first spelling is kept, and so is the order of first appearance.
    EXPECT_EQ(uniqueStrings({ "Clip", "clip", "Other", "CLIP", "other" }), (QStringList { "Clip", "Other" }));
    // "clip" already takes "Clip", and "Clip 1" takes the first number, so the result is "Clip 2".
    // A string that clashes with nothing comes back without a number.
    const struct {
        QStringList elements;
        const char* string;
        const char* unique;
    } cases[] = {
        { { "clip", "Clip 1" }, "Clip", "Clip 2" },
        { { "Other" }, "Clip", "Clip" },
        { {}, "Clip", "Clip" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(uniqueString(c.elements, QString::fromUtf8(c.string)), QString::fromUtf8(c.unique)) << c.string;

    const auto entry = [](const char* tag) {
        return ZRDictionary { { QStringLiteral("Tag"), QString::fromUtf8(tag) }, { QStringLiteral("Value"), "x" } };
    };
    const ZRDictionary director = entry("Director");
    const ZRArray entries { director, entry("director 1"), entry("Listed Notes") };
    // The clash is found regardless of case, the number 1 is taken by "director 1", and the result
    // keeps the spelling that was asked for.
    EXPECT_EQ(uniqueTagName(entries, QStringLiteral("DIRECTOR"), {}), QStringLiteral("DIRECTOR 2"));
    // The third argument is the entry being edited, which does not count as a clash with itself;
    // an empty one stands for a new tag.
    EXPECT_EQ(uniqueTagName(entries, QStringLiteral("Director"), director), QStringLiteral("Director"))
        << "an edited tag keeps its name";
    // "Notes" is first turned into "Listed Notes", and only that name is checked; as it is taken,
    // it gets the number 1.
    EXPECT_EQ(uniqueTagName(entries, QStringLiteral("Notes"), {}), QStringLiteral("Listed Notes 1"));
    EXPECT_EQ(uniqueTagName(entries, QStringLiteral("?"), {}),
        QStringLiteral("Question Mark (Movra uses \"?\" as a placeholder)"));
}
