// The application controller's part of opening and adding movies: files, folders,
// URLs and online results reach the library here (ZRMainControllerAcquisition.h
// declares the operations), and the Open, Add and Open URL panels and the browser
// integration page start them.

#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/opening/ZRMutableArrayExtensions.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/ZRResources.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/gui/ZROpenPanel.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

// Expects a suffix already in lower case, since the comparison is exact.
bool isLibraryIndexExtension(const QString& lowercaseSuffix)
{
    return lowercaseSuffix == QLatin1String("libraryindex") || lowercaseSuffix == QLatin1String("movralibrary")
        || lowercaseSuffix == QLatin1String("tessalylibrary");
}

// The folders an index file lies in when it belongs to a library: the settings
// folder, encapsulated ("Movra.library", as this version keeps it) or plain ("Movra",
// as the earlier product kept it with "Do Not Encapsulate Settings").
bool isLibrarySettingsFolderName(const QString& name)
{
    return name == QLatin1String("Movra") || name == QLatin1String("Tessaly") || name == QLatin1String("Movra.library")
        || name == QLatin1String("Tessaly.library");
}

bool defaultsBool(const char* key) { return ZRUserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key)); }

// Works on its own copy, so the caller's list keeps its order.
QList<QUrl> sortedURLs(QList<QUrl> urls)
{
    std::sort(urls.begin(), urls.end(), [](const QUrl& a, const QUrl& b) { return ZRSortURLs(a, b) < 0; });
    return urls;
}

// The URLs a duplicate may have, by the rule of the tree's URL search: file URLs
// by their paths, other URLs as they are.
struct ZRURLKeys {
    // Sets make the check of a movie one lookup, however many URLs are being added, so the tree
    // needs to be walked only once.
    explicit ZRURLKeys(const QList<QUrl>& urls)
    {
        for (const QUrl& url : urls) {
            if (url.isLocalFile())
                paths.insert(url.toLocalFile());
            else
                others.insert(url);
        }
    }
    bool matches(ZRMovieRepresentationPrototype& movie) const
    {
        const QUrl url = movie.URL();
        // The emptiness test comes first so that a movie's path isn't asked for when no file URL
        // is wanted.
        if (url.isLocalFile())
            return !paths.isEmpty() && paths.contains(movie.path());
        return !others.isEmpty() && others.contains(url);
    }
    bool isEmpty() const { return paths.isEmpty() && others.isEmpty(); }
    QSet<QString> paths;
    QSet<QUrl> others;
};

// Each list of the subtree (smart groups aside) with the indexes of the movies in
// it that match, found in one walk.
void collectDuplicates(const ZRArray& list, const ZRURLKeys& keys, QList<std::pair<ZRArray, QList<qsizetype>>>& found)
{
    // Filled in scan order and therefore ascending and without repeats, which
    // removeObjectsAtIndexes depends on.
    QList<qsizetype> indexes;
    for (qsizetype index = 0; index < list.count(); ++index) {
        const ZRValue element = list.objectAtIndex(index);
        if (ZRLibraryContainer::isContainerValue(element)) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(element);
            if (!container.isSmartGroup())
                collectDuplicates(container.rawChildren(), keys, found);
        } else if (const auto movie = element.objectAs<ZRMovieRepresentationPrototype>(); movie && keys.matches(*movie)) {
            indexes.append(index);
        }
    }
    // The list itself is kept beside its indexes, so a later removal acts on the tree. Each list
    // with matches gets one entry of its own, and nothing is removed during the walk, so the
    // indexes stay valid.
    if (!indexes.isEmpty())
        found.append({ list, indexes });
}

