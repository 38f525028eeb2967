/*
 * Checks the rules that decide which names and paths may be imported, how links are resolved, how
 * names are sorted and when debug lines are logged. The import filter joins a name to its base
 * path and then applies the taboo names, system paths, whitelist and blacklist, giving a null
 * string for a refusal. Lists and switches come from the user defaults, which are shared by the
 * whole process, so the tests that use them reset them. The loading timeout and the log handler
 * are process-wide as well and have to be put back by the test that changes them.
 */
#include "foundation/ZRDebugLog.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRSortStrings.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {
ZRUserDefaults& defaults()
{
    return ZRUserDefaults::standardUserDefaults();
}

// The defaults are reset on both sides of a test, because a whitelist or blacklist left behind
// would change what the filter lets through in later tests.
class ZRNameRules : public ::testing::Test {
protected:
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
    void TearDown() override { ZRTestEnvironment::resetUserDefaults(); }

    void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};
} // namespace

TEST_F(ZRNameRules, TabooNamesAndSequenceFlag)
{
    // Names are compared without regard to case, as "DESKTOP DF" and "Movie.SRT" show. The
    // hidden-name rule looks at the last path component, while the suffix rules look at the end of
    // the whole text: "/Movies/Trip.mseq/" ends in a slash and so is no sequence. The third column
    // is compared only for names that pass.
    const struct {
        const char* name;
        bool taboo;
        bool sequence; // when not taboo
    } cases[] = {
        {"Icon\r", true, false},
        {".DS_Store", true, false},
        {"Desktop DB", true, false},
        {"DESKTOP DF", true, false},
        {"_DS_Store", true, false},
        {".hidden.mov", true, false},
        {"Movie.SRT", true, false},
        {"My.library", true, false},
        {"Index.LibraryIndex", true, false},
        {"Trip.MSEQ", false, true},
        {"Trip.moviesequence", false, true},
        {"Trip.mseq.mov", false, false},
        {"Movie.mov", false, false},
        // A whole path: the hidden name is its last component, not the leading "/".
        {"/Movies/.hidden.mov", true, false},
        {"/Movies/.cache/Trip.mseq", false, true},
        {"/Movies/Trip.tms", false, true},
        // Suffixes count at the end of the whole text only.
        {"/Movies/Old.library/Movie.mov", false, false},
        {"/Movies/Trip.mseq/", false, false},
        {"/Movies/Trip.mms.srt.mov", false, false},
        {"Desktop DBs", false, false},
        // Names beyond ASCII are lower-cased before the tests.
        {"\xc3\x9c""ber.SRT", true, false},
        {"R\xc3\xa9sum\xc3\xa9.Mseq", false, true},
        {"/Filme/.\xc3\x84rger.mov", true, false},
        {"\xc3\x84rger.mov", false, false},
    };
    for (const auto& c : cases) {
        bool sequence = !c.sequence; // must be overwritten for names that pass
        EXPECT_EQ(isTabooFileNameOrSequence(QString::fromUtf8(c.name), &sequence), c.taboo) << c.name;
        if (!c.taboo) {
            EXPECT_EQ(sequence, c.sequence) << c.name;
        }
    }
}

TEST_F(ZRNameRules, TabooNameLeavesTheFlagAlone)
{
    // Both start values are tried, since a function that wrote a fixed value would still pass with
    // one of them.
    for (const bool before : {true, false}) {
        bool flag = before;
        EXPECT_TRUE(isTabooFileNameOrSequence(QStringLiteral("Clip.sub"), &flag));
        EXPECT_EQ(flag, before);
    }
    // The flag pointer is optional.
    EXPECT_FALSE(isTabooFileNameOrSequence(QStringLiteral("Clip.mov"), nullptr));
}

