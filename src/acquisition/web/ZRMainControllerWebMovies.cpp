// The application controller's part of web downloads: the download status and
// the finishing of downloaded movies, and the online results that the user
// downloads (ZRMainControllerAcquisition.h declares them).

#include "acquisition/ZRMainControllerAcquisition.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

bool isSameMovie(const ZRValue& a, const ZRValue& b)
{
    const auto first = ZRLibraryItemFromValue(a);
    const auto second = ZRLibraryItemFromValue(b);
    return first && second && ZRLibraryItemIdentity(first->unproxiedSelf()) == ZRLibraryItemIdentity(second->unproxiedSelf());
}
} // namespace

void ZRMainControllerAcquisition::updateMovieRepresentationDownloadStatus(const ZRValue& movie)
{
    ZRMainController& controller = controllerOf(this);
    // Still to come with the download and conversion display: the launcher badge and
    // the rows of the library outline and the group list that show the movie.
    controller.updateMovieRepresentationPreview(movie, false);
}

void ZRMainControllerAcquisition::updateMovieRepresentation(const ZRValue& movie, bool fixDownloadLocation)
{
    ZRMainController& controller = controllerOf(this);
    controller.freezeSelections();
    const bool organize = fixDownloadLocation
        || !ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"));
    controller.updateFileLocations(ZRArray { movie }, ZRArray(), organize, fixDownloadLocation, false, nullptr, QString(), ZRDate());
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    if (isSameMovie(controller.currentMovieRepresentation(), movie)) {
        // The movie in the player is reloaded in place, not started again.
        const ZRValue current = controller.currentMovieRepresentation();
        controller.chooseNoMovie();
        controller.chooseMovieRepresentation(current, QUrl(), false, false, false);
    } else {
        controller.updateMovieRepresentationPreview(movie, true);
    }
    controller.unfreezeSelections();
    controller.saveLibrarySoon();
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
