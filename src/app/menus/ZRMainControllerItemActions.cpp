// The small item actions of the context menus: opening with another application,
// choosing the application for good, watched state, aligned dates, the outline's
// font size (ZRMainControllerMenus, ZRMainControllerApplication).

#include "app/ZRMainController.h"
#include "app/menus/ZRRepresentedMovies.h"
#include "browser/ZRGroupTableView.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QSet>
#include <QUrl>

namespace {
// Runs small commands of the context menus on the movies or items that the clicked menu item
// carries. The handlers unpack the represented object, narrow it to real movies with moviesOf
// where movies are needed, and change those. Where a change affects counters or dates of library
// movies from the menu, the library is then updated with its selections kept and a save is
// requested; choosing an application only repaints the browser views. Tags select between the two
// directions of the watched and date commands, so the code that creates the items and these
// handlers must agree on them.
ZRMainController& controllerOf(ZRMainControllerMenus* facet) { return static_cast<ZRMainController&>(*facet); }
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

// Values that are no movies are dropped silently and the order of the rest is kept, so the result
// can be shorter than the input or empty.
QList<std::shared_ptr<ZRMovieRepresentationPrototype>> moviesOf(const ZRArray& values)
{
    QList<std::shared_ptr<ZRMovieRepresentationPrototype>> movies;
    for (const ZRValue& value : values) {
        if (auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            movies.append(std::move(movie));
    }
    return movies;
}

void redrawBrowser(ZRMainController& controller)
{
    // The cast gives the elements of the braced list one common type, without which the loop would
    // not compile. Any of the views may be null.
    for (QWidget* view :
        { static_cast<QWidget*>(controller.libraryList()), controller.groupList(), controller.groupView() }) {
        if (view)
            view->update();
    }
}
} // namespace

void ZRMainControllerMenus::openWithApplicationFromMenuItem(QAction* menuItem)
{
    const ZRDictionary record = representedObject(menuItem).toDictionary();
    const QString application = record.stringForKey(QStringLiteral("Application"));
    const auto movies = moviesOf(record.arrayForKey(QStringLiteral("Movies")));
    QList<QUrl> urls;
    for (const auto& movie : movies) {
        const QUrl url = movie->URL();
        // Two movies with the same URL open it once, yet both count a playback below, because the
        // counter loop goes over movies and only looks up their URLs.
        if (!url.isEmpty() && !urls.contains(url))
            urls.append(url);
    }
    // Launched first: only the movies handed to a started application count a
    // playback, and a failure leaves every counter as it was.
    const std::optional<ZRDesktopEntry> entry = ZRDesktopEntry::installedEntryForApplication(application);
    QList<QUrl> handed;
    const bool started = entry && !urls.isEmpty() && entry->launchWithURLs(urls, &handed);
    const QSet<QUrl> counted(handed.begin(), handed.end());
    for (const auto& movie : movies) {
        if (counted.contains(movie->URL()))
            movie->incrementCounter();
    }
    if (!started)
        ZRLog(QStringLiteral("cannot open movies with <%1>").arg(plainTitle(menuItem)));
}

void ZRMainControllerMenus::alwaysOpenWithApplicationFromMenuItem(QAction* menuItem)
{
    const ZRDictionary record = representedObject(menuItem).toDictionary();
    // No "Application": the built-in player.
    const QString application = record.stringForKey(QStringLiteral("Application"));
    for (const auto& movie : moviesOf(record.arrayForKey(QStringLiteral("Movies"))))
        movie->setApplicationPath(application);
    redrawBrowser(controllerOf(this));
}

void ZRMainControllerApplication::setWatchedFromMenuItem(QAction* menuItem)
{
    ZRMainController& controller = controllerOf(this);
    // Tag 1 means watched; any other tag, including 0, means unwatched.
    const bool watched = tagOfItem(menuItem) == 1;
    for (const auto& movie : moviesOf(ZRRepresentedMovies(menuItem))) {
        if (watched)
            movie->incrementCounterOnlyIfNecessary(true);
        else
            movie->invalidateCounter();
    }
    controller.updateLibraryWhileKeepingSelections();
    controller.saveLibrarySoon();
}

void ZRMainControllerMenus::alignDatesFromMenuItem(QAction* menuItem)
{
    ZRMainController& controller = controllerOf(this);
    // Tag 1 aligns to the oldest date, any other tag to the newest.
    const bool oldest = tagOfItem(menuItem) == 1;
    const auto movies = moviesOf(ZRRepresentedMovies(menuItem));
    if (movies.isEmpty())
        return;
    // Ties keep the earlier movie's date.
    ZRDate reference = movies.first()->date();
    // The reference must be final before the first setDate, hence two loops. With dates 20, 10 and
    // 15 it ends as 10 for the oldest and 20 for the newest.
    for (const auto& movie : movies) {
        const ZRDate date = movie->date();
        if (oldest ? date < reference : date > reference)
            reference = date;
    }
    for (const auto& movie : movies) {
        movie->setDate(reference);
        const ZRDate played = movie->lastPlaybackDate();
        // A playback date is only ever raised, so that it does not lie before the movie's new
        // date. With a reference of 100, a playback at 80 becomes 100 and one at 120 stays; zero
        // and the distant past are left alone.
        if (played.secondsSince1970 != 0.0 && !played.isDistantPast() && played < reference)
            movie->setLastPlaybackDate(reference);
    }
    controller.updateLibraryWhileKeepingSelections();
    controller.saveLibrarySoon();
}

void ZRMainControllerMenus::toggleLibraryFontSize(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // The default is flipped before the update, so whatever reads it during the update or reload
    // finds the new value. The freeze and unfreeze calls enclose both and must stay paired.
    defaults.setBool(!defaults.boolForKey(QStringLiteral("Large Font")), QStringLiteral("Large Font"));
    controller.freezeSelections();
    controller.updateLibraryAndInvalidateDependencies(false, false, true);
    if (auto* list = qobject_cast<ZRGroupTableView*>(controller.groupList()))
        list->reloadData();
    controller.unfreezeSelections();
}

void ZRMainControllerMenus::deleteItemsFromMenuItem(QAction* menuItem)
{
    // The items come from the menu item and not from the selection; a missing or empty array
    // deletes nothing.
    const ZRArray items = representedObject(menuItem).toArray();
    if (!items.isNil() && !items.isEmpty())
        controllerOf(this).deleteItems(items, true, true, true);
}
