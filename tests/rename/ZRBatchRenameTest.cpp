// The names a batch rename computes from the options: numbering with digits and
// sequences, find and replace (plain, ignoring case, regular expressions with
// groups and case conversion), prefix and suffix, letter cases, precomposition and
// the movies whose new names clash.

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "metadata/rename/ZRBatchRename.h"
#include "metadata/rename/ZRRenamePatternCache.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;

// The name reaches the movie only through the file name in its URL, so the old name the tests
// expect is that file name without ".mov". A name containing a slash would be split into folders.
Movie movieNamed(const QString& name, const QString& series = {})
{
    // The counter runs on across all calls and tests of the process, so two movies made with the
    // same name still get different library IDs.
    static int serial = 0;
    auto movie = ZRMovieRepresentationOriginal::initWithURL(
        QUrl::fromLocalFile(QStringLiteral("/nowhere/%1.mov").arg(name)), false);
    movie->setUniqueLibraryID(QStringLiteral("rename-%1").arg(++serial));
    // Without a series the tag is not set at all, rather than set to an empty text. The tests use
    // such movies for placeholders that find no value.
    if (!series.isEmpty())
        movie->setValueForTag(series, QStringLiteral("Series"));
    return movie;
}

QList<Movie> moviesNamed(const QStringList& names)
{
    QList<Movie> movies;
    for (const QString& name : names)
        movies.append(movieNamed(name));
    return movies;
}

// Each call starts with an empty pattern cache, so no expansion made for earlier options can
// answer for the next ones. Only the names come back; tests that look at the affected or clashing
// movies call namesForMovies themselves.
QStringList newNames(const ZRBatchRenameOptions& options, const QList<Movie>& movies)
{
    ZRRenamePatternCache cache;
    return ZRBatchRename(options, cache).namesForMovies(movies, false).newNames;
}

ZRBatchRenameOptions findAndReplace(const char* find, const char* replace, bool ignoreCase, bool regularExpression)
{
    ZRBatchRenameOptions options;
    options.action = ZRBatchRenameOptions::FindAndReplace;
    options.find = QString::fromUtf8(find);
    options.replace = QString::fromUtf8(replace);
    options.ignoreCase = ignoreCase;
    options.regularExpression = regularExpression;
    return options;
}

QStringList numbers(int from, int to, int step, int digits)
{
    QStringList list;
    // The last number is included, and shorter numbers are filled with zeros on the left:
    // numbers(0, 110, 10, 3) gives twelve names, from "Take 000" to "Take 110".
    for (int n = from; n <= to; n += step)
        list.append(QStringLiteral("Take %1").arg(n, digits, 10, QLatin1Char('0')));
    return list;
}
} // namespace

TEST(ZRBatchRenameTest, NumberingPadsToTheDigitsOfTheLastNumber)
{
    QStringList names;
    // Twelve movies carry the count past one digit: the last number is 1 + 11 * 1 = 12, so even
    // the first name must read "Take 01".
    for (int i = 0; i < 12; ++i)
        names.append(QStringLiteral("Clip %1").arg(i));
    const QList<Movie> twelve = moviesNamed(names);
    ZRBatchRenameOptions options;
    options.numberPrefix = QStringLiteral("Take ");

    // Start index 1, increment index 0 (1), automatic digits.
    options.start = 1;
    options.increment = 1;
    EXPECT_EQ(newNames(options, twelve), numbers(1, 12, 1, 2));
    // Start index 0, increment index 9 (10).
    options.start = 0;
    options.increment = 10;
    // The last number is now 0 + 11 * 10 = 110, which makes the automatic width three although the
    // first number is 0.
    EXPECT_EQ(newNames(options, twelve), numbers(0, 110, 10, 3));
    // Chosen digits are kept even where fewer would do.
    options.digits = 4;
    EXPECT_EQ(newNames(options, twelve).first(), QStringLiteral("Take 0000"));

    // The old name before and after, the suffix a pattern of the movie's tags.
    const QList<Movie> two { movieNamed(QStringLiteral("Pilot"), QStringLiteral("Lost")), movieNamed(QStringLiteral("Finale")) };
    // Fresh options leave the increment and the digits at their defaults. The expected 1 and 2
    // therefore also rely on a default step of one and a width of one digit for two movies.
    ZRBatchRenameOptions named;
    named.prependName = true;
    named.numberPrefix = QStringLiteral(" #");
    // The brackets are literals inside the placeholder, so they go with it when a movie has no
    // series. The blank before it is outside and stays, and "Finale #2" is reached only if blanks
    // at the end of the name are dropped.
    named.numberSuffix = QStringLiteral(" <?meta:<\"(\"> series <\")\">?>");
    named.start = 1;
    EXPECT_EQ(newNames(named, two), (QStringList { "Pilot #1 (Lost)", "Finale #2" }));
    named.prependName = false;
    named.appendName = true;
    named.numberPrefix = QString();
    named.numberSuffix = QStringLiteral(". ");
    EXPECT_EQ(newNames(named, two), (QStringList { "1. Pilot", "2. Finale" }));
}