// Removes the elements at the ascending indexes in one pass.
void removeObjectsAtIndexes(ZRArray list, const QList<qsizetype>& indexes)
{
    QList<ZRValue>& elements = list.mutableList();
    qsizetype kept = 0;
    qsizetype next = 0;
    // Kept elements slide down over the removed ones. With a, b, c, d and the indexes 1 and 2, a
    // stays, d moves from 3 to 1, and the resize to 2 cuts off the rest. An index out of order
    // would never be matched, and those after it would stay too.
    for (qsizetype index = 0; index < elements.size(); ++index) {
        if (next < indexes.size() && indexes.at(next) == index) {
            ++next;
            continue;
        }
        // Nothing has been removed yet while both are equal, and an element must not be moved onto
        // itself.
        if (kept != index)
            elements[kept] = std::move(elements[index]);
        ++kept;
    }
    elements.resize(kept);
}

// Inserts the elements at the index as one block (one move of the list's tail,
// however many there are).
void insertObjectsAtIndex(ZRArray list, const QList<ZRValue>& values, qsizetype index)
{
    QList<ZRValue>& elements = list.mutableList();
    // A negative index lands at the front here, so a caller that uses -1 for appending must handle
    // that case itself. Too large an index means the end.
    index = std::clamp<qsizetype>(index, 0, elements.size());
    QList<ZRValue> joined;
    joined.reserve(elements.size() + values.size());
    joined.append(elements.mid(0, index));
    joined.append(values);
    joined.append(elements.mid(index));
    elements = std::move(joined);
}

QString localizedModeTitle(bool adding) { return adding ? ZRLocalizedString("Add") : ZRLocalizedString("Open"); }
} // namespace

// --- Opening ---

bool ZRMainControllerAcquisition::openMoviesWithURLs(
    const QList<QUrl>& urls, const QStringList& paths, const ZRArray& onlineStubs, ZRArray* getMovieRepresentations)
{
    // Paths take precedence over stubs, and stubs over URLs. Whatever the source, the result is
    // one list of movie URLs, which addLibraryItems puts into the tree. True means that the first
    // new movie was chosen; false can also come back after movies were added.
    ZRMainController& controller = controllerOf(this);
    QList<QUrl> movieURLs;
    ZRArray libraryItems = ZRArray::create();
    const bool fromOnlineStubs = paths.isEmpty() && !onlineStubs.isNil() && !onlineStubs.isEmpty();
    if (!paths.isEmpty()) {
        for (const QString& path : paths) {
            // The first library that can be switched to ends the whole opening, and the paths
            // after it are not looked at. A refused one has already beeped and does not stop the
            // loop.
            if (openLibraryAtPath(path) == ZRLibraryPathOpening::Switched)
                return false;
        }
        addMovieURLsFromPaths(movieURLs, paths, QString(), &libraryItems);
        if (libraryItems.isEmpty())
            return endOpenWithoutMovie();
    } else {
        QList<QUrl> given = urls;
        if (fromOnlineStubs) {
            given.clear();
            for (const ZRValue& value : onlineStubs) {
                const auto stub = value.objectAs<ZRMovieRepresentationPrototype>();
                // A stub without a URL is left out, which makes the counts differ further down and
                // keeps the stubs' properties from being transferred.
                if (const QUrl url = stub ? stub->URL() : QUrl(); !url.isEmpty())
                    given.append(url);
            }
        }
        if (!addMovieURLs(movieURLs, given))
            return endOpenWithoutMovie();
    }
    if (movieURLs.isEmpty())
        return endOpenWithoutMovie();
    // Stubs keep their order because transferOnlineStubProperties pairs them with the movies by
    // position.
    if (!fromOnlineStubs)
        movieURLs = sortedURLs(movieURLs);

    // From here on the freeze must be ended on every way out: it is released once a movie has been
    // chosen, and unfrozen otherwise.
    controller.freezeSelections();
    const ZRDictionary temporary = controller.temporaryStorage();
    if (defaultsBool("Forget Playlist On Add (Hidden)")) {
        // A copy, because deleting the items changes the very list they would be read from.
        const ZRArray forgotten = ZRLibraryContainer(temporary).rawChildren().copy();
        if (!forgotten.isEmpty())
            controller.deleteItems(forgotten, false, true, false);
    }
    ZRArray movies = ZRArray::create();
    // The index -1 appends: movies that are downloading go to the downloads container, the others
    // to the Temporary storage. Given library items go to the Temporary storage in any case.
    addLibraryItems(libraryItems, movieURLs, ZRLibraryContainer(controller.downloadsContainer()).rawChildren(),
        ZRLibraryContainer(temporary).rawChildren(), -1, &movies);
    // Only equal counts let the stub at a position be taken as the source of the movie there.
    if (fromOnlineStubs && onlineStubs.count() == movies.count())
        transferOnlineStubProperties(onlineStubs, movies);
    controller.updateLibraryAndInvalidateDependencies(true, false, true);
    controller.saveLibrarySoon();

    if (!movies.isEmpty()) {
        if (getMovieRepresentations)
            *getMovieRepresentations = movies;
        const ZRValue first = movies.firstObject();
        const auto movie = first.objectAs<ZRMovieRepresentationPrototype>();
        // Only the first movie is chosen. While it is still downloading nothing is chosen, and the
        // call ends as if no movie had been opened, though the movies stay in the library.
        if (movie && !movie->isDownloading()
            && controller.chooseMovieRepresentation(first, QUrl(), true, !defaultsBool("Do Not Play On Open"), false)) {
            controller.releaseFrozenSelections();
            return true;
        }
    }
    controller.unfreezeSelections();
    return endOpenWithoutMovie();
}

