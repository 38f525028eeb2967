// Background tagging of new movies from the product database: the movie's side
// (the queue is ZRAutoTagQueue).

#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "metadata/autotag/ZRAutoTagLookup.h"
#include "metadata/autotag/ZRAutoTagQueue.h"
#include "platform/values/ZRUserDefaults.h"

bool ZRMovieRepresentationOriginal::isBackgroundTaggingOn()
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Auto-Auto-Tag"));
}

void ZRMovieRepresentationOriginal::autoTag(QObject*)
{
    if (!isBackgroundTaggingOn())
        return;
    // Only the movie's own tags count: those of an external media library or of
    // the file browser are no reason not to look the movie up.
    if (hasOwnTags())
        return;
    spoolAutoTagging(std::static_pointer_cast<ZRMovieRepresentationOriginal>(shared_from_this()));
}

void ZRMovieRepresentationOriginal::spoolAutoTagging(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie)
{
    ZRAutoTagQueue::shared().spool(movie);
}

ZRArray ZRMovieRepresentationOriginal::autoTagInSeparateThreadWithName(const ZRAutoTagLookup& lookup, const QString& name)
{
    QString error;
    const ZRArray matches = lookup.matchesForName(name, &error);
    if (matches.isEmpty() && error == ZRAutoTagLookup::ConnectionFailedError)
        return {};
    return matches;
}

void ZRMovieRepresentationOriginal::finishAutoTaggingWithMatches(const ZRArray& matches)
{
    // No connection (nil): nothing is marked, so the movie is asked for again the
    // next time it is offered.
    ZRMainController* controller = ZRMainController::defaultController();
    if (!matches.isNil()) {
        userSettings().setBool(true, ZRMovieUserSettings::AutoAutoTagged);
        if (!matches.isEmpty() && controller) {
            // Tags the user gave the movie meanwhile win.
            const ZRValue movie(shared_from_this());
            controller->autoTagItem(movie, matches.firstObject().toDictionary(), QString(), true);
            controller->updateMovieRepresentation(movie, false);
        }
    }
    spoolAutoTagging(nullptr);
}
