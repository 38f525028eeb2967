#pragma once

// A movie for the search tests and the search benchmark: a test object answering
// the item interface, with public fields for the values the search asks of the
// movie classes through the search hooks (tags, location, application, URL,
// visible area).

#include "library/ZRLibraryItem.h"

#include <QRectF>

#include <memory>

class ZRSearchTestMovie final : public ZRObject, public ZRLibraryItem {
public:
    QString name;
    QString uniqueID;
    int stars = 0;
    ZRValue size;
    double seconds = 0;
    QString signature;
    QString location;
    QString application;
    QString url;
    QRectF visibleArea { 0, 0, 1, 1 };
    ZRDictionary tags = ZRDictionary::create();
    std::shared_ptr<ZRSearchTestMovie> original; // set for proxies

    static std::shared_ptr<ZRSearchTestMovie> make(
        QString name, QString uniqueID, int stars, ZRValue size, double seconds)
    {
        auto movie = std::make_shared<ZRSearchTestMovie>();
        movie->name = std::move(name);
        movie->uniqueID = std::move(uniqueID);
        movie->stars = stars;
        movie->size = std::move(size);
        movie->seconds = seconds;
        return movie;
    }
    static std::shared_ptr<ZRSearchTestMovie> proxyOf(const std::shared_ptr<ZRSearchTestMovie>& original)
    {
        auto proxy = std::make_shared<ZRSearchTestMovie>(*original);
        proxy->original = original;
        return proxy;
    }
    static ZRSearchTestMovie& of(ZRLibraryItem& item) { return dynamic_cast<ZRSearchTestMovie&>(item); }
    void addTag(const QString& tag, const QString& value)
    {
        tags.setObject(
            ZRDictionary { { QStringLiteral("Tag"), tag }, { QStringLiteral("Value"), value } }, tag.toLower());
    }

    QString displayName() override { return name; }
    QString sortName() override { return name; }
    bool isSpacer() override { return false; }
    QString topLevelRole() override { return {}; }
    bool isContainer() override { return false; }
    bool isSmartGroup() override { return false; }
    bool isSubsmartGroup() override { return false; }
    bool isNonSubsmartSmartGroup() override { return false; }
    bool isMovieRepresentation() override { return true; }
    bool isILifeItem() override { return false; }
    bool isOnlineItem() override { return false; }
    bool isLibraryStorageMoviesSection() override { return false; }
    bool isStorageSection() override { return false; }
    bool isProxy() override { return original != nullptr; }
    bool isStaticPlaylistProxy() override { return false; }
    ZRValue proxyOriginal() override { return original ? ZRValue(original) : ZRValue(); }
    ZRValue unproxiedSelf() override
    {
        return original ? ZRValue(original) : ZRValue(std::static_pointer_cast<ZRObject>(shared_from_this()));
    }
    QString stillImageRasterSignature() override { return signature; }
    QImage posterImage() override { return {}; }
    ZRValue rating() override { return float(stars); }
    QString path() override { return location; }
    QString locationKey() override { return location; }
    QString cachedLowercaseValueForLowercaseTag(const QString& tag) override
    {
        return tags.dictionaryForKey(tag).stringForKey(QStringLiteral("Value")).toLower();
    }
    ZRValue counter() override { return 0; }
    ZRDate date() override { return ZRDate::distantPast(); }
    ZRDate creationDate() override { return ZRDate::distantPast(); }
    ZRDate lastPlaybackDate() override { return ZRDate::distantPast(); }
    qint64 iPhotoTimeInterval() override { return 0; }
    double duration() override { return seconds; }
    ZRValue movieFileSize() override { return size; }
    float downloadFraction() override { return 0.0f; }
    float conversionFraction() override { return 0.0f; }
    QString uniqueLibraryID() override { return uniqueID; }
    void setUniqueLibraryID(const QString& id) override { uniqueID = id; }
    QImage icon() override { return {}; }
    void setITunesItem(const ZRDictionary&) override { }
    void invalidateDisplayNameRecursively() override { }
    void invalidateSortNameRecursively() override { }
    void addTagValuesFromSubdivisionBranch(const ZRDictionary&) override { }
};
