// The application's events after launch (activation, reopening, screens, files
// handed over) and quitting: the question about active downloads and conversions,
// and the shutdown in its order (docs/start-up-and-shutdown.md).

#include "app/ZRMainController.h"
#include "app/deleting/ZRItemDeletion.h"

#include "acquisition/ZRILifeMediaLibrary.h"
#include "app/ZRApplication.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/search/ZRSortFunctions.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace {
// The cast is unchecked. It holds because this class is a base part of ZRMainController, so an
// object of it must not be made on its own.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}

// The children of a storage that may be missing; a missing storage is not made.
ZRArray childrenOfStorage(ZRMainController& controller, const QString& role)
{
    const ZRDictionary storage = controller.existingTopLevelStorage(role);
    // A nil storage becomes a new empty array, so callers can test isEmpty and loop without a nil
    // check of their own.
    return storage.isNil() ? ZRArray::create() : ZRLibraryContainer(storage).rawChildren();
}
} // namespace

// --- Activation, reopening, screens ---

void ZRMainControllerApplication::applicationDidBecomeActive()
{
    ZRMainController& controller = controllerOf(this);
    if (!defaults().boolForKey(QStringLiteral("Do Not Listen To Remote Control")))
        controller.startListeningToRemoteControl();
    controller.setSystemEventTapRegistered(
        !controller.currentMovieRepresentation().isNil() || !controller.nextMovieRepresentation().isNil());

    // The three flags start as false and go to the queries by address, so a source that its
    // preference rules out counts as unchanged. One update of the library then serves all sources
    // that changed.
    ZRILifeMediaLibrary& media = ZRILifeMediaLibrary::sharedInstance();
    bool iTunesChanged = false;
    bool photosChanged = false;
    bool apertureChanged = false;
    if (!defaults().boolForKey(QStringLiteral("Ignore iTunes Movies")))
        media.iTunesItemsAfterChange(&iTunesChanged);
    if (!defaults().boolForKey(QStringLiteral("Ignore iPhoto Movies"))) {
        if (media.usesPhotos())
            media.photosItemsAfterChange(&photosChanged);
        else
            media.iPhotoItemsAfterChange(&photosChanged);
    }
    if (defaults().boolForKey(QStringLiteral("Include Aperture Movies")))
        media.apertureItemsAfterChange(&apertureChanged);
    if (iTunesChanged || photosChanged || apertureChanged)
        controller.updateLibraryWhileKeepingSelections();

    // A window that is already visible is left alone. Qt counts a minimised window as visible too,
    // so activation does not restore one; applicationShouldHandleReopen does.
    if (controller.autoDetectAndIncludeNonLibraryFiles() && m_mainWindow && !m_mainWindow->isVisible()
        && !controller.isPresenting()) {
        const bool hasMovie = !controller.currentMovieRepresentation().isNil();
        if (defaults().boolForKey(QStringLiteral("Do Not Show Window On Startup"))) {
            if (hasMovie)
                showMainWindowByFadingIn(false);
        } else {
            // With no movie and nothing selected, row 1 is chosen, the second in the list, which
            // is why at least two entries are needed. The index is checked again because the
            // list's model is asked, not the library.
            if (!hasMovie && selectedLibraryItems().isNil() && controller.library().count() >= 2 && m_libraryList) {
                const QModelIndex row = m_libraryList->model()->index(1, 0);
                if (row.isValid())
                    selectLibraryListRows({ row });
            }
            showMainWindowByFadingIn(false);
        }
    }
}

void ZRMainControllerApplication::applicationDidResignActive()
{
    ZRMainController& controller = controllerOf(this);
    controller.stopListeningToRemoteControl();
    ZRRemoteInterfaceWindow::vanishAndClose();
    controller.setSystemEventTapRegistered(false);
}

