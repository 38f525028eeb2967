#pragma once

#include <functional>

// Runs the work on several threads at once and returns when every one has
// finished; the calling thread is one of them. With a count below 2 the work runs
// on the calling thread alone. The work gets the index of its thread (0 is the
// calling thread) and must not throw.
//
// The other threads are started for the call and joined before it returns (a few
// dozen microseconds each), rather than taken from Qt's thread pool: thread
// creation and joining are what ThreadSanitizer can see, the pool's own locks are
// not (Qt is not built with it), so a run of the tests under it stays meaningful.
void ZRRunConcurrentWork(int threadCount, const std::function<void(int threadIndex)>& work);
