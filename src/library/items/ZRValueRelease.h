#pragma once

#include "platform/values/ZRValue.h"

#include <thread>

// Releases a large tree of plain values (property-list values: what an index file
// is read into or written from, no objects) on a thread of its own while the
// caller goes on. Only the counts of values that others share are lowered
// there, so nobody else's values are touched; only the tree's own records are
// freed. The next release and the destructor wait for the thread.
class ZRValueRelease {
public:
    ~ZRValueRelease();
    void release(ZRValue values);
    void wait();

private:
    std::thread m_thread;
};
