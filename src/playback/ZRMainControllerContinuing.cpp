// Which movie comes next ("Continue: Mode"), and the Last Watched list.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>

namespace {
// Finds the movie that plays before or after a given one and keeps the stored Last Watched list.
// playableSiblingOfMovieRepresentation looks among the siblings and, in the higher modes, climbs
// through the ancestors; siblingOfLibraryItem does the stepping and playableChildOfGroup looks
// inside groups, with nil meaning that nothing follows. The Last Watched methods share one
// user-defaults array of records, newest first, which hold library IDs and are resolved to movies
// when needed. controllerOf casts down to the controller, so the facet must be a base part of a
// ZRMainController.
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}

// Two nil values do not count as the same object, so an unset item matches nothing.
bool sameObject(const ZRValue& a, const ZRValue& b) { return !a.isNil() && a.isIdenticalTo(b); }

// Compares objects and not library IDs, so a proxy and its original are different entries here; -1
// means not found.
qsizetype indexByIdentity(const ZRArray& array, const ZRValue& item)
{
    for (qsizetype i = 0; i < array.count(); ++i)
        if (sameObject(array.objectAtIndex(i), item))
            return i;
    return -1;
}

bool isFlattenedSmartGroup(const ZRValue& value)
{
    ZRLibraryContainer group = ZRLibraryContainer::fromValue(value);
    return !group.isNil() && group.isSmartGroup() && group.record().boolForKey(QStringLiteral("Flatten"));
}

// Holds dictionaries with a "Movie" ID and, when the movie was chosen from a container, a "Parent"
// ID.
const QString kLastWatched = QStringLiteral("Last Watched");
} // namespace

// Steps from index by delta until a usable item turns up. Movies that cannot play are skipped in
// either case; mustBePlayable decides whether other items, such as groups, are returned or
// skipped. Reaching stopAt ends the search with nil, so a loop does not come back to its starting
// item.
ZRValue ZRMainControllerPlayback::siblingOfLibraryItem(const ZRValue& item, const ZRArray& siblings, qsizetype index,
    int delta, bool loop, const ZRValue& stopAt, bool mustBePlayable)
{
    if (siblings.isNil())
        return {};
    // An index out of range, such as NotFound or -1, asks for a lookup by identity.
    if (index < 0 || index >= siblings.count())
        index = indexByIdentity(siblings, item);
    if (index < 0)
        return {};
    const qsizetype count = siblings.count();
    bool wrapped = false;
    for (;;) {
        index += delta;
        if (index < 0 || index >= count) {
            // One wrap is allowed; meeting the end again means a full round found nothing. With
            // three siblings, index 2 and delta 1, the index becomes 3 and wraps to 0.
            if (!loop || wrapped)
                return {};
            index = index < 0 ? count - 1 : 0;
            wrapped = true;
        }
        const ZRValue candidate = siblings.objectAtIndex(index);
        if (sameObject(candidate, stopAt))
            return {};
        auto movie = movieOf(candidate);
        if (!movie) {
            if (!mustBePlayable)
                return candidate;
            continue;
        }
        if (movie->canPlay())
            return candidate;
    }
}

// Searches depth first in sorted order, or from the end when enumerateInReverse is set. With
// useFanOutProxies the group's own proxies count and nested groups are not entered; without it the
// proxies are skipped and nested groups are searched.
ZRValue ZRMainControllerPlayback::playableChildOfGroup(
    const ZRValue& group, bool enumerateInReverse, bool useFanOutProxies, const ZRValue& excludeMovie)
{
    ZRLibraryContainer container = ZRLibraryContainer::fromValue(group);
    if (container.isNil())
        return {};
    const ZRArray children = container.sortedChildren();
    auto excluded = movieOf(excludeMovie);
    // Compared without proxies, so the excluded movie is not offered again under another proxy.
    const ZRValue excludedOriginal = excluded ? excluded->unproxiedSelf() : ZRValue();
    for (qsizetype n = 0; n < children.count(); ++n) {
        const ZRValue child = children.objectAtIndex(enumerateInReverse ? children.count() - 1 - n : n);
        if (auto movie = movieOf(child)) {
            if (!useFanOutProxies && movie->isFanOutProxy())
                continue;
            if (movie->canPlay() && !sameObject(movie->unproxiedSelf(), excludedOriginal))
                return child;
        } else if (!useFanOutProxies && ZRLibraryContainer::isContainerValue(child)) {
            const ZRValue found = playableChildOfGroup(child, enumerateInReverse, false, excludeMovie);
            if (!found.isNil())
                return found;
        }
    }
    return {};
}

