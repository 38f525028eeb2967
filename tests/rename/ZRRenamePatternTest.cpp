// The rename pattern language: placeholders with prefix and suffix literals and
// alternatives, removal and the spaces it leaves, the bounds of an expansion whose
// value holds its own placeholder, and the panel's cache of expansions.

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/tags/ZRTagDictionary.h"
#include "metadata/rename/ZRRenamePattern.h"
#include "metadata/rename/ZRRenamePatternCache.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLogCapture.h"
#include "support/ZRTestEnvironment.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {
ZRDictionary tagsOf(std::initializer_list<std::pair<const char*, const char*>> values)
{
    ZRDictionary tags = ZRDictionary::create();
    for (const auto& [tag, value] : values)
        ZRTagDictionary::setValueForTag(tags, QString::fromUtf8(value), QString::fromUtf8(tag));
    return tags;
}

QString repeated(const QString& text, int times, const QString& separator = {})
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts.append(text);
    return parts.join(separator);
}
} // namespace

TEST(ZRRenamePatternTest, PlaceholdersExpandByTheirFirstAlternativeThatGivesAValue)
{
    const ZRDictionary year = tagsOf({ { "Year", "1999" }, { "Genre", "Drama" } });
    const ZRDictionary none = tagsOf({ { "Director", "Someone" } });
    const struct {
        const char* pattern;
        const ZRDictionary& tags;
        const char* expanded;
    } cases[] = {
        { "Movie <?meta: <\"(\"> year | \"none\" <\")\"> ?>", year, "Movie (1999)" },
        { "Movie <?meta: <\"(\"> year | \"none\" <\")\"> ?>", none, "Movie (none)" },
        { "Movie <?META: <\"(\"> year | \"none\" <\")\"> ?>", year, "Movie (1999)" },
        { "Movie <?Meta:<\"(\">year|\"none\"<\")\">?>", none, "Movie (none)" },
        // Tag names are looked up in lower case.
        { "<?meta:YEAR?>", year, "1999" },
        // No alternative gives a value: the placeholder goes, literals and all, and
        // the two spaces around it become one.
        { "Before <?meta:genre?> After", none, "Before After" },
        { "Before <?meta:<\"[\"> genre <\"]\">?> After", none, "Before After" },
        { "Before <?meta:genre?> After", year, "Before Drama After" },
        // The empty literal always gives a value: prefix and suffix alone.
        { "<?meta:<\"[\"> \"\" | year <\"]\">?>", year, "[]" },
        { "<?meta:<\"[\"> \"\" | year <\"]\">?>", none, "[]" },
        // Empty alternatives are skipped; the first tag the movie has wins.
        { "<?meta: | | director | year ?>", year, "1999" },
        { "<?meta: | | director | year ?>", none, "Someone" },
        // Without its "?>" a placeholder ends the expansion and stays as written;
        // the spaces collapse only after a replacement.
        { "A <?meta:year", year, "A <?meta:year" },
        { "<?meta:year?>  and <?meta:genre", year, "1999 and <?meta:genre" },
        { "Two  spaces, no placeholder", year, "Two  spaces, no placeholder" },
        // Several placeholders, each from the start again.
        { "<?meta:genre?> <?meta:year?>", year, "Drama 1999" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(ZRRenamePattern::expandedPattern(QString::fromUtf8(c.pattern), c.tags), QString::fromUtf8(c.expanded));
    }
}

TEST(ZRRenamePatternTest, AValueThatHoldsAPlaceholderIsExpandedAgain)
{
    const ZRDictionary tags = tagsOf({ { "Title", "<?meta:year?> edition" }, { "Year", "1999" } });
    EXPECT_EQ(ZRRenamePattern::expandedPattern(QStringLiteral("<?meta:title?>"), tags), QStringLiteral("1999 edition"));
}

TEST(ZRRenamePatternTest, AValueHoldingItsOwnPlaceholderStopsAtTheBoundAndIsLoggedOnce)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("ZRDebugLog"));
    const QString self = QStringLiteral("<?meta:title?>");

    // Once: each replacement adds "A " and leaves the placeholder; the hundredth is
    // the last, and the placeholder left stays as written.
    {
        ZRLogCapture log;
        const ZRDictionary tags = tagsOf({ { "Title", "A <?meta:title?>" } });
        EXPECT_EQ(ZRRenamePattern::expandedPattern(self, tags), repeated(QStringLiteral("A "), 100) + self);
        EXPECT_EQ(log.lines.filter(QStringLiteral("rename pattern expansion stopped")).size(), 1) << log.lines.join('\n').toStdString();
    }
    // Twice: after k replacements the text is k words and k + 1 placeholders, 56
    // characters longer each time; the 73rd would pass 4,096 characters.
    {
        ZRLogCapture log;
        const QString word = repeated(QStringLiteral("w"), 40);
        ZRDictionary tags = ZRDictionary::create();
        ZRTagDictionary::setValueForTag(tags, word + QLatin1Char(' ') + self + QLatin1Char(' ') + self, QStringLiteral("Title"));
        const QString expanded = ZRRenamePattern::expandedPattern(self, tags);
        EXPECT_EQ(expanded, repeated(word + QLatin1Char(' '), 72) + repeated(self, 73, QStringLiteral(" ")));
        EXPECT_LE(expanded.size(), ZRRenamePattern::kMaximumLength);
        EXPECT_EQ(log.lines.filter(QStringLiteral("rename pattern expansion stopped")).size(), 1) << log.lines.join('\n').toStdString();
    }
    ZRTestEnvironment::resetUserDefaults();
}

TEST(ZRRenamePatternTest, TheCacheKeepsEachMoviesFirstExpansionUntilCleared)
{
    auto movie = [](const QString& id, const QString& year) {
        auto made = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(QStringLiteral("/nowhere/%1.mov").arg(id)), false);
        made->setUniqueLibraryID(id);
        made->setValueForTag(year, QStringLiteral("Year"));
        return made;
    };
    const auto first = movie(QStringLiteral("first"), QStringLiteral("1999"));
    const auto second = movie(QStringLiteral("second"), QStringLiteral("2001"));
    const QString pattern = QStringLiteral("<?meta:year?>");
    ZRRenamePatternCache cache;
    EXPECT_EQ(cache.expandedPattern(pattern, first.get()), QStringLiteral("1999"));
    EXPECT_EQ(cache.expandedPattern(pattern, second.get()), QStringLiteral("2001"));
    // A tag edited while the panel is open does not change what was expanded.
    first->setValueForTag(QStringLiteral("2020"), QStringLiteral("Year"));
    EXPECT_EQ(cache.expandedPattern(pattern, first.get()), QStringLiteral("1999"));
    EXPECT_EQ(cache.expandedPattern(pattern + QLatin1Char(' '), first.get()), QStringLiteral("2020 "));
    // Without a movie, or for text without placeholders, the text is answered.
    EXPECT_EQ(cache.expandedPattern(pattern, nullptr), pattern);
    EXPECT_EQ(cache.expandedPattern(QStringLiteral("Plain  text"), first.get()), QStringLiteral("Plain  text"));
    cache.clear();
    EXPECT_TRUE(cache.isEmpty());
    EXPECT_EQ(cache.expandedPattern(pattern, first.get()), QStringLiteral("2020"));
}
