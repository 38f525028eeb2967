#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineDownloadRequest;

// A web page without a view that loads like a browser and tells every address it
// asks for: each request of the page and its frames (the targets of redirects
// too), and each response it would save as a file (the download is cancelled at
// once, only its suggested name is told).
//
// It runs in an off-the-record profile of its own (nothing reaches the disk),
// muted, with media playing without a user gesture, without plug-ins, and
// without access to local files: requests go only to http and https (data, blob
// and about are the page's own), and an https page asks nothing over plain http.
// Refused requests are not told. Main thread only; the reports arrive on the
// event loop, never inside the engine's callback.
class ZRInvisibleWebPage : public QObject {
    Q_OBJECT
public:
    explicit ZRInvisibleWebPage(QObject* parent = nullptr);
    ~ZRInvisibleWebPage() override;

    void load(const QUrl& url);
    void setHtml(const QString& html, const QUrl& baseURL);
    void stop();

    // Whether the engine may make the request of a page at the first-party URL.
    static bool isPermittedRequest(const QUrl& url, const QUrl& firstPartyURL);

signals:
    void resourceRequested(const QUrl& url);
    void downloadSuggested(const QUrl& url, const QString& suggestedFilename);

private:
    class Interceptor;
    void handleDownloadRequest(QWebEngineDownloadRequest* download);

    QWebEngineProfile* m_profile;
    QWebEnginePage* m_page;
    Interceptor* m_interceptor;
};
