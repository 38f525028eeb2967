#include "foundation/ZRURLExtensions.h"

#include "platform/ZRDesktopEntry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace {

struct ZRFetchResult {
    std::optional<QByteArray> body;
    QUrl finalURL;
    int statusCode = 0;
};

// One request on the calling thread, with a manager and an event loop of its own.
ZRFetchResult fetchOnThisThread(const QUrl& url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(ZRSynchronousConnectionTimeout * 1000);

    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    ZRFetchResult result;
    // Errors below the content range are the transport's (no connection, time-out,
    // proxy): no response. Error statuses of the server are answers like any other.
    const bool transportFailed
        = reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (transportFailed || !answered)
        return result;
    result.finalURL = reply->url();
    result.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    return result;
}

bool isFetchableURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

} // namespace

std::optional<QByteArray> dataViaSynchronousConnectionWithReturnedURL(const QUrl& url, QUrl* returnedURL, int* statusCode)
{
    if (returnedURL)
        *returnedURL = QUrl();
    if (statusCode)
        *statusCode = 0;
    if (!isFetchableURL(url))
        return std::nullopt;
    ZRFetchResult result;
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread()) {
        // The main thread blocks without handling events: the request runs on a
        // thread of its own meanwhile.
        std::unique_ptr<QThread> thread(QThread::create([&result, url] { result = fetchOnThisThread(url); }));
        thread->start();
        thread->wait();
    } else {
        result = fetchOnThisThread(url);
    }
    if (returnedURL)
        *returnedURL = result.finalURL;
    if (statusCode)
        *statusCode = result.statusCode;
    return result.body;
}

QString stringViaSynchronousConnection(const QUrl& url)
{
    const std::optional<QByteArray> data = dataViaSynchronousConnectionWithReturnedURL(url, nullptr);
    if (!data)
        return QString();
    // An empty body is an empty text, not none.
    QString text = QString::fromLatin1(*data);
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

bool openWithApplicationURL(const QUrl& url, const QUrl& applicationURL)
{
    if (applicationURL.isEmpty())
        return false;
    const QString application = applicationURL.isLocalFile() ? applicationURL.toLocalFile() : applicationURL.toString();
    // A desktop-file ID names no file of its own; everything else must exist.
    const QFileInfo file(application);
    if (application.contains(u'/') && !file.exists())
        return false;
    return openWithApplicationFSRef(url, file);
}

bool openWithApplicationFSRef(const QUrl& url, const QFileInfo& application)
{
    const QString reference
        = application.filePath().contains(u'/') ? application.absoluteFilePath() : application.filePath();
    const std::optional<ZRDesktopEntry> entry = ZRDesktopEntry::installedEntryForApplication(reference);
    return entry && entry->launchWithURLs({ url });
}
