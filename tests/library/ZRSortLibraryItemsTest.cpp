/*
 * Checks the sort order of library items for many criteria in both directions, and that the
 * whole-array sorts give the same order as the comparators. A criterion and a direction are packed
 * into a ZRSortContext whose pointer travels through the array sort to the comparator, so the
 * context must stay alive during the sort. The first tests compare with hand-worked orders; the
 * later ones build long lists from fixed random seeds and take a standard sort or a
 * single-threaded sort as the expected order. Two further tests cover tag entries and the small
 * orders for URLs, paths, titles and pointers.
 */
#include "library/search/ZRSortFunctions.h"

#include "foundation/ZRSortStrings.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRListID.h"
#include "library/search/ZRSortContext.h"
#include "library/ZRSortingFixture.h"
#include "support/ZRTestEnvironment.h"

#include <QAction>
#include <QRandomGenerator>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using Movie = ZRSortingTestMovie;
using Setter = std::function<void(Movie&)>;

// 2020-01-01 00:00 UTC plus the given seconds.
ZRDate dateAt(double seconds) { return ZRDate { 1577836800.0 + seconds }; }

// Default settings and an invalidated sort string cache keep one test's settings and cached
// strings out of the next.
class ZRSortLibraryItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        ZRInvalidateSortStringCache();
        Movie::installMovieValueFunctions();
    }

    // The names of the items in the order the criterion sorts them.
    static QString sortedNames(ZRArray items, const ZRListID& criterion, bool invert)
    {
        // The order may not depend on how the items arrive, so a caller can pass the same array
        // again for the other direction.
        const ZRSortContext context(criterion, invert);
        ZRSortLibraryItemArray(items, &ZRCompareLibraryItems, context.pointer());
        return names(items);
    }
    static QString names(const ZRArray& items)
    {
        QStringList names;
        for (const ZRValue& item : items)
            names << ZRLibraryItemFromValue(item)->displayName();
        return names.join(QLatin1Char('|'));
    }
};
} // namespace