// Recognizes a settings folder or an index file by its name alone, then checks its surroundings.
// The library folder is the parent of the settings folder: both /Films/Movra.library and an index
// file inside it lead to /Films.
ZRMainControllerAcquisition::ZRLibraryPathOpening ZRMainControllerAcquisition::openLibraryAtPath(const QString& path)
{
    const QFileInfo info(path);
    if (path.endsWith(QLatin1String("/Movra.library")) || path.endsWith(QLatin1String("/Tessaly.library"))) {
        const QFileInfo parent(info.absolutePath());
        // The database path stays empty here, as no particular index file was picked.
        if (info.isDir() && parent.isDir()) {
            switchToLibrary(parent.absoluteFilePath(), QString());
            return ZRLibraryPathOpening::Switched;
        }
        ZRLog(QStringLiteral("<%1> appears to be an Movra library, but doesn't have proper surroundings").arg(path));
        QApplication::beep();
        return ZRLibraryPathOpening::Refused;
    }
    if (isLibraryIndexExtension(info.suffix().toLower())) {
        const QFileInfo enclosing(info.absolutePath());
        const QFileInfo parent(enclosing.absolutePath());
        // The name of the enclosing folder is what ties an index file to a library; without this
        // test a stray copy would turn the folder two levels above it into the library folder.
        if (isLibrarySettingsFolderName(enclosing.fileName()) && parent.isDir()) {
            switchToLibrary(parent.absoluteFilePath(), info.absoluteFilePath());
            return ZRLibraryPathOpening::Switched;
        }
        ZRLog(QStringLiteral("<%1> appears to be a Movra library, but doesn't have proper surroundings").arg(path));
        QApplication::beep();
        return ZRLibraryPathOpening::Refused;
    }
    return ZRLibraryPathOpening::NotALibrary;
}

void ZRMainControllerAcquisition::switchToLibrary(const QString& folder, const QString& databasePath)
{
    ZRMainController& controller = controllerOf(this);
    // The location is set first, so the window comes up after the switch has been requested. The
    // flag is cleared once used, so a later switch doesn't show the window again.
    controller.setLibraryLocation(folder, databasePath, false, true);
    if (m_openWindowAfterDelay) {
        controller.showMainWindowIfNotVisible();
        m_openWindowAfterDelay = false;
    }
}

// Returns false in each case, so that callers can end with it directly. The window is shown only
// for a delayed opening, which would otherwise leave the user with nothing on screen.
bool ZRMainControllerAcquisition::endOpenWithoutMovie()
{
    if (m_openWindowAfterDelay) {
        controllerOf(this).showMainOrPlayerWindowIfNotVisible();
        m_openWindowAfterDelay = false;
    }
    return false;
}

