/*
 * Checks the record type that maps text keys to loosely typed values, from single reads and writes
 * up to its ordering and key storage. The early tests cover conversions, nil handling, dates,
 * archives and the exchange with user defaults. The later ones drive the container itself,
 * comparing it with std::map or a sorted list while entries are added, replaced and removed.
 * Records are handles to shared content, so several tests check which operations copy and which
 * change the content in place.
 */
#include "platform/ZRLog.h"
#include "platform/values/ZRInternedKeys.h"
#include "platform/values/ZRUserDefaults.h"
#include "platform/values/ZRValue.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>

namespace {

class ZRDictionaryTest : public ::testing::Test {
protected:
    // User defaults are shared by the whole process, so they are reset before each test; otherwise
    // a value written by one test could change the counts in another.
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
};

TEST_F(ZRDictionaryTest, TypedReadsAnswerNeutralValuesForMissingOrMistypedValues)
{
    // Each entry is also read as a type it does not have. Numbers are taken from the start of a
    // text, so "12abc" reads as 12, but a number is not turned into text: "Ratio" read as a string
    // is null.
    const ZRDictionary record{
        {"Flag", "YES"},
        {"Date", ZRDate{5.0}},
        {"Count", "12abc"},
        {"List", ZRArray{ZRValue(3)}},
        {"Ratio", 0.5},
    };
    EXPECT_TRUE(record.boolForKey("Flag"));
    EXPECT_FALSE(record.boolForKey("Date"));
    EXPECT_FALSE(record.boolForKey("Missing"));
    EXPECT_EQ(record.integerForKey("Count"), 12);
    EXPECT_EQ(record.integerForKey("List"), 0);
    EXPECT_EQ(record.longLongForKey("Count"), 12);
    EXPECT_FLOAT_EQ(record.floatForKey("Missing"), 0.0f);
    EXPECT_FLOAT_EQ(record.floatForKey("Ratio"), 0.5f);
    EXPECT_TRUE(record.stringForKey("Count") == "12abc");
    EXPECT_TRUE(record.stringForKey("Ratio").isNull());
    EXPECT_TRUE(record.arrayForKey("Flag").isNil());
}

TEST_F(ZRDictionaryTest, WritesOfMissingValuesRemoveOrAreIgnored)
{
    // The two setters differ only for a nil value: tryToSetObject leaves "old" in place, while
    // setOrRemoveObject deletes the entry. A null key is ignored, so the count stays 1.
    ZRDictionary record{{"Name", "old"}};
    record.tryToSetObject(ZRValue(), "Name");
    EXPECT_EQ(record.stringForKey("Name"), "old");
    record.tryToSetObject("new", QString());
    EXPECT_EQ(record.count(), 1);
    record.setOrRemoveObject(ZRValue(), "Name");
    EXPECT_FALSE(record.containsKey("Name"));

    record.setDate(ZRDate{42.5}, "Added Timestamp");
    EXPECT_TRUE(record.objectForKey("Added Timestamp").isNumber()) << "dates are stored as numbers";
    EXPECT_DOUBLE_EQ(record.doubleForKey("Added Timestamp"), 42.5);
}

TEST_F(ZRDictionaryTest, AddObjectMakesOrExtendsTheArray)
{
    ZRDictionary record = ZRDictionary::create();
    record.addObject("a", "Items");
    ASSERT_EQ(record.arrayForKey("Items").count(), 1);
    // This handle is taken before the second add and never refreshed. It sees two items afterwards
    // only because the record appends to the same array instead of storing a new one.
    const ZRArray items = record.arrayForKey("Items");
    record.addObject("b", "Items");
    EXPECT_EQ(items.count(), 2) << "the existing array grows in place";
    EXPECT_EQ(items.objectAtIndex(1).toString(), "b");
}

TEST_F(ZRDictionaryTest, PrecomposedKeysAddressOneEntryWhateverTheComposition)
{
    // Both texts show the same word, but one has 4 code units and the other 5, so a plain lookup
    // treats them as different keys. The precomposed methods bring the key to the 4-unit form
    // before storing, reading or removing.
    const QString composed = QString::fromUtf8("Caf\u00e9");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    ASSERT_NE(composed, decomposed);
    ZRDictionary record = ZRDictionary::create();
    record.setObjectForKeyPrecomposedWithCanonicalMapping("espresso", decomposed);
    EXPECT_EQ(record.objectForKey(composed).toString(), "espresso");
    EXPECT_EQ(record.objectForKeyPrecomposedWithCanonicalMapping(decomposed).toString(), "espresso");
    EXPECT_EQ(record.count(), 1);
    record.setObjectForKeyPrecomposedWithCanonicalMapping(ZRValue(), composed);
    EXPECT_EQ(record.count(), 1) << "a missing value changes nothing";
    record.removeObjectForKeyPrecomposedWithCanonicalMapping(decomposed);
    EXPECT_EQ(record.count(), 0);
    EXPECT_TRUE(record.objectForKeyPrecomposedWithCanonicalMapping(QString()).isNil());
}

TEST_F(ZRDictionaryTest, DeeplyMutableCopyIsIndependentOfItsSource)
{
    ZRDictionary source{{"Children", ZRArray{ZRDictionary{{"Name", "inner"}}}}, {"Count", 3}};
    ZRDictionary copy = source.deeplyMutableCopy();
    ASSERT_FALSE(copy.isNil());
    EXPECT_TRUE(copy.isEqual(source));
    // One change is made to the copied array and one to the dictionary inside it, so a copy that
    // shared either level would show up in the source.
    copy.arrayForKey("Children").addObject("more");
    copy.arrayForKey("Children").objectAtIndex(0).toDictionary().setObject("changed", "Name");
    EXPECT_EQ(source.arrayForKey("Children").count(), 1);
    EXPECT_EQ(source.arrayForKey("Children").objectAtIndex(0).toDictionary().stringForKey("Name"), "inner");

    // A single value that cannot be copied this way makes the whole result nil rather than a copy
    // with a gap, so callers have to check for nil.
    struct Movie : ZRObject {};
    source.setObject(std::make_shared<Movie>(), "Movie");
    EXPECT_TRUE(source.deeplyMutableCopy().isNil()) << "an object that is no property-list value";
}

// Pairs a stored record with whether its old date can be read; both outcomes run through the same
// loop.
struct LegacyDateCase {
    const char* fixture;
    bool converts;
};

TEST_F(ZRDictionaryTest, LegacyDatesAreConvertedOnceAndKeptWhenUnreadable)
{
    const LegacyDateCase cases[] = {{"plist/legacy-date-number.plist", true}, {"plist/legacy-date-archive.plist", false}};
    for (const auto& c : cases) {
        ZRDictionary record
            = ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(ZRTestEnvironment::dataPath(c.fixture));
        ASSERT_FALSE(record.isNil()) << c.fixture;
        // The first key is the current place for the date and the second the fallback. A readable
        // fallback is moved: its number is written under the first key and the old entry is
        // removed, so this read changes the record.
        const auto date = record.dateForKey("Added Timestamp", "Date");
        if (c.converts) {
            ASSERT_TRUE(date.has_value()) << c.fixture;
            EXPECT_DOUBLE_EQ(date->secondsSince1970, 1262304000.0);
            EXPECT_TRUE(record.objectForKey("Added Timestamp").isNumber());
            EXPECT_FALSE(record.containsKey("Date")) << "converted once, the fallback goes";
            // Puts an unreadable value back under the fallback key. The second read still
            // succeeds, which shows that a number under the first key wins before the fallback
            // matters.
            record.setObject("not a date", "Date");
            const auto again = record.dateForKey("Added Timestamp", "Date");
            ASSERT_TRUE(again.has_value());
            EXPECT_DOUBLE_EQ(again->secondsSince1970, 1262304000.0) << "the second read takes the number";
        } else {
            // A failed conversion must change nothing: removing the fallback here would lose the
            // only copy of the date.
            EXPECT_FALSE(date.has_value()) << c.fixture;
            EXPECT_TRUE(record.containsKey("Date")) << "an archive nobody could read is kept";
            EXPECT_FALSE(record.containsKey("Added Timestamp"));
        }
    }
}

TEST_F(ZRDictionaryTest, StoredDateReadsNumbersAndNumericStrings)
{
    // "B" is text but parses as 20.5, so it counts as a number. "D" holds a real date object and
    // is still refused, which is why setDate stores a number.
    ZRDictionary record{{"A", 10}, {"B", "20.5"}, {"C", "soon"}, {"D", ZRDate{1.0}}};
    EXPECT_DOUBLE_EQ(record.dateForKey("A")->secondsSince1970, 10.0);
    EXPECT_DOUBLE_EQ(record.dateForKey("B")->secondsSince1970, 20.5);
    EXPECT_FALSE(record.dateForKey("C").has_value());
    EXPECT_FALSE(record.dateForKey("D").has_value()) << "only numbers are stored dates";
    EXPECT_FALSE(record.dateForKey("Missing", "Also Missing").has_value());
}

TEST_F(ZRDictionaryTest, RecordsAndUserDefaultsTradeOnlyPresentValues)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    defaults.setObject("dark", "Theme");
    defaults.setInteger(3, "Columns");
    // "Unset" has no stored value and gets no entry, so three requested keys give a record of two.
    const ZRDictionary section = ZRDictionary::dictionaryWithUserDefaults({"Theme", "Columns", "Unset"});
    EXPECT_EQ(section.count(), 2);
    EXPECT_EQ(section.integerForKey("Columns"), 3);

