/*
 * Builds the context menu for a selection of library items, or for an empty one. build() adds the
 * parts in the order they appear: the header, then either the online part, which ends the menu, or
 * the movie entries, and last the delete entry. The parts share m_menu and m_infoRecord, which
 * build() sets up, so they work only when called from it. Actions take what they act on from the
 * menu item or from a captured value and never refer back to the builder.
 */
#include "app/menus/ZRContextMenuBuilder.h"

#include "app/ZRMainController.h"
#include "app/menus/ZRMenuDescriptions.h"
#include "app/menus/ZROpenWithApplications.h"
#include "app/menus/ZROpenWithMenu.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFileInfo>
#include <QMenu>

namespace {
const QString kMovies = QStringLiteral("Movies");
const QString kPool = QStringLiteral("Pool");
// The online part lists at most this many URL lines.
constexpr qsizetype kMaximumURLLines = 10;

// Null for a value that is not a movie, so callers test the result before using it.
std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}
} // namespace

ZRContextMenuBuilder::ZRContextMenuBuilder(ZRMainController& controller)
    : m_controller(controller)
{
}

// The owner and sender types are deduced, so actions with different sender classes fit. The tag
// tells apart entries that share an action: "showMovieInfo" is used with 0 and with 1,
// "rotateFromMenuItem" with 90 and with -90.
template <class Owner, class Sender>
QAction* ZRContextMenuBuilder::addItem(
    const QString& title, const char* actionName, void (Owner::*action)(Sender*), const ZRValue& represented, int tag)
{
    QAction* item = addActionItem(m_menu, title, &m_controller, QString::fromLatin1(actionName), action);
    setRepresentedObject(item, represented);
    setTagOfItem(item, tag);
    return item;
}

QMenu* ZRContextMenuBuilder::build(const ZRArray& items, const ZRArray& infoPool, bool addSortAndRearrangeMenus)
{
    // The menu is made without a parent, so whoever receives it has to see to its lifetime.
    m_menu = new QMenu(ZRLocalizedString("Context"));
    m_menu->setObjectName(QStringLiteral("Context"));
    setValidatesItems(m_menu, true);
    // The menu names its subject: the items it was made for.
    if (!items.isEmpty())
        setRepresentedObject(m_menu->menuAction(), items);
    // With nothing selected there is no subject, so only the sorting entries can be offered and no
    // delete entry follows.
    if (items.isEmpty()) {
        if (addSortAndRearrangeMenus)
            addSortAndRearrangeSubmenus(m_controller, m_menu);
        return m_menu;
    }
    // A new record for each menu. addHeader() may add the pool and the movies follow below, before
    // the record is attached to any entry.
    m_infoRecord = ZRDictionary::create();
    // The header goes first because its entries belong on top. It also answers the delete title,
    // which is needed only at the very end.
    const QString headerDeleteTitle = addHeader(items, infoPool);

    ZRArray movies = ZRArray::create();
    m_controller.collectMovieRepresentations(movies, false, items, {}, true, true, false, nullptr);
    m_infoRecord.setObject(movies, kMovies);
    if (!movies.isEmpty()) {
        const Scan scan = scanMovies(movies);
        // One online movie in the selection is enough to replace the usual entries, including the
        // delete entry, with the online part.
        if (!scan.onlineURLStrings.isEmpty()) {
            addOnlinePart(movies, scan);
            return m_menu;
        }
        addMovieItems(items, movies, scan, addSortAndRearrangeMenus);
    }
    // Also reached when no movies were collected, so a container without any can still be deleted.
    addDeleteItem(items, headerDeleteTitle);
    return m_menu;
}

QString ZRContextMenuBuilder::addHeader(const ZRArray& items, const ZRArray& infoPool)
{
    // The null string answered here and below means "no special title"; addDeleteItem() then
    // chooses one itself.
    if (items.count() != 1)
        return QString(); // several items: no header, no pool
    const ZRValue item = items.objectAtIndex(0);
    if (ZRLibraryContainer::isContainerValue(item)) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(item);
        if (container.isSmartGroup()) {
            // Only some smart groups can be edited, but the delete title is the same for all of
            // them.
            if (container.isNonSubsmartSmartGroup())
                addItem(ZRLocalizedString("Edit Smart Playlist"), "editSmartPlaylist", &ZRMainController::editSmartPlaylist,
                    ZRValue());
            return ZRLocalizedString("Delete Smart Playlist");
        }
        if (container.record().boolForKey(QStringLiteral("Smart Playlists Folder")))
            return ZRLocalizedString("Delete Playlist");
        return QString();
    }
    // The pool is passed on only for a single item that is not a container.
    if (!infoPool.isNil())
        m_infoRecord.setObject(infoPool, kPool);
    if (m_controller.isPresenting())
        addPresentationModeItems();
    return QString();
}