// Both lists must have the same length and order, since only the movies' count bounds the loop.
// Pairs in which either side isn't a ZRMovieRepresentationOriginal are skipped.
void ZRMainControllerAcquisition::transferOnlineStubProperties(const ZRArray& stubs, const ZRArray& movies)
{
    for (qsizetype index = 0; index < movies.count(); ++index) {
        const auto movie = movies.objectAtIndex(index).objectAs<ZRMovieRepresentationOriginal>();
        const auto stub = stubs.objectAtIndex(index).objectAs<ZRMovieRepresentationOriginal>();
        if (!movie || !stub)
            continue;
        movie->setUniqueLibraryID(stub->uniqueLibraryID());
        const ZRDictionary stubSettings = stub->userSettings();
        if (!stubSettings.stringForKey(ZRMovieUserSettings::Name).isEmpty())
            movie->setDisplayName(stubSettings.stringForKey(ZRMovieUserSettings::Name));
        // Copied only if the stub's settings hold a timestamp; otherwise the movie keeps its own
        // date.
        if (stubSettings.containsKey(ZRMovieUserSettings::AddedTimestamp))
            movie->setDate(stub->date());
        // The poster the stub holds already; none is made for it.
        const QImage poster = stub->posterImageInstanceOnly(true, false, false, false);
        if (!poster.isNull())
            movie->setPosterImage(poster, true);
        const QString description = stubSettings.stringForKey(ZRMovieUserSettings::WebMovieDescription);
        if (!description.isEmpty())
            movie->userSettings().setObject(description, ZRMovieUserSettings::WebMovieDescription);
    }
}

void ZRMainControllerAcquisition::openMovies(const QList<QUrl>& urls) { openMoviesWithURLs(urls, {}, ZRArray(), nullptr); }

void ZRMainControllerAcquisition::openMovieFiles(const QStringList& paths)
{
    openMoviesWithURLs({}, paths, ZRArray(), nullptr);
}

void ZRMainControllerAcquisition::openMoviesAfterDelay(const QList<QUrl>& urls)
{
    // Set at once, although the opening runs later: the opening reads it to decide whether it must
    // bring up a window itself.
    m_openWindowAfterDelay = true;
    ZRMainController& controller = controllerOf(this);
    // Each hand-over keeps its own list (a delayed request of one name would drop an
    // earlier one still waiting).
    QTimer::singleShot(0, &controller, [&controller, urls] { controller.openMovies(urls); });
}

void ZRMainControllerAcquisition::openMovieFilesAfterDelay(const QStringList& paths)
{
    m_openWindowAfterDelay = true;
    ZRMainController& controller = controllerOf(this);
    // The zero delay runs the opening from the event loop, after the current event has been
    // handled. With the controller as context, the call is dropped if the controller is gone by
    // then.
    QTimer::singleShot(0, &controller, [&controller, paths] { controller.openMovieFiles(paths); });
}

// --- Adding into the tree ---

