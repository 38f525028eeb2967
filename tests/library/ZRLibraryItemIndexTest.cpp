#include "library/items/ZRLibraryItemIndex.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Compares the index with the map it should equal: count, every key's value, keys
// it must not know, and the keys in order.
void expectIndexEquals(const ZRLibraryItemIndex& index, const std::map<QString, int>& expected)
{
    ASSERT_EQ(index.count(), qsizetype(expected.size()));
    QStringList keys;
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(index.containsKey(key)) << key.toStdString();
        EXPECT_EQ(index.objectForKey(key).intValue(), value) << key.toStdString();
        keys.append(key);
    }
    EXPECT_EQ(index.allKeys(), keys);
    EXPECT_FALSE(index.containsKey(QStringLiteral("never entered")));
    EXPECT_TRUE(index.objectForKey(QStringLiteral("never entered")).isNil());
}

// Random entries, replacements and removals over a few hundred keys (so that the
// table grows, probe runs form and removals move entries back into the holes),
// emptied and filled again between rounds, always equal to a map doing the same.
TEST(ZRLibraryItemIndex, AgreesWithAMapThroughFillsReplacementsAndRemovals)
{
    ZRLibraryItemIndex index;
    std::map<QString, int> expected;
    QRandomGenerator random(17);
    for (int round = 0; round < 4; ++round) {
        for (int step = 0; step < 3000; ++step) {
            const QString key = QStringLiteral("/Movies/Movie %1.mov").arg(random.bounded(400));
            const int value = int(random.bounded(1000));
            switch (random.bounded(4)) {
            case 0:
                index.removeObjectForKey(key);
                expected.erase(key);
                break;
            case 1:
                index.setObject(ZRValue(), key); // nil removes
                expected.erase(key);
                break;
            default:
                index.setObject(value, key);
                expected[key] = value;
            }
        }
        expectIndexEquals(index, expected);
        index.removeAllObjects();
        expected.clear();
        expectIndexEquals(index, expected);
        // Part of the keys of before, in another order, over the leftovers.
        for (int i = 399; i >= 0; i -= 3) {
            const QString key = QStringLiteral("/Movies/Movie %1.mov").arg(i);
            index.setObject(i, key);
            expected[key] = i;
        }
        index.releaseLeftovers();
        expectIndexEquals(index, expected);
    }
    index.setObject(1, QString());
    EXPECT_FALSE(index.containsKey(QString())) << "a null key is ignored";
}

// What an emptied index held stays alive until the next fill replaces it or the
// leftovers are released; what it holds stays alive throughout.
TEST(ZRLibraryItemIndex, LeftoversAreReleasedWhenReplacedOrReleased)
{
    ZRLibraryItemIndex index;
    std::vector<std::weak_ptr<ZRObject>> objects;
    for (int i = 0; i < 3; ++i) {
        auto object = std::make_shared<ZRObject>();
        objects.push_back(object);
        index.setObject(ZRValue(object), QStringLiteral("key %1").arg(i));
    }
    index.removeAllObjects();
    EXPECT_FALSE(index.containsKey(QStringLiteral("key 0")));
    const auto kept = std::make_shared<ZRObject>();
    index.setObject(ZRValue(kept), QStringLiteral("key 0"));
    EXPECT_TRUE(objects[0].expired()) << "replaced by the fill";
    EXPECT_FALSE(objects[1].expired()) << "a leftover until released";
    index.releaseLeftovers();
    EXPECT_TRUE(objects[1].expired());
    EXPECT_TRUE(objects[2].expired());
    EXPECT_EQ(index.objectForKey(QStringLiteral("key 0")).toObject(), kept);
    index.removeObjectForKey(QStringLiteral("key 0"));
    EXPECT_EQ(kept.use_count(), 1) << "a removed item is released at once";
}

} // namespace