TEST_F(ZRSortLibraryItemsTest, EveryCriterionWithItsTieOrder)
{
    // The inverted list is not always the ascending one reversed: only the criterion turns, while
    // items with equal values stay in ascending name order. With durations C 600, B 300 and A 300
    // the result is A|B|C, and inverted C|A|B. When the name itself is the criterion it does turn.
    // Names are compared without a leading "The", so The Beta sorts as Beta, between Alpha and
    // Gamma.
    const struct {
        const char* criterion;
        std::vector<std::pair<const char*, Setter>> movies;
        const char* ascending;
        const char* inverted;
    } cases[] = {
        // Equal durations tie and stay in name order in both directions.
        { "GroupListTime",
            { { "C", [](Movie& m) { m.duration_ = 600; } }, { "B", [](Movie& m) { m.duration_ = 300; } },
                { "A", [](Movie& m) { m.duration_ = 300; } } },
            "A|B|C", "C|A|B" },
        { "GroupListName", { { "B", {} }, { "A", {} } }, "A|B", "B|A" },
        { "GroupListName", { { "Gamma", {} }, { "The Beta", {} }, { "Alpha", {} } }, "Alpha|The Beta|Gamma",
            "Gamma|The Beta|Alpha" },
        // Manual order and unknown criteria sort by name too, and invert.
        { "GroupListIndex", { { "B", {} }, { "A", {} } }, "A|B", "B|A" },
        { "GroupListWhatever", { { "B", {} }, { "A", {} } }, "A|B", "B|A" },
        { "GroupListSize",
            { { "X", [](Movie& m) { m.size = 3000; } }, { "Z", [](Movie& m) { m.size = 1000; } },
                { "Y", [](Movie& m) { m.size = 1000; } } },
            "Y|Z|X", "X|Y|Z" },
        { "GroupListCounter",
            { { "Once", [](Movie& m) { m.playCount = 1; } }, { "Often", [](Movie& m) { m.playCount = 12; } },
                { "Never", [](Movie& m) { m.playCount = 0; } } },
            "Never|Once|Often", "Often|Once|Never" },
        { "GroupListRating",
            { { "Good", [](Movie& m) { m.stars = 4; } }, { "Bad", [](Movie& m) { m.stars = 1; } },
                { "Fine", [](Movie& m) { m.stars = 4; } } },
            "Bad|Fine|Good", "Fine|Good|Bad" },
        { "GroupListCreationDate",
            { { "New", [](Movie& m) { m.creationDate_ = dateAt(100); } },
                { "Old", [](Movie& m) { m.creationDate_ = dateAt(0); } } },
            "Old|New", "New|Old" },
        // A movie never played has the never date, before every real date.
        { "GroupListPlaybackDate", { { "Seen", [](Movie& m) { m.lastPlaybackDate_ = dateAt(50); } }, { "Unseen", {} } },
            "Unseen|Seen", "Seen|Unseen" },
        { "GroupListLocation",
            { { "Two", [](Movie& m) { m.URLString = QStringLiteral("file:///b/two.mov"); } },
                { "One", [](Movie& m) { m.URLString = QStringLiteral("file:///a/one.mov"); } } },
            "One|Two", "Two|One" },
        // Movies without a signature (empty) sort after those with one.
        { "GroupListRasterSignature",
            { { "None", {} }, { "Dark", [](Movie& m) { m.rasterSignature = QStringLiteral("0011"); } },
                { "Bright", [](Movie& m) { m.rasterSignature = QStringLiteral("ffee"); } } },
            "Dark|Bright|None", "None|Bright|Dark" },
        // Tag values sort by their sort strings; the empty value after all others.
        { "AccessoryTagListName: genre",
            { { "M1", [](Movie& m) { m.tags.insert(QStringLiteral("genre"), QStringLiteral("the drama")); } },
                { "M2", {} },
                { "M3", [](Movie& m) { m.tags.insert(QStringLiteral("genre"), QStringLiteral("comedy")); } } },
            "M3|M1|M2", "M2|M1|M3" },
    };
    for (const auto& c : cases) {
        ZRArray items = ZRArray::create();
        for (const auto& [name, setter] : c.movies) {
            auto movie = Movie::named(QString::fromUtf8(name));
            // Rows with {} carry an empty std::function, and calling that would throw.
            if (setter)
                setter(*movie);
            items.addObject(movie);
        }
        EXPECT_EQ(sortedNames(items, QString::fromUtf8(c.criterion), false), QString::fromUtf8(c.ascending))
            << c.criterion;
        EXPECT_EQ(sortedNames(items, QString::fromUtf8(c.criterion), true), QString::fromUtf8(c.inverted))
            << c.criterion << " inverted";
    }
}

TEST_F(ZRSortLibraryItemsTest, NameChainFallsToDisplayNameDateAndUniqueID)
{
    auto plain = Movie::named(QStringLiteral("Matrix"));
    auto prefixed = Movie::named(QStringLiteral("The Matrix"));
    auto later = Movie::named(QStringLiteral("Twin"));
    auto earlier = Movie::named(QStringLiteral("Twin"));
    later->date_ = dateAt(10);
    earlier->date_ = dateAt(0);
    auto idB = Movie::named(QStringLiteral("Same"));
    auto idA = Movie::named(QStringLiteral("Same"));
    idB->uniqueID = QStringLiteral("B");
    idA->uniqueID = QStringLiteral("A");
    // Each pair gets one step further down the chain. Matrix and The Matrix share the sort name
    // Matrix, so the display names decide, and M comes before T. The two Twin movies tie on both
    // names and go by date, 0 before 10 seconds. The two Same movies have equal dates as well, so
    // the unique IDs decide, A before B.
    const struct {
        std::shared_ptr<Movie> first, second;
        const char* label;
    } cases[] = {
        { plain, prefixed, "same sort name: display name" },
        { earlier, later, "same names: date" },
        { idA, idB, "same names and dates: unique ID" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZRSortLibraryItems(c.first, c.second, nullptr), -1) << c.label;
        EXPECT_EQ(ZRSortLibraryItems(c.second, c.first, nullptr), 1) << c.label;
    }
    EXPECT_EQ(ZRSortLibraryItems(plain, plain, nullptr), 0);
}

