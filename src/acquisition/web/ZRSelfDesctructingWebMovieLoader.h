#pragma once

#include "acquisition/web/ZRWebMovieProperties.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

class ZRInvisibleWebPage;

// The last resort of web movie resolution: an invisible web page loads the movie's
// page as a browser would and watches every address the page asks for; the first
// that is a movie file (by its URL, or by the name a download of it would take)
// becomes the "Download URL". The loader ends itself once a movie is found or
// after a fixed time (60 s), and hands its record to the delegate exactly once:
// with the "Download URL" when found, without it otherwise (the download then fails).
//
// On a page of video site 1, movies from hosts of other sites are ignored (pages
// that show advertisements in their player). A page of video site 11 is loaded as
// an embed of the site's player. Main thread only.
class ZRSelfDesctructingWebMovieLoader : public QObject {
    Q_OBJECT
public:
    // The loader owns itself from here on.
    static ZRSelfDesctructingWebMovieLoader* initWithProperties(const ZRWebMovieProperties& properties);
    // Starts loading the page of "Site URL"; the delegate is kept until the hand-over.
    void getWebMoviePropertiesForDelegate(std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate);
    // One request or download of the page.
    void processResponse(const QString& suggestedFilename, const QUrl& url);
    void triggerDestructionAfterDelay(double seconds);
    void destruct();

    // The time a page may take to show a movie (60 s; tests shorten it).
    static double destructionDelay();
    static void setDestructionDelay(double seconds);
    // The embed page of video site 11's player for a clip, or null when the clip id
    // or the player's address is unusable.
    static QString embedPageForClipID(const QString& clipID);
    // Ends every loader without a hand-over (the application ends; web pages must
    // go before the application object does).
    static void destructAll();
    static int numberOfLoaders();

private:
    explicit ZRSelfDesctructingWebMovieLoader(const ZRWebMovieProperties& properties);
    ~ZRSelfDesctructingWebMovieLoader() override;
    void loadPage();
    bool isCuckoosEgg(const QUrl& url) const;
    void handOver(const ZRWebMovieProperties& properties);

    ZRWebMovieProperties m_properties;
    std::shared_ptr<ZRWebMoviePropertiesDelegate> m_delegate;
    ZRInvisibleWebPage* m_webView = nullptr;
    QTimer m_destructionTimer;
    bool m_isSuccess = false;
    bool m_isDestructed = false;
};
