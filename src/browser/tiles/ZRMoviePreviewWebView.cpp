/*
 * Plays a site's embedded player inside a generated HTML page and watches what that page requests.
 * A caller turns a search result into an ID with videoIDForItem and hands it to loadPreview, which
 * builds the player's address, wraps it in pageHTML and loads the result. Two inner classes
 * control the traffic: Page admits one main-frame load per loadPreview, and Interceptor blocks
 * schemes outside a short list and passes movie file addresses on as a signal.
 */
#include "browser/tiles/ZRMoviePreviewWebView.h"

#include "acquisition/web/ZRWebMovieLoading.h"
#include "foundation/gui/ZRWebViewExtensions.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "platform/ZRBundleInfo.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {
const QString kYouTube = QStringLiteral("YouTube");
} // namespace

// Only our own page loads in the main frame, once; the site's player navigates
// inside its frame.
class ZRMoviePreviewWebView::Page : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    void allowNextMainFrameLoad() { m_allowsMainFrameLoad = true; }

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType, bool isMainFrame) override
    {
        if (!isMainFrame)
            return true;
        // The first main-frame request spends the permission, so a later navigation of the main
        // frame is refused until loadPreview grants it again.
        const bool allowed = m_allowsMainFrameLoad;
        m_allowsMainFrameLoad = false;
        return allowed;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    bool m_allowsMainFrameLoad = false;
};

class ZRMoviePreviewWebView::Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    explicit Interceptor(ZRMoviePreviewWebView* view) : QWebEngineUrlRequestInterceptor(view), m_view(view) { }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (!isPermittedRequest(url)) {
            info.block(true);
            return;
        }
        if (isMovieFileURL(url)) {
            QPointer<ZRMoviePreviewWebView> view(m_view);
            // Queued, so receivers of the signal run from the view's event loop and not in the
            // middle of request handling. If the view has gone by then, nothing is emitted.
            QMetaObject::invokeMethod(
                m_view, [view, url] { if (view) emit view->movieFileRequested(url); }, Qt::QueuedConnection);
        }
    }

private:
    ZRMoviePreviewWebView* m_view;
};

ZRMoviePreviewWebView::ZRMoviePreviewWebView(QWidget* parent)
    : QWebEngineView(parent)
    // A profile without a storage name is off the record.
    , m_profile(new QWebEngineProfile(this))
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(new Interceptor(this));
    m_page = new Page(m_profile, this);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_page->setBackgroundColor(Qt::black);
    setPage(m_page);
    // The tile takes every click; the player never does.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// The profile is a child of the view and goes later, when the base class deletes its children.
// Deleting the page in this body is what puts it first.
ZRMoviePreviewWebView::~ZRMoviePreviewWebView()
{
    // The page goes before its profile.
    delete m_page;
    m_page = nullptr;
}

bool ZRMoviePreviewWebView::isPermittedRequest(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("data")
        || scheme == QLatin1String("blob") || scheme == QLatin1String("about");
}

bool ZRMoviePreviewWebView::isAcceptableVideoID(const QString& videoID)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(videoID).hasMatch();
}

QString ZRMoviePreviewWebView::videoIDForItem(ZRMovieRepresentationOnlineStub& item)
{
    QString videoID;
    if (item.site() == kYouTube) {
        // The first "=" decides, not the parameter's name: "watch?v=Ab_1&t=9" has it at 7, leaving
        // "Ab_1&t=9", which is cut at the "&" to "Ab_1".
        const QString address = item.URLString();
        const qsizetype equals = address.indexOf(QLatin1Char('='));
        if (equals < 0)
            return QString();
        videoID = address.mid(equals + 1);
        const qsizetype end = videoID.indexOf(QRegularExpression(QStringLiteral("[&#]")));
        if (end >= 0)
            videoID.truncate(end);
    } else {
        videoID = item.userSettings().stringForKey(QStringLiteral("Match ID"));
    }
    return isAcceptableVideoID(videoID) ? videoID : QString();
}

QUrl ZRMoviePreviewWebView::embedURLForSite(const QString& site, const QString& videoID)
{
    if (site.isEmpty() || !isAcceptableVideoID(videoID))
        return QUrl();
    const QString address = ZRBundleInfo::settingForKey(site + QStringLiteral(" Preview Embed Address"),
        QStringLiteral("ZR") + site + QStringLiteral("PreviewEmbedAddress")).trimmed();
    // The ID is appended as it is, so the configured address must end exactly where the ID
    // belongs, for instance with a slash or "?v=".
    QUrl url(address + videoID);
    const QString scheme = url.scheme().toLower();
    if (address.isEmpty() || !url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QUrl();
    // Starting from the URL's own query keeps what the address already carries: one ending in
    // "?v=" with the ID "Ab_1" becomes "v=Ab_1&autoplay=1".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("autoplay"), QStringLiteral("1"));
    url.setQuery(query);
    return url;
}

QString ZRMoviePreviewWebView::pageHTML(const QString& site, const QUrl& embedURL, const QSize& size)
{
    const bool youTube = site == kYouTube;
    const int height = size.height() + (youTube ? 25 : 0);
    const QString bodyStyle = youTube
        ? QStringLiteral(" style=\"margin:0;padding:0;overflow:hidden;background-color:#000000\"")
        : QString();
    const QString fullScreen = youTube ? QStringLiteral(" allowfullscreen") : QString();
    // All five texts go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a percent escape in the encoded URL, such as "%3D", could be taken for a
    // marker. The HTML escaping turns the "&" between query items into "&amp;", as an attribute
    // value needs.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                          "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
                          "<html><head><title>Preview</title></head><body%1>"
                          "<iframe src=\"%2\" width=\"%3\" height=\"%4\" frameborder=\"0\" "
                          "allow=\"autoplay\"%5></iframe></body></html>")
        .arg(bodyStyle, embedURL.toString(QUrl::FullyEncoded).toHtmlEscaped(), QString::number(size.width()),
            QString::number(height), fullScreen);
}

void ZRMoviePreviewWebView::loadPreview(const QString& site, const QString& videoID, const QSize& size)
{
    const QUrl embed = embedURLForSite(site, videoID);
    // Returning before the permission is granted leaves the current page as it is and no unused
    // main-frame load behind.
    if (embed.isEmpty())
        return;
    m_page->allowNextMainFrameLoad();
    m_page->setHtml(pageHTML(site, embed, size), QUrl(QStringLiteral("about:blank")));
}

void ZRMoviePreviewWebView::stopLoadingAndReleaseWhenDone()
{
    hide();
    // Without a parent the view is no longer deleted along with the tile, so the helper called
    // next can let it outlive the tile. The "::" there is needed because this method hides the
    // free function of the same name.
    setParent(nullptr);
    ::stopLoadingAndReleaseWhenDone(this);
}