// Modes 0 and 1 stay among the siblings, 1 with looping; from 2 on the search can enter groups and
// climb. getAncestors receives the ancestors of the starting movie even when nil is returned for
// lack of a next one, which movieDidStop uses to find the parent to select.
ZRValue ZRMainControllerPlayback::playableSiblingOfMovieRepresentation(const ZRValue& movie, int delta, ZRArray* getAncestors)
{
    ZRMainController& controller = controllerOf(this);
    auto representation = movieOf(movie);
    if (!representation)
        return {};
    qsizetype sortedIndex = ZRMainController::NotFound;
    ZRArray ancestors;
    const ZRArray siblings = controller.sortedSiblingsOfLibraryItem(movie, &sortedIndex, &ancestors);
    if (getAncestors)
        *getAncestors = ancestors;
    const qint64 mode = defaults().integerForKey(QStringLiteral("Continue: Mode"));
    // A search result also stays among its siblings in the higher modes, and loops there.
    if (mode < 2 || representation->isSearchResultProxy())
        return siblingOfLibraryItem(movie, siblings, sortedIndex, delta, mode >= 1, movie, true);
    if (ancestors.isNil() || ancestors.isEmpty())
        return {};

    bool flattenAll = false;
    bool descend = true;
    // The ancestors run from the parent outwards. Inside a flattened smart group, groups at the
    // first level are passed over instead of entered.
    if (isFlattenedSmartGroup(ancestors.firstObject())) {
        flattenAll = true;
        descend = false;
    } else {
        flattenAll = defaults().boolForKey(QStringLiteral("Continue: Always Stay Flat"));
        ZRValue outermostSmart;
        for (const ZRValue& ancestor : ancestors) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(ancestor);
            // No break here: the last match is the outermost smart group, and its "Flatten"
            // decides whether the first level may enter groups.
            if (!container.isNil() && container.isSmartGroup())
                outermostSmart = ancestor;
        }
        if (!outermostSmart.isNil())
            descend = !ZRLibraryContainer::fromValue(outermostSmart).record().boolForKey(QStringLiteral("Flatten"));
    }

    ZRValue start = movie;
    for (qsizetype level = 0; level < ancestors.count(); ++level) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(ancestors.objectAtIndex(level));
        // A looping level is the last one tried. Mode 2 therefore ends at the parent, or one step
        // further out for each subsmart group, while higher modes climb until a container with a
        // top-level role.
        const bool loops = !container.topLevelRole().isEmpty() || (mode == 2 && !container.isSubsmartGroup());
        const ZRArray children = container.sortedChildren();
        ZRValue candidate = start;
        qsizetype index = indexByIdentity(children, start);
        for (;;) {
            candidate = siblingOfLibraryItem(candidate, children, index, delta, loops, start, false);
            // The index was valid for start alone; -1 makes the next step look up the current
            // candidate instead.
            index = -1;
            if (candidate.isNil())
                break;
            ZRValue answer;
            if (ZRLibraryContainer::isContainerValue(candidate)) {
                if (!descend)
                    continue;
                // Going backwards enters a group from its end. A group without a playable movie
                // gives nil and the loop moves on to the next candidate.
                answer = playableChildOfGroup(candidate, delta < 0, flattenAll && isFlattenedSmartGroup(candidate), movie);
            } else if (auto found = movieOf(candidate)) {
                if (level > 0 && found->isFanOutProxy())
                    continue;
                answer = candidate;
            }
            if (!answer.isNil()) {
                if (getAncestors)
                    *getAncestors = controller.ancestorsOfLibraryItem(answer);
                return answer;
            }
        }
        if (loops)
            return {};
        // Next level: the container just finished becomes the item to step from, and groups may be
        // entered again.
        descend = true;
        start = ancestors.objectAtIndex(level);
    }
    return {};
}

void ZRMainControllerPlayback::walkPlaylistWithSortedIndexDelta(int delta)
{
    const ZRValue found = playableSiblingOfMovieRepresentation(m_currentMovieRepresentation, delta, nullptr);
    if (found.isNil()) {
        QApplication::beep();
        return;
    }
    auto movie = movieOf(found);
    const bool drawnDirectly = movie && movie->isConsideredStillImage()
        && defaults().boolForKey(QStringLiteral("Draw Images Directly"));
    if (m_isPresenting && !defaults().boolForKey(QStringLiteral("Disable Presentation Fading")) && !drawnDirectly
        && m_playerView)
        m_playerView->fadeInSelfDestroyingShieldWindow();
    // isPlaying() is read before the call starts, because choosing pauses the player; a paused
    // player thus stays paused on the new movie.
    chooseMovieRepresentation(found, false, isPlaying(), false);
}