    ZRDictionary record{{"Theme", "light"}};
    // The stored "dark" replaces "light", while the unset key neither adds an entry nor removes
    // one.
    record.tryToSetObjectsFromUserDefaults({"Theme", "Unset"});
    EXPECT_EQ(record.stringForKey("Theme"), "dark");
    EXPECT_EQ(record.count(), 1);

    // Only the keys in the record are written. "Columns" goes from 3 to 7, and "Theme", which is
    // not in it, keeps its stored value.
    ZRDictionary{{"Columns", 7}, {"Sidebar", true}}.setUserDefaults();
    EXPECT_EQ(defaults.integerForKey("Columns"), 7);
    EXPECT_TRUE(defaults.boolForKey("Sidebar"));
    EXPECT_EQ(defaults.stringForKey("Theme"), "dark");
}

// A minimal object that can be archived. The class name picks the decoder on the way back and the
// archived value is what that decoder receives, so the name here must match the registered one.
class ZRColourForTest : public ZRObject {
public:
    explicit ZRColourForTest(double red) : red(red) {}
    QString archiveClassName() const override { return QStringLiteral("ZRColourForTest"); }
    ZRValue archivedValue() const override { return red; }
    bool isEqual(const ZRObject& other) const override
    {
        // The cast gives null for an object of another class, which makes the two unequal instead
        // of reading a field that is not there.
        auto o = dynamic_cast<const ZRColourForTest*>(&other);
        return o && o->red == red;
    }
    double red;
};

