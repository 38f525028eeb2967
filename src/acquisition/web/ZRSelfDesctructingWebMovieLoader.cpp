/*
 * Finds the movie file behind a web page by loading the page invisibly and testing each address it
 * requests and each download it suggests. Once loading starts, a single timer governs the loader's
 * end: it first runs for the full delay and is restarted with zero when a movie turns up. Success
 * hands over the record at once, a timeout does so in destruct, and both end in a deferred
 * deletion. A set of live loaders lets destructAll end them early.
 */
#include "acquisition/web/ZRSelfDesctructingWebMovieLoader.h"

#include "acquisition/web/ZRVideoSite.h"
#include "acquisition/web/ZRWebMovieLoading.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "platform/gui/ZRInvisibleWebPage.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

namespace {
// Shared by all loaders and read when a load starts, so a change does not affect timers already
// running.
double gDestructionDelay = 60.0;

QSet<ZRSelfDesctructingWebMovieLoader*>& liveLoaders()
{
    static QSet<ZRSelfDesctructingWebMovieLoader*> loaders;
    return loaders;
}

// "www.example.com" -> "www.example": the host without its last dot part, lower case.
QString siteOfHost(const QString& host)
{
    const QString lowercase = host.toLower();
    const qsizetype dot = lowercase.lastIndexOf(u'.');
    return dot < 0 ? lowercase : lowercase.left(dot);
}
} // namespace

double ZRSelfDesctructingWebMovieLoader::destructionDelay() { return gDestructionDelay; }
void ZRSelfDesctructingWebMovieLoader::setDestructionDelay(double seconds) { gDestructionDelay = seconds; }
int ZRSelfDesctructingWebMovieLoader::numberOfLoaders() { return int(liveLoaders().size()); }

ZRSelfDesctructingWebMovieLoader::ZRSelfDesctructingWebMovieLoader(const ZRWebMovieProperties& properties)
    : m_properties(properties.copy())
{
    liveLoaders().insert(this);
    m_destructionTimer.setSingleShot(true);
    connect(&m_destructionTimer, &QTimer::timeout, this, &ZRSelfDesctructingWebMovieLoader::destruct);
}

ZRSelfDesctructingWebMovieLoader::~ZRSelfDesctructingWebMovieLoader()
{
    // Usually destruct has removed the loader already and this does nothing; for loaders deleted
    // by destructAll it is the only removal.
    liveLoaders().remove(this);
    delete m_webView;
}

ZRSelfDesctructingWebMovieLoader* ZRSelfDesctructingWebMovieLoader::initWithProperties(
    const ZRWebMovieProperties& properties)
{
    return new ZRSelfDesctructingWebMovieLoader(properties);
}

void ZRSelfDesctructingWebMovieLoader::getWebMoviePropertiesForDelegate(
    std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate)
{
    m_delegate = std::move(delegate);
    // The page gets no parent, so the destructor deletes it. Both signals are connected before
    // loadPage, so that no early request is missed.
    m_webView = new ZRInvisibleWebPage();
    connect(m_webView, &ZRInvisibleWebPage::resourceRequested, this,
        [this](const QUrl& url) { processResponse(QString(), url); });
    connect(m_webView, &ZRInvisibleWebPage::downloadSuggested, this,
        [this](const QUrl& url, const QString& suggestedFilename) { processResponse(suggestedFilename, url); });
    loadPage();
    triggerDestructionAfterDelay(gDestructionDelay);
}