TEST_F(ZRSortLibraryItemsTest, ContainersBeforeMoviesAndOthersLastWhateverTheDirection)
{
    ZRLibraryContainer alpha = ZRLibraryContainer::create(QStringLiteral("Alpha"));
    ZRLibraryContainer beta = ZRLibraryContainer::create(QStringLiteral("Beta"));
    ZRLibraryContainer others = ZRLibraryContainer::create(QStringLiteral("Aaa Other"));
    // The flag and not the name puts this container after the others: by name alone, Aaa Other
    // would come before Alpha.
    others.record().setBool(true, QStringLiteral("Subdivision Others"));
    ZRArray items { Movie::named(QStringLiteral("Aardvark")), others.record(), beta.record(), alpha.record() };
    // Three tiers stand in fixed order: plain containers, the flagged one, movies. Inverting the
    // name order swaps only Alpha and Beta inside the first tier, and Aardvark stays last although
    // it would precede Alpha by name.
    EXPECT_EQ(sortedNames(items, ZRGroupListName, false), QStringLiteral("Alpha|Beta|Aaa Other|Aardvark"));
    EXPECT_EQ(sortedNames(items, ZRGroupListName, true), QStringLiteral("Beta|Alpha|Aaa Other|Aardvark"));
    // Containers sort by name under this criterion, and that order does not turn with it.
    EXPECT_EQ(sortedNames(items, ZRGroupListTime, true), QStringLiteral("Alpha|Beta|Aaa Other|Aardvark"));
    // A container's sort name is its name's sort string, or its date text.
    ZRLibraryContainer theGroup = ZRLibraryContainer::create(QStringLiteral("The Group"));
    EXPECT_EQ(theGroup.sortName(), QStringLiteral("Group"));
    // Once set, the date text replaces the name; in year-month-day form text order is also date
    // order.
    theGroup.record().setObject(QStringLiteral("2020-01-31"), QStringLiteral("Year-Month-Day Name"));
    EXPECT_EQ(theGroup.sortName(), QStringLiteral("2020-01-31"));
    // Values that are no library items go after the items.
    ZRArray mixed { QStringLiteral("text"), Movie::named(QStringLiteral("M")) };
    EXPECT_EQ(ZRSortLibraryItems(mixed.objectAtIndex(0), mixed.objectAtIndex(1), nullptr), 1);
}

// Dates closer than 0.1 seconds tie without bins and fall through to the external
// library's time stamp, then to the name chain, which stays ascending.
TEST_F(ZRSortLibraryItemsTest, DatesWithoutBins)
{
    auto b = Movie::named(QStringLiteral("B"));
    auto a = Movie::named(QStringLiteral("A"));
    auto c = Movie::named(QStringLiteral("C"));
    b->date_ = dateAt(0.00);
    a->date_ = dateAt(0.05);
    c->date_ = dateAt(1.00);
    // A and B are 0.05 seconds apart and tie, so A goes first by name although B is earlier. C is
    // 0.95 seconds or more away from both and is placed by its date.
    const ZRArray items { c, a, b };
    EXPECT_EQ(sortedNames(items, ZRGroupListDate, false), QStringLiteral("A|B|C"));
    EXPECT_EQ(sortedNames(items, ZRGroupListDate, true), QStringLiteral("C|A|B"));
    b->iPhotoTime = 1;
    a->iPhotoTime = 2;
    EXPECT_EQ(sortedNames(items, ZRGroupListDate, false), QStringLiteral("B|A|C"));
    // The same list as before the time stamps were set, but for another reason: they now decide
    // between A and B and turn with the direction, so A with 2 goes before B with 1.
    EXPECT_EQ(sortedNames(items, ZRGroupListDate, true), QStringLiteral("C|A|B"));

    // The date order itself: the tie marker keeps a tie, no context goes on by name.
    a->iPhotoTime = c->iPhotoTime = b->iPhotoTime;
    EXPECT_EQ(ZRSortLibraryItemsByDate(a, b, ZRSortContext::tieMarker()), 0);
    EXPECT_EQ(ZRSortLibraryItemsByDate(b, a, nullptr), 1);
    EXPECT_EQ(ZRSortLibraryItemsByDate(c, a, nullptr), 1);
    // This order looks at the time stamp and not at the dates: 0.95 seconds lie between these two,
    // yet they tie until a null context lets the comparison go on.
    EXPECT_EQ(ZRSortLibraryItemsByIPhotoDate(c, a, ZRSortContext::tieMarker()), 0);
    EXPECT_EQ(ZRSortLibraryItemsByIPhotoDate(c, a, nullptr), 1);
    // A container comes before a movie in the date order too.
    EXPECT_EQ(ZRSortLibraryItemsByDate(c, ZRLibraryContainer::create(QStringLiteral("G")).record(), nullptr), 1);
}

