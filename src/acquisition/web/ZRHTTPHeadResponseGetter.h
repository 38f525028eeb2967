#pragma once

#include "platform/ZRURLResponse.h"

#include <QUrl>

#include <memory>
#include <optional>

// Asks a web server for the headers of a URL (a HEAD request, following
// redirects, never from the cache) with a hard limit on how long the caller
// waits: the request runs on a thread of its own, the caller waits at most the
// time-out, and then the request is aborted (its thread ends within a tenth of a
// second). Any thread may ask; only http and https URLs are asked.
class ZRHTTPHeadResponseGetter {
public:
    // None for a null URL, no answer in time, or a failed connection.
    static std::optional<ZRURLResponse> responseForURL(const QUrl& url, double timeOutInterval);

    explicit ZRHTTPHeadResponseGetter(const QUrl& url);
    ~ZRHTTPHeadResponseGetter();
    std::optional<ZRURLResponse> responseWithTimeOutInterval(double timeOutInterval);

    // Requests whose threads still run (the tests wait for them to end).
    static int numberOfRunningRequests();

private:
    struct State;
    static void getResponse(const std::shared_ptr<State>& state);

    QUrl m_URL;
    std::shared_ptr<State> m_state;
};

// The expected length of the URL's body by a HEAD request within the time-out,
// when the answer is a success and the length is above 0; else 0.
qint64 contentLengthViaURLRequestWithTimeOut(const QUrl& url, double timeOutInterval);