// A missing, non-numeric or negative count gives 10; a stored 0 is kept and leaves the list empty.
qsizetype ZRMainControllerPlayback::maximumNumberOfLastWatchedMovieRepresentations()
{
    const ZRValue stored = defaults().objectForKey(QStringLiteral("Last Watched Count"));
    if (!stored.isNumber())
        return 10;
    const qint64 count = defaults().integerForKey(QStringLiteral("Last Watched Count"));
    return count < 0 ? 10 : qsizetype(count);
}

// Puts the movie at the head and copies the older records behind it without the one of the same
// movie, so watching again moves it up and renews its parent. A movie without a library ID is not
// recorded.
void ZRMainControllerPlayback::addLastWatchedMovieRepresentation(const ZRValue& movie, const ZRValue& parent)
{
    auto representation = movieOf(movie);
    const QString movieID = representation ? representation->uniqueLibraryID() : QString();
    if (movieID.isEmpty())
        return;
    ZRDictionary head { { "Movie", movieID } };
    if (ZRLibraryContainer::isContainerValue(parent))
        head.setObject(ZRLibraryContainer::fromValue(parent).uniqueLibraryID(), QStringLiteral("Parent"));
    ZRArray list { head };
    for (const ZRValue& entry : defaults().arrayForKey(kLastWatched)) {
        if (!entry.isDictionary())
            continue;
        const ZRDictionary record = entry.toDictionary();
        if (record.stringForKey(QStringLiteral("Movie")) != movieID)
            list.addObject(record);
    }
    const qsizetype maximum = maximumNumberOfLastWatchedMovieRepresentations();
    while (list.count() > maximum) {
        // Released before its record goes, since the record holds the ID needed to find the movie.
        releaseMovieForLastWatchedMovieDescription(list.lastObject().toDictionary());
        list.removeObjectAtIndex(list.count() - 1);
    }
    // The five most recent keep their movies open for a quick return.
    for (qsizetype i = 5; i < list.count(); ++i)
        releaseMovieForLastWatchedMovieDescription(list.objectAtIndex(i).toDictionary());
    defaults().setObject(list, kLastWatched);
}

void ZRMainControllerPlayback::releaseMovieForLastWatchedMovieDescription(const ZRDictionary& description)
{
    ZRMainController& controller = controllerOf(this);
    const ZRValue found
        = controller.nonProxyFilteredMovieRepresentationsByID().objectForKey(description.stringForKey(QStringLiteral("Movie")));
    auto movie = movieOf(found);
    auto current = movieOf(m_currentMovieRepresentation);
    // The current movie may be a proxy, so both sides are compared by their originals; the movie
    // being shown stays open.
    if (movie && !(current && sameObject(current->unproxiedSelf(), movie->unproxiedSelf())))
        movie->releaseMovie();
}

// Prefers the entry inside the container the movie was watched from, so continuing follows that
// container, and falls back to the movie by ID. Records that no longer resolve are left out of the
// result but stay stored.
ZRArray ZRMainControllerPlayback::lastWatchedMovieRepresentations()
{
    ZRMainController& controller = controllerOf(this);
    ZRArray movies = ZRArray::create();
    for (const ZRValue& entry : defaults().arrayForKey(kLastWatched)) {
        if (!entry.isDictionary())
            continue;
        const ZRDictionary record = entry.toDictionary();
        const QString movieID = record.stringForKey(QStringLiteral("Movie"));
        ZRValue found;
        const QString parentID = record.stringForKey(QStringLiteral("Parent"));
        if (!parentID.isEmpty()) {
            ZRLibraryContainer parent = ZRLibraryContainer::fromValue(controller.containersByID().objectForKey(parentID));
            if (!parent.isNil())
                found = parent.childWithUniqueLibraryID(movieID);
        }
        if (!movieOf(found))
            found = controller.nonProxyFilteredMovieRepresentationsByID().objectForKey(movieID);
        if (movieOf(found))
            movies.addObject(found);
    }
    // The count may have been lowered since the list was last written, so the result is cut here
    // too.
    const qsizetype maximum = maximumNumberOfLastWatchedMovieRepresentations();
    while (movies.count() > maximum)
        movies.removeObjectAtIndex(movies.count() - 1);
    return movies;
}

void ZRMainControllerPlayback::clearLastWatchedMovieRepresentations(QObject*)
{
    // The records must be read for releasing before the empty array replaces them.
    for (const ZRValue& entry : defaults().arrayForKey(kLastWatched))
        if (entry.isDictionary())
            releaseMovieForLastWatchedMovieDescription(entry.toDictionary());
    defaults().setObject(ZRArray::create(), kLastWatched);
}