TEST_F(ZRNameRules, NetworkAndSystemPathsAreTheListedPathsOnly)
{
    // Both lists hold whole paths, compared with case. "Network" is accepted with or without a
    // slash at either end, but a path below a listed one, such as "/Network/Servers" or
    // "/run/media", is on neither list, so importing from mounted disks stays possible.
    const struct {
        const char* path;
        bool network;
        bool system;
    } cases[] = {
        {"/Network", true, false},
        {"Network/", true, false},
        {"Network", true, false},
        {"/Network/", true, false},
        {"/Network/Servers", false, false},
        {"/network", false, false},
        {"/tmp", false, true},
        {"/TMP", false, false},
        {"/tmp/clip.mov", false, false},
        {"/var", false, true},
        {"/proc", false, true},
        {"/sys", false, true},
        {"/usr", false, true},
        {"/run", false, true},
        {"/run/media", false, false},
        {"/home", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNetworkPath(QString::fromUtf8(c.path)), c.network) << c.path;
        EXPECT_EQ(isTabooSystemPath(QString::fromUtf8(c.path)), c.system) << c.path;
    }
}

TEST_F(ZRNameRules, WildcardMatch)
{
    // The two spellings look alike, but the first holds one code point for the accented letter and
    // the second a plain e followed by a combining accent.
    const QString precomposed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    // The text before the first star and after the last one must not overlap: "aba" would need its
    // single b twice for "ab*ba", while "abba" has two. Middle pieces must be found in order, so
    // "a-c-b" fails "a*b*c". Two stars in a row match neither "ab" nor "axxb". Without a star the
    // accented spellings differ, with one they are treated as equal. An empty pattern does not
    // match "abc".
    const struct {
        QString text;
        QString pattern;
        bool matches;
    } cases[] = {
        {"anything at all", "*", true},
        {"", "*", true},
        {"aba", "ab*ba", false},
        {"abba", "ab*ba", true},
        {"ab", "a**b", false},
        {"axxb", "a**b", false},
        {"movie 2.mov", "Movie *", true},
        {"MOVIE.MOV", "movie.mov", true},
        {"movie.mov", "movie", false},
        {"a-b-c", "a*b*c", true},
        {"a-c-b", "a*b*c", false},
        {"abc", "", false},
        {precomposed, decomposed, false},
        {precomposed, decomposed + "*", true},
        {decomposed + ".mov", precomposed + "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesQuery(c.text, c.pattern), c.matches) << c.text.toStdString() << " ~ " << c.pattern.toStdString();
    // Paths are matched with case.
    EXPECT_FALSE(matchesQuery(QStringLiteral("/Movies/A"), QStringLiteral("/movies/a"), Qt::CaseSensitive));
    // The case option must reach the wildcard comparison too, not just the comparison without a
    // star above.
    EXPECT_FALSE(matchesQuery(QStringLiteral("/Movies/A"), QStringLiteral("/movies/*"), Qt::CaseSensitive));
    EXPECT_TRUE(matchesQuery(QStringLiteral("/Movies/A"), QStringLiteral("/Movies/*"), Qt::CaseSensitive));
}

TEST_F(ZRNameRules, WhitelistByExtensionOrPattern)
{
    const QString base = folder->path();
    // Both folders must exist, because whether an item is a folder or a package is found out on
    // disk. The file names used below are not created and are judged by their names alone.
    QDir(base).mkdir(QStringLiteral("Plain"));
    QDir(base).mkdir(QStringLiteral("Trip.mseq"));
    // A null result means that the filter refused the name. The whitelist is switched on and the
    // blacklist off, so only the former is at work here.
    const auto passes = [&](const char* name) {
        return !itemPathWithBasePath(QString::fromUtf8(name), base, nullptr, true, false).isNull();
    };

    // No whitelist: every name that is not taboo passes.
    EXPECT_TRUE(passes("README"));
    EXPECT_TRUE(passes("a.mp4"));
    EXPECT_FALSE(passes(".hidden"));

    // The list is read again on each call, so a change takes effect without any reset. The
    // extension is compared without regard to case.
    defaults().setObject(ZRArray{"mov"}, QStringLiteral("Whitelist"));
    EXPECT_TRUE(passes("A.MOV"));
    EXPECT_FALSE(passes("a.mp4"));
    EXPECT_FALSE(passes("README"));
    EXPECT_TRUE(passes("Plain")); // plain folders pass, so walks descend into them
    EXPECT_FALSE(passes("Trip.mseq")); // a package is judged as a file

    // A leading dot in an entry is tolerated, and an entry of only a dot does not keep the others
    // from working.
    defaults().setObject(ZRArray{".mov", ".", "mseq"}, QStringLiteral("Whitelist"));
    EXPECT_TRUE(passes("Trip.mseq"));
    EXPECT_TRUE(passes("b.mov"));

    // The pattern is held against the extension: "a.mp4" passes through "mp4", though the name
    // itself does not begin with m.
    defaults().setObject(ZRArray{"m*"}, QStringLiteral("Whitelist"));
    EXPECT_TRUE(passes("a.mp4"));
    EXPECT_FALSE(passes("README"));
    defaults().setObject(ZRArray{"*"}, QStringLiteral("Whitelist"));
    EXPECT_TRUE(passes("README")); // "_ . _" stands for the missing extension
}

TEST_F(ZRNameRules, BlacklistWithTildeAndWildcardComparesWithCase)
{
    const QString home = QDir::homePath();
    // The tilde stands for the home folder. The trailing star covers what follows in the path, so
    // both "Private/a.mov" and "PrivateStuff" are caught. The entry without a star must equal the
    // whole path, which is why "clip.mov.part" stays free.
    defaults().setObject(ZRArray{"~/Private*", "/Volumes/Old/clip.mov"}, QStringLiteral("Blacklist"));
    const struct {
        QString path;
        bool blacklisted;
    } cases[] = {
        {home + "/Private/a.mov", true},
        {home + "/PrivateStuff", true},
        {home + "/private/a.mov", false},
        {home + "/Public/a.mov", false},
        {"/Volumes/Old/clip.mov", true},
        {"/Volumes/Old/CLIP.mov", false},
        {"/Volumes/Old/clip.mov.part", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBlacklistedPath(c.path), c.blacklisted) << c.path.toStdString();

    // The import filter refuses black-listed paths only when asked to.
    EXPECT_TRUE(itemPathWithBasePath(QStringLiteral("clip.mov"), QStringLiteral("/Volumes/Old"), nullptr, false, true).isNull());
    EXPECT_EQ(itemPathWithBasePath(QStringLiteral("clip.mov"), QStringLiteral("/Volumes/Old"), nullptr, false, false),
        QStringLiteral("/Volumes/Old/clip.mov"));
}

TEST_F(ZRNameRules, ImportFilterOrder)
{
    bool sequence = false;
    // An empty name is refused before a path is built from the base.
    EXPECT_TRUE(itemPathWithBasePath(QString(), QStringLiteral("/x"), &sequence, true, true).isNull());
    // The base already ends in a slash, and the result must not get a second one. The sequence
    // flag is set even though both lists are switched off.
    EXPECT_EQ(itemPathWithBasePath(QStringLiteral("Trip.mseq"), QStringLiteral("/Movies/"), &sequence, false, false),
        QStringLiteral("/Movies/Trip.mseq"));
    EXPECT_TRUE(sequence);
    // Without a base the name comes back alone, and the flag left true by the call before must be
    // written to false.
    EXPECT_EQ(itemPathWithBasePath(QStringLiteral("clip.mov"), QString(), &sequence, false, false), QStringLiteral("clip.mov"));
    EXPECT_FALSE(sequence);
    // Name and base are joined before the test: "/" and "tmp" give the system path "/tmp". Neither
    // this nor the network check depends on the two list switches.
    EXPECT_TRUE(itemPathWithBasePath(QStringLiteral("tmp"), QStringLiteral("/"), nullptr, false, false).isNull());
    EXPECT_TRUE(itemPathWithBasePath(QStringLiteral("Network"), QStringLiteral("/"), nullptr, false, false).isNull());
    EXPECT_EQ(itemPathWithBasePath(QStringLiteral("Servers"), QStringLiteral("/Network"), nullptr, false, false),
        QStringLiteral("/Network/Servers"));
}

TEST_F(ZRNameRules, AVCHDBundlesArePlainFoldersWhenIgnored)
{
    const QString base = folder->path();
    for (const char* name : {"AVCHD", "BDMV", "avchd", "Trip.mseq", "Plain"})
        QDir(base).mkdir(QString::fromUtf8(name));
    touch(base + "/Trip.tms");
    // Only the names in exact upper case lose their package status through the setting, so "avchd"
    // stays a package in both columns. "Trip.tms" carries a sequence suffix but is a file on disk,
    // and a package must be a folder.
    const struct {
        const char* name;
        bool packageWhenIgnored;
        bool packageOtherwise;
    } cases[] = {
        {"AVCHD", false, true},
        {"BDMV", false, true},
        {"avchd", true, true},
        {"Trip.mseq", true, true},
        {"Trip.tms", false, false}, // a file is no package
        {"Plain", false, false},
    };
    for (const bool ignore : {true, false}) {
        defaults().setBool(ignore, QStringLiteral("Ignore AVCHD Bundles"));
        for (const auto& c : cases)
            EXPECT_EQ(isPackagePath(base + '/' + c.name), ignore ? c.packageWhenIgnored : c.packageOtherwise)
                << c.name << " ignore " << ignore;
    }
    // With the whitelist on, an ignored bundle is walked into like any folder.
    defaults().setObject(ZRArray{"mov"}, QStringLiteral("Whitelist"));
    defaults().setBool(true, QStringLiteral("Ignore AVCHD Bundles"));
    // As a plain folder the bundle passes without a matching extension. As a package, two lines
    // further down, it is judged like a file, and no entry of the list fits it.
    EXPECT_FALSE(itemPathWithBasePath(QStringLiteral("AVCHD"), base, nullptr, true, false).isNull());
    defaults().setBool(false, QStringLiteral("Ignore AVCHD Bundles"));
    EXPECT_TRUE(itemPathWithBasePath(QStringLiteral("AVCHD"), base, nullptr, true, false).isNull());
}

TEST_F(ZRNameRules, AliasesAreSymbolicLinks)
{
    const QString base = folder->path();
    QDir(base).mkpath(QStringLiteral("real/inner"));
    touch(base + "/real/inner/clip.mov");
    ASSERT_TRUE(QFile::link(base + "/real", base + "/link"));
    // The chain takes two steps to a real folder: chain to link, link to real.
    ASSERT_TRUE(QFile::link(base + "/link", base + "/chain"));
    ASSERT_TRUE(QFile::link(base + "/missing", base + "/dangling"));
    // A symbolic link may be created before its target exists, which is what lets these two point
    // at each other.
    ASSERT_TRUE(QFile::link(base + "/loopB", base + "/loopA"));
    ASSERT_TRUE(QFile::link(base + "/loopA", base + "/loopB"));

    EXPECT_TRUE(isAliasPath(base + "/link"));
    EXPECT_FALSE(isAliasPath(base + "/real"));
    bool isDirectory = false;
    // The last target of the chain is returned, not the first step, and the flag describes that
    // target.
    EXPECT_EQ(resolvedAliasPathOrNil(base + "/chain", &isDirectory), base + "/real");
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(resolvedAliasPathOrNil(base + "/real").isNull()); // no alias
    EXPECT_TRUE(resolvedAliasPathOrNil(base + "/dangling").isNull());
    // A circle has no end to return, so the answer is null, as for a missing target.
    EXPECT_TRUE(resolvedAliasPathOrNil(base + "/loopA").isNull());

    // The link sits in the middle of the path. Its part is replaced and the rest,
    // "inner/clip.mov", is appended unchanged.
    EXPECT_EQ(stringByResolvingAliasesInPath(base + "/chain/inner/clip.mov"), base + "/real/inner/clip.mov");
    // Without aliases, or relative, the path itself comes back (not a cleaned copy).
    const QString plain = base + "//real/./inner/clip.mov";
    EXPECT_EQ(stringByResolvingAliasesInPath(plain), plain);
    EXPECT_EQ(stringByResolvingAliasesInPath(QStringLiteral("link/inner")), QStringLiteral("link/inner"));
    // An alias that cannot be resolved stays as it is.
    EXPECT_EQ(stringByResolvingAliasesInPath(base + "/dangling/x"), base + "/dangling/x");
}

TEST_F(ZRNameRules, LoadingTimeoutIsReadOncePerProcess)
{
    // A missing setting, an array and the too small 0.05 fall back to 10 seconds. Text that holds
    // a number is accepted, so "2" gives 2.0.
    const struct {
        ZRValue setting;
        double timeout;
    } cases[] = {
        {ZRValue(), 10.0},
        {ZRValue(0.05), 10.0},
        {ZRValue(ZRArray{1}), 10.0},
        {ZRValue("2"), 2.0},
        {ZRValue(30), 30.0},
    };
    for (const auto& c : cases) {
        // Without this reset each row would get the timeout read for the first one, since the
        // value is kept after its first use.
        resetAsynchronousLoadingTimeoutForTesting();
        defaults().setObject(c.setting, QStringLiteral("Asynchronous Movie Loading Timeout"));
        EXPECT_DOUBLE_EQ(asynchronousLoadingTimeout(), c.timeout) << c.setting.debugDescription().toStdString();
    }
    defaults().setObject(ZRValue(5), QStringLiteral("Asynchronous Movie Loading Timeout"));
    EXPECT_DOUBLE_EQ(asynchronousLoadingTimeout(), 30.0); // the first value read stays
    // The kept 30 seconds would otherwise reach later tests in the same process.
    resetAsynchronousLoadingTimeoutForTesting();
}

TEST(ZRSortStrings, FileBrowserOrder)
{
    // Digits are compared by their value, so 2 comes before 10. Empty names go to the end, which
    // is why "" against "Zebra" gives 1, and a null string counts as an empty one. Letters are
    // ordered before case is looked at, so "apple" precedes "Banana".
    const struct {
        QString a;
        QString b;
        int result;
    } cases[] = {
        {"Part 2", "Part 10", -1},
        {"Part 10", "Part 2", 1},
        {"", "Zebra", 1},
        {"Zebra", "", -1},
        {"", QString(), 0},
        {"apple", "Banana", -1},
        {"Banana", "apple", 1},
        {"same", "same", 0},
        {"file9.mov", "file10.mov", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRSortStrings(c.a, c.b), c.result) << c.a.toStdString() << " vs " << c.b.toStdString();
    // Names that differ only in case still get a fixed, antisymmetric order.
    const int forward = ZRSortStrings(QStringLiteral("movie"), QStringLiteral("Movie"));
    // Which of the two comes first is left open. The test asks only that they are not equal and
    // that swapping them flips the sign.
    EXPECT_NE(forward, 0);
    EXPECT_EQ(ZRSortStrings(QStringLiteral("Movie"), QStringLiteral("movie")), -forward);
}

TEST(ZRSortStrings, ListSortAgreesWithTheComparison)
{
    // Long enough for the keyed sort: numbers, letter cases, accents, ties by
    // case only and empty names.
    QStringList strings;
    // As 7 and 10 share no factor, the index runs through the ten stems in turn. Two of three
    // entries get a number from 0 to 119: i = 1 gives "Ärger37", while i = 27 picks the empty stem
    // without a number and so an empty name.
    const QStringList stems { "Part", "part", "PART", "Épisode", "episode", "Zebra", "apple", "Ärger", "file", "" };
    for (int i = 0; i < 300; ++i)
        strings.append(stems.at((i * 7) % stems.size()) + (i % 3 ? QString::number((i * 37) % 120) : QString()));
    QStringList expected = strings;
    // The reference list is made with the pair comparison itself, so a list sort that builds its
    // own keys has to agree with it on the whole list, ties included.
    std::stable_sort(expected.begin(), expected.end(),
        [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    QStringList sorted = strings;
    ZRSortStringList(sorted);
    EXPECT_EQ(sorted, expected);
    // A short list is tried as well. The empty name must be last, and either "A" or "a" may lead.
    QStringList few { "b", "", "A", "a" };
    ZRSortStringList(few);
    EXPECT_EQ(few.last(), QString());
    EXPECT_EQ(few.first().toLower(), QStringLiteral("a"));
}

TEST(ZRDebugLog, LogsWithPrefixOnlyWhenOn)
{
    ZRTestEnvironment::resetUserDefaults();
    QStringList lines;
    // The handler holds a reference to the local list, so the previous one must be put back before
    // this function ends.
    const ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { lines << line; });
    EXPECT_FALSE(ZRDebugLog(QStringLiteral("%1 moved"), QStringLiteral("a.mov")));
    defaults().setBool(true, QStringLiteral("ZRDebugLog"));
    EXPECT_TRUE(ZRDebugLog(QStringLiteral("%1 moved to path: %2"), QStringLiteral("a.mov"), QStringLiteral("/b")));
    ZRSetLogHandler(previous);
    ZRTestEnvironment::resetUserDefaults();
    // One line in the list also proves that the first call, made with the setting off, logged
    // nothing.
    EXPECT_EQ(lines, QStringList{QStringLiteral("[Movra Debug Log] a.mov moved to path: /b")});
}
