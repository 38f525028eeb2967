/*
 * Loads pages in a web engine profile of its own and turns what the engine asks for into signals.
 * Requests pass the interceptor, which blocks those that isPermittedRequest refuses and queues
 * resourceRequested for the http and https ones it lets through. A response offered as a download
 * arrives at handleDownloadRequest, is cancelled and queues downloadSuggested. The constructor
 * ties interceptor, page and profile together, and the destructor must undo this in order.
 */
#include "platform/gui/ZRInvisibleWebPage.h"

#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

class ZRInvisibleWebPage::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(ZRInvisibleWebPage* page)
        : QWebEngineUrlRequestInterceptor(page)
        , m_page(page)
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (!isPermittedRequest(url, info.firstPartyUrl())) {
            info.block(true);
            return;
        }
        const QString scheme = url.scheme().toLower();
        // The URL is captured by value because info lasts only for this call. With m_page as the
        // context object, a report still queued when the page is destroyed is dropped.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QMetaObject::invokeMethod(
                m_page, [page = m_page, url] { emit page->resourceRequested(url); }, Qt::QueuedConnection);
    }

private:
    ZRInvisibleWebPage* m_page;
};

ZRInvisibleWebPage::ZRInvisibleWebPage(QObject* parent)
    : QObject(parent)
    // A profile without a storage name is off the record.
    , m_profile(new QWebEngineProfile(this))
    , m_page(new QWebEnginePage(m_profile, this))
    , m_interceptor(new Interceptor(this))
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* settings = m_page->settings();
    // Nobody can click in a page without a view, so media waiting for a gesture would never start
    // and its addresses would not be asked for.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_page->setAudioMuted(true);
    m_page->setUrlRequestInterceptor(m_interceptor);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, &ZRInvisibleWebPage::handleDownloadRequest);
}

ZRInvisibleWebPage::~ZRInvisibleWebPage()
{
    // The page must go before its profile.
    m_page->setUrlRequestInterceptor(nullptr);
    // Left to the QObject parent, the profile, made first, could be deleted while the page still
    // uses it. The interceptor, detached above, is left to the parent.
    delete m_page;
    delete m_profile;
}

bool ZRInvisibleWebPage::isPermittedRequest(const QUrl& url, const QUrl& firstPartyURL)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("about"))
        return true;
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http passes unless the first party is https: an http image is refused on an https page
    // but allowed on an http one. Other schemes, file among them, end here as false.
    return scheme == QLatin1String("http") && firstPartyURL.scheme().toLower() != QLatin1String("https");
}

void ZRInvisibleWebPage::load(const QUrl& url) { m_page->load(url); }

void ZRInvisibleWebPage::setHtml(const QString& html, const QUrl& baseURL) { m_page->setHtml(html, baseURL); }

void ZRInvisibleWebPage::stop() { m_page->triggerAction(QWebEnginePage::Stop); }

void ZRInvisibleWebPage::handleDownloadRequest(QWebEngineDownloadRequest* download)
{
    // A download of no page or another page is left unaccepted, which makes the engine drop it.
    if (download->page() != m_page)
        return;
    // Address and name are copied out, since the request object may be gone when the queued signal
    // is sent. A blob download is cancelled too, but not reported.
    const QUrl url = download->url();
    const QString name = download->suggestedFileName();
    download->cancel();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QMetaObject::invokeMethod(
            this, [this, url, name] { emit downloadSuggested(url, name); }, Qt::QueuedConnection);
}
