#include "library/movies/ZRMoviePool.h"

#include "playback/ZRMovie.h"

#include <QCoreApplication>
#include <QThread>

ZRMoviePool& ZRMoviePool::sharedPool()
{
    // Never destroyed: originals that outlive the statics of the program (held by
    // other process-wide objects) still give their holds back at exit.
    static ZRMoviePool* const pool = new ZRMoviePool;
    return *pool;
}

void ZRMoviePool::checkThread() const
{
    // The pool is as unsynchronised as the library tree that uses it.
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
}

std::shared_ptr<ZRMovie> ZRMoviePool::retainMovieForURL(const QUrl& url)
{
    checkThread();
    const auto entry = m_entries.find(url);
    if (entry == m_entries.end())
        return nullptr;
    ++entry->counter;
    return entry->movie;
}

std::shared_ptr<ZRMovie> ZRMoviePool::addMovieForURL(const std::shared_ptr<ZRMovie>& movie, const QUrl& url)
{
    checkThread();
    if (!movie)
        return nullptr;
    if (const auto pooled = retainMovieForURL(url))
        return pooled;
    m_entries.insert(url, Entry { movie, 1 });
    return movie;
}

void ZRMoviePool::releaseMovieForURL(const QUrl& url)
{
    checkThread();
    const auto entry = m_entries.find(url);
    if (entry == m_entries.end())
        return;
    if (entry->counter > 1) {
        --entry->counter;
        return;
    }
    // Taken out before it is let go: closing the movie must not see a half entry.
    const std::shared_ptr<ZRMovie> movie = std::move(entry->movie);
    m_entries.erase(entry);
}

void ZRMoviePool::moveHolderForURL(const QUrl& previousURL, const QUrl& url, const std::shared_ptr<ZRMovie>& movie)
{
    checkThread();
    if (previousURL == url || !movie)
        return;
    // The movie stays alive through the caller's reference while the old entry goes.
    releaseMovieForURL(previousURL);
    if (!retainMovieForURL(url))
        m_entries.insert(url, Entry { movie, 1 });
}

int ZRMoviePool::holderCountForURL(const QUrl& url) const
{
    checkThread();
    const auto entry = m_entries.constFind(url);
    return entry == m_entries.constEnd() ? 0 : entry->counter;
}

std::shared_ptr<ZRMovie> ZRMoviePool::movieForURL(const QUrl& url) const
{
    checkThread();
    const auto entry = m_entries.constFind(url);
    return entry == m_entries.constEnd() ? nullptr : entry->movie;
}