TEST(ZRBatchRenameTest, SequencesCountApartAndSingleItemsMayGoWithoutNumber)
{
    // The single "Solo" movie stands between the "Lost" ones, so the count must follow the
    // expanded identifier and not runs of neighbouring movies: "c" is the second of its sequence
    // although third in the list.
    const QList<Movie> movies { movieNamed(QStringLiteral("a"), QStringLiteral("Lost")),
        movieNamed(QStringLiteral("b"), QStringLiteral("Solo")), movieNamed(QStringLiteral("c"), QStringLiteral("Lost")),
        movieNamed(QStringLiteral("d"), QStringLiteral("Lost")) };
    ZRBatchRenameOptions options;
    options.sequenceIdentifier = QStringLiteral("<?meta:series?>");
    options.numberPrefix = QStringLiteral("<?meta:series?> ");
    options.start = 1;
    EXPECT_EQ(newNames(options, movies), (QStringList { "Lost 1", "Solo 1", "Lost 2", "Lost 3" }));
    options.suppressSingleItems = true;
    // With the number gone, "Solo" is left with the blank that ends the number prefix, and the
    // expected name has lost that too.
    EXPECT_EQ(newNames(options, movies), (QStringList { "Lost 1", "Solo", "Lost 2", "Lost 3" }));
    // Automatic digits by each sequence's own length.
    options.start = 9;
    // The three "Lost" movies end at 9 + 2 = 11, so their numbers take two digits and the first
    // becomes 09.
    EXPECT_EQ(newNames(options, movies), (QStringList { "Lost 09", "Solo", "Lost 10", "Lost 11" }));
    // Without an identifier the movies are one sequence, and suppression has nothing to drop.
    options.sequenceIdentifier = QString();
    options.start = 1;
    // Suppression is still on here. The prefix is expanded for each movie as before, while the
    // numbers run 1 to 4 over both series.
    EXPECT_EQ(newNames(options, movies), (QStringList { "Lost 1", "Solo 2", "Lost 3", "Lost 4" }));
}

TEST(ZRBatchRenameTest, FindAndReplace)
{
    const QList<Movie> movies = moviesNamed({ QStringLiteral("Alpha and Omega"), QStringLiteral("Bravo Two Zero") });
    // Each row lists one expected name per movie, in the order of the movies; an empty text stands
    // for a name that could not be made.
    const struct {
        const char* what;
        ZRBatchRenameOptions options;
        QStringList expected;
    } cases[] = {
        { "plain, letter case kept", findAndReplace("a", "4", false, false), { "Alph4 4nd Omeg4", "Br4vo Two Zero" } },
        { "plain, ignoring case", findAndReplace("a", "4", true, false), { "4lph4 4nd Omeg4", "Br4vo Two Zero" } },
        { "plain, the replacement a pattern", findAndReplace("o", "<?meta:\"0\"?>", false, false),
            { "Alpha and Omega", "Brav0 Tw0 Zer0" } },
        { "expression with groups and case conversion", findAndReplace("^(\\w+) \\s (.*)$", "\\U$2\\E, \\l$1", false, true),
            { "AND OMEGA, alpha", "TWO ZERO, bravo" } },
        { "expression, ignoring case", findAndReplace("[aeiou]", "", true, true), { "lph nd mg", "Brv Tw Zr" } },
        { "expression, white space ignored and a comment", findAndReplace("( \\w ) \\w*  # a word: its first letter\n", "$1.", false, true),
            { "A. a. O.", "B. T. Z." } },
        { "expression, the replacement is not a pattern", findAndReplace("^", "<?meta:\"x\"?>", false, true),
            { "<?meta:\"x\"?>Alpha and Omega", "<?meta:\"x\"?>Bravo Two Zero" } },
        { "an expression that does not compile gives no name", findAndReplace("(unclosed", "x", false, true), { "", "" } },
        { "blanks give no name", findAndReplace(".", " ", false, true), { "", "" } },
        { "an empty find leaves the names", findAndReplace("", "x", false, false), { "Alpha and Omega", "Bravo Two Zero" } },
    };
    // In the row with groups, blanks in the expression are ignored, so only \s matches the space.
    // "Alpha and Omega" gives the groups "Alpha" and "and Omega"; \U raises the second up to \E,
    // and \l lowers the first letter of "Alpha", which yields "AND OMEGA, alpha".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(newNames(c.options, movies), c.expected);
    }
}