TEST_F(ZRDictionaryTest, ArchivesDecodeOnlyKnownClasses)
{
    // Has to come before the colour is read back, because decoding looks the class up by this
    // name. The array stored below needs no registration by the test.
    ZRArchiving::registerDecoder(QStringLiteral("ZRColourForTest"),
        [](const ZRValue& v) { return ZRValue(std::make_shared<ZRColourForTest>(v.doubleValue())); });
    ZRDictionary record = ZRDictionary::create();
    record.archiveObject(std::make_shared<ZRColourForTest>(0.25), "Colour");
    record.archiveObject(ZRArray{ZRValue("a")}, "List");
    ASSERT_TRUE(record.objectForKey("Colour").isData());
    const auto colour = record.unarchivedObjectForKey("Colour").objectAs<ZRColourForTest>();
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->red, 0.25);
    EXPECT_EQ(record.unarchivedObjectForKey("List"), ZRValue(ZRArray{ZRValue("a")}));

    // Overrides nothing, so it offers no archive form; the record then gets no entry at all rather
    // than an empty one.
    struct Unarchivable : ZRObject {};
    record.archiveObject(std::make_shared<Unarchivable>(), "Other");
    EXPECT_FALSE(record.containsKey("Other"));
    record.archiveObject(ZRValue(), "List");
    EXPECT_FALSE(record.containsKey("List")) << "archiving nil removes the key";

    const ZRDictionary foreign = ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(
        ZRTestEnvironment::dataPath("plist/legacy-date-archive.plist"));
    EXPECT_TRUE(foreign.unarchivedObjectForKey("Date").isNil()) << "archives of the original platform read as absent";
    // Data that cannot be decoded reads as nil, just like a key that is missing, so a caller
    // cannot tell the two apart from the result.
    ZRDictionary strange{{"Data", QByteArray("bplist00garbage")}};
    EXPECT_TRUE(strange.unarchivedObjectForKey("Data").isNil());
    EXPECT_TRUE(strange.unarchivedObjectForKey("Missing").isNil());
}

} // namespace

