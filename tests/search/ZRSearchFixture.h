#pragma once

// Movies and a small library for the search tests. The movies are test objects
// answering the item interface, with the values the search asks of the movie
// classes (tags, location, application, visible area, search-result proxies)
// answered through the search hooks.

#include "app/ZRMainController.h"
#include "foundation/ZRStringExtensions.h"
#include "library/ZRLibraryContainer.h"
#include "library/ZRSearchHooks.h"
#include "platform/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QSet>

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

    static std::shared_ptr<ZRSearchTestMovie> make(QString name, QString uniqueID, int stars, ZRValue size, double seconds)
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
        tags.setObject(ZRDictionary { { QStringLiteral("Tag"), tag }, { QStringLiteral("Value"), value } }, tag.toLower());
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

// Library
//   Movies section
//     Pets: Cat Video, Cat and Dog, Bird
//     Other: Dog Video, bird, Goat - Kid
// Smart Groups
//   Smart (a smart group): proxies of Cat Video and Dog Video
struct ZRSearchFixture {
    using Movie = std::shared_ptr<ZRSearchTestMovie>;
    // Name, ID, rating, size, duration.
    Movie catVideo = ZRSearchTestMovie::make("Cat Video", "id1", 2, 100, 60.4);
    Movie dogVideo = ZRSearchTestMovie::make("Dog Video", "id2", 3, 100, 60.9);
    Movie catAndDog = ZRSearchTestMovie::make("Cat and Dog", "id3", 0, 100, 61.0);
    Movie bird = ZRSearchTestMovie::make("Bird", "id4", 2, 200, 30.0);
    Movie lowerBird = ZRSearchTestMovie::make("bird", "id5", 1, ZRValue(), 30.5);
    Movie goat = ZRSearchTestMovie::make("Goat - Kid", "id6", 0, 400, 10.0);

    ZRArray library = ZRArray::create();
    ZRLibraryContainer libraryStorage = ZRLibraryContainer::create(QStringLiteral("Library"));
    ZRLibraryContainer moviesSection = ZRLibraryContainer::create(QStringLiteral("Movies"));
    ZRLibraryContainer pets = ZRLibraryContainer::create(QStringLiteral("Pets"));
    ZRLibraryContainer other = ZRLibraryContainer::create(QStringLiteral("Other"));
    ZRLibraryContainer smartStorage = ZRLibraryContainer::create(QStringLiteral("Smart Groups"));
    ZRLibraryContainer smart = ZRLibraryContainer::create(QStringLiteral("Smart"));

    // Calls of the sort hooks: the criterion of each sort, and the date sorts.
    QStringList criterionSorts;
    int dateSorts = 0;

    ZRSearchFixture()
    {
        ZRTestEnvironment::resetUserDefaults();
        bird->addTag("Animal", "cat");
        bird->addTag("Favorite", checkMarkString());
        goat->addTag("Animal", "Cat");
        catAndDog->signature = goat->signature = "xyz";
        bird->signature = lowerBird->signature = "abc";
        bird->visibleArea = QRectF(0, 0, 0.5, 0.5);
        lowerBird->visibleArea = QRectF(0.5, 0.5, 0.5, 0.5); // the same signature, another part of the picture
        lowerBird->application = "/usr/bin/mplayer";
        goat->location = "/media/cats/goat.mov";
        for (const Movie& movie : { catVideo, dogVideo, catAndDog, bird, goat })
            movie->url = "file:///movies/" + movie->uniqueID + ".mov";
        lowerBird->url = bird->url;

        libraryStorage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
        smartStorage.record().setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
        library.addObjectsFromArray(ZRArray { libraryStorage.record(), smartStorage.record() });
        libraryStorage.rawChildren().addObject(moviesSection.record());
        moviesSection.rawChildren().addObjectsFromArray(ZRArray { pets.record(), other.record() });
        pets.rawChildren().addObjectsFromArray(ZRArray { catVideo, catAndDog, bird });
        other.rawChildren().addObjectsFromArray(ZRArray { dogVideo, lowerBird, goat });
        smart.record().setBool(true, QStringLiteral("Smart"));
        smart.rawChildren().addObjectsFromArray(
            ZRArray { ZRSearchTestMovie::proxyOf(catVideo), ZRSearchTestMovie::proxyOf(dogVideo) });
        smartStorage.rawChildren().addObject(smart.record());

        ZRSearchHooks hooks;
        hooks.tags = [](ZRLibraryItem& movie) { return ZRSearchTestMovie::of(movie).tags; };
        hooks.applicationPath = [](ZRLibraryItem& movie) { return ZRSearchTestMovie::of(movie).application; };
        hooks.urlString = [](ZRLibraryItem& movie) { return ZRSearchTestMovie::of(movie).url; };
        hooks.visibleArea = [](ZRLibraryItem& movie) { return ZRSearchTestMovie::of(movie).visibleArea; };
        hooks.searchResultProxy = [](const ZRValue& movie) {
            return ZRValue(ZRSearchTestMovie::proxyOf(movie.objectAs<ZRSearchTestMovie>()));
        };
        hooks.sortLibraryItems = [this](ZRArray&, const QString& criterion, bool) { criterionSorts.append(criterion); };
        hooks.sortLibraryItemsByDate = [this](ZRArray&) { ++dateSorts; };
        ZRSetSearchHooks(hooks);

        ZRMainController::defaultController()->setLibrary(library);
        ZRMainController::defaultController()->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    ~ZRSearchFixture() { ZRSetSearchHooks({}); }

    // The unique IDs of the results, sorted, each once; "proxies" is cleared when
    // a result is not a search-result proxy.
    static QStringList uniqueIDs(const ZRArray& results, bool* proxies = nullptr)
    {
        QSet<QString> ids;
        for (const ZRValue& result : results) {
            const std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(result);
            if (proxies && !item->isProxy())
                *proxies = false;
            ids.insert(item->uniqueLibraryID());
        }
        QStringList sorted(ids.begin(), ids.end());
        sorted.sort();
        return sorted;
    }
};
