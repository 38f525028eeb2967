#pragma once

#include <QSize>
#include <QString>
#include <QUrl>
#include <QWebEngineView>

class QWebEngineProfile;
class ZRMovieRepresentationOnlineStub;

// The hover preview of an online search result: the site's embedded player page
// inside a small page of ours, in a web view of its own off-the-record profile that
// never takes the mouse (clicks go to the tile). The page may load nothing from
// files, run no plug-ins, open no windows and not navigate away; it plays without
// a click. Requests for movie files are reported, so that the result can remember
// the address of its movie.
class ZRMoviePreviewWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit ZRMoviePreviewWebView(QWidget* parent = nullptr);
    ~ZRMoviePreviewWebView() override;

    // The site's identifier of the result: for "YouTube" the text of its URL after
    // the first "=" up to "&" or "#", else its "Match ID". Only 1 to 64 letters,
    // digits, "-" and "_" count; anything else answers an empty string (no preview).
    static QString videoIDForItem(ZRMovieRepresentationOnlineStub& item);
    static bool isAcceptableVideoID(const QString& videoID);
    // The address of the site's embedded player page: "<Site> Preview Embed Address"
    // (the Info key "ZR<Site>PreviewEmbedAddress"), followed by the ID and autoplay.
    // Empty without an address.
    static QUrl embedURLForSite(const QString& site, const QString& videoID);
    // What the page may load: web addresses and the page's own data, never files
    // nor the application's resources.
    static bool isPermittedRequest(const QUrl& url);
    // Our page around the site's player, W x H (H 25 more for "YouTube").
    static QString pageHTML(const QString& site, const QUrl& embedURL, const QSize& size);

    // Loads the preview page for the ID, sized for the tile's picture.
    void loadPreview(const QString& site, const QString& videoID, const QSize& size);
    // Stops loading, leaves the tile and is deleted once it no longer loads.
    void stopLoadingAndReleaseWhenDone();

signals:
    void movieFileRequested(const QUrl& url);

private:
    class Page;
    class Interceptor;
    QWebEngineProfile* m_profile = nullptr;
    Page* m_page = nullptr;
};