// Records of every size keep their entries in key order and find each one, through
// inserts, replacements and removals in any order (a small record is one sorted
// array, in the record's own room while it fits there, a large one sorted chunks;
// records shrunk from chunks go back to one array); std::map is the reference.
TEST_F(ZRDictionaryTest, RecordsOfEverySizeKeepKeyOrderThroughChanges)
{
    // The fixed seed gives the same shuffles on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(17);
    for (qsizetype room : {0, 4, 64})
    for (int size : {0, 1, 5, 64, 65, 200, 3000}) {
        SCOPED_TRACE(testing::Message() << "room " << room << ", size " << size);
        ZRDictionary record = ZRDictionary::createWithCapacity(room);
        std::map<QString, qint64> expected;
        // Twice as many numbers as keys, so that each key is written twice. For size 0 the list is
        // empty and the loop that divides by size never runs.
        std::vector<int> order(size_t(size) * 2);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (int i : order) {
            // With size 5, both 2 and 7 give "key 00002". The order is shuffled, so whichever
            // comes later wins, in the record and in the map alike. Padding to five digits makes
            // text order match number order.
            const QString key = QStringLiteral("key %1").arg(i % size == i ? i : i - size, 5, 10, QLatin1Char('0'));
            record.setObject(qint64(i), key); // the second half replaces the first
            expected[key] = i;
        }
        // Takes out every third key across the whole range: for size 5, keys 0 and 3 go and three
        // remain.
        for (int i = 0; i < size; i += 3) {
            const QString key = QStringLiteral("key %1").arg(i, 5, 10, QLatin1Char('0'));
            record.removeObjectForKey(key);
            expected.erase(key);
        }
        ASSERT_EQ(record.count(), qsizetype(expected.size())) << size;
        // Walks the record and the map side by side. The check against the end comes before each
        // dereference, and the one after the loop catches a record that stops early.
        auto want = expected.begin();
        for (const auto& [key, value] : record.entries()) {
            ASSERT_NE(want, expected.end()) << size;
            EXPECT_EQ(key, want->first) << size;
            EXPECT_EQ(value.longLongValue(), want->second) << size;
            ++want;
        }
        EXPECT_EQ(want, expected.end()) << size;
        // Searches for each key separately, since an ordered walk can succeed while a lookup goes
        // to the wrong place.
        for (const auto& [key, value] : expected)
            ASSERT_EQ(record.objectForKey(key).longLongValue(), value) << size << " " << key.toStdString();
        // The largest key stored is 2999, so this one lies past the last entry and tests a search
        // that runs off the end.
        EXPECT_TRUE(record.objectForKey(QStringLiteral("key 99999")).isNil());
        EXPECT_EQ(record.copy(), record);
        EXPECT_TRUE(ZRValue(record).deepCopy().isEqual(record));
        // Removes from the end until three entries are left. With 3000 keys, 2000 remain after the
        // earlier removals, so this shrinks a large record step by step; with size 5 it does
        // nothing.
        while (expected.size() > 3) {
            const auto last = std::prev(expected.end());
            record.removeObjectForKey(last->first);
            expected.erase(last);
        }
        ASSERT_EQ(record.allKeys().size(), qsizetype(expected.size()));
        for (const auto& [key, value] : expected)
            ASSERT_EQ(record.objectForKey(key).longLongValue(), value) << key.toStdString();
        // An emptied record must still be usable: its iterators meet, and a new entry is then the
        // only one.
        record.removeAllObjects();
        EXPECT_TRUE(record.entries().begin() == record.entries().end());
        record.setObject(1, QStringLiteral("again"));
        EXPECT_EQ(record.allKeys(), QStringList{QStringLiteral("again")});
    }
}

