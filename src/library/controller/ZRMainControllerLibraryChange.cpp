// Changing the library folder and the debounced save of the library facet.

#include "library/controller/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

void ZRMainControllerLibrary::saveLibrarySoon()
{
    // A new request replaces the pending one, so a burst of changes ends in one save
    // after the last of them; an explicit save cancels the pending request.
    ZRMainController& controller = controllerOf(this);
    ZRDelayedPerformer::performSelector(
        &controller, QStringLiteral("saveLibrary"), [this] { saveLibrary(); }, m_saveLibrarySoonDelay);
}

void ZRMainControllerLibrary::setLibraryLocation(
    const QString& folder, const QString& databasePath, bool fadeOutWhileSwitching, bool saveFirst)
{
    if (folder.isEmpty())
        return;
    ZRMainController& controller = controllerOf(this);

    // The playback position of the movie being left.
    if (const auto current = controller.currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>())
        current->saveCurrentTime();

    // The folder being left is recorded only when its library was saved.
    if (saveFirst && saveLibrary())
        saveLibraryFolders(libraryFolders());

    ZRMainWindow* window = controller.mainWindow();
    if (fadeOutWhileSwitching && window)
        window->hide();

    defaults().setObject(stringByAbbreviatingWithTildeInPath(folder), QStringLiteral("Library Path"));
    saveLibraryFolders(libraryFolders());

    controller.selectLibraryItems(ZRArray());

    // Loads the tree and the library's settings sections, and refreshes.
    loadLibraryWithDatabase(databasePath, false);

    // The interface follows the settings just loaded.
    controller.resizeMainWindowForGroupViewing();
    controller.updateBlacklistAttributes();
    controller.setMissingMoviesMode(
        int(defaults().integerForKey(QStringLiteral("Missing Movies Mode"))), false, true, false);
    controller.updateDownloadsContainerSelector();

    updateLibraryAndInvalidateDependencies(true, false, false);

    if (library().count() > 0)
        controller.setLibrarySelectionFromUserDefaultsOrSelectFirstItem();

    if (fadeOutWhileSwitching && window)
        controller.showMainWindowByFadingIn(true);

    controller.autoDetectAndIncludeNonLibraryFiles();
}
