/*
 * Looks up movies in the background, one after another. spool starts a movie at once or queues it,
 * and start runs the search on a new thread and delivers the result on the application's thread.
 * The busy flag stays set until spool is called with null, which also starts the next movie.
 * Separately, an atomic counter tells the wait at quit whether a thread is still searching.
 */
#include "metadata/autotag/ZRAutoTagQueue.h"

#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "metadata/autotag/ZRAutoTagLookup.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>

namespace {
std::atomic<int> gRunningLookups { 0 };

void waitAtQuit()
{
    // A lookup blocks at most 5 s in its fetch.
    ZRAutoTagQueue::waitForRunningLookups(6000);
}
} // namespace

ZRAutoTagQueue& ZRAutoTagQueue::shared()
{
    static ZRAutoTagQueue queue;
    return queue;
}

// The post routine runs when the application object is destroyed; the constructor registers it
// once, as shared() holds the sole instance.
ZRAutoTagQueue::ZRAutoTagQueue() { qAddPostRoutine(waitAtQuit); }

void ZRAutoTagQueue::spool(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie)
{
    if (movie) {
        if (movie->userSettings().boolForKey(ZRMovieUserSettings::AutoAutoTagged) || m_queued.contains(movie.get()))
            return;
        if (m_busy) {
            m_queue.push_back(movie);
            m_queued.insert(movie.get());
            return;
        }
        start(movie);
        return;
    }
    m_busy = false;
    if (m_queue.empty())
        return;
    const std::shared_ptr<ZRMovieRepresentationOriginal> next = m_queue.front();
    m_queue.pop_front();
    m_queued.erase(next.get());
    start(next);
}

void ZRAutoTagQueue::start(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie)
{
    ZRMainController* controller = ZRMainController::defaultController();
    QCoreApplication* application = QCoreApplication::instance();
    if (!controller || !application)
        return;
    m_busy = true;
    // The settings and the keyword map are read here, on the main thread; the
    // thread only searches and builds new records.
    const ZRAutoTagLookup lookup = controller->autoTagLookup();
    const QString name = movie->displayNameWithExtension(false);
    auto result = std::make_shared<ZRArray>();
    // Counted before the thread starts, so that a wait beginning in between does not see zero.
    ++gRunningLookups;
    QThread* thread = QThread::create([lookup, name, result] {
        *result = ZRMovieRepresentationOriginal::autoTagInSeparateThreadWithName(lookup, name);
        --gRunningLookups;
    });
    // With the application as context the call runs on its thread. The captured pointers keep the
    // movie and the result alive until then.
    QObject::connect(thread, &QThread::finished, application, [movie, result] { movie->finishAutoTaggingWithMatches(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool ZRAutoTagQueue::waitForRunningLookups(int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (gRunningLookups.load() > 0 && std::chrono::steady_clock::now() < deadline)
        QThread::msleep(10);
    return gRunningLookups.load() == 0;
}
