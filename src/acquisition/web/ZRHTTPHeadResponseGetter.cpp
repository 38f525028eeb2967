/*
 * Asks for a URL's headers on a detached thread while the caller blocks on a condition variable.
 * The two sides meet in a shared State: the thread reports that it runs and later that it is done,
 * and the caller or the getter's destructor marks the request abandoned. The thread polls that
 * mark from a timer in its own event loop. A getter serves one request; the static function makes
 * a fresh one for each call.
 */
#include "acquisition/web/ZRHTTPHeadResponseGetter.h"

#include "platform/ZRURLDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
std::atomic<int> gRunningRequests { 0 };
// How often the request's thread looks whether its caller gave up.
constexpr int kAbortCheckMilliseconds = 100;

} // namespace

// Owned jointly by the getter and the request's thread, so it outlives whichever of them ends
// first. The mutex guards the flags and the response; the URL is set before the thread starts.
struct ZRHTTPHeadResponseGetter::State {
    QUrl url;
    std::mutex mutex;
    std::condition_variable changed;
    bool isScheduled = false;
    bool isDone = false;
    bool isAbandoned = false;
    std::optional<ZRURLResponse> response;
};

ZRHTTPHeadResponseGetter::ZRHTTPHeadResponseGetter(const QUrl& url)
    : m_URL(url)
{
}

ZRHTTPHeadResponseGetter::~ZRHTTPHeadResponseGetter()
{
    if (!m_state)
        return;
    const std::lock_guard lock(m_state->mutex);
    m_state->isAbandoned = true;
}

std::optional<ZRURLResponse> ZRHTTPHeadResponseGetter::responseForURL(const QUrl& url, double timeOutInterval)
{
    if (url.isEmpty())
        return std::nullopt;
    return ZRHTTPHeadResponseGetter(url).responseWithTimeOutInterval(timeOutInterval);
}

int ZRHTTPHeadResponseGetter::numberOfRunningRequests() { return gRunningRequests.load(); }

std::optional<ZRURLResponse> ZRHTTPHeadResponseGetter::responseWithTimeOutInterval(double timeOutInterval)
{
    if (!ZRURLDownload::isWebURL(m_URL) || m_state)
        return std::nullopt;
    m_state = std::make_shared<State>();
    m_state->url = m_URL;
    // Counted before the thread starts, so a request shows as running from the moment it is asked
    // for.
    ++gRunningRequests;
    std::thread([state = m_state] { getResponse(state); }).detach();

    std::unique_lock lock(m_state->mutex);
    // The time-out starts only once the thread runs, so a slow thread start is not charged to the
    // server.
    m_state->changed.wait(lock, [this] { return m_state->isScheduled; });
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(qint64(std::max(0.0, timeOutInterval) * 1000.0));
    if (!m_state->changed.wait_until(lock, deadline, [this] { return m_state->isDone; })) {
        m_state->isAbandoned = true;
        return std::nullopt;
    }
    return m_state->response;
}

void ZRHTTPHeadResponseGetter::getResponse(const std::shared_ptr<State>& state)
{
    {
        const std::lock_guard lock(state->mutex);
        state->isScheduled = true;
    }
    state->changed.notify_all();
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(state->url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = manager.head(request);
        std::optional<ZRURLResponse> response;
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer abandonCheck;
        // Aborting makes the reply emit finished, which ends the loop below.
        QObject::connect(&abandonCheck, &QTimer::timeout, &loop, [&] {
            const std::lock_guard lock(state->mutex);
            if (state->isAbandoned)
                reply->abort();
        });
        abandonCheck.start(kAbortCheckMilliseconds);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // A status code means that the server answered, so a 404 also yields a response; callers
        // judge success themselves.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
            && reply->error() != QNetworkReply::OperationCanceledError)
            response = ZRURLResponse::fromReply(*reply);
        delete reply;
        const std::lock_guard lock(state->mutex);
        state->response = response;
        state->isDone = true;
    }
    state->changed.notify_all();
    --gRunningRequests;
}

qint64 contentLengthViaURLRequestWithTimeOut(const QUrl& url, double timeOutInterval)
{
    const std::optional<ZRURLResponse> response = ZRHTTPHeadResponseGetter::responseForURL(url, timeOutInterval);
    // An unknown length and an empty body both give 0.
    if (!response || !response->isSuccess() || response->expectedContentLength <= 0)
        return 0;
    return response->expectedContentLength;
}