// Every criterion in both directions is a strict weak order over items with many
// equal values (what std::sort and every other sort need).
TEST_F(ZRSortLibraryItemsTest, EveryCriterionIsAStrictWeakOrder)
{
    std::vector<std::shared_ptr<ZRLibraryItem>> items;
    const char* names[] = { "The One", "One", "Two", "Two", "A Two" };
    // The divisors differ from field to field, so items equal in one field differ in another and
    // each criterion meets ties. Items 0 and 12, for instance, share duration, date and play count
    // but not the name. Every third movie was never played and has no genre, and every fourth has
    // no signature.
    for (int i = 0; i < 20; ++i) {
        auto movie = Movie::named(QString::fromUtf8(names[i % 5]));
        movie->uniqueID = QStringLiteral("id%1").arg(i % 7);
        movie->duration_ = 60 * (i % 3);
        movie->date_ = dateAt(i % 4);
        movie->creationDate_ = dateAt(i % 2);
        movie->lastPlaybackDate_ = i % 3 ? dateAt(i % 2) : ZRDate::distantPast();
        movie->iPhotoTime = i % 2;
        movie->size = quint64(i % 3) * 1000;
        movie->playCount = i % 2;
        movie->stars = float(i % 3);
        movie->URLString = QStringLiteral("file:///%1").arg(i % 3);
        movie->rasterSignature = i % 4 ? QStringLiteral("%1").arg(i % 2) : QString();
        if (i % 3)
            movie->tags.insert(QStringLiteral("genre"), i % 2 ? QStringLiteral("the drama") : QStringLiteral("drama"));
        items.push_back(movie);
    }
    for (const char* name : { "G", "G", "H" }) {
        ZRLibraryContainer group = ZRLibraryContainer::create(QString::fromUtf8(name));
        // The vector grows with each push, so the three groups get the IDs G-20, G-21 and G-22,
        // and the two named G can still be told apart.
        group.record().setObject(QStringLiteral("G-%1").arg(items.size()), QStringLiteral("Unique ID"));
        items.push_back(std::make_shared<ZRLibraryContainer>(group));
    }
    ZRLibraryContainer others = ZRLibraryContainer::create(QStringLiteral("Other"));
    others.record().setBool(true, QStringLiteral("Subdivision Others"));
    items.push_back(std::make_shared<ZRLibraryContainer>(others));

    const char* criteria[] = { "GroupListIndex", "GroupListName", "GroupListTime", "GroupListDate",
        "GroupListCreationDate", "GroupListPlaybackDate", "GroupListSize", "GroupListCounter", "GroupListRating",
        "GroupListLocation", "GroupListRasterSignature", "AccessoryTagListName: genre" };
    for (const char* criterion : criteria) {
        for (bool invert : { false, true }) {
            const ZRSortContext context(QString::fromUtf8(criterion), invert);
            const auto compare
                = [&](size_t x, size_t y) { return ZRCompareLibraryItems(*items[x], *items[y], context.pointer()); };
            // Failures are counted, not reported one by one: 24 items make 13824 triples for each
            // criterion and direction. The outer loop ends after the first item with a failure.
            int failures = 0;
            for (size_t x = 0; x < items.size() && failures == 0; ++x) {
                // Three rules are checked from here on: an item ties with itself, swapping the
                // arguments turns the sign, and x <= y with y <= z gives x <= z. The last one
                // covers ties as well, so equality carries over from item to item too.
                failures += compare(x, x) != 0;
                for (size_t y = 0; y < items.size(); ++y) {
                    const int xy = compare(x, y);
                    failures += xy != -compare(y, x);
                    for (size_t z = 0; z < items.size() && xy <= 0; ++z)
                        failures += compare(y, z) <= 0 && compare(x, z) > 0;
                }
            }
            EXPECT_EQ(failures, 0) << criterion << (invert ? " inverted" : "");
        }
    }
}