void ZRMainControllerApplication::applicationDidChangeScreenParameters()
{
    ZRMainController& controller = controllerOf(this);
    if (controller.isPresenting()) {
        controller.updatePresentationWindowForScreen(nullptr);
        controller.updatePresentationShieldWindows();
    }
    if (ZRRemoteInterfaceWindow::isVisible()) {
        ZRRemoteInterfaceWindow* window = ZRRemoteInterfaceWindow::remoteInterfaceWindow();
        window->sizeToFitForScreen(window->screen(), false);
    }
}

// Goes through the cases in a fixed order, and the first that matches ends the call: a modal
// dialog, a minimised dedicated window, a minimised main window, a visible dedicated window, a
// presentation, then the preferences. Each path returns false, so the result does not tell whether
// a window was shown.
bool ZRMainControllerApplication::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    ZRMainController& controller = controllerOf(this);
    if (QApplication::activeModalWidget())
        return false;
    QWidget* dedicated = controller.dedicatedPlayerWindow();
    // Minimised has to be tested before visible. Qt reports a minimised window as visible, so the
    // isVisible test further down would return and leave it minimised.
    if (dedicated && dedicated->isMinimized()) {
        controller.makeDedicatedPlayerWindowKeyAndOrderFrontByFadingIn(false);
        return false;
    }
    if (m_mainWindow && m_mainWindow->isMinimized()) {
        showMainWindowByFadingIn(false);
        return false;
    }
    if (dedicated && dedicated->isVisible())
        return false;
    if (defaults().boolForKey(QStringLiteral("Show Remote Control Interface On Startup")))
        controller.showRemoteInterface();
    if (controller.isPresenting())
        return false;
    const bool hasMovie = !controller.currentMovieRepresentation().isNil();
    if (defaults().boolForKey(QStringLiteral("Do Not Show Window On Startup"))) {
        if (hasMovie)
            showMainWindowByFadingIn(false);
        return false;
    }
    if (!hasMovie && m_mainWindow && !m_mainWindow->isVisible() && selectedLibraryItems().isNil()
        && controller.library().count() >= 2)
        selectFirstItem();
    showMainWindowByFadingIn(false);
    return false;
}

// --- Files handed over ---

bool ZRMainControllerApplication::applicationOpenFile(const QString& path)
{
    controllerOf(this).openMovieFilesAfterDelay({ path });
    return true;
}

void ZRMainControllerApplication::applicationOpenFiles(const QStringList& paths)
{
    controllerOf(this).openMovieFilesAfterDelay(paths);
}

// --- Quitting ---

void ZRMainControllerApplication::quit(QObject*) { quitGracefully(true); }

