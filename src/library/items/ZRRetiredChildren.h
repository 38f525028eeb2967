#pragma once

#include "platform/values/ZRValue.h"

#include <QSet>

#include <atomic>
#include <thread>
#include <vector>

// The previous content of containers that a refresh makes again (the smart
// groups' proxies and subgroups, close to two million proxies in a large
// library), released on other threads while the main thread goes on with the
// refresh, instead of one by one on the main thread. A released proxy only lets
// go of its original; so that no movie is ever destroyed off the main thread,
// anything else (a proxy of a movie the library no longer holds, any other
// object) is let go of on the main thread when the release is finished.
class ZRRetiredChildren {
public:
    ~ZRRetiredChildren();

    // Main thread: keeps the value (an array of children) until the release.
    void retire(const ZRValue& children);

    // Starts releasing everything retired on the given number of other threads
    // (none: released now, on this thread). The originals are those the library
    // holds (identities as ZRLibraryItemIdentity gives them) and goes on holding
    // until finishRelease: their proxies may be released anywhere. Nothing that
    // was retired may be touched until then.
    void startRelease(int threads, QSet<const void*> heldOriginals);
    // Waits for the threads and lets go of what they kept for this thread.
    void finishRelease();

private:
    void releaseOnThread(size_t thread);

    std::vector<ZRValue> m_retired;
    QSet<const void*> m_heldOriginals;
    std::atomic<size_t> m_next { 0 };
    std::vector<std::vector<ZRValue>> m_kept;
    std::vector<std::thread> m_threads;
};
