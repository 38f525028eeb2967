#pragma once

#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRDistributedNotificationCenter.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

class ZRConversionRun;
class ZRImageLoadRequest;
struct ZRConversionUpdate;

// The concrete movie: one movie file or URL, owning every piece of state that its
// proxies read and write. See ZRMovieRepresentationPrototype for the interface.
class ZRMovieRepresentationOriginal : public ZRMovieRepresentationPrototype {
public:
    ~ZRMovieRepresentationOriginal() override;

    // The designated initialiser: stamps the date added, keeps the URL (a null URL
    // makes a movie without location), and either queues a remote URL for download
    // (with the flag) or schedules automatic tagging after the current event.
    static std::shared_ptr<ZRMovieRepresentationOriginal> initWithURL(const QUrl& url, bool download);

    QString className() const override { return QStringLiteral("ZRMovieRepresentationOriginal"); }

    std::shared_ptr<ZRMovieRepresentationProxy> proxy() override;
    std::shared_ptr<ZRMovieRepresentationProxy> fanOutProxy() override;
    std::shared_ptr<ZRMovieRepresentationProxy> searchResultProxy() override;
    std::shared_ptr<ZRMovieRepresentationProxy> staticPlaylistProxy() override;

    // Scratch value of the duplicate search.
    QString duplicateComparisonValue() const { return m_duplicateComparisonValue; }
    void setDuplicateComparisonValue(const QString& value) { m_duplicateComparisonValue = value; }

    // The stored state.
    void setLemon(bool lemon) override { m_isLemon = lemon; }
    bool isLemon() override { return m_isLemon; }
    void setMissing(bool missing, bool volumeMissing) override;
    bool isMissing() override { return m_isMissing; }
    bool isMissingVolume() override { return m_isMissingVolume; }

    void setURL(const QUrl& url) override;
    QUrl URL() override { return m_URL; }
    QString path() override;
    QByteArray bookmark() override;
    void setBookmark(const QByteArray& bookmark) override { m_bookmark = bookmark; }

    std::shared_ptr<ZRMovie> movieInstanceOnly(bool instanceOnly, bool openAsynchronously) override;
    void releaseMovie() override;
    void saveCurrentTime() override;
    ZRMovieTime currentTime() override { return m_currentTime; }
    ZRMovieTime savedCurrentTime() override;
    void setLastMovieSize(const QSizeF& size, bool isLocked) override;
    QSizeF lastMovieSize() override { return m_lastMovieSize; }
    bool lastMovieIsLocked() override { return m_lastMovieIsLocked; }
    void clearMovieState() override;

    ZRDictionary userSettings() override;
    std::mutex& evaluationLock() override { return m_evaluationLock; }

    QString cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag) override;
    void invalidateCachedLowercaseTagValues() override { m_cachedLowercaseTagValues = ZRDictionary(); }

    void setDisplayName(const QString& name) override;
    QString displayName() override;
    void invalidateDisplayNameRecursively() override;
    QString sortName() override;
    void invalidateSortNameRecursively() override { m_sortName = QString(); }

    void setDate(const ZRDate& date) override;
    void recacheDate() override { m_date.reset(); }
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

    QString downloadNameWithUniqueFallBack(bool uniqueFallBack, bool startWithDisplayName) override;
    QString intermediateDownloadTargetPath() override { return m_intermediateDownloadTargetPath; }
    void cancelDownloadAndCleanUp(bool cleanUp, bool storeResumeData, bool kickOffNextDownload) override;
    float downloadFraction() override { return m_downloadFraction; }
    QString longDownloadStatus() override;
    QString shortDownloadStatus() override;
    void setDownloadingMovieBeforePlaying(bool downloading) override { m_isDownloading = downloading; }
    bool isDownloading() override { return m_isDownloading; }
    bool isCurrentlyDownloading() override;
    bool canConvertByExportingOnly(bool* exportingOnly) override;
    bool setConversion(const ZRDictionary& conversion) override;
    bool isConverting() override { return !m_conversion.isNil(); }
    bool isCurrentlyConverting() override;
    bool startConversion() override;
    bool cancelConversionAndCleanUp(bool cleanUp, bool kickOffNextConversion) override;
    float conversionFraction() override { return m_conversionFraction; }
    QString shortConversionStatus() override;
    float completionFraction() override;
    ZRDictionary conversion() const { return m_conversion; }
    // One update of the running converter (acquisition/conversion/): progress, or
    // the one ending of the conversion. Updates from other senders, or naming
    // another file than the converter's output, change nothing.
    void updateConversion(const ZRDistributedNotificationCenter::Notification& notification);

    void autoTag(QObject* sender) override;

protected:
    ZRMovieRepresentationOriginal();
    // Runs the designated initialiser's steps on a made object.
    void initialise(const QUrl& url, bool download);

private:
    template <class Proxy> std::shared_ptr<ZRMovieRepresentationProxy> makeProxy();

    QUrl m_URL;
    // The file path of the URL; set (to a null string for a URL without one) on
    // first request, so that the test is made once.
    std::optional<QString> m_path;
    QByteArray m_bookmark;
    std::shared_ptr<ZRMovie> m_movie;
    bool m_isLemon = false;
    bool m_isMissing = false;
    bool m_isMissingVolume = false;
    QSizeF m_lastMovieSize;
    bool m_lastMovieIsLocked = false;
    ZRDictionary m_userSettings;
    ZRDictionary m_cachedLowercaseTagValues;
    QString m_displayName;
    QString m_sortName;
    std::optional<QString> m_applicationPath;
    std::optional<ZRDate> m_date;
    std::optional<ZRDate> m_creationDate;
    std::optional<ZRDate> m_lastPlaybackDate;
    QImage m_posterImage;
    ZRDictionary m_indexImageDictionary;
    bool m_isDownloading = false;
    QString m_intermediateDownloadTargetPath;
    QString m_downloadName;
    qint64 m_expectedDownloadBytes = 0;
    qint64 m_downloadOffset = 0;
    qint64 m_downloadBytes = 0;
    float m_downloadFraction = 0.0f;
    ZRDictionary m_conversion;
    float m_conversionFraction = 0.0f;
    // The running converter of the order; null while it waits (ZRMovieRepresentationConversions.cpp).
    std::unique_ptr<ZRConversionRun> m_conversionRun;
    void conversionProcessDidEnd(int terminationStatus);
    void endConversion(const ZRConversionUpdate& ending);
    ZRMovieTime m_currentTime;
    QString m_duplicateComparisonValue;
    std::mutex m_evaluationLock;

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
    bool isCoverImageChecked() const { return m_isCoverImageChecked; }

private:
    // A frame for a new poster from the movie, opened now when it is not open yet.
    std::shared_ptr<ZRMovie> movieForPosterFrame();
    QImage m_coverImage;
    QImage m_grayScaleCoverImage;
    bool m_isCoverImageChecked = false;
    QImage m_grayScalePosterImage;
    // Movie instances and the movie pool (ZRMovieRepresentationInstances.cpp)
public:
    void updateMoviePoolForPreviousURLString(const QString& previousURLString) override;

private:
    // Opens the movie and sets it up as its settings say; null when it cannot be opened.
    std::shared_ptr<ZRMovie> openMovie(bool openAsynchronously);
    void suppressSubtitleTracks(ZRMovie& movie);
    // The URL under which m_movie is held in the movie pool.
    QUrl m_pooledURL;
};

// Callers of proxy() and its kinds get the proxy class with the original.
#include "library/movies/ZRMovieRepresentationProxy.h"