QString ZRSelfDesctructingWebMovieLoader::embedPageForClipID(const QString& clipID)
{
    static const QRegularExpression clipIDCharacters(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const ZRVideoSite site(11);
    const QUrl player(site.address(ZRVideoSite::kPlayerAddress), QUrl::StrictMode);
    const QString scheme = player.scheme().toLower();
    // The clip ID ends up in an address inside HTML, so only letters, digits, "_" and "-" are
    // accepted; an empty ID fails too.
    if (!clipIDCharacters.match(clipID).hasMatch() || player.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    QUrl source = player;
    QUrlQuery query;
    query.setQueryItems({ { QStringLiteral("clip_id"), clipID }, { QStringLiteral("server"), site.markerHost() },
        { QStringLiteral("show_title"), QStringLiteral("0") }, { QStringLiteral("show_byline"), QStringLiteral("0") },
        { QStringLiteral("show_portrait"), QStringLiteral("0") }, { QStringLiteral("color"), QString() },
        { QStringLiteral("fullscreen"), QStringLiteral("0") }, { QStringLiteral("autoplay"), QStringLiteral("1") },
        { QStringLiteral("quality"), QStringLiteral("hd") } });
    source.setQuery(query);
    // The address is encoded as a URL first and then escaped for HTML, which turns each "&"
    // between parameters into "&amp;" within the src attribute.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                          "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
                          "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                          "<title>Preview</title></head>\n<body><iframe src=\"%1\" width=\"100\" height=\"100\" "
                          "frameborder=\"0\" allow=\"autoplay\"></iframe></body></html>\n")
        .arg(source.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

void ZRSelfDesctructingWebMovieLoader::loadPage()
{
    const QUrl siteURL = m_properties.siteURL();
    const QString siteString = siteURL.toString(QUrl::FullyEncoded);
    const QString host = ZRVideoSite(11).markerHost().toLower();
    // The host is searched for in lower case, but the ID is cut from the original string to keep
    // its case. An empty host must not be searched for, as the remaining "/" would match nearly
    // any address.
    const qsizetype found = host.isEmpty() ? -1 : siteString.toLower().indexOf(host + u'/');
    if (found >= 0) {
        QString clipID = siteString.mid(found + host.size() + 1);
        // Cuts the ID at the first of these characters: "12345/abc?x=1" becomes "12345". If no
        // embed page can be made from it, the site's own page is loaded instead.
        for (const QChar end : { u'/', u'?', u'&' })
            clipID = clipID.section(end, 0, 0);
        const QString page = embedPageForClipID(clipID);
        if (!page.isNull()) {
            m_webView->setHtml(page, QUrl(QStringLiteral("about:blank")));
            return;
        }
    }
    m_webView->load(siteURL);
}

void ZRSelfDesctructingWebMovieLoader::triggerDestructionAfterDelay(double seconds)
{
    // Starting a running timer restarts it, so a delay of 0 replaces the rest of the 60 seconds.
    // Even then destruct runs only from the event loop, after the page's signal handler has
    // returned. Negative delays count as 0.
    m_destructionTimer.start(int(std::max(0.0, seconds) * 1000.0));
}

bool ZRSelfDesctructingWebMovieLoader::isCuckoosEgg(const QUrl& url) const
{
    const QString siteName = ZRVideoSite(1).name().toLower();
    if (siteName.isEmpty())
        return false;
    return siteOfHost(m_properties.siteURL().host()).endsWith(siteName) && !siteOfHost(url.host()).endsWith(siteName);
}

void ZRSelfDesctructingWebMovieLoader::processResponse(const QString& suggestedFilename, const QUrl& url)
{
    if (m_isSuccess || m_isDestructed)
        return;
    const bool isMovie
        = isMovieFileURL(url) || (!suggestedFilename.isEmpty() && isMovieFilePathOrSourcePage(suggestedFilename, false));
    if (!isMovie)
        return;
    const QString name = suggestedFilename.isEmpty() ? lastPathComponent(url.path()) : suggestedFilename;
    const QString address = url.toString(QUrl::FullyEncoded);
    // A skipped movie neither sets the success flag nor touches the timer, so the page goes on
    // being watched for the real one.
    if (isCuckoosEgg(url)) {
        ZRDebugLog(QStringLiteral("skipping cuckoo's egg movie <%1> at <%2>"), name, address);
        return;
    }
    ZRDebugLog(QStringLiteral("found web movie <%1> at <%2>"), name, address);
    // Set before the hand-over, so that requests arriving later are ignored and destruct does not
    // hand over a second time.
    m_isSuccess = true;
    ZRWebMovieProperties found = m_properties.copy();
    found.setDownloadURL(url);
    handOver(found);
    triggerDestructionAfterDelay(0);
}

void ZRSelfDesctructingWebMovieLoader::handOver(const ZRWebMovieProperties& properties)
{
    // The member is emptied before the delegate is called, so a nested call finds none, while the
    // local pointer keeps the delegate alive until it returns.
    std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate = std::move(m_delegate);
    m_delegate.reset();
    if (delegate)
        delegate->setWebMovieProperties(properties);
}

void ZRSelfDesctructingWebMovieLoader::destruct()
{
    if (m_isDestructed)
        return;
    // Set before the hand-over below, so a call back into destruct or processResponse returns at
    // once.
    m_isDestructed = true;
    m_destructionTimer.stop();
    if (!m_isSuccess)
        handOver(m_properties.copy());
    if (m_webView) {
        m_webView->stop();
        // The object lives on until deleteLater takes effect; signals from the page must not reach
        // it in the meantime.
        disconnect(m_webView, nullptr, this, nullptr);
    }
    liveLoaders().remove(this);
    deleteLater();
}

void ZRSelfDesctructingWebMovieLoader::destructAll()
{
    // Iterates over a copy, because each destructor removes its loader from the live set.
    const QSet<ZRSelfDesctructingWebMovieLoader*> loaders = liveLoaders();
    for (ZRSelfDesctructingWebMovieLoader* loader : loaders) {
        loader->m_delegate.reset();
        loader->m_isDestructed = true;
        // Deletes at once, since deleteLater would depend on an event loop that still runs.
        delete loader;
    }
}
