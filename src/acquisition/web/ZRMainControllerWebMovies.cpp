// The application controller's part of web downloads: the online results that the
// user downloads (ZRMainControllerAcquisition.h declares them). The download status
// and the finishing of downloaded movies are in
// acquisition/conversion/ZRMainControllerTransferStatus.cpp.

#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/web/ZRWebMovieLoading.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

bool ZRMainControllerAcquisition::openOnlineStubs(const ZRArray& stubs, ZRArray* getMovieRepresentations)
{
    // Still to come with opening: the open of files, folders and typed URLs (this is
    // the road of online results only), choosing the first new movie when it is
    // not downloading, and the alert for refused video-site pages.
    ZRMainController& controller = controllerOf(this);
    const bool webMovieLoading
        = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ZRWebMovieLoading: General"));
    ZRArray pairedStubs = ZRArray::create();
    QList<QUrl> urls;
    for (const ZRValue& value : stubs) {
        const auto stub = value.objectAs<ZRMovieRepresentationPrototype>();
        const QUrl url = stub ? stub->URL() : QUrl();
        if (url.isEmpty() || (!webMovieLoading && isMoviePageURL(url)))
            continue;
        urls.append(url);
        pairedStubs.addObject(value);
    }
    if (urls.isEmpty())
        return false;
    controller.freezeSelections();
    ZRArray downloadSiblings = ZRLibraryContainer(controller.downloadsContainer()).rawChildren();
    ZRArray defaultSiblings = ZRLibraryContainer(controller.temporaryStorage()).rawChildren();
    ZRArray movies = ZRArray::create();
    for (qsizetype index = 0; index < urls.size(); ++index) {
        const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithURL(urls.at(index));
        if (!movie)
            continue;
        (movie->isDownloading() ? downloadSiblings : defaultSiblings).addObject(ZRValue(movie));
        movies.addObject(ZRValue(movie));
    }
    if (movies.count() == pairedStubs.count()) {
        for (qsizetype index = 0; index < movies.count(); ++index) {
            const auto movie = movies.objectAtIndex(index).objectAs<ZRMovieRepresentationOriginal>();
            const auto stub = pairedStubs.objectAtIndex(index).objectAs<ZRMovieRepresentationOriginal>();
            if (!movie || !stub)
                continue;
            movie->setUniqueLibraryID(stub->uniqueLibraryID());
            const ZRDictionary stubSettings = stub->userSettings();
            if (!stubSettings.stringForKey(ZRMovieUserSettings::Name).isEmpty())
                movie->setDisplayName(stubSettings.stringForKey(ZRMovieUserSettings::Name));
            if (stubSettings.containsKey(ZRMovieUserSettings::AddedTimestamp))
                movie->setDate(stub->date());
            const QImage poster = stub->posterImageInstanceOnly(true, false, false, false);
            if (!poster.isNull())
                movie->setPosterImage(poster, true);
            const QString description = stubSettings.stringForKey(ZRMovieUserSettings::WebMovieDescription);
            if (!description.isEmpty())
                movie->userSettings().setObject(description, ZRMovieUserSettings::WebMovieDescription);
        }
    }
    for (const ZRValue& movie : movies)
        controller.addCrawler(movie);
    controller.continueCrawling();
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    controller.saveLibrarySoon();
    if (getMovieRepresentations)
        *getMovieRepresentations = movies;
    controller.unfreezeSelections();
    return false;
}

bool ZRMainControllerAcquisition::downloadMovieRepresentationOnlineStubs(const ZRArray& stubs)
{
    ZRMainController& controller = controllerOf(this);
    ZRArray movies;
    controller.openMoviesWithURLs({}, {}, stubs, &movies);
    if (movies.isNil() || movies.isEmpty())
        return false;
    controller.updateUserInterface();
    return true;
}

void ZRMainControllerAcquisition::downloadMovieRepresentationOnlineStubsFromMenuItem(QObject* menuItem)
{
    ZRArray online = ZRArray::create();
    const auto* action = qobject_cast<QAction*>(menuItem);
    const QVariant represented = action ? action->data() : QVariant();
    if (represented.canConvert<ZRValue>()) {
        for (const ZRValue& item : represented.value<ZRValue>().toArray()) {
            if (const auto movie = ZRLibraryItemFromValue(item); movie && movie->isOnlineItem())
                online.addObject(item);
        }
    }
    if (!downloadMovieRepresentationOnlineStubs(online))
        QApplication::beep();
}
