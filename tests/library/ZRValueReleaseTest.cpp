#include "library/items/ZRValueRelease.h"

#include <gtest/gtest.h>

// A tree released on its own thread frees only its own records: a record it
// shares with the caller stays, and the caller may go on changing it meanwhile.
TEST(ZRValueRelease, FreesTheTreeButNotWhatTheCallerStillHolds)
{
    ZRDictionary shared { { "Name", "kept" } };
    ZRArray tree = ZRArray::create();
    for (int i = 0; i < 2000; ++i)
        tree.addObject(ZRDictionary { { "Index", i }, { "Shared", shared },
            { "Children", ZRArray { ZRDictionary { { "Text", QStringLiteral("movie %1").arg(i) } } } } });
    const ZRDictionary own = tree.objectAtIndex(0).toDictionary();
    const ZRArray children = own.arrayForKey(QStringLiteral("Children"));
    {
        ZRValueRelease release;
        release.release(std::exchange(tree, ZRArray()));
        for (int i = 0; i < 2000; ++i)
            shared.setInteger(i, QStringLiteral("Count"));
        release.wait();
    }
    EXPECT_EQ(shared.integerForKey(QStringLiteral("Count")), 1999);
    EXPECT_EQ(shared.stringForKey(QStringLiteral("Name")), QStringLiteral("kept"));
    EXPECT_EQ(children.count(), 1);
    EXPECT_EQ(own.integerForKey(QStringLiteral("Index")), 0);
}
