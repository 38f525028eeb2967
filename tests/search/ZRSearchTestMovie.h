/*
 * Overrides answer straight from the public fields, so a test can change a value after the movie
 * is in a list and later reads see it. Movies come from make(), or from proxyOf() when a
 * search-result proxy is needed, and of() leads from an item back to its fields.
 */
#pragma once

// A movie for the search tests and the search benchmark: a test object answering
// the item interface, with public fields for the values the search asks of the
// movie classes through the search hooks (tags, location, application, URL,
// visible area).

#include "library/items/ZRLibraryItem.h"
#include "../support/ZRTestMovieBase.h"

#include <QRectF>

#include <memory>

class ZRSearchTestMovie final : public ZRTestMovieBase {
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
        // The proxy copies the fields as they are now; a name or rating changed later in the
        // original does not reach it.
        auto proxy = std::make_shared<ZRSearchTestMovie>(*original);
        proxy->original = original;
        return proxy;
    }
    // An item of another class makes the reference cast throw std::bad_cast.
    static ZRSearchTestMovie& of(ZRLibraryItem& item) { return dynamic_cast<ZRSearchTestMovie&>(item); }
    void addTag(const QString& tag, const QString& value)
    {
        // The lowercase tag is the key, so "Genre" and "genre" share one entry and the later value
        // wins.
        tags.setObject(
            ZRDictionary { { QStringLiteral("Tag"), tag }, { QStringLiteral("Value"), value } }, tag.toLower());
    }

    QString displayName() override { return name; }
    QString sortName() override { return name; }
    bool isProxy() override { return original != nullptr; }
    ZRValue proxyOriginal() override { return original ? ZRValue(original) : ZRValue(); }
    ZRValue unproxiedSelf() override
    {
        // A movie that is no proxy answers itself, which requires a shared_ptr to own it; on the
        // stack, shared_from_this() would throw.
        return original ? ZRValue(original) : ZRValue(std::static_pointer_cast<ZRObject>(shared_from_this()));
    }
    QString stillImageRasterSignature() override { return signature; }
    ZRValue rating() override { return float(stars); }
    QString path() override { return location; }
    QString locationKey() override { return location; }
    QString cachedLowercaseValueForLowercaseTag(const QString& tag) override
    {
        // The tag must arrive in lowercase to be found. A tag "Genre" with the value "Comedy"
        // answers "comedy" for "genre".
        return tags.dictionaryForKey(tag).stringForKey(QStringLiteral("Value")).toLower();
    }
    double duration() override { return seconds; }
    ZRValue movieFileSize() override { return size; }
    QString uniqueLibraryID() override { return uniqueID; }
    void setUniqueLibraryID(const QString& id) override { uniqueID = id; }
};
