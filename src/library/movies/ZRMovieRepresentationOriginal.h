#pragma once

#include "acquisition/web/ZRWebMovieProperties.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/ZRURLDownload.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class ZRAutoTagLookup;
class ZRConversionRun;
class ZRImageLoadRequest;
struct ZRConversionUpdate;

// Lets make_shared reach the movie's constructor, which only its initialisers may
// call: a movie and its count are then one allocation (a library load makes
// 100,000 of them), and the count lies in the first line of the object.
class ZROriginalConstructionKey {
    ZROriginalConstructionKey() = default;
    friend class ZRMovieRepresentationOriginal;
};

// The concrete movie: one movie file or URL, owning every piece of state that its
// proxies read and write. See ZRMovieRepresentationPrototype for the interface.
class ZRMovieRepresentationOriginal : public ZRMovieRepresentationPrototype,
                                      public ZRWebMoviePropertiesDelegate,
                                      public ZRURLDownloadDelegate {
public:
    explicit ZRMovieRepresentationOriginal(ZROriginalConstructionKey) { }
    ~ZRMovieRepresentationOriginal() override;

    // The designated initialiser: stamps the date added, keeps the URL (a null URL
    // makes a movie without location), and either queues a remote URL for download
    // (with the flag) or schedules automatic tagging after the current event (the
    // movies made in one event are tagged together in the next one).
    static std::shared_ptr<ZRMovieRepresentationOriginal> initWithURL(const QUrl& url, bool download);

    // The library load: the saved settings record becomes the movie's own instead of
    // being copied entry by entry (the load's records are its own and are dropped
    // afterwards). The entries the movie has already stay unless the record has them
    // too; a record without a date added (in either form) is given the present one.
    void takeOverUserSettings(ZRDictionary settings);

    QString className() const override { return QStringLiteral("ZRMovieRepresentationOriginal"); }

    std::shared_ptr<ZRMovieRepresentationProxy> proxy() override;
    std::shared_ptr<ZRMovieRepresentationProxy> fanOutProxy() override;
    std::shared_ptr<ZRMovieRepresentationProxy> searchResultProxy() override;
    std::shared_ptr<ZRMovieRepresentationProxy> staticPlaylistProxy() override;

    // Scratch value of the duplicate search.
    QString duplicateComparisonValue() const
    {
        return m_duplicateComparisonValue ? *m_duplicateComparisonValue : QString();
    }
    void setDuplicateComparisonValue(const QString& value)
    {
        if (value.isNull())
            m_duplicateComparisonValue.reset();
        else
            m_duplicateComparisonValue = std::make_unique<QString>(value);
    }

    // The stored state.
    void setLemon(bool lemon) override
    {
        if (lemon != m_isLemon)
            noteChange();
        m_isLemon = lemon;
    }
    bool isLemon() override { return m_isLemon; }
    void setMissing(bool missing, bool volumeMissing) override;
    bool isMissing() override { return m_isMissing; }
    bool isMissingVolume() override { return m_isMissingVolume; }

    void setURL(const QUrl& url) override;
    QUrl URL() override;
    QString path() override;
    QByteArray bookmark() override;
    void setBookmark(const QByteArray& bookmark) override
    {
        noteChange();
        m_bookmark = bookmark;
    }

    std::shared_ptr<ZRMovie> movieInstanceOnly(bool instanceOnly, bool openAsynchronously) override;
    void releaseMovie() override;
    void saveCurrentTime() override;
    ZRMovieTime currentTime() override { return m_openState ? m_openState->currentTime : ZRMovieTime(); }
    ZRMovieTime savedCurrentTime() override;
    void setLastMovieSize(const QSizeF& size, bool isLocked) override;
    QSizeF lastMovieSize() override { return m_lastMovieSize; }
    bool lastMovieIsLocked() override { return m_lastMovieIsLocked; }
    void clearMovieState() override;

    ZRDictionary userSettings() override;
    quint32 changeStamp() override { return m_changeStamp; }
    void noteChange() override { ++m_changeStamp; }

    QString cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag) override;
    void invalidateCachedLowercaseTagValues() override
    {
        noteChange();
        m_cachedLowercaseTagValues = ZRDictionary();
    }

    void setDisplayName(const QString& name) override;
    QString displayName() override;
    void invalidateDisplayNameRecursively() override;
    QString sortName() override;
    void invalidateSortNameRecursively() override
    {
        noteChange();
        m_sortName = QString();
    }

    void setDate(const ZRDate& date) override;
    void recacheDate() override
    {
        noteChange();
        m_date.reset();
    }
    ZRDate date() override;
    ZRDate creationDate() override;
    void setLastPlaybackDate(const ZRDate& date) override;
    ZRDate lastPlaybackDate() override;
    void incrementCounterOnlyIfNecessary(bool onlyIfNecessary) override;
    void invalidateCounter() override;

    void setApplicationPath(const QString& path) override;
    QString applicationPath() override;

    bool indexImageHasSettings(const ZRDictionary& settings) override;
    QImage indexImageInstanceOnly(bool instanceOnly, QObject* progressDelegate) override;

    bool canConvertByExportingOnly(bool* exportingOnly) override;
    bool setConversion(const ZRDictionary& conversion) override;
    bool isConverting() override { return m_conversionState && !m_conversionState->order.isNil(); }
    bool isCurrentlyConverting() override;
    bool startConversion() override;
    bool cancelConversionAndCleanUp(bool cleanUp, bool kickOffNextConversion) override;
    float conversionFraction() override { return m_conversionState ? m_conversionState->fraction : 0.0f; }
    QString shortConversionStatus() override;
    float completionFraction() override;
    ZRDictionary conversion() const { return m_conversionState ? m_conversionState->order : ZRDictionary(); }
    // One update of the running converter (acquisition/conversion/): progress, or
    // the one ending of the conversion. Updates from other senders, or naming
    // another file than the converter's output, change nothing.
    void updateConversion(const ZRDistributedNotificationCenter::Notification& notification);

    // Background tagging (metadata/autotag/ZRMovieRepresentationAutoTagging.cpp):
    // with "Auto-Auto-Tag" on, a movie without tags of its own is queued for a
    // lookup in the product database (spoolAutoTagging; null: the running lookup
    // finished); the lookup's body on its thread, whose result (nil: no
    // connection) the main thread applies.
    void autoTag(QObject* sender) override;
    // Whether "Auto-Auto-Tag" is on.
    static bool isBackgroundTaggingOn();
    static void spoolAutoTagging(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie);
    static ZRArray autoTagInSeparateThreadWithName(const ZRAutoTagLookup& lookup, const QString& name);
    void finishAutoTaggingWithMatches(const ZRArray& matches);