TEST(ZRBatchRenameTest, AffixesAndLetterCases)
{
    const QList<Movie> movies { movieNamed(QStringLiteral("the o'neil ROCK-N-ROLL show"), QStringLiteral("Lost")),
        movieNamed(QStringLiteral("élan vital 2"))};
    ZRBatchRenameOptions options;
    options.action = ZRBatchRenameOptions::PrefixAndSuffix;
    options.prefix = QStringLiteral("<?meta:series | \"Other\"?> - ");
    options.suffix = QStringLiteral(" (HD)");
    EXPECT_EQ(newNames(options, movies),
        (QStringList { "Lost - the o'neil ROCK-N-ROLL show (HD)", "Other - élan vital 2 (HD)" }));
    // Prefix and suffix stay set in the options, and the expected names show that the letter case
    // actions take no notice of them.
    options.action = ZRBatchRenameOptions::UpperCase;
    EXPECT_EQ(newNames(options, movies), (QStringList { "THE O'NEIL ROCK-N-ROLL SHOW", "ÉLAN VITAL 2" }));
    options.action = ZRBatchRenameOptions::LowerCase;
    EXPECT_EQ(newNames(options, movies), (QStringList { "the o'neil rock-n-roll show", "élan vital 2" }));
    options.action = ZRBatchRenameOptions::Capitalized;
    // Letters after the first of a word are lowered, as in "Rock". A hyphen starts a new word but
    // an apostrophe does not, hence "Rock-N-Roll" beside "O'neil".
    EXPECT_EQ(newNames(options, movies), (QStringList { "The O'neil Rock-N-Roll Show", "Élan Vital 2" }));
}

TEST(ZRBatchRenameTest, NamesArePrecomposedBeforeTheyAreCompared)
{
    // The old name in decomposed form: the precomposed find matches it, and a
    // result equal to it but for composition changes nothing.
    const QList<Movie> movies { movieNamed(QStringLiteral("Cafe\u0301 Noir")) };
    ZRRenamePatternCache cache;
    ZRBatchRename::Names names
        = ZRBatchRename(findAndReplace("\u00e9", "e", false, false), cache).namesForMovies(movies, false);
    EXPECT_EQ(names.newNames, QStringList { "Cafe Noir" });
    // Affected movies are given by their position in the list passed in, not by their library ID.
    EXPECT_EQ(names.affected, QList<qsizetype> { 0 });
    names = ZRBatchRename(findAndReplace("Noir", "Noir", false, false), cache).namesForMovies(movies, false);
    // The composed name is still listed although nothing will change, so the affected list, not a
    // filled name, tells whether a movie gets renamed.
    EXPECT_EQ(names.newNames, QStringList { "Caf\u00e9 Noir" });
    EXPECT_TRUE(names.affected.isEmpty());
}

TEST(ZRBatchRenameTest, MoviesTakingAnotherEditedMoviesNameClash)
{
    // Take 2 and Take 1 swap names; Take 3 becomes Take 4, which no edited movie
    // has; "take 1" in other letters counts as the same name.
    const QList<Movie> movies = moviesNamed({ QStringLiteral("Take 2"), QStringLiteral("take 1"), QStringLiteral("Take 3") });
    ZRBatchRenameOptions options;
    options.numberPrefix = QStringLiteral("Take ");
    options.start = 1;
    options.digits = 1;
    ZRRenamePatternCache cache;
    ZRBatchRename::Names names = ZRBatchRename(options, cache).namesForMovies(movies, true);
    EXPECT_EQ(names.newNames, (QStringList { "Take 1", "Take 2", "Take 3" }));
    // The third movie receives number 3 and so the name it already has, which keeps index 2 out of
    // both lists.
    EXPECT_EQ(names.affected, (QList<qsizetype> { 0, 1 }));
    EXPECT_EQ(names.clashing, (QList<qsizetype> { 0, 1 }));
    // A movie that only changes its own letter case clashes with nobody.
    options.action = ZRBatchRenameOptions::Capitalized;
    names = ZRBatchRename(options, cache).namesForMovies(movies, true);
    // "Take 2" and "Take 3" are capitalized already, so only "take 1" at index 1 changes.
    EXPECT_EQ(names.affected, QList<qsizetype> { 1 });
    EXPECT_TRUE(names.clashing.isEmpty());
}