// A record's key holds its text in one of several ways: by address (literals, kept
// keys, raw data), by the counted buffer of the string it came from (a string that
// starts further in its buffer is copied first), or, past 65,534 characters, in a
// string of its own. Whichever way, a key is found, iterated, copied, replaced and
// removed by its text, and keys taken from a record outlive the record and the
// strings they were made of.
TEST_F(ZRDictionaryTest, KeysOfEveryKindKeepTheirTextBeyondTheirSources)
{
    // Static because fromRawData does not copy: strings and keys made from it may point here, so
    // the array has to outlive them. The length of 12 passed below leaves out the closing zero.
    static const char16_t rawText[] = u"Raw Key Text";
    struct KeyCase {
        const char* kind;
        std::function<QString()> make;
    };
    // A function builds each key afresh, so that the test can have several strings with equal text
    // and separate lifetimes. The last two lie on either side of the length limit: 65535 + 1 =
    // 65,536 characters, and exactly 65,534.
    const KeyCase cases[] = {
        {"literal", [] { return QStringLiteral("Display Name"); }},
        {"kept", [] { return ZRInternedKeys::key(u"Kept Key For The Test"); }},
        {"built", [] { return QStringLiteral("Built %1").arg(42); }},
        {"part of a buffer",
            [] {
                QString text = QStringLiteral("xxxx").repeated(2) + QStringLiteral("Inner Key");
                text.remove(0, 8); // Qt moves the start instead of the text
                return text;
            }},
        {"raw data", [] { return QString::fromRawData(reinterpret_cast<const QChar*>(rawText), 12); }},
        {"empty", [] { return QString(QLatin1StringView("")); }},
        {"beyond 65,534 characters", [] { return QString(65535, QLatin1Char('k')) + QLatin1Char('!'); }},
        {"exactly 65,534 characters", [] { return QString(65534, QLatin1Char('m')); }},
    };
    for (const KeyCase& keyCase : cases) {
        SCOPED_TRACE(keyCase.kind);
        const QString made = keyCase.make();
        const QString text(made.constData(), made.size()); // an independent copy to compare with
        ZRDictionary record = ZRDictionary::create();
        // Declared outside the block below so that it outlives both the string and the record it
        // is taken from.
        ZRDictionaryKey taken;
        {
            QString source = keyCase.make();
            record.setObject(1, QStringLiteral("A Before"));
            record.setObject(2, source);
            record.setObject(3, QStringLiteral("\uffff After"));
            ZRDictionaryStorage::Chunk entries;
            entries.emplace_back(keyCase.make(), ZRValue(4));
            const ZRDictionary made = ZRDictionary::fromEntries(std::move(entries));
            ASSERT_EQ(made.allKeys(), QStringList{text});
            taken = made.entries().begin()->first;
            // Filling either detaches the string or overwrites its buffer. A key that pointed into
            // that buffer without holding a count on it would now read as a run of z.
            source.fill(QLatin1Char('z')); // the record's key shares nothing that changes
        }
        EXPECT_EQ(taken.view(), text);
        EXPECT_EQ(taken.toString(), text);
        EXPECT_FALSE(taken.isNull());
        EXPECT_EQ(record.integerForKey(text), 2);
        // Sorted instead of written out in order, because the empty key belongs before "A Before"
        // while the other texts fall between the two neighbours.
        QStringList keys{QStringLiteral("A Before"), text, QStringLiteral("\uffff After")};
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(record.allKeys(), keys);
        const auto held = std::find_if(record.entries().begin(), record.entries().end(),
            [&](const ZRDictionaryStorage::Entry& entry) { return entry.second.intValue() == 2; });
        ASSERT_TRUE(held != record.entries().end());
        const ZRDictionaryKey copied = held->first;
        EXPECT_TRUE(copied == taken);
        EXPECT_TRUE(copied == text);
        // Copied before the value is replaced: the copy must go on answering 2 while the record
        // answers 5.
        const ZRDictionary copy = record.copy();
        record.setObject(5, text); // replaced, not added
        EXPECT_EQ(record.count(), 3);
        EXPECT_EQ(record.integerForKey(text), 5);
        EXPECT_EQ(copy.integerForKey(text), 2);
        // This key came from a different record, so the removal can only work by comparing text.
        record.removeObjectForKey(taken.toString());
        EXPECT_FALSE(record.containsKey(text));
        EXPECT_EQ(record.count(), 2);
        // Lets go of the record's entries while the copied key is still in use; the key must then
        // keep its own text and still serve to fill a new record.
        record = ZRDictionary();
        EXPECT_EQ(copied.view(), text) << "a key outlives its record";
        ZRDictionary again = ZRDictionary::create();
        again.setObject(ZRValue(6), copied);
        EXPECT_EQ(again.integerForKey(text), 6);
    }
    // A null key and an empty one are different: the first means no key at all, the second is a
    // valid key of length zero, and they must not compare equal.
    EXPECT_TRUE(ZRDictionaryKey().isNull());
    EXPECT_TRUE(ZRDictionaryKey(QString()).isNull());
    EXPECT_TRUE(ZRDictionaryKey().view().isNull());
    EXPECT_FALSE(ZRDictionaryKey(QStringLiteral("")).isNull());
    EXPECT_FALSE(ZRDictionaryKey(QStringLiteral("")) == ZRDictionaryKey());
}

