/*
 * Checks the free functions that work on arrays and string lists: order, identity, copying,
 * selection, common name prefixes and trimming. A pattern runs through them: where a selection or
 * a trim leaves nothing, or a copy cannot be made, the array result is nil and not empty. The
 * display name function is process-wide, so the test that sets it also clears it.
 */
#include "foundation/ZRArrayExtensions.h"

#include <gtest/gtest.h>

#include <set>

namespace {
// Returns only the sign. Comparing instead of subtracting avoids overflow for integers far apart.
int compareIntegers(const ZRValue& a, const ZRValue& b, void*)
{
    return a.intValue() < b.intValue() ? -1 : (a.intValue() > b.intValue() ? 1 : 0);
}
} // namespace

TEST(ZRArrayExtensions, ShuffleKeepsElementsAndReachesEveryOrder)
{
    ZRArray empty = ZRArray::create();
    shuffle(empty);
    EXPECT_TRUE(empty.isEmpty());
    ZRArray one{"a"};
    shuffle(one);
    EXPECT_EQ(one, (ZRArray{"a"}));

    std::set<QString> orders;
    // With six equally likely orders, the chance that 300 rounds miss one of them is about 6 *
    // (5/6)^300, far below one in a billion.
    for (int round = 0; round < 300; ++round) {
        ZRArray array{1, 2, 3};
        shuffle(array);
        QString order;
        for (const ZRValue& value : array)
            order += QString::number(value.intValue());
        orders.insert(order);
    }
    EXPECT_EQ(orders, (std::set<QString>{"123", "132", "213", "231", "312", "321"}));
}

TEST(ZRArrayExtensions, InvertAndIdentity)
{
    ZRArray array{"a", "b", "c"};
    invert(array);
    EXPECT_EQ(array, (ZRArray{"c", "b", "a"}));

    // Identity asks for the same objects in the same places. Two separately created empty records
    // are equal but not identical, while one record put into two arrays is.
    const ZRDictionary record = ZRDictionary::create();
    EXPECT_TRUE(isIdenticalToArray(ZRArray{record}, ZRArray{record}));
    EXPECT_FALSE(isIdenticalToArray(ZRArray{ZRDictionary::create()}, ZRArray{ZRDictionary::create()}));
    EXPECT_TRUE(isIdenticalToArray(ZRArray::create(), ZRArray::create()));
    EXPECT_FALSE(isIdenticalToArray(ZRArray{record}, ZRArray{record, record}));
}

TEST(ZRArrayExtensions, DeepCopyIsIndependentAndRefusesObjects)
{
    const ZRDictionary inner{{"k", "v"}};
    const ZRArray array{inner, ZRArray{1}};
    const ZRArray copy = deeplyMutableCopy(array);
    ASSERT_FALSE(copy.isNil());
    EXPECT_EQ(copy, array);
    // The dictionary taken out of the copy still refers to the record inside it, so this changes
    // the copy. A shallow copy would change inner too.
    copy.objectAtIndex(0).toDictionary().setObject("changed", "k");
    EXPECT_EQ(inner.stringForKey("k"), QStringLiteral("v"));

    // One element that cannot be copied makes the whole result nil, not an array with a gap.
    const ZRArray withObject{ZRValue(std::make_shared<ZRObject>())};
    EXPECT_TRUE(deeplyMutableCopy(withObject).isNil());
}

// Equal neighbours count as unsorted, because their order would be ambiguous: 1, 1, 2 fails and 1,
// 2, 3 passes. Arrays with fewer than two elements pass.
TEST(ZRArrayExtensions, StrictOrder)
{
    const struct {
        ZRArray array;
        bool sorted;
    } cases[] = {
        {ZRArray{1, 1, 2}, false},
        {ZRArray{1, 2, 3}, true},
        {ZRArray{3, 2}, false},
        {ZRArray{7}, true},
        {ZRArray::create(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isUnambiguouslySortedUsingFunction(c.array, compareIntegers, nullptr), c.sorted)
            << ZRValue(c.array).debugDescription().toStdString();
}

TEST(ZRArrayExtensions, ObjectsForIndexes)
{
    const ZRArray array{"a", "b", "c"};
    // Index 5 is beyond the end and is skipped, while index 1 still gives "b".
    EXPECT_EQ(objectsForIndexSet(array, {1, 5}), (ZRArray{"b"}));
    EXPECT_EQ(objectsForIndexSet(array, {0, 2}), (ZRArray{"a", "c"}));
    EXPECT_TRUE(objectsForIndexSet(array, {3, 4}).isNil());
    EXPECT_TRUE(objectsForIndexSet(array, {}).isNil());
}

TEST(ZRArrayExtensions, CommonPrefixOfNames)
{
    // Case is ignored and the first name's spelling is kept. The two Summer names share "Summer
    // (", which trimming shortens to "Summer". "Movie 0" loses its zero and space, but "Part 1"
    // keeps its digit.
    const struct {
        QStringList names;
        bool trim;
        const char* prefix;
    } cases[] = {
        {{"Summer (1)", "summer (2)"}, true, "Summer"},
        {{"Alpha", "Beta"}, true, ""},
        {{"Movie 01", "Movie 02"}, true, "Movie"},
        {{"Part 10", "Part 11"}, true, "Part 1"},
        {{"Trip - day 1", "Trip - day 2"}, true, "Trip - day"},
        {{"Clip_[a]", "Clip_[b]"}, true, "Clip"},
        {{"Summer (1)", "summer (2)"}, false, "Summer ("},
        {{"Only"}, true, "Only"},
        {{}, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commonPrefixByTrimmingIrrelevantCharacters(c.names, c.trim), QString::fromUtf8(c.prefix))
            << c.names.join(" | ").toStdString();
}

TEST(ZRArrayExtensions, CommonPrefixAsksForDisplayNamesOfItems)
{
    const ZRDictionary item{{"Name", "Holiday 2"}};
    const ZRArray array{"Holiday 1", item};
    EXPECT_EQ(commonPrefix(array), QString()); // no name for the record yet
    // Strings get no answer from this function and are used as they are; only the record needs it
    // to supply "Holiday 2".
    setArrayDisplayNameFunction([](const ZRValue& element) -> std::optional<QString> {
        if (element.isDictionary())
            return element.toDictionary().stringForKey("Name");
        return std::nullopt;
    });
    EXPECT_EQ(commonPrefix(array), QStringLiteral("Holiday"));
    setArrayDisplayNameFunction({});
}

TEST(ZRArrayExtensions, TrimmedStrings)
{
    EXPECT_EQ(trimmedStrings(ZRArray{" a ", "", "  "}), (ZRArray{"a"}));
    EXPECT_TRUE(trimmedStrings(ZRArray{"", " "}).isNil());
    EXPECT_EQ(trimmedStrings(QStringList{"\tx\n", " y"}), (QStringList{"x", "y"}));
    // Only the characters the function accepts are cut, so the spaces around "b" stay.
    EXPECT_EQ(stringsByTrimmingCharactersInSet(QStringList{"--a-", " b "}, [](QChar c) { return c == '-'; }),
        (QStringList{"a", " b "}));
    // Without a function nothing is cut, but empty strings are still dropped.
    EXPECT_EQ(stringsByTrimmingCharactersInSet(QStringList{" a ", ""}, {}), (QStringList{" a "}));
}
