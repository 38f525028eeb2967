/*
 * Checks on which thread retired children are destroyed. Eight groups of fifty proxies over the
 * same fifty movies are retired, together with one movie nobody else holds and one object that is
 * no library item. They are then released on four threads, and weak pointers, use counts and a
 * thread id show what happened.
 */
#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRRetiredChildren.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

namespace {
// An object that notes the thread it is destroyed on.
class ZRThreadNotingObject : public ZRObject {
public:
    explicit ZRThreadNotingObject(std::thread::id* destroyedOn)
        : m_destroyedOn(destroyedOn)
    {
    }
    // Writes through the pointer, so the target must outlive the object.
    ~ZRThreadNotingObject() override { *m_destroyedOn = std::this_thread::get_id(); }

private:
    std::thread::id* m_destroyedOn;
};

std::shared_ptr<ZRMovieRepresentationOriginal> movie(int index)
{
    return ZRMovieRepresentationOriginal::initWithURL(
        QUrl::fromLocalFile(QStringLiteral("/movies/%1.mov").arg(index)), false);
}
} // namespace

// Proxies of held movies are released on the threads; everything else waits for
// the main thread, so that no movie is destroyed elsewhere.
TEST(ZRRetiredChildren, ReleasesProxiesOnThreadsAndAnythingElseOnTheMainThread)
{
    std::vector<std::shared_ptr<ZRMovieRepresentationOriginal>> held;
    QSet<const void*> heldIdentities;
    std::vector<std::weak_ptr<ZRMovieRepresentationPrototype>> proxies;
    ZRRetiredChildren retired;
    // Starts as the id of no thread, so an object never destroyed would fail the check.
    std::thread::id destroyedOn;
    std::weak_ptr<ZRMovieRepresentationOriginal> unheld;
    for (int group = 0; group < 8; ++group) {
        ZRArray children = ZRArray::create();
        ZRArray subgroupChildren = ZRArray::create();
        for (int i = 0; i < 50; ++i) {
            // Only the first group makes movies; each later group adds one more proxy to each of
            // them.
            if (group == 0) {
                held.push_back(movie(i));
                heldIdentities.insert(ZRLibraryItemIdentity(ZRValue(held.back())));
            }
            const auto proxy = held[size_t(i)]->proxy();
            proxies.push_back(proxy);
            (i % 2 ? children : subgroupChildren).addObject(ZRValue(proxy));
        }
        children.addObject(ZRDictionary { { "Children", subgroupChildren }, { "Name", "Subgroup" } });
        if (group == 3) {
            // A movie that left the library: its proxy is its last holder.
            auto gone = movie(100);
            // The local owner ends with this block, and the movie's identity is not in
            // heldIdentities.
            unheld = gone;
            subgroupChildren.addObject(ZRValue(gone->proxy()));
            children.addObject(ZRValue(std::make_shared<ZRThreadNotingObject>(&destroyedOn)));
        }
        retired.retire(children);
    }
    retired.startRelease(4, heldIdentities);
    // The checks below hold only after this call.
    retired.finishRelease();
    for (const auto& proxy : proxies)
        EXPECT_TRUE(proxy.expired());
    EXPECT_TRUE(unheld.expired());
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
    // One owner left means that no proxy still holds the movie.
    for (const auto& original : held)
        EXPECT_EQ(original.use_count(), 1);
}
