/*
 * Keeps movies in two lists, waiting and running, and moves them between these as batches start,
 * get answers or end early. A movie enters through addMovie(), which sets its crawling mark, and
 * takeBatch() carries it from the front of the waiting list to the running one. From there it
 * leaves by finishRunningMovie(), or goes back through requeueRunning() or
 * releaseUnansweredBatch(). The progress is computed from the sizes of both lists, so moving a
 * movie between them doesn't change it.
 */
#include "acquisition/crawler/ZRCrawlerQueue.h"

#include "foundation/ZRDebugLog.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

namespace {
std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}
} // namespace

ZRCrawlerQueue::ZRCrawlerQueue()
    : m_waiting(ZRArray::create())
    , m_running(ZRArray::create())
{
}

bool ZRCrawlerQueue::addMovie(const ZRValue& value)
{
    const std::shared_ptr<ZRMovieRepresentationPrototype> given = movieOf(value);
    if (!given)
        return false;
    const std::shared_ptr<ZRMovieRepresentationPrototype> movie = given->unproxiedMovie();
    if (!movie || movie->isBeingCrawled() || movie->isLemon() || movie->isDownloading() || movie->isOnlineItem())
        return false;
    // Unique IDs outlast the movie object, so a movie given up earlier is refused even when
    // another object now stands for it.
    if (!m_givenUpIDs.isEmpty() && m_givenUpIDs.contains(movie->uniqueLibraryID()))
        return false;
    movie->setIsBeingCrawled(true);
    m_waiting.addObject(ZRValue(movie));
    return true;
}

void ZRCrawlerQueue::removeMovie(const ZRValue& value)
{
    const std::shared_ptr<ZRMovieRepresentationPrototype> given = movieOf(value);
    if (!given)
        return;
    // The lists hold originals and compare by identity, so a proxy has to be resolved first or
    // nothing would match.
    const ZRValue original(given->unproxiedMovie());
    m_waiting.removeObjectIdenticalTo(original);
    m_running.removeObjectIdenticalTo(original);
}

std::optional<ZRCrawlerQueue::Progress> ZRCrawlerQueue::updateProgress()
{
    const auto total = quint32(m_waiting.count() + m_running.count());
    if (total == 0) {
        m_longTermNumber = 0;
        return std::nullopt;
    }
    // Grows when movies join but doesn't shrink as they finish, which keeps the total steady while
    // the number climbs.
    m_longTermNumber = qMax(m_longTermNumber, total);
    const quint32 longTerm = m_longTermNumber;
    // With a long-term number of 10 and 4 movies left, this is 7 of 10 and 1.0 - 3/10 = 0.7; the
    // last movie shows 1.0. The total is at least 1 here, so total - 1 can't wrap around.
    return Progress { longTerm - total + 1, longTerm, 1.0 - double(total - 1) / double(longTerm) };
}

QStringList ZRCrawlerQueue::takeBatch()
{
    QStringList arguments;
    // Each movie adds two arguments, so the limit is twice the batch size; skipped movies don't
    // use up a place.
    while (!m_waiting.isEmpty() && arguments.size() < 2 * kMaximumBatch) {
        const ZRValue value = m_waiting.firstObject();
        // Taken out before the checks, so that a skipped movie leaves the queue and the loop comes
        // to an end.
        m_waiting.removeObjectAtIndex(0);
        const std::shared_ptr<ZRMovieRepresentationPrototype> movie = movieOf(value);
        if (!movie || !movie->isBeingCrawled())
            continue;
        const QString location = movie->URLString();
        if (location.isEmpty()) {
            // Nothing could ever answer for it.
            movie->setIsBeingCrawled(false);
            continue;
        }
        arguments << location << movie->uniqueLibraryID();
        m_running.addObject(value);
        ZRDebugLog(QStringLiteral("will hand over to crawler: %1"), movie->description());
    }
    return arguments;
}

ZRValue ZRCrawlerQueue::runningMovieWithID(const QString& uniqueID) const
{
    for (const ZRValue& value : m_running) {
        if (const auto movie = movieOf(value); movie && movie->uniqueLibraryID() == uniqueID)
            return value;
    }
    return {};
}

void ZRCrawlerQueue::finishRunningMovie(const ZRValue& movie) { m_running.removeObjectIdenticalTo(movie); }

void ZRCrawlerQueue::requeueRunning()
{
    m_waiting.addObjectsFromArray(m_running);
    m_running.removeAllObjects();
}

ZRValue ZRCrawlerQueue::releaseUnansweredBatch()
{
    if (m_running.isEmpty())
        return {};
    const ZRValue first = m_running.firstObject();
    m_running.removeObjectAtIndex(0);
    if (const auto movie = movieOf(first)) {
        movie->setIsBeingCrawled(false);
        m_givenUpIDs.insert(movie->uniqueLibraryID());
    }
    // Inserting at the front from last to first keeps the order: running B, C before waiting D
    // gives B, C, D.
    for (qsizetype index = m_running.count() - 1; index >= 0; --index)
        m_waiting.insertObject(m_running.objectAtIndex(index), 0);
    m_running.removeAllObjects();
    return first;
}
