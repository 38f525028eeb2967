#pragma once

// A movie for the tests (and the benchmark) of sorting and of the container
// aggregates: every value the comparators and aggregates read is a plain field,
// so a test states exactly what it sorts. The sort name is cached as the real
// movies cache it. installMovieValueFunctions() connects the movie values the
// item interface does not carry (URL, stored duration, download and conversion
// state) to these fields.

#include "../support/ZRTestMovieBase.h"
#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRLibraryItemMovieValues.h"
#include "library/search/ZRSortStringCache.h"

#include <QHash>

#include <memory>

class ZRSortingTestMovie final : public ZRTestMovieBase {
public:
    explicit ZRSortingTestMovie(QString movieName)
        : name(std::move(movieName))
        , uniqueID(QStringLiteral("movie-") + name)
    {
    }
    static std::shared_ptr<ZRSortingTestMovie> named(const QString& name)
    {
        return std::make_shared<ZRSortingTestMovie>(name);
    }

    QString name;
    QString uniqueID;
    double duration_ = 0.0;
    bool hasStoredDuration = true;
    ZRDate date_ = ZRDate::distantPast();
    ZRDate creationDate_ = ZRDate::distantPast();
    ZRDate lastPlaybackDate_ = ZRDate::distantPast();
    qint64 iPhotoTime = 0;
    quint64 size = 0;
    qint64 playCount = 0;
    float stars = 0.0f;
    QString URLString;
    QString rasterSignature;
    QHash<QString, QString> tags; // lower-case tag -> lower-case value
    bool online = false;
    bool downloading = false;
    float downloaded = 0.0f;
    bool converting = false;
    float converted = 0.0f;
    // How often a sort asked for the sort name and for a tag value.
    int sortNameReads = 0;
    int tagValueReads = 0;

    static void installMovieValueFunctions()
    {
        ZRLibraryItemMovieValueFunctions functions;
        functions.URLString = [](ZRLibraryItem& item) {
            auto* movie = dynamic_cast<ZRSortingTestMovie*>(&item);
            return movie ? movie->URLString : QString(QLatin1String(""));
        };
        functions.durationInstanceOnly = [](ZRLibraryItem& item) {
            auto* movie = dynamic_cast<ZRSortingTestMovie*>(&item);
            return movie && movie->hasStoredDuration ? movie->duration_ : -1.0;
        };
        functions.isDownloading = [](ZRLibraryItem& item) {
            auto* movie = dynamic_cast<ZRSortingTestMovie*>(&item);
            return movie && movie->downloading;
        };
        functions.isConverting = [](ZRLibraryItem& item) {
            auto* movie = dynamic_cast<ZRSortingTestMovie*>(&item);
            return movie && movie->converting;
        };
        setLibraryItemMovieValueFunctions(functions);
    }

    QString displayName() override { return name; }
    QString sortName() override
    {
        ++sortNameReads;
        if (m_sortName.isNull())
            m_sortName = ZRRetainedSortString(name);
        return m_sortName;
    }
    bool isOnlineItem() override { return online; }
    QString stillImageRasterSignature() override { return rasterSignature; }
    ZRValue rating() override { return stars; }
    QString cachedLowercaseValueForLowercaseTag(const QString& tag) override
    {
        ++tagValueReads;
        return tags.value(tag, QStringLiteral(""));
    }
    ZRValue counter() override { return playCount; }
    ZRDate date() override { return date_; }
    ZRDate creationDate() override { return creationDate_; }
    ZRDate lastPlaybackDate() override { return lastPlaybackDate_; }
    qint64 iPhotoTimeInterval() override { return iPhotoTime; }
    double duration() override { return duration_; }
    ZRValue movieFileSize() override { return size; }
    float downloadFraction() override { return downloaded; }
    float conversionFraction() override { return converted; }
    QString uniqueLibraryID() override { return uniqueID; }
    void setUniqueLibraryID(const QString& id) override { uniqueID = id; }
    void invalidateDisplayNameRecursively() override { m_sortName = QString(); }
    void invalidateSortNameRecursively() override { m_sortName = QString(); }

private:
    QString m_sortName;
};