protected:
    friend class ZRMovieRepresentationPrototype;
    ZRMovieRepresentationOriginal();
    // Runs the designated initialiser's steps on a made object.
    void initialise(const QUrl& url, bool download);
    // The designated initialiser for a file path (the path factories): the movie
    // keeps the path, and makes its file URL only when it is asked for it. A saved
    // settings record given here is taken over (takeOverUserSettings) before the
    // movie stamps its date added, so no record is made for the stamp alone.
    static std::shared_ptr<ZRMovieRepresentationOriginal> initWithPath(
        const QString& path, ZRDictionary savedSettings = {});

private:
    template <class Proxy> std::shared_ptr<ZRMovieRepresentationProxy> makeProxy();
    // Tagging of the new movies, in the event after the one that made them.
    void scheduleAutoTag();
    static void autoTagNewMovies();

    // The URL; for a movie made from a path, made from it on first request (most
    // movies of a library are never asked for their URL).
    QUrl m_URL;
    // The file path of the URL; set (to a null string for a URL without one) on
    // first request, so that the test is made once, or when made from a path.
    std::optional<QString> m_path;
    QByteArray m_bookmark;
    bool m_isLemon = false;
    bool m_isMissing = false;
    bool m_isMissingVolume = false;
    QSizeF m_lastMovieSize;
    bool m_lastMovieIsLocked = false;
    // In the padding after the flag (the object does not grow).
    quint32 m_changeStamp = 0;
    ZRDictionary m_userSettings;
    ZRDictionary m_cachedLowercaseTagValues;
    QString m_displayName;
    QString m_sortName;
    std::optional<QString> m_applicationPath;
    std::optional<ZRDate> m_date;
    std::optional<ZRDate> m_creationDate;
    std::optional<ZRDate> m_lastPlaybackDate;
    // The last index image with the settings and frames that made it (not saved).
    struct IndexImage;
    // The images a movie keeps while it is shown (about 120 bytes), made at the
    // first one: most movies of a large library are never shown.
    struct ZRMovieImages {
        QImage cover;
        QImage grayScaleCover;
        bool isCoverChecked = false;
        QImage poster;
        QImage grayScalePoster;
        std::shared_ptr<IndexImage> indexImage;
        bool isEmpty() const { return cover.isNull() && !isCoverChecked && poster.isNull() && !indexImage; }
    };
    std::unique_ptr<ZRMovieImages> m_images;
    ZRMovieImages& images()
    {
        if (!m_images)
            m_images = std::make_unique<ZRMovieImages>();
        return *m_images;
    }
    // Drops the part when nothing is left in it.
    void releaseImagesIfEmpty()
    {
        if (m_images && m_images->isEmpty())
            m_images.reset();
    }
    // The conversion order, its progress and its running converter (null while it
    // waits; ZRMovieRepresentationConversions.cpp), made with the first order: most
    // movies are never converted.
    struct ZRMovieConversionState {
        ZRDictionary order;
        float fraction = 0.0f;
        std::unique_ptr<ZRConversionRun> run;
        ZRMovieConversionState();
        ~ZRMovieConversionState();
    };
    std::unique_ptr<ZRMovieConversionState> m_conversionState;
    ZRMovieConversionState& conversionState();
    void conversionProcessDidEnd(int terminationStatus);
    void endConversion(const ZRConversionUpdate& ending);
    // Made only while a duplicate search runs.
    std::unique_ptr<QString> m_duplicateComparisonValue;

    // --- Movie images: covers and posters (ZRMovieRepresentationImages.cpp) ---------
