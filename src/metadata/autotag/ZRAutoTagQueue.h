#pragma once

#include "platform/values/ZRValue.h"

#include <deque>
#include <memory>
#include <unordered_set>

class ZRMovieRepresentationOriginal;

// The movies waiting for their background lookup in the product database, and
// whether one is running. One lookup at a time runs on a thread of its own; the
// queue and the flag are touched only on the main thread, and the result comes
// back to it by a queued call. Kept for the life of the process; a lookup still
// running at quit is waited for (at most a little longer than its time-out), and
// its thread is never destroyed while it runs.
class ZRAutoTagQueue {
public:
    static ZRAutoTagQueue& shared();

    // A movie: queued unless it was looked up already or is queued; started at
    // once when no lookup runs. Null: the running lookup has finished, and the
    // next queued movie starts.
    void spool(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie);
    bool isBusy() const { return m_busy; }
    qsizetype queuedCount() const { return qsizetype(m_queue.size()); }

    // Waits until no lookup thread runs, at most the time given; whether none runs.
    static bool waitForRunningLookups(int milliseconds);

private:
    ZRAutoTagQueue();
    void start(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie);

    std::deque<std::shared_ptr<ZRMovieRepresentationOriginal>> m_queue;
    std::unordered_set<const ZRMovieRepresentationOriginal*> m_queued; // the queue's movies, to find them at once
    bool m_busy = false;
};