bool ZRMainControllerAcquisition::addLibraryItems(const ZRArray& libraryItems, const QList<QUrl>& urls,
    const ZRArray& downloadSiblings, const ZRArray& defaultSiblings, qsizetype index,
    ZRArray* collectMovieRepresentations)
{
    // New movies are appended to the caller's array if there is one. The count before tells them
    // apart from those already in it, both for the result and for the crawlers.
    ZRArray collected
        = collectMovieRepresentations && !collectMovieRepresentations->isNil() ? *collectMovieRepresentations : ZRArray::create();
    const qsizetype countBefore = collected.count();
    // Must come before anything is inserted, or the new movies would match their own URLs and be
    // removed again. The returned index makes up for removed elements.
    index = removeTemporaryDuplicatesOfURLs(urls, defaultSiblings, index);

    QList<ZRValue> inserted;
    ZRArray defaultList = defaultSiblings;
    if (libraryItems.isNil() || libraryItems.isEmpty()) {
        for (const QUrl& url : urls) {
            const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithURL(url);
            if (!movie)
                continue;
            const ZRValue value(movie);
            // With a real index everything goes into the default list as one block, downloads
            // included; the downloads list is used only when appending.
            if (index >= 0)
                inserted.append(value);
            else if (!downloadSiblings.isNil() && movie->isDownloading())
                ZRArray(downloadSiblings).addObject(value);
            else
                defaultList.addObject(value);
            collected.addObject(value);
        }
    } else {
        // The URLs play no part in this branch apart from the removal of duplicates above. A
        // container is inserted whole, but the movies inside it are what is collected, so that
        // each gets its crawler.
        for (const ZRValue& item : libraryItems) {
            if (index >= 0)
                inserted.append(item);
            else
                defaultList.addObject(item);
            if (ZRLibraryContainer::isContainerValue(item))
                collected.addObjectsFromArray(ZRLibraryContainer::fromValue(item).allUnproxiedMovieChildren());
            else
                collected.addObject(item);
        }
    }
    if (!inserted.isEmpty())
        insertObjectsAtIndex(defaultList, inserted, index);
    if (collectMovieRepresentations)
        *collectMovieRepresentations = collected;
    if (collected.count() == countBefore)
        return false;
    // Starts behind the movies the caller brought along, so those aren't queued a second time.
    for (qsizetype position = countBefore; position < collected.count(); ++position)
        addCrawler(collected.objectAtIndex(position));
    continueCrawling();
    return true;
}

qsizetype ZRMainControllerAcquisition::removeTemporaryDuplicatesOfURLs(
    const QList<QUrl>& urls, const ZRArray& defaultSiblings, qsizetype index)
{
    const ZRURLKeys keys(urls);
    if (keys.isEmpty())
        return index;
    // One walk of the Temporary storage finds every duplicate of every URL; each
    // list then loses them in one pass, and the insertion point moves up by those
    // of the default list that lay before it.
    QList<std::pair<ZRArray, QList<qsizetype>>> found;
    collectDuplicates(ZRLibraryContainer(controllerOf(this).temporaryStorage()).rawChildren(), keys, found);
    for (const auto& [list, indexes] : found) {
        // With index 5 and the indexes 1, 3 and 7 removed, two lay before it and the result is 3.
        // An index of -1 or 0 has nothing before it and stays, as does one into a list outside the
        // Temporary storage.
        if (index > 0 && list.isIdenticalTo(defaultSiblings))
            index -= std::count_if(indexes.begin(), indexes.end(), [index](qsizetype removed) { return removed < index; });
        removeObjectsAtIndexes(list, indexes);
    }
    return index;
}

// --- The Open and Add panel ---

void ZRMainControllerAcquisition::openFile(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // Tag 1 adds to the downloads container; another tag opens and plays. One panel serves both
    // and differs only in its title and prompt.
    const bool adding = tagOfItem(sender) == 1;
    ZROpenPanel panel(controller.mainWindow());
    panel.setWindowTitle(localizedModeTitle(adding));
    panel.setPrompt(localizedModeTitle(adding));
    panel.setAllowsMultipleSelection(true);
    panel.setCanCreateDirectories(false);
    panel.setCanChooseDirectories(true);
    panel.setCanChooseFiles(true);
    panel.setResolvesAliases(true);
    panel.setShouldShowFilename([&controller, &panel](const QString& path) { return controller.panel(&panel, path); });
    std::optional<QList<QUrl>> chosen;
    // A runner that has been set takes the place of the modal panel. No value means cancelled, and
    // like an empty choice it ends without a beep.
    if (m_openFilePanelRunner)
        chosen = m_openFilePanelRunner(panel);
    else if (panel.runModal())
        chosen = panel.URLs();
    if (!chosen || chosen->isEmpty())
        return;
    if (adding) {
        // A drop at the end of the downloads container; the refresh that the views'
        // drops make shows the new movies there.
        const ZRDictionary downloads = controller.downloadsContainer();
        controller.freezeSelections();
        // A failed drop still has to end the freeze before leaving, but needs no refresh of the
        // library.
        if (!controller.dropFileURLs(*chosen, nullptr, -1, ZRLibraryContainer(downloads).rawChildren(), downloads, false)) {
            controller.releaseFrozenSelections();
            QApplication::beep();
            return;
        }
        controller.updateLibraryAndInvalidateDependencies(true, false, true);
        controller.unfreezeSelections();
        // Comes after the unfreezing, so that the downloads container ends up selected whatever
        // selection that leaves.
        controller.selectLibraryItem(downloads);
        return;
    }
    if (!openMoviesWithURLs(*chosen, {}, ZRArray(), nullptr)) {
        QApplication::beep();
        return;
    }
    if (QWidget* playerView = controller.playerView())
        playerView->update();
    controller.showMainOrPlayerWindowIfNotVisible();
}

