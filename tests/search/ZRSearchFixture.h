#pragma once

// A small library for the search tests, with the search hooks answered by the
// test movies.

#include "app/ZRMainController.h"
#include "foundation/ZRStringExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRSearchHooks.h"
#include "platform/values/ZRUserDefaults.h"
#include "search/ZRSearchTestMovie.h"
#include "support/ZRTestEnvironment.h"

#include <QSet>

#include <memory>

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
        // The test movies make no proxies of their own kind for the evaluation:
        // the smart group is filled after the refresh, as an evaluation would.
        smart.rawChildren().addObjectsFromArray(
            ZRArray { ZRSearchTestMovie::proxyOf(catVideo), ZRSearchTestMovie::proxyOf(dogVideo) });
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