// Two "tags" entries are the same: a comparator that answered "ascending" both
// ways would let std::sort run past the end of a list of many equal entries.
TEST(ZRSortTags, IsAStrictWeakOrderWithTheTagsEntryFirst)
{
    const auto entry = [](const char* tag) { return ZRValue(ZRDictionary { { QStringLiteral("Tag"), tag } }); };
    EXPECT_EQ(ZRSortTags(entry("tags"), entry("Tags")), 0);
    EXPECT_EQ(ZRSortTags(entry("Tags"), entry("actor")), -1);
    EXPECT_EQ(ZRSortTags(entry("actor"), entry("TAGS")), 1);
    // Case is ignored: compared by character code, G would come before a.
    EXPECT_EQ(ZRSortTags(entry("Genre"), entry("actor")), 1);
    EXPECT_EQ(ZRSortTags(entry("genre"), entry("Genre")), 0);

    std::vector<ZRValue> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back(entry(i % 3 == 0 ? "tags" : (i % 3 == 1 ? "Tags" : "TAGS")));
    for (const char* tag : { "year", "Actor", "genre", "actor" })
        entries.push_back(entry(tag));
    std::sort(entries.begin(), entries.end(), [](const ZRValue& a, const ZRValue& b) { return ZRSortTags(a, b) < 0; });
    // Lower-cased because Actor and actor tie, and std::sort may leave them in either order.
    QStringList order;
    for (const ZRValue& e : entries)
        order << e.toDictionary().stringForKey(QStringLiteral("Tag")).toLower();
    EXPECT_EQ(order.count(QStringLiteral("tags")), 300);
    EXPECT_EQ(order.mid(300), (QStringList { "actor", "actor", "genre", "year" }));
    EXPECT_EQ(order.indexOf(QStringLiteral("actor")), 300);
}

TEST(ZRSortSmallOrders, CompareTheirTextForms)
{
    // Runs of digits compare as numbers: 10 comes after 9, although the character 1 comes before
    // 9.
    EXPECT_EQ(ZRSortURLs(QUrl(QStringLiteral("file:///b/Clip10.mov")), QUrl(QStringLiteral("file:///b/Clip9.mov"))), 1);
    EXPECT_EQ(ZRSortURLs(QUrl(QStringLiteral("https://a.example/x")), QUrl(QStringLiteral("file:///x"))), 1);
    EXPECT_EQ(ZRSortReadablePaths(QStringLiteral("/b/clip"), QStringLiteral("/a/clip")), 1);
    EXPECT_EQ(ZRSortReadablePaths(QStringLiteral("/a/clip"), QStringLiteral("/a/clip")), 0);
    QAction second(QStringLiteral("Movie 10"));
    QAction first(QStringLiteral("movie 9"));
    // Digits count as a number here as well, and the capital M makes no difference.
    EXPECT_EQ(ZRSortTitledObjects(&second, &first), 1);
    EXPECT_EQ(ZRSortTitledObjects(&first, &second), -1);
    // Both elements lie in one array, so their addresses have a defined order; the values are not
    // read.
    int pair[2];
    EXPECT_EQ(ZRSortObjectsByPointerValue(&pair[0], &pair[1]), -1);
    EXPECT_EQ(ZRSortObjectsByPointerValue(&pair[1], &pair[0]), 1);
    EXPECT_EQ(ZRSortObjectsByPointerValue(&pair[0], &pair[0]), 1);
}

