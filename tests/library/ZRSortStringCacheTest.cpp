/*
 * Checks how a title is turned into the string it sorts by, with a leading word such as "The"
 * dropped, and how titles compare through these strings. The words come from a user default that
 * is read when the cache is rebuilt, so a changed setting counts only after
 * setSortPrefixesString() or ZRInvalidateSortStringCache(). The fixture holds neither setting nor
 * cache and therefore resets both around each test.
 */
#include "library/search/ZRSortStringCache.h"

#include "foundation/ZRStringExtensions.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
class ZRSortStringCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // The cache goes second, so that its next rebuild reads the defaults already reset.
        ZRInvalidateSortStringCache();
    }
    void TearDown() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRInvalidateSortStringCache();
    }
};
} // namespace

// A plain word needs a blank after it: "The Matrix" gives "Matrix", while "Theatre" and a bare
// "The" stay whole. Words are tried in written order, so "the the*" cuts "The Matrix" at the plain
// word and falls through to the starred one for "Theatre".
TEST_F(ZRSortStringCacheTest, RemovesTheFirstMatchingPrefix)
{
    const struct {
        const char* setting; // null: the default "a an the"
        const char* title;
        const char* sortString;
    } cases[] = {
        { nullptr, "The Matrix", "Matrix" },
        { nullptr, "the End", "End" },
        { nullptr, "A Star Is Born", "Star Is Born" },
        { nullptr, "An Affair", "Affair" },
        { nullptr, "Thereafter", "Thereafter" },
        { nullptr, "Theatre", "Theatre" },
        { nullptr, "A", "A" },
        { nullptr, "The", "The" },
        { nullptr, "", "" },
        // Words are lower-cased and trimmed; empty words (double blanks) are skipped.
        { "THE  le", "Le Monde", "Monde" },
        { "the\t le", "The Matrix", "Matrix" },
        // A starred word matches any beginning and leaves the empty sort string.
        { "l'*", "L'Atalante", "" },
        { "l'*", "La Strada", "La Strada" },
        // A lone star is a plain word: a star followed by a blank.
        { "*", "* Bonus", "Bonus" },
        { "*", "*Bonus", "*Bonus" },
        // The written order decides, not the length.
        { "the* the", "The Matrix", "" },
        { "the the*", "The Matrix", "Matrix" },
        { "the the*", "Theatre", "" },
        // Without prefixes every title is its own sort string.
        { "", "The Matrix", "The Matrix" },
        { "   ", "A Star Is Born", "A Star Is Born" },
    };
    for (const auto& c : cases) {
        // An empty setting is not a missing one: "" switches the prefixes off, null brings back
        // the default words.
        if (c.setting)
            setSortPrefixesString(QString::fromUtf8(c.setting));
        else {
            // Removing the key bypasses setSortPrefixesString(), so the cache has to be emptied by
            // hand afterwards.
            ZRUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Ignorable Sorting Prefixes"));
            ZRInvalidateSortStringCache();
        }
        EXPECT_EQ(ZRRetainedSortString(QString::fromUtf8(c.title)), QString::fromUtf8(c.sortString))
            << (c.setting ? c.setting : "(default)") << " / " << c.title;
    }
}

TEST_F(ZRSortStringCacheTest, ChangingTheSettingEmptiesTheCache)
{
    EXPECT_EQ(sortPrefixesString(), QStringLiteral("a an the"));
    EXPECT_EQ(ZRRetainedSortString(QStringLiteral("The Matrix")), QStringLiteral("Matrix"));
    setSortPrefixesString(QStringLiteral("a an"));
    EXPECT_EQ(ZRUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("Ignorable Sorting Prefixes")),
        QStringLiteral("a an"));
    EXPECT_EQ(ZRRetainedSortString(QStringLiteral("The Matrix")), QStringLiteral("The Matrix"));
    // A setting changed behind the cache's back counts from the next rebuild only.
    ZRUserDefaults::standardUserDefaults().setObject(
        QStringLiteral("the"), QStringLiteral("Ignorable Sorting Prefixes"));
    EXPECT_EQ(ZRRetainedSortString(QStringLiteral("The Matrix")), QStringLiteral("The Matrix"));
    ZRInvalidateSortStringCache();
    EXPECT_EQ(ZRRetainedSortString(QStringLiteral("The Matrix")), QStringLiteral("Matrix"));
}

TEST_F(ZRSortStringCacheTest, ComparesSortStringsThenTheStrings)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        { "The Beta", "Alpha", 1 },
        { "A Zoo", "The Banana", 1 },
        // The same sort string: the strings themselves decide.
        { "The Matrix", "Matrix", 1 },
        { "Matrix", "The Matrix", -1 },
        { "The Matrix", "The Matrix", 0 },
    };
    // The exact result counts, not just its sign. "The Beta" against "Alpha" compares "Beta" with
    // "Alpha" and gives 1; "The Matrix" and "Matrix" tie on "Matrix", then "T" after "M" gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(ZRSortStringsViaSortStrings(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order)
            << c.a << " / " << c.b;
    // The tag-value lists of the foundation sort by the same strings.
    EXPECT_EQ(stringByAppendingComponentsString(QStringLiteral("The Zoo; Apple"), QStringLiteral("The Banana"), 0),
        QStringLiteral("Apple; The Banana; The Zoo"));
}

TEST_F(ZRSortStringCacheTest, AnswersTheSameFromManyThreads)
{
    QStringList titles;
    // The remainders by 3 and 500 repeat together after 1500 steps, so the 4000 entries hold 1500
    // different titles, each at least twice.
    for (int i = 0; i < 4000; ++i)
        titles << QStringLiteral("%1 Title %2").arg(i % 3 == 0 ? "The" : (i % 3 == 1 ? "A" : "Some")).arg(i % 500);
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&titles, &wrong, t] {
            for (qsizetype i = 0; i < titles.count(); ++i) {
                // 7 shares no factor with 4000, so each thread visits every index once; the
                // offsets make them start apart, thread 1 at index 501, thread 7 at 3507.
                const QString& title = titles.at((i * 7 + t * 501) % titles.count());
                const QString expected = title.startsWith(QLatin1String("The ")) ? title.mid(4)
                    : title.startsWith(QLatin1String("A "))                      ? title.mid(2)
                                                                                 : title;
                wrong += ZRRetainedSortString(title) != expected;
            }
        });
    }
    // The threads use titles and wrong by reference, so all must end before the count is read and
    // both go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