// Returns false in one case, when the user declines; nothing has been cancelled by then, so work
// goes on as before. With ask false, or with no downloads and conversions, it goes straight to
// terminate.
bool ZRMainControllerApplication::quitGracefully(bool ask)
{
    ZRMainController& controller = controllerOf(this);
    if (!ask) {
        ZRApplication::terminate(&controller);
        return true;
    }
    const ZRArray downloads = childrenOfStorage(controller, QStringLiteral("Downloads"));
    const ZRArray conversions = childrenOfStorage(controller, QStringLiteral("Conversions"));
    if (downloads.isEmpty() && conversions.isEmpty()) {
        ZRApplication::terminate(&controller);
        return true;
    }
    // Downloads resume unless their container is in the Temporary storage, which is
    // forgotten at quit.
    bool resumable = true;
    // Settles both the wording of the question and how the downloads are cancelled. The container
    // counts as temporary if it is the Temporary storage itself or lies beneath it. Even then the
    // downloads are resumable if "Do Not Forget Playlist On Quit" is set and "Forget Playlist On
    // Close (Hidden)" is not.
    if (!downloads.isEmpty()) {
        const ZRDictionary container = controller.downloadsContainer();
        const ZRDictionary temporary = controller.existingTopLevelStorage(QStringLiteral("Temporary"));
        const bool inTemporary = !temporary.isNil()
            && (container.isIdenticalTo(temporary) || controller.topLevelAncestorOfItem(container).isIdenticalTo(temporary));
        resumable = !inTemporary
            || (defaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit"))
                && !defaults().boolForKey(QStringLiteral("Forget Playlist On Close (Hidden)")));
    }
    QString message;
    if (!downloads.isEmpty()) {
        message = resumable ? ZRLocalizedString("The following downloads are still active and will resume or restart "
                                                "the next time you open Movra, depending on whether the server in "
                                                "question supports resuming downloads:")
                            : ZRLocalizedString("The following downloads are still active and will be discarded:");
        message += QStringLiteral("\n\n") + namesListForItems(downloads, {}, false, QString());
    }
    if (!conversions.isEmpty()) {
        if (!downloads.isEmpty())
            message += QStringLiteral("\n\n");
        message += ZRLocalizedString("The following conversions are still active and will be discarded:")
            + QStringLiteral("\n\n") + namesListForItems(conversions, {}, false, QString());
    }
    message += QStringLiteral("\n\n") + ZRLocalizedString("Do you really want to quit now?");
    // The answer is a position in the button list, and 0 is Quit. Any other value counts as
    // Cancel, so an unexpected result keeps the application open.
    const int answer = runAlert(ZRLocalizedString("Wait! You seem to have forgotten something on the stove..."),
        message, { ZRLocalizedString("Quit"), ZRLocalizedString("Cancel") });
    if (answer != 0)
        return false;
    // Cancelling waits until the user has agreed, because a conversion is discarded by it. Values
    // that hold no movie are passed over.
    for (const ZRValue& conversion : conversions) {
        if (auto movie = movieOf(conversion))
            movie->cancelConversionAndCleanUp(false, false);
    }
    // The resumable value that chose the wording is passed on here, so the downloads are treated
    // as the user was told.
    for (const ZRValue& download : downloads) {
        if (auto movie = movieOf(download))
            movie->cancelDownloadAndCleanUp(false, resumable, false);
    }
    ZRApplication::terminate(&controller);
    return true;
}

// Answers true in all cases, so a quit cannot be refused here; quitGracefully is the place where
// the user can still say no. Crawling stops first, then the playing time and the Temporary storage
// are dealt with, and the save comes after them so that it takes in their changes.
bool ZRMainControllerApplication::applicationShouldTerminate(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    // Sort prefixes typed less than a second ago are stored and applied.
    controller.invalidateSortPrefixesIfPending();
    // 1 to 4.
    controller.setSystemEventTapRegistered(false);
    // Crawling ends before step 7 deletes items and step 8 saves, since a crawl still running
    // could change the library under them.
    controller.invalidateCrawlerServer();
    controller.stopCrawlingAndWaitUntilDone(true);
    controller.stopListeningToRemoteControl();
    // 5.
    if (auto movie = movieOf(controller.currentMovieRepresentation()))
        movie->saveCurrentTime();
    // 6.
    saveVisibleGroupViewRects();
    // 7. An end the user did not ask for (a signal, the end of the session) asks
    // nothing: nobody may be there to answer, and the process would be killed with
    // its library unsaved. The movies then stay, and the question waits.
    const bool userQuits = !(sender && (sender == QCoreApplication::instance() || sender->inherits("ZRTerminationSignals")));
    const ZRArray temporaryChildren = childrenOfStorage(controller, QStringLiteral("Temporary"));
    const bool confirmed = defaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit (Confirmed)"));
    // Three things must hold: the movies are not to be kept, there are some, and either the
    // question was settled at an earlier quit or a user is there to answer it.
    if (!defaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit")) && !temporaryChildren.isEmpty()
        && (confirmed || userQuits)) {
        bool clear = true;
        // The question is put once. "Retain movies" sets both preferences, so later quits skip
        // this block; the other answer sets the confirmed one alone, so later quits clear without
        // asking.
        if (!confirmed) {
            QApplication::beep();
            // Here 0 is the button that keeps the movies, the reverse of the question in
            // quitGracefully, where 0 goes ahead.
            const int answer = runAlert(ZRLocalizedString("Clear Temporary Storage?"),
                ZRLocalizedString("Movra is currently configured to clear its Temporary Storage when you quit. Would "
                                  "you rather retain those movies that are currently stored there?"),
                { ZRLocalizedString("Retain movies"), ZRLocalizedString("Clear Temporary Storage") });
            defaults().setBool(true, QStringLiteral("Do Not Forget Playlist On Quit (Confirmed)"));
            if (answer == 0) {
                defaults().setBool(true, QStringLiteral("Do Not Forget Playlist On Quit"));
                clear = false;
            }
        }
        // Nor can such an end ask whether files go to the Trash: the movies then
        // stay until the user quits.
        if (clear && (userQuits || !ZRItemDeletion(controller, false, true, false).wouldAskTrashQuestion(temporaryChildren)))
            deleteItems(temporaryChildren.copy(), false, true, false);
    }
    // 8. A library that was never loaded is never saved (the save refuses it).
    controller.saveLibraryAndCleanUpCoverAndPosterImages(
        defaults().boolForKey(QStringLiteral("Clean Up Cached Images")) || ZRIsShiftHeld(), true);
    // 9.
    if (defaults().boolForKey(QStringLiteral("Forget Rotation")))
        defaults().removeObjectForKey(QStringLiteral("Rotated Movies"));
    // 10.
    runScriptsForTimeKey(QStringLiteral("Termination Scripts"));
    // 11.
    return true;
}

