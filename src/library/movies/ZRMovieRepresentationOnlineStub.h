#pragma once

#include "library/movies/ZRMovieRepresentationOriginal.h"

#include <QHash>

// An online search result that is not downloaded yet: an original whose URL is
// the result's page. It shows its site's poster (fetched once per poster address
// for all results, kept in a class-wide cache), previews in the web view, but
// cannot be played, downloaded or converted itself: downloading it makes a new
// library movie (ZRMainController::downloadMovieRepresentationOnlineStubs). It has
// no plain and no static-playlist proxies. The online search makes it and stores
// "Match ID", "Poster Image URL" and "Web Movie Description" in its settings.
class ZRMovieRepresentationOnlineStub final : public ZRMovieRepresentationOriginal {
public:
    static std::shared_ptr<ZRMovieRepresentationOnlineStub> initWithURL(const QUrl& url, bool download);

    QString className() const override { return QStringLiteral("ZRMovieRepresentationOnlineStub"); }
    bool isOnlineItem() override { return true; }
    std::shared_ptr<ZRMovieRepresentationProxy> proxy() override { return nullptr; }
    std::shared_ptr<ZRMovieRepresentationProxy> staticPlaylistProxy() override { return nullptr; }
    QImage icon() override;
    bool canPlay() override { return false; }
    bool canPlayPreview() override { return true; }

    // A result is never downloaded or converted itself.
    bool startDownload(const QUrl&, const QString&) override { return false; }
    bool cancelDownloadAndCleanUp(bool, bool, bool) override { return false; }
    bool startConversion() override { return false; }
    bool cancelConversionAndCleanUp(bool, bool) override { return false; }

    // Posters come from the site, never from files.
    void savePosterImage(const QImage&) override { }
    void loadImagesInBackground() override { }
    void loadImagesInBackgroundIfNecessary() override { }
    // The poster so far (possibly null); the first request asks the background
    // loader for "Poster Image URL" unless the class cache has it.
    QImage posterImageInstanceOnly(bool instanceOnly, bool createIfNecessary, bool grayScale, bool lowResolution) override;
    QImage cacheCircumventingPosterImageWithMaximumSizeApplied(bool applyMaximum, bool createIfNecessary) override;
    // The loader's answer (main thread).
    void storePosterImage(const QImage& image, const ZRImageLoadRequest& request);
    bool isPosterImageRequested() const { return m_isPosterImageRequested; }

    // "YouTube" or "Vimeo".
    QString site() const { return m_site; }
    void setSite(const QString& site) { m_site = site; }

    // Poster address -> poster, for every result of the process.
    static QHash<QString, QImage>& posterImageCache();
    static void clearPosterImageCache();

private:
    ZRMovieRepresentationOnlineStub() = default;

    QString m_site;
    bool m_isPosterImageRequested = false;
};