public:
    QImage posterImage() override; // posterImageInstanceOnly(false, true, false, false)
    void saveCoverImage(const QImage& image) override;
    void saveCoverImage(const QByteArray& data) override;
    void setCoverImage(const QImage& image) override;
    void setCoverImageOnlineURLString(const QString& string) override;
    QImage cacheCircumventingCoverImage() override;
    QImage coverImageInstanceOnly(bool instanceOnly, bool grayScale, bool lowResolution) override;
    void savePosterImage(const QImage& image) override;
    QImage setPosterImage(const QImage& image, bool isCustomImage) override;
    // Removes the saved cover and poster files of the movies (originals; others are
    // passed over), as saving a null cover and poster does for each of them.
    static void removeSavedImages(const ZRArray& movies);
    QImage cacheCircumventingPosterImageWithMaximumSizeApplied(bool applyMaximum, bool createIfNecessary) override;
    QImage posterImageInstanceOnly(bool instanceOnly, bool createIfNecessary, bool grayScale, bool lowResolution) override;
    void uncacheImages() override;
    void uncacheImagesAfterDelay() override;
    void invalidatePosterImageIfNotCustom() override;
    void loadImagesInBackground() override { checkCoverImage(true, true); }
    void loadImagesInBackgroundIfNecessary() override;
    // The movie's frame at the time (its poster frame without one), cropped to its
    // "Visible Area" at the movie's layout size.
    QImage frameImageAtTime(const std::optional<ZRMovieTime>& time, const ZRMovieTime& duration, ZRMovie* movie);
    void cancelUncacheImagesAfterDelay();
    // Background loading of the cover and the poster files (or the still image).
    void checkCoverImage(bool checkCover, bool loadPoster);
    void getMissingPosterImageViaCrawling();
    // Answers of the movie-image loader (main thread).
    void storeCoverImage(const QImage& image, const ZRImageLoadRequest& request);
    void storePosterImage(const QImage& image, const ZRImageLoadRequest& request);
    bool isCoverImageChecked() const { return m_images && m_images->isCoverChecked; }

private:
    // A frame for a new poster from the movie, opened now when it is not open yet.
    std::shared_ptr<ZRMovie> movieForPosterFrame();
    // --- Web downloads (acquisition/web/ZRMovieRepresentationDownloads.cpp) --------
