#include "library/items/ZRLibraryItemIndex.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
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

// A refresh fills the emptied index with the keys of the last fill in the same
// order, mostly as the very same strings; the leftovers of the same key are reused
// in place. Each fill below starts from a filled index and changes the keys in one
// way: the index must still agree with a map and release every item it replaced
// or no longer holds.
TEST(ZRLibraryItemIndex, RefillsOverLeftoversAgreeWithAMap)
{
    enum class Change { None, EqualCopies, Renamed, Removed, Fewer, More, Repeated, Reversed };
    const Change changes[] = { Change::None, Change::EqualCopies, Change::Renamed, Change::Removed, Change::Fewer,
        Change::More, Change::Repeated, Change::Reversed };
    for (const Change change : changes) {
        SCOPED_TRACE(int(change));
        ZRLibraryItemIndex index;
        QStringList keys;
        std::vector<std::weak_ptr<ZRObject>> first;
        for (int i = 0; i < 300; ++i) {
            keys.append(QStringLiteral("/Movies/Group %1/Movie %2.mov").arg(i % 7).arg(i));
            auto object = std::make_shared<ZRObject>();
            first.push_back(object);
            index.setObject(ZRValue(object), keys.last());
        }
        for (int fill = 0; fill < 2; ++fill) {
            index.removeAllObjects();
            QStringList next = keys;
            if (change == Change::EqualCopies)
                std::transform(next.begin(), next.end(), next.begin(), [](const QString& key) { return QString(key.data(), key.size()); });
            else if (change == Change::Renamed)
                next[150] = QStringLiteral("/Movies/Renamed.mov");
            else if (change == Change::Fewer)
                next = next.mid(0, 200);
            else if (change == Change::More)
                next.append(QStringLiteral("/Movies/New.mov"));
            else if (change == Change::Repeated)
                next[10] = next[20];
            else if (change == Change::Reversed)
                std::reverse(next.begin(), next.end());
            std::map<QString, int> expected;
            for (int i = 0; i < next.size(); ++i) {
                index.setObject(i, next[i]);
                expected[next[i]] = i;
                // The walk replaces a key it has just entered when it repairs a path.
                if (change == Change::Removed && i == 100) {
                    index.removeObjectForKey(next[i]);
                    expected.erase(next[i]);
                    index.setObject(-1, QStringLiteral("/Movies/Repaired.mov"));
                    expected[QStringLiteral("/Movies/Repaired.mov")] = -1;
                }
            }
            index.releaseLeftovers();
            expectIndexEquals(index, expected);
            for (const auto& object : first)
                EXPECT_TRUE(object.expired()) << "every item of the first fill was replaced or released";
        }
        index.removeObjectForKey(keys[0]);
        EXPECT_FALSE(index.containsKey(keys[0]));
        index.setObject(7, keys[0]);
        EXPECT_EQ(index.objectForKey(keys[0]).intValue(), 7) << "entered again after its removal";
    }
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