void ZRContextMenuBuilder::addPresentationModeItems()
{
    addNonActionItemWithTitle(m_menu, ZRLocalizedString("Presentation Mode"));
    const int mode = int(ZRUserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Presentation Mode")));
    if (QMenu* modes = m_controller.presentationModeMenu()) {
        for (QAction* item : modes->actions()) {
            // The entries are copied, so the check mark is set on the copy and the controller's
            // own menu keeps its state.
            QAction* copy = copyOfItem(item, m_menu);
            // The entry whose tag equals the stored mode is checked; separators have no state to
            // set.
            if (!item->isSeparator())
                setStateOfItem(copy, tagOfItem(copy) == mode);
            m_menu->addAction(copy);
        }
    }
    QAction* exit = addItem(ZRLocalizedString("Exit Presentation Mode"), "togglePresentation",
        &ZRMainController::togglePresentation, ZRValue());
    // Escape alone, as on the numeric pad's flag.
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    // Limits the key to the widget the entry belongs to, so Escape keeps its meaning in the other
    // windows.
    exit->setShortcutContext(Qt::WidgetShortcut);
    addSeparator(m_menu);
}

ZRContextMenuBuilder::Scan ZRContextMenuBuilder::scanMovies(const ZRArray& movies) const
{
    Scan scan;
    for (const ZRValue& value : movies) {
        const auto movie = movieOf(value);
        if (!movie)
            continue;
        // An online movie counts neither as watched nor as unwatched, only its address is kept.
        if (movie->isOnlineItem()) {
            scan.onlineURLStrings.append(movie->URLString());
            // A last playback in the distant past stands for "never played".
            if (scan.firstOnlineMovie.isNil())
                scan.firstOnlineMovie = value;
        } else if (movie->lastPlaybackDate().isDistantPast()) {
            scan.sawUnwatched = true;
        } else {
            scan.sawWatched = true;
        }
        // Missing files are noted for every movie, whichever of the branches above it took.
        scan.anyMissing = scan.anyMissing || movie->isMissing();
    }
    return scan;
}

void ZRContextMenuBuilder::addOnlinePart(const ZRArray& movies, const Scan& scan)
{
    addItem(ZRLocalizedString("Download"), "downloadMovieRepresentationOnlineStubsFromMenuItem",
        &ZRMainController::downloadMovieRepresentationOnlineStubsFromMenuItem, movies);
    addSeparator(m_menu);
    const QStringList& urls = scan.onlineURLStrings;
    // Ten addresses are all listed. With eleven, nine are listed and the line after them says "(2
    // more)", so the list never takes more than ten lines.
    const qsizetype shown = urls.size() <= kMaximumURLLines ? urls.size() : kMaximumURLLines - 1;
    for (qsizetype index = 0; index < shown; ++index)
        addNonActionItemWithSmallTitle(m_menu, urls.at(index));
    if (shown < urls.size())
        addNonActionItemWithSmallTitle(
            m_menu, ZRLocalizedString("(%d more)").replace(QLatin1String("%d"), QString::number(urls.size() - shown)));
    // This counts the online addresses and not the movies: three movies of which one is online get
    // the entries for a single address, while "Download" above still carries all three.
    if (urls.size() == 1) {
        // The one online movie (the first of several when only one is online).
        const ZRValue movie = scan.firstOnlineMovie;
        // The value is captured by copy, because the action runs long after this method has
        // returned.
        addActionItem(m_menu, ZRLocalizedString("Open URL"), &m_controller, QStringLiteral("openOriginalURL"),
            [movie](QAction* item) {
                if (const auto online = movieOf(movie))
                    online->openOriginalURL(item);
            });
        // The entry just added is the last one in the menu, so this must come before anything else
        // is added.
        setRepresentedObject(m_menu->actions().constLast(), movie);
        addActionItem(m_menu, ZRLocalizedString("Copy URL"), &m_controller, QStringLiteral("copyOriginalURL"),
            [movie](QAction* item) {
                if (const auto online = movieOf(movie))
                    online->copyOriginalURL(item);
            });
        setRepresentedObject(m_menu->actions().constLast(), movie);
        return;
    }
    addSeparator(m_menu);
    // The entry carries the finished text, one address per line, so copying does not need the
    // movies again.
    const QString joined = urls.join(u'\n');
    QAction* copy
        = addActionItem(m_menu, ZRLocalizedString("Copy URLs"), &m_controller, QStringLiteral("copyToPasteboard"),
            [](QAction* item) { copyToPasteboard(representedObject(item).toString()); });
    setRepresentedObject(copy, joined);
}

void ZRContextMenuBuilder::addMovieItems(
    const ZRArray& items, const ZRArray& movies, const Scan& scan, bool addSortAndRearrangeMenus)
{
    const bool single = movies.count() == 1;
    QAction* edit = addItem(
        ZRLocalizedString("Edit Metadata"), "showMovieInfo", &ZRMainController::showMovieInfo, m_infoRecord, 0);
    Q_UNUSED(edit);
    // The CSV entry is the Option alternate of "Edit Metadata" and is added directly behind it,
    // with the same record.
    QAction* exportCSV = addItem(ZRLocalizedString("Export Metadata CSV..."), "exportMetadataCSV",
        &ZRMainController::exportMetadataCSV, m_infoRecord, 0);
    setAlternateOfItem(exportCSV, ZRAlternateModifiers::Option);

    if (single) {
        addItem(
            ZRLocalizedString("Show Movie Info"), "showMovieInfo", &ZRMainController::showMovieInfo, m_infoRecord, 1);
        m_controller.addRatingMenuItemsForMovieRepresentations(movies, m_menu);
        // Splitting is decided from the selected items and not from the movies collected from
        // them; nil means there is nothing to split, and the separator is left out too.
        const ZRValue splittable = m_controller.splittableMovieRepresentationFromItems(items);
        if (!splittable.isNil()) {
            addSeparator(m_menu);
            addItem(ZRLocalizedString("Split Movie Sequence..."), "splitSequence", &ZRMainController::splitSequence,
                splittable);
        }
    } else {
        m_controller.addRatingMenuItemsForMovieRepresentations(movies, m_menu);
        addSeparator(m_menu);
        // Renaming several movies is the info panel's names chapter.
        addItem(
            ZRLocalizedString("Batch Rename..."), "showMovieInfo", &ZRMainController::showMovieInfo, m_infoRecord, 1);
        // Merging also looks at the selected items, and an empty answer leaves the entry out.
        const ZRArray mergeable = m_controller.unsortedMergeableMovieRepresentationsFromItems(items);
        if (!mergeable.isEmpty())
            addItem(ZRLocalizedString("Merge Movie Sequence..."), "mergeSequence", &ZRMainController::mergeSequence,
                mergeable);
    }

    addSeparator(m_menu);
    addItem(ZRLocalizedString("Filter"), "filterFromMenuItem", &ZRMainController::filterFromMenuItem, movies);
    if (addSortAndRearrangeMenus)
        addSortAndRearrangeSubmenus(m_controller, m_menu);
    addSeparator(m_menu);
    // Both rotations use one action and differ only in the tag, 90 or -90.
    addItem(
        ZRLocalizedString("Rotate Clockwise"), "rotateFromMenuItem", &ZRMainController::rotateFromMenuItem, movies, 90);
    addItem(ZRLocalizedString("Rotate Counterclockwise"), "rotateFromMenuItem", &ZRMainController::rotateFromMenuItem,
        movies, -90);
    addSeparator(m_menu);

    addOpenWithSubmenus(movies, scan.anyMissing);

    // Online movies never get this far, so each movie has set one of the two flags. Both are false
    // only if none of the values was a movie.
    if (scan.sawWatched || scan.sawUnwatched) {
        // One unwatched movie decides: with three watched and one unwatched the entry is "Mark as
        // Watched", which has the tag 1. The tag 0 is offered only when all have been watched.
        if (scan.sawUnwatched)
            addItem(ZRLocalizedString("Mark as Watched"), "setWatchedFromMenuItem",
                &ZRMainController::setWatchedFromMenuItem, movies, 1);
        else
            addItem(ZRLocalizedString("Mark as Unwatched"), "setWatchedFromMenuItem",
                &ZRMainController::setWatchedFromMenuItem, movies, 0);
        // Aligning needs at least two dates. The two alternates follow the watched entry and
        // differ by modifier keys and tag, 0 for the newest date and 1 for the oldest.
        if (movies.count() >= 2) {
            setAlternateOfItem(addItem(ZRLocalizedString("Align Dates: Newest"), "alignDatesFromMenuItem",
                                   &ZRMainController::alignDatesFromMenuItem, movies, 0),
                ZRAlternateModifiers::ControlOption);
            setAlternateOfItem(addItem(ZRLocalizedString("Align Dates: Oldest"), "alignDatesFromMenuItem",
                                   &ZRMainController::alignDatesFromMenuItem, movies, 1),
                ZRAlternateModifiers::ControlOptionCommand);
        }
    }

    if (single) {
        const ZRValue value = movies.objectAtIndex(0);
        const auto movie = movieOf(value);
        // The file is looked for while the menu is built, so a movie without a path or with a
        // vanished file gets no such entry.
        if (movie && !movie->path().isEmpty() && QFileInfo::exists(movie->path())) {
            QAction* show = addActionItem(m_menu, ZRLocalizedString("Show in Finder"), &m_controller,
                QStringLiteral("showInFinder"), [](QAction* item) {
                    if (const auto shown = movieOf(representedObject(item)))
                        shown->showInFinder(item);
                });
            setRepresentedObject(show, value);
        }
    }
    // The separator is added only if the controller reports that it has put entries into the menu.
    if (m_controller.addMoveToLibraryFolderMenuItemsForMovieRepresentations(movies, m_menu, true))
        addSeparatorIfNecessary(m_menu);
    addSaveAndConvertItems(movies);
    if (single)
        addSingleMovieItems(movies.objectAtIndex(0));
}

void ZRContextMenuBuilder::addSaveAndConvertItems(const ZRArray& movies)
{
    const bool single = movies.count() == 1;
    if (single) {
        const ZRValue value = movies.objectAtIndex(0);
        const auto movie = movieOf(value);
        // Plain saving is for a movie that has no file path yet, and not while it is downloading.
        if (movie && movie->path().isEmpty() && !movie->isLemon() && !movie->isDownloading()) {
            QAction* save = addActionItem(
                m_menu, ZRLocalizedString("Save"), &m_controller, QStringLiteral("saveMovie"), [](QAction* item) {
                    if (const auto saved = movieOf(representedObject(item)))
                        saved->save(item);
                });
            setRepresentedObject(save, value);
        }
    }
    // Both start as true and a movie can only turn them off, so each of these entries needs every
    // movie to qualify. A value that is not a movie turns off both.
    bool allSavable = true;
    bool allConvertible = true;
    bool anyExportingOnly = false;
    for (const ZRValue& value : movies) {
        const auto movie = movieOf(value);
        if (!movie) {
            allSavable = allConvertible = false;
            break;
        }
        allSavable = allSavable && movie->canSaveAs(true, nullptr);
        bool exportingOnly = false;
        // Once a movie cannot be converted the later ones are no longer asked, and their flag
        // stays false.
        allConvertible = allConvertible && movie->canConvertByExportingOnly(&exportingOnly);
        anyExportingOnly = anyExportingOnly || exportingOnly;
        // With both answers settled as false, the remaining movies cannot change the menu.
        if (!allSavable && !allConvertible)
            break;
    }
    if (allSavable)
        addItem(single ? ZRLocalizedString("Save as...") : ZRLocalizedString("Save to..."), "exportMovies",
            &ZRMainController::exportMovies, movies, 1);
    // A single movie that can only be exported removes the "Convert..." submenu for the whole
    // selection; "Export..." below stays.
    if (allConvertible && !anyExportingOnly) {
        QMenu* convert = newSubmenu(m_menu, ZRLocalizedString("Convert"), QStringLiteral("Convert"));
        m_controller.addConvertMenuItemsToMenu(convert, movies);
        addSubmenuItem(m_menu, ZRLocalizedString("Convert..."), convert);
    }
    // The same action as for saving above; the tag 0 stands for exporting, 1 for saving.
    if (allConvertible)
        addItem(ZRLocalizedString("Export..."), "exportMovies", &ZRMainController::exportMovies, movies, 0);
}

void ZRContextMenuBuilder::addSingleMovieItems(const ZRValue& value)
{
    const auto movie = movieOf(value);
    if (!movie)
        return;
    // The entries before this one depend on the movie, so the separator is added only where one is
    // needed.
    addSeparatorIfNecessary(m_menu);
    addItem(ZRLocalizedString("Show Index Image"), "showIndexImage", &ZRMainController::showIndexImage, value);
    const QString originalURL = movie->userSettings().stringForKey(QStringLiteral("Original URL"));
    if (!originalURL.isEmpty()) {
        addSeparator(m_menu);
        addNonActionItemWithSmallTitle(m_menu, originalURL);
        // The value is held by reference, which is enough because the helper is used only inside
        // this method. The inner function outlives it, so it copies the member pointer and reads
        // the movie from its menu item.
        const auto addMovieAction = [this, &value](const QString& title, const char* name,
                                        void (ZRMovieRepresentationPrototype::*action)(QObject*)) {
            QAction* item
                = addActionItem(m_menu, title, &m_controller, QString::fromLatin1(name), [action](QAction* sender) {
                      if (const auto target = movieOf(representedObject(sender)))
                          ((*target).*action)(sender);
                  });
            setRepresentedObject(item, value);
        };
        addMovieAction(ZRLocalizedString("Open Original URL"), "openOriginalURL",
            &ZRMovieRepresentationPrototype::openOriginalURL);
        addMovieAction(ZRLocalizedString("Copy Original URL"), "copyOriginalURL",
            &ZRMovieRepresentationPrototype::copyOriginalURL);
    }
    addSeparator(m_menu);
    QMenu* contexts = newSubmenu(m_menu, ZRLocalizedString("Context Browser"), QStringLiteral("Context Browser"));
    // The submenu gets no entries here, only a description that holds the movie.
    attachMenuDescription(contexts, ZRDictionary { { QStringLiteral("_ContextBrowserMenuDelegate_"), value } });
    addSubmenuItem(m_menu, ZRLocalizedString("Other Contexts"), contexts);
    // A movie without tags gets no "Similar Movies" submenu.
    if (!movie->tagsInstanceOnly(true).isEmpty()) {
        QMenu* tags = newSubmenu(m_menu, ZRLocalizedString("Tag Browser"), QStringLiteral("Tag Browser"));
        QAction* similar = addSubmenuItem(m_menu, ZRLocalizedString("Similar Movies"), tags);
        addTagBrowserDescriptions(m_controller, value, tags, similar);
    }
}

void ZRContextMenuBuilder::addOpenWithSubmenus(const ZRArray& movies, bool anyMissing)
{
    std::optional<QString> commonPath;
    const ZRDictionary applications
        = ZROpenWithApplications::applicationsForMovieRepresentations(movies, false, &commonPath);
    // Nil means no applications were found for these movies, and neither submenu is added.
    if (applications.isNil())
        return;
    QMenu* openWith
        = ZROpenWithMenu::newOpenWithMenu(m_controller, m_menu, movies, applications, commonPath, anyMissing);
    // With all files present "Open with" is the entry and "Always Open with" its Option alternate.
    // If a file is missing, only "Always Open with" is offered, as an entry of its own.
    if (!anyMissing) {
        addSubmenuItem(m_menu, ZRLocalizedString("Open with"), openWith);
        // Each of the two entries needs its own submenu, so the second gets a copy.
        QMenu* always = copyOfMenu(openWith, m_menu);
        setAlternateOfItem(
            addSubmenuItem(m_menu, ZRLocalizedString("Always Open with"), always), ZRAlternateModifiers::Option);
    } else {
        addSubmenuItem(m_menu, ZRLocalizedString("Always Open with"), openWith);
    }
}

void ZRContextMenuBuilder::addDeleteItem(const ZRArray& items, const QString& headerDeleteTitle)
{
    bool byRemoving = false;
    bool orBlacklisting = false;
    // The controller decides whether the items may go and sets the two flags that choose the
    // title. On a refusal nothing follows any more, so separators left at the end by the earlier
    // parts are taken away.
    if (!m_controller.canDragOrDeleteItems(items, &byRemoving, &orBlacklisting)) {
        removeTrailingSeparators(m_menu);
        return;
    }
    QString title = headerDeleteTitle;
    // A title from the header wins. Otherwise removing is tested before blacklisting, so with both
    // flags set the entry reads "Remove from Library...".
    if (title.isNull())
        title = byRemoving   ? ZRLocalizedString("Remove from Library...")
            : orBlacklisting ? ZRLocalizedString("Add to Blacklist")
                             : ZRLocalizedString("Delete");
    addSeparatorIfNecessary(m_menu);
    addItem(title, "deleteItemsFromMenuItem", &ZRMainController::deleteItemsFromMenuItem, items);
}