// --- The Open URL panel ---

void ZRMainControllerAcquisition::openURL(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    // The interface file is loaded on the first use only. The test after it covers a load that
    // succeeded without providing both the panel and its text view.
    if (!m_openURLPanel && !ZRInterfaceFile::loadNibNamed(QStringLiteral("URL"), &controller))
        return;
    if (!m_openURLPanel || !m_openURLTextView)
        return;
    // Only a hidden panel is centred; one already open stays where the user put it. The frame
    // geometry includes the title bar, and move places that same frame, so the whole window is
    // centred.
    if (!m_openURLPanel->isVisible()) {
        const QScreen* screen = m_openURLPanel->screen() ? m_openURLPanel->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = m_openURLPanel->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_openURLPanel->move(frame.topLeft());
        }
    }
    m_openURLTextView->clear();
    m_openURLPanel->show();
    m_openURLPanel->raise();
    m_openURLPanel->activateWindow();
    m_openURLTextView->setFocus(Qt::OtherFocusReason);
}

void ZRMainControllerAcquisition::openURLOK(QObject*)
{
    ZRMainController& controller = controllerOf(this);
    if (!m_openURLPanel || !m_openURLTextView)
        return;
    m_openURLPanel->close();
    QList<QUrl> urls;
    // Each line is one URL, and blank lines are skipped. Text such as film.mov parses as a URL but
    // has no scheme, so it is dropped without a message.
    for (const QString& line : m_openURLTextView->toPlainText().split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            urls.append(url);
    }
    // Also reached with an empty list when no line was usable; the opening then ends without a
    // movie and nothing more is shown.
    if (!openMoviesWithURLs(urls, {}, ZRArray(), nullptr))
        return;
    if (QWidget* playerView = controller.playerView())
        playerView->update();
    controller.showMainOrPlayerWindowIfNotVisible();
}

void ZRMainControllerAcquisition::openURLCancel(QObject*)
{
    if (m_openURLPanel)
        m_openURLPanel->close();
}

// --- Browser integration ---

void ZRMainControllerAcquisition::integrateWithBrowser(QObject*)
{
    const QString page = ZRPathForResource(QStringLiteral("Browser"), QStringLiteral("html"));
    if (page.isEmpty()) {
        ZRLog(QStringLiteral("cannot find <Browser.html>"));
        QApplication::beep();
        return;
    }
    const QUrl pageURL = QUrl::fromLocalFile(page);
    // The page is a local file, which the desktop may assign to an editor or viewer by its type.
    // Asking for the http handler reaches the browser itself; the general way is left for when
    // there is none or it doesn't start.
    const std::optional<ZRDesktopEntry> browser = ZRDesktopEntry::defaultEntryForURLScheme(QStringLiteral("http"));
    if (browser && browser->launchWithURLs({ pageURL }))
        return;
    QDesktopServices::openUrl(pageURL);
}