// Records made from a list of entries: any order, and of equal keys the last one.
TEST_F(ZRDictionaryTest, RecordsFromEntriesSortAndKeepTheLastOfEqualKeys)
{
    ZRDictionaryStorage::Chunk entries;
    // Counting down from 99 gives 70 distinct keys. Those from "0" to "29" appear twice, first
    // with the value 70 higher, and the later, smaller value has to win.
    for (int i = 99; i >= 0; --i)
        entries.emplace_back(QString::number(i % 70), ZRValue(i));
    // An entry without a key and one without a value are both dropped, so the count below stays at
    // 70.
    entries.emplace_back(QString(), ZRValue(1)); // no key
    entries.emplace_back(QStringLiteral("nil"), ZRValue());
    const ZRDictionary record = ZRDictionary::fromEntries(std::move(entries));
    EXPECT_EQ(record.count(), 70);
    EXPECT_EQ(record.integerForKey(QStringLiteral("5")), 5) << "75 came first, 5 last";
    EXPECT_EQ(record.integerForKey(QStringLiteral("69")), 69);
    EXPECT_FALSE(record.containsKey(QStringLiteral("nil")));
    // Text order is not number order: "10" comes before "2". The expected list is therefore sorted
    // as strings.
    QStringList sorted = record.allKeys();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(record.allKeys(), sorted);
}

// Keys order by their UTF-16 code units, as QString's operator< orders them,
// whichever unit of a long key differs first, also past U+7FFF and where one key
// begins the other; a record made entry by entry and one made from its entries
// in one go agree.
TEST_F(ZRDictionaryTest, KeysOrderByTheirCodeUnitsWhereverTheyDiffer)
{
    // The groups differ at chosen places: "Added Timestamp" and "Added Timestamq" only at the 15th
    // unit. U+1F3AC is stored as a surrogate pair starting with D83C, so it sorts before U+FF21
    // although its code point is higher. Units from U+8000 up would sort first if compared as
    // signed 16-bit numbers.
    QStringList keys{QStringLiteral("Added Timestamp"), QStringLiteral("Added Timestamp 2"), QStringLiteral("Added"),
        QStringLiteral("Added Timestamq"), QStringLiteral("Bdded Timestamp"), QStringLiteral("Abded Timestamp"),
        QStringLiteral("Adddd"), QStringLiteral("Addec"), QStringLiteral("Adde"), QStringLiteral("Addedz"),
        QStringLiteral("abc"), QStringLiteral("abcd"), QStringLiteral("abcde"), QStringLiteral("abcdefg"),
        QStringLiteral("abcdefh"), QStringLiteral("abcdeff"), QStringLiteral("Caf\u00e9 Noir"),
        QStringLiteral("Cafe Noir"), QStringLiteral("Caf\uff21 Noir"), QStringLiteral("Caf\u0100 Noir"),
        QStringLiteral("Caf\U0001F3AC Noir"), QStringLiteral("Caf\uffff"), QStringLiteral("\u8000\u8000\u8000\u8001"),
        QStringLiteral("\u8000\u8000\u8000\u0001"), QStringLiteral("\u8000\u8000\u8000\u8000x")};
    std::mt19937 random(5);
    std::shuffle(keys.begin(), keys.end(), random);
    ZRDictionary record = ZRDictionary::create();
    ZRDictionaryStorage::Chunk entries;
    for (const QString& key : keys) {
        // Each value repeats its key, so a lookup that lands on a neighbouring entry returns
        // visibly wrong text.
        record.setObject(key, key);
        entries.emplace_back(key, ZRValue(key));
    }
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(record.allKeys(), sorted);
    // The list is still in shuffled order here, so equality shows that sorting all at once and
    // inserting one by one end in the same record.
    EXPECT_EQ(ZRDictionary::fromEntries(std::move(entries)), record);
    for (const QString& key : keys)
        EXPECT_EQ(record.stringForKey(key), key) << key.toStdString();
}
