#pragma once

#include "platform/values/ZRValue.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The crawler client's bookkeeping: the movies waiting for movracrawler, the ones
// handed to the running tool, and the progress over both. It holds originals only
// (ZRMovieRepresentationOriginal), compared by identity; each queued or running
// movie carries the "Crawling" mark, so that queueing it again is a look at the
// mark rather than a search of the lists.
class ZRCrawlerQueue {
public:
    // Movies handed to one run of the tool.
    static constexpr qsizetype kMaximumBatch = 10;

    ZRCrawlerQueue();

    // The lists themselves (shared: the library loader empties them).
    ZRArray waiting() const { return m_waiting; }
    ZRArray running() const { return m_running; }
    // The largest number of waiting and running movies since both were last empty.
    quint32 longTermNumberOfCrawlers() const { return m_longTermNumber; }

    // Queues the movie's original and marks it, unless it is marked already,
    // unplayable, downloading, online, or was given up in this session. Answers
    // whether it was queued.
    bool addMovie(const ZRValue& movie);
    // Takes the movie's original out of both lists; its mark stays.
    void removeMovie(const ZRValue& movie);

    // "number of total" and the fraction done, the first of ten showing 0.1.
    struct Progress {
        quint32 number = 0;
        quint32 total = 0;
        double fraction = 0;
    };
    // The progress now, raising the long-term number when more work joined;
    // nothing (and the long-term number back to 0) when nothing waits or runs.
    std::optional<Progress> updateProgress();

    // Moves up to kMaximumBatch waiting movies to the running list and answers
    // their locations and unique IDs in pairs. A movie that lost its mark meanwhile
    // is dropped; one without a location is dropped and loses its mark.
    QStringList takeBatch();
    // The running movie with the unique library ID (the first), or nil.
    ZRValue runningMovieWithID(const QString& uniqueID) const;
    void finishRunningMovie(const ZRValue& movie);
    // The running movies go back to the end of the queue, keeping their marks.
    void requeueRunning();
    // The tool ended before answering for every running movie: the first of them
    // (the one it was working on) loses its mark and is not queued again in this
    // session, the others go back to the front of the queue. Answers the movie
    // given up, or nil when nothing was running.
    ZRValue releaseUnansweredBatch();

private:
    ZRArray m_waiting;
    ZRArray m_running;
    quint32 m_longTermNumber = 0;
    // Unique library IDs of the movies the tool could not get through.
    QSet<QString> m_givenUpIDs;
};