// The array sort by date takes each item's values once; its order is the one the
// date comparator itself gives, ties within 0.1 seconds, time stamps and names too.
TEST_F(ZRSortLibraryItemsTest, TheArraySortByDateKeepsTheComparatorsOrder)
{
    QRandomGenerator random(5);
    ZRArray items = ZRArray::create();
    std::vector<ZRValue> expected;
    for (int i = 0; i < 300; ++i) {
        // Every tenth item is a container, 30 in all with five possible names, so containers of
        // one name occur.
        if (i % 10 == 0) {
            ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("G%1").arg(random.bounded(5)));
            items.addObject(group.record());
            continue;
        }
        auto movie = Movie::named(QStringLiteral("M%1").arg(random.bounded(20)));
        movie->uniqueID = QStringLiteral("id-%1").arg(i);
        // Steps of 0.06 seconds make neighbouring dates tie, while dates two steps apart, 0.12
        // seconds, are kept apart.
        movie->date_ = dateAt(double(random.bounded(40)) * 0.06);
        movie->iPhotoTime = random.bounded(3);
        items.addObject(movie);
    }
    for (const ZRValue& item : items)
        expected.push_back(item);
    // A stable sort keeps the order of arrival wherever the comparator answers 0, and the array
    // sort has to do the same to pass.
    std::stable_sort(expected.begin(), expected.end(),
        [](const ZRValue& a, const ZRValue& b) { return ZRSortLibraryItemsByDate(a, b, nullptr) < 0; });
    ZRSortLibraryItemArrayByDate(items);
    ASSERT_EQ(items.count(), qsizetype(expected.size()));
    // Compared by identity because names repeat: 270 movies share at most 20 names.
    for (qsizetype i = 0; i < items.count(); ++i)
        EXPECT_EQ(ZRLibraryItemIdentity(items.objectAtIndex(i)), ZRLibraryItemIdentity(expected[size_t(i)])) << i;
}

// The date order of a large array on several threads (the refresh's order of the
// filtered movies) is the one a single sort gives: with dates that never tie
// (sorted on the threads), with ties within 0.1 seconds or between containers of
// one date (left to the single sort, which reads the names), with values that are
// no items, and in an odd number of shares.
TEST_F(ZRSortLibraryItemsTest, TheDateOrderOnThreadsIsTheSingleSortsOrder)
{
    // With a step of 1.0 no two movies tie, and a single container has no other of its date to tie
    // with. A step of 0.05 makes neighbours tie, and so do 70 containers in one list, although
    // their names differ.
    const struct {
        const char* label;
        int items;
        int threads;
        double step; // seconds between neighbouring dates before the shuffle
        int containers;
    } cases[] = {
        { "untied, four shares", 70000, 4, 1.0, 1 },
        { "untied, three shares", 70000, 3, 1.0, 1 },
        { "ties within 0.1 seconds", 70000, 4, 0.05, 1 },
        { "containers of one date", 70000, 4, 1.0, 70 },
        { "too few for a second share", 20000, 4, 1.0, 1 },
    };
    for (const auto& c : cases) {
        QRandomGenerator random(17);
        std::vector<ZRValue> values;
        for (int i = 0; i < c.items; ++i) {
            // With one container wanted only i = 7 passes; with 70 it is 7, 1007 and so on up to
            // 69007.
            if (i % 1000 == 7 && i / 1000 < c.containers) {
                values.push_back(ZRLibraryContainer::create(QStringLiteral("G%1").arg(i)).record());
                continue;
            }
            // One plain string in each thousand, 70 in the long lists and 20 in the short one.
            if (i % 1000 == 9) {
                values.push_back(ZRValue(QStringLiteral("not an item %1").arg(i)));
                continue;
            }
            auto movie = Movie::named(QStringLiteral("M%1").arg(i % 97));
            movie->uniqueID = QStringLiteral("id-%1").arg(i);
            movie->date_ = dateAt(double(i) * c.step);
            values.push_back(movie);
        }
        // The seed is the same for each case, and both arrays get the same shuffled order.
        std::shuffle(values.begin(), values.end(), random);
        ZRArray onThreads = ZRArray::create();
        ZRArray single = ZRArray::create();
        for (const ZRValue& value : values) {
            onThreads.addObject(value);
            single.addObject(value);
        }
        const ZRSortContext context(ZRListID(ZRGroupListDate), false);
        ZRSortLibraryItemArrayByDateOnThreads(onThreads, context.pointer(), c.threads);
        ZRSortLibraryItemArray(single, &ZRCompareLibraryItemsByDate, context.pointer());
        ASSERT_EQ(onThreads.count(), single.count()) << c.label;
        qsizetype differences = 0;
        for (qsizetype i = 0; i < single.count(); ++i) {
            const ZRValue a = onThreads.objectAtIndex(i);
            const ZRValue b = single.objectAtIndex(i);
            // Strings are compared by value, which is enough since each text holds its own i;
            // items are compared by identity.
            if (a.isString() ? a != b : ZRLibraryItemIdentity(a) != ZRLibraryItemIdentity(b))
                ++differences;
        }
        EXPECT_EQ(differences, 0) << c.label;
    }
}