// --- Names lists ---

QString ZRMainControllerApplication::namesListForItems(
    const ZRArray& items, const QStringList& files, bool listReadablePaths, const QString& relativeToPath)
{
    // Whether items is nil decides the branch. An empty array still counts as given, and the files
    // are then ignored.
    ZRMainController& controller = controllerOf(this);
    QStringList lines;
    const auto readable = [&](const QString& path, const QString& libraryFolder) {
        const QString base = relativeToPath.isEmpty() ? libraryFolder : relativeToPath;
        return base.isEmpty() ? QString() : readablePathRepresentationRelativeToPath(path, base, true, true);
    };
    if (!items.isNil()) {
        // The copy is what gets sorted, so the caller's array, such as the children of a storage,
        // keeps its order.
        ZRArray sorted = items.copy();
        ZRSortLibraryItemArray(sorted, &ZRCompareLibraryItems, nullptr);
        for (const ZRValue& node : sorted) {
            auto item = ZRLibraryItemFromValue(node);
            if (!item)
                continue;
            QString text;
            if (listReadablePaths && !item->path().isEmpty())
                text = readable(item->path(), controller.libraryFolderForItem(node));
            lines.append(text.isEmpty() ? item->displayName() : text);
        }
    } else {
        QStringList paths = files;
        std::stable_sort(
            paths.begin(), paths.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
        for (const QString& path : std::as_const(paths)) {
            QString text;
            if (listReadablePaths)
                text = readable(path, controller.libraryFolderForPath(path));
            lines.append(text.isEmpty() ? displayFileName(path) : text);
        }
    }
    const qsizetype count = lines.count();
    // At most ten lines come out. Ten names are listed in full; with eleven, nine are listed and
    // the last line says "(2 more)", so the remainder is never a single name. No names give an
    // empty text.
    const qsizetype listed = count <= 10 ? count : 9;
    QStringList shown;
    for (qsizetype index = 0; index < listed; ++index)
        shown.append(spacedBulletString() + lines.at(index));
    if (listed < count)
        shown.append(spacedBulletString() + ZRLocalizedString("(%1 more)").arg(count - 9));
    return shown.join(QLatin1Char('\n'));
}