public:
    // A file name for the download: the raw display name (with the flag), else the
    // id of the video site's page or the URL's last component, cut before "?" and
    // "&", with the transfer's extension when it has none; else a new UUID string
    // with the fallback flag, null without.
    QString downloadNameWithUniqueFallBack(bool uniqueFallBack, bool startWithDisplayName) override;
    // The file being downloaded: a free name in the Downloads folder, made on first use.
    QString intermediateDownloadTargetPath() override;
    void setIntermediateDownloadTargetPath(const QString& path) { downloadState().intermediateTargetPath = path; }
    bool cancelDownloadAndCleanUp(bool cleanUp, bool storeResumeData, bool kickOffNextDownload) override;
    float downloadFraction() override { return m_downloadState ? m_downloadState->fraction : 0.0f; }
    // "Download pending", "1.2 of 4.5 MB at 300 KB/s - 12 seconds remaining", ...
    QString longDownloadStatus() override;
    // "42%", or the ellipsis below 1 %.
    QString shortDownloadStatus() override;
    void setDownloadingMovieBeforePlaying(bool downloading) override
    {
        if (downloading != m_isDownloading)
            noteChange();
        m_isDownloading = downloading;
    }
    bool isDownloading() override { return m_isDownloading; }
    bool isCurrentlyDownloading() override { return download() != nullptr; }

    // The end of the resolution (main thread): names the movie and starts the
    // transfer, or marks it a lemon. A result for a movie whose download was
    // cancelled meanwhile is dropped.
    void setWebMovieProperties(const ZRWebMovieProperties& properties) override;
    // Starts the transfer (continuing a partial file from "Resume Data" and "Resume
    // Path" when they are usable); false when no download can be made.
    virtual bool startDownload(const QUrl& url, const QString& referer);
    // Drops the transfer and its counters, and the movie's hold on itself.
    void releaseDownload();
    ZRURLDownload* download() const { return m_downloadState ? m_downloadState->transfer.get() : nullptr; }
    std::optional<ZRURLResponse> downloadResponse() const
    {
        return m_downloadState ? m_downloadState->response : std::nullopt;
    }
    qint64 expectedDownloadBytes() const { return m_downloadState ? m_downloadState->expectedBytes : 0; }
    qint64 downloadOffset() const { return m_downloadState ? m_downloadState->offset : 0; }
    qint64 downloadBytes() const { return m_downloadState ? m_downloadState->bytes : 0; }
    // The queue's start of a download: the resolution begins (counted as active).
    void beginResolution();
    bool isResolving() const { return m_pendingResolutions > 0; }

    // The application's folder in the caches folder, created on demand; null when
    // it cannot be made. Its "Downloads" and "Conversions" folders (created on
    // demand; the temporary folder when they cannot be made).
    static QString cachePath();
    static QString intermediateDownloadTargetBasePath();
    static QString intermediateConversionBasePath();
    // The User-Agent of a download request; null for none (an empty "Custom User
    // Agent"; the network layer then sends its bare "Mozilla/5.0").
    static QString userAgentForURL(const QUrl& url);

    // The transfer's callbacks (each ignored unless it comes from the current download).
    void downloadDidReceiveResponse(ZRURLDownload* download, const ZRURLResponse& response) override;
    void downloadWillResumeWithResponseFromByte(
        ZRURLDownload* download, const ZRURLResponse& response, qint64 startingByte) override;
    QString downloadDecideDestinationWithSuggestedFilename(ZRURLDownload* download, const QString& filename) override;
    void downloadDidReceiveDataOfLength(ZRURLDownload* download, qint64 length) override;
    void downloadDidFinish(ZRURLDownload* download) override;
    void downloadDidFailWithError(ZRURLDownload* download, const QString& error) override;

private:
    // A download continuing the partial file of the settings' resume data; null
    // (and the resume data dropped) when there is none to continue.
    std::unique_ptr<ZRURLDownload> resumedDownload(const QNetworkRequest& headers);
    std::shared_ptr<ZRMovieRepresentationOriginal> selfOriginal();
    struct ZRDownloadDeleter {
        void operator()(ZRURLDownload* download) const;
    };

    // What a download keeps (about 200 bytes), made at the movie's first download:
    // the movies of a library that never download do not carry it.
    struct ZRMovieDownloadState {
        QString intermediateTargetPath;
        std::unique_ptr<ZRURLDownload, ZRDownloadDeleter> transfer;
        std::optional<ZRURLResponse> response;
        qint64 expectedBytes = 0;
        qint64 offset = 0;
        qint64 bytes = 0;
        float fraction = 0.0f;
        // The movie keeps itself alive while it transfers.
        std::shared_ptr<ZRMovieRepresentationOriginal> hold;
    };
    ZRMovieDownloadState& downloadState()
    {
        if (!m_downloadState)
            m_downloadState = std::make_unique<ZRMovieDownloadState>();
        return *m_downloadState;
    }

    bool m_isDownloading = false;
    std::unique_ptr<ZRMovieDownloadState> m_downloadState;
    // Resolutions started and not yet ended, and of those the ones whose download
    // was cancelled meanwhile (their results are dropped).
    int m_pendingResolutions = 0;
    int m_cancelledResolutions = 0;

    // Movie instances and the movie pool (ZRMovieRepresentationInstances.cpp)
public:
    void updateMoviePoolForPreviousURLString(const QString& previousURLString) override;

private:
    // Opens the movie and sets it up as its settings say; null when it cannot be opened.
    std::shared_ptr<ZRMovie> openMovie(bool openAsynchronously);
    void suppressSubtitleTracks(ZRMovie& movie);
    // The opened movie, the URL under which it is held in the movie pool, and the
    // position it was left at; made when the movie is first opened (most movies of
    // a library never are), kept for the position after it is given back.
    struct ZRMovieOpenState {
        std::shared_ptr<ZRMovie> movie;
        QUrl pooledURL;
        ZRMovieTime currentTime;
    };
    std::unique_ptr<ZRMovieOpenState> m_openState;
    ZRMovieOpenState& openState()
    {
        if (!m_openState)
            m_openState = std::make_unique<ZRMovieOpenState>();
        return *m_openState;
    }
    ZRMovie* openedMovie() const { return m_openState ? m_openState->movie.get() : nullptr; }
};

// Callers of proxy() and its kinds get the proxy class with the original.
#include "library/movies/ZRMovieRepresentationProxy.h"
