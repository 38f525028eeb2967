// A library that was never loaded (start-up stopped before loading) must never be
// saved: it would replace the real index with an empty tree. A program of its own,
// so that no other test has loaded a library first.

#include "ZRLibraryIndexFixture.h"

namespace {
class ZRLibraryNeverLoadedTest : public ZRLibraryIndexFixture { };
} // namespace

TEST_F(ZRLibraryNeverLoadedTest, IsNeverSaved)
{
    writeBytes(indexPath(), "the real index");
    ASSERT_FALSE(controller().libraryWasLoaded());
    // Even with a tree put in place by hand.
    controller().setLibrary(ZRArray { ZRLibraryContainer::create(QStringLiteral("Library")).record() });
    EXPECT_FALSE(controller().saveLibrary());
    EXPECT_FALSE(controller().saveLibraryAndCleanUpCoverAndPosterImages(true, true));
    EXPECT_EQ(readBytes(indexPath()), QByteArray("the real index"));
    EXPECT_TRUE(logged.contains(QStringLiteral("cannot save library: no library was loaded")));
}
