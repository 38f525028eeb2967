/*
 * Builds and caches a lookup from URL strings to library movies, and ends the crawler connection
 * object's life with the controller's. The lookup is filled in two passes, the Downloads storage
 * first and the movies by path second, so an entry of the second replaces one with the same URL.
 * The result is kept until it is invalidated, and the next request then builds it anew.
 */
#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/crawler/ZRCrawlerRun.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSearchHooks.h"

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

// Defined here, where ZRCrawlerRun is complete: the header only forward-declares the class that
// its unique_ptr member has to delete.
ZRMainControllerAcquisition::ZRMainControllerAcquisition() = default;

ZRMainControllerAcquisition::~ZRMainControllerAcquisition() { delete m_crawlerServer; }

ZRDictionary ZRMainControllerAcquisition::availableMovieRepresentationsByOriginalURLString()
{
    // Nil means not built yet; a finished lookup without entries still counts as built.
    if (!m_availableMovieRepresentationsByOriginalURLString.isNil())
        return m_availableMovieRepresentationsByOriginalURLString;
    ZRDictionary available = ZRDictionary::create();
    ZRMainController& controller = controllerOf(this);
    // Only looks: a library without downloads gets no Downloads storage from a search.
    const ZRDictionary downloads = controller.existingTopLevelStorage(QStringLiteral("Downloads"));
    for (const ZRValue& child : ZRLibraryContainer::childrenOfRecord(downloads)) {
        if (const auto movie = ZRLibraryItemFromValue(child))
            available.setObject(movie->unproxiedSelf(), ZRCurrentSearchHooks().urlString(*movie));
    }
    // Later entries win: a movie that came from the page stands for it.
    controller.movieRepresentationsByPath().forEachEntry([&available](const QString&, const ZRValue& value) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        // A movie that cannot play is passed over, so a download entered above under the same URL
        // keeps its place.
        if (!movie || !movie->canPlay())
            return;
        const QString originalURL = movie->userSettings().stringForKey(ZRMovieUserSettings::OriginalURL);
        if (!originalURL.isEmpty())
            available.setObject(value, originalURL);
    });
    m_availableMovieRepresentationsByOriginalURLString = available;
    return available;
}

void ZRMainControllerAcquisition::invalidateAvailableMovieRepresentationsByOriginalURLString()
{
    m_availableMovieRepresentationsByOriginalURLString = ZRDictionary();
}