// The array sort by every criterion asks each item for its values once (not at
// every comparison) and gives the order the comparator itself gives.
TEST_F(ZRSortLibraryItemsTest, TheArraySortByACriterionTakesEachValueOnceInTheComparatorsOrder)
{
    QRandomGenerator random(11);
    ZRArray items = ZRArray::create();
    std::vector<std::shared_ptr<Movie>> movies;
    // The values drama and the drama have the same sort string, so they tie and leave the order to
    // the names. The empty text means that the movie gets no genre tag at all.
    const char* genres[] = { "drama", "the drama", "comedy", "" };
    for (int i = 0; i < 300; ++i) {
        // Every fifteenth item is a container, 20 in all; the seven at multiples of 45 get the
        // flag that puts them after the other containers.
        if (i % 15 == 0) {
            ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("G%1").arg(random.bounded(4)));
            if (i % 45 == 0)
                group.record().setBool(true, QStringLiteral("Subdivision Others"));
            items.addObject(group.record());
            continue;
        }
        // Movies such as The M7 and M7 share a sort name, so the name chain has to go further.
        const QString prefix = random.bounded(2) ? QStringLiteral("The ") : QString();
        auto movie = Movie::named(prefix + QStringLiteral("M%1").arg(random.bounded(30)));
        // There are 250 possible IDs for 280 movies, so some are bound to repeat.
        movie->uniqueID = QStringLiteral("id-%1").arg(random.bounded(250));
        movie->duration_ = 60 * random.bounded(4);
        movie->date_ = dateAt(double(random.bounded(40)) * 0.06);
        movie->creationDate_ = dateAt(random.bounded(3));
        movie->iPhotoTime = random.bounded(3);
        movie->size = quint64(random.bounded(3)) * 1000;
        movie->playCount = random.bounded(3);
        movie->stars = float(random.bounded(5));
        movie->URLString = QStringLiteral("file:///%1").arg(random.bounded(5));
        movie->rasterSignature = QStringLiteral("%1").arg(random.bounded(3));
        if (const char* genre = genres[random.bounded(4)]; *genre)
            movie->tags.insert(QStringLiteral("genre"), QString::fromUtf8(genre));
        movies.push_back(movie);
        items.addObject(movie);
    }
    const char* criteria[] = { "GroupListName", "GroupListTime", "GroupListDate", "GroupListCreationDate",
        "GroupListSize", "GroupListCounter", "GroupListRating", "GroupListLocation", "GroupListRasterSignature",
        "AccessoryTagListName: genre" };
    for (const char* criterion : criteria) {
        for (bool invert : { false, true }) {
            const ZRSortContext context(QString::fromUtf8(criterion), invert);
            std::vector<ZRValue> expected;
            for (const ZRValue& item : items)
                expected.push_back(item);
            std::stable_sort(expected.begin(), expected.end(), [&](const ZRValue& a, const ZRValue& b) {
                return ZRSortLibraryItems(a, b, context.pointer()) < 0;
            });
            // Cleared after the expected order is made, because those comparisons read the values
            // too.
            for (const auto& movie : movies)
                movie->sortNameReads = movie->tagValueReads = 0;
            // Sorted in a copy, so that each round starts from the same order of arrival and ties
            // end up as in the expected list.
            ZRArray sorted = items.copy();
            ZRSortLibraryItemArray(sorted, &ZRCompareLibraryItems, context.pointer());
            int misplaced = 0;
            for (qsizetype i = 0; i < sorted.count(); ++i)
                misplaced += ZRLibraryItemIdentity(sorted.objectAtIndex(i)) != ZRLibraryItemIdentity(expected[size_t(i)]);
            EXPECT_EQ(misplaced, 0) << criterion << (invert ? " inverted" : "");
            int rereads = 0;
            // No read at all passes, since not every criterion needs the tag or the sort name; a
            // second read means the value was not kept from the first.
            for (const auto& movie : movies)
                rereads += (movie->sortNameReads > 1) + (movie->tagValueReads > 1);
            EXPECT_EQ(rereads, 0) << criterion << (invert ? " inverted" : "");
        }
    }
}
