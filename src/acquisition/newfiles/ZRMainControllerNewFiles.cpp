// New files in the library folders: finding the files the library doesn't know
// yet, offering them, and adding them into containers that mirror their folders.
#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/newfiles/ZRNewFilesAlert.h"
#include "app/ZRMainController.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>

#include <algorithm>
#include <vector>

namespace {
// The cast is unchecked, so the facet must be the base part of a real ZRMainController, never an
// object built on its own.
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Maps a tilde-abbreviated folder path to that folder's modification date, in seconds since the
// reference date.
const QString kTimestampsKey = QStringLiteral("Library Check Timestamps");

// Whether the library holds a movie at the path (its index holds precomposed paths).
bool isKnownPath(const ZRMainController& controller, const QString& path)
{
    // A file system may hand out decomposed names, such as an e followed by a combining accent,
    // which would miss a precomposed key. The path as given is tried second.
    const ZRLibraryItemIndex& byPath = controller.movieRepresentationsByPath();
    return byPath.containsKey(path.normalized(QString::NormalizationForm_C)) || byPath.containsKey(path);
}

// Library folders on a volume other than the start-up disk.
bool isOnExternalVolume(const QString& folder) { return volumePath(folder) != QLatin1String("/"); }

// The first container (no smart group) of the name among the children, else a new
// one appended to them (before the last element of the top-level list).
// The folder container of the name among the siblings, made when missing.
ZRDictionary folderContainer(ZRMainController& controller, ZRArray& siblings, const QString& name)
{
    // The first match in list order wins and names are compared exactly, so a container shown
    // under another name is not found and the folder gets a new one.
    for (const ZRValue& child : siblings) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(child);
        if (!container.isNil() && !container.isSmartGroup() && container.displayName() == name)
            return container.record();
    }
    ZRLibraryContainer container = ZRLibraryContainer::create(name);
    const ZRArray topLevel = controller.library();
    // The identity of the list counts, not equal contents. With four top-level elements the new
    // container goes in at index 3 and the last one stays last; an empty list takes the other
    // branch, as count - 1 would be -1.
    if (siblings.isIdenticalTo(topLevel) && !siblings.isEmpty())
        siblings.insertObject(container.record(), siblings.count() - 1);
    else
        siblings.addObject(container.record());
    return container.record();
}

// Movies added to one parent, with the parent's chain up to its storage.
struct AddedRun {
    ZRArray items;
    ZRArray ancestors;
};
} // namespace

// Walks the folder depth first and appends each unknown file to the list. Subfolders go through
// the same method, so the date check and the skip rules apply at each level.
void ZRMainControllerAcquisition::collectNonLibraryFiles(
    QStringList& list, const QString& folder, const QString& settingsFolder)
{
    ZRMainController& controller = controllerOf(this);
    // Stays nil while the date check is off; nil at the end means that nothing is written.
    ZRDictionary timestamps;
    QString timestampKey;
    if (defaults().boolForKey(QStringLiteral("Check For Non-Library Files Via Top-Level Modification Date"))) {
        const std::optional<ZRDate> date = isFolderPath(folder) ? modificationDateFromPath(folder) : std::nullopt;
        if (!date)
            return;
        timestampKey = stringByAbbreviatingWithTildeInPath(folder);
        const double seconds = date->secondsSinceReferenceDate();
        const ZRDictionary stored = defaults().dictionaryForKey(kTimestampsKey);
        const ZRValue recorded = stored.isNil() ? ZRValue() : stored.objectForKey(timestampKey);
        // The dates are doubles, so they are compared with a tolerance: 1000.05 against a recorded
        // 1000.00 counts as unchanged, 1000.20 does not. An unchanged folder is left with
        // everything below it, so its subfolders are not visited either.
        if (recorded.isNumber() && std::abs(recorded.doubleValue() - seconds) < 0.1) {
            ZRDebugLog(QStringLiteral("skipping non-library file check for folder: %1").arg(timestampKey));
            return;
        }
        timestamps = stored.isNil() ? ZRDictionary::create() : stored.copy();
        timestamps.setDouble(seconds, timestampKey);
    }

    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        bool isSequence = false;
        const QString path = itemPathWithBasePath(name, folder, &isSequence, true, true);
        // The marker text is looked for in the whole path, in upper or lower case, so a folder
        // named "Trailers (No Auto-Check)" is skipped together with its contents.
        if (path.isEmpty() || isEqualToPath(path, settingsFolder) || isKnownPath(controller, path)
            || isAliasPath(path) || path.contains(QLatin1String("no auto-check"), Qt::CaseInsensitive))
            continue;
        // Only plain folders are walked; a package or a sequence is listed as one item even where
        // it is a folder on disk.
        if (!isSequence && isFolderPath(path) && !isPackagePath(path)) {
            collectNonLibraryFiles(list, path, settingsFolder);
        } else {
            list.append(path);
            // Without the table no date is recorded for this folder, so the next check looks
            // through it again instead of skipping it.
            timestamps = ZRDictionary(); // this folder had something new
        }
    }

    // The table as this level saw it before its subfolders: a parent's write
    // replaces what they wrote.
    if (!timestamps.isNil())
        defaults().setObject(timestamps, kTimestampsKey);
}

QStringList ZRMainControllerAcquisition::nonLibraryFilesFromAllVolumes(bool includeExternalVolumes)
{
    ZRMainController& controller = controllerOf(this);
    const QString settingsFolder = controller.librarySettingsPath();
    QStringList found;
    for (const QString& folder : controller.libraryPaths()) {
        if (!includeExternalVolumes && isOnExternalVolume(folder))
            continue;
        collectNonLibraryFiles(found, folder, settingsFolder);
    }
    found.removeIf([&controller](const QString& path) { return isKnownPath(controller, path); });
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return found;
}

// Returns false only for an empty list. Declining, blacklisting or ending up with no usable file
// also gives true, so the result does not tell whether movies were added.
bool ZRMainControllerAcquisition::includeNonLibraryFiles(
    const QStringList& paths, bool askForPermission, bool mayChangeAutoDetectSetting)
{
    if (paths.isEmpty())
        return false;
    ZRMainController& controller = controllerOf(this);
    if (askForPermission) {
        const QString message
            = ZRLocalizedString("The following files are located inside your library folder, but not yet part of your "
                                "library:\n\n%1\n\nDo you want to add them to your library?")
                  .arg(controller.namesListForItems(ZRArray(), paths, true, QString()));
        // The answer is an index into this list, and the tests below depend on its order: with the
        // setting offered, 1 is never check and 2 is blacklist; without it, 1 is blacklist.
        QStringList buttons { ZRLocalizedString("Add files") };
        if (mayChangeAutoDetectSetting)
            buttons << ZRLocalizedString("Never check for new files") << ZRLocalizedString("Blacklist files");
        else
            buttons << ZRLocalizedString("Blacklist files");
        const QString title = ZRLocalizedString("Found New Files in Library Folder");
        const int answer = controller.hasLibraryAlertRunner()
            ? controller.runAlert(title, message, buttons)
            : ZRNewFilesAlert::run(title, message, buttons, controller.mainWindow());
        if (answer != 0) {
            if (mayChangeAutoDetectSetting && answer == 1) {
                defaults().setBool(true, QStringLiteral("Do Not Check For Non-Library Files"));
                // The default is the negative of the switch, so storing true goes with an
                // unchecked box. A control that isn't there gives null and is passed over.
                if (auto* check = qobject_cast<QAbstractButton*>(
                        controller.preferencesControl(QStringLiteral("checkForNonLibraryFilesSwitch"))))
                    check->setChecked(false);
                if (QWidget* selector = controller.preferencesControl(QStringLiteral("nonLibraryFilesProcedureSelector")))
                    selector->setEnabled(false);
            } else {
                controller.addBlacklistPaths(paths);
            }
            return true;
        }
    }

    // No return may come between this and unfreezeSelections at the end; files that can't be added
    // are left with continue.
    controller.freezeSelections();
    const QString temporaryFolder = controller.temporaryStoragePathByCreatingIfNecessary(false);
    ZRArray added = ZRArray::create();
    std::vector<AddedRun> runs;
    for (const QString& path : paths) {
        QString base;
        // The new movie's parent first, up to its storage.
        ZRArray ancestors = ZRArray::create();
        // Tested before the library folders, so a file below the temporary folder goes to the
        // Temporary storage even when a library folder encloses both. An empty folder path turns
        // this branch off.
        if (!temporaryFolder.isEmpty() && isEqualToOrChildOfPath(path, temporaryFolder)) {
            base = temporaryFolder;
            ancestors.addObject(controller.temporaryStorage());
        } else {
            base = controller.libraryFolderForPath(path);
            if (base.isEmpty())
                continue;
            ancestors.addObject(controller.libraryStorageMoviesSection());
            ancestors.addObject(controller.libraryStorage());
        }
        // Made before the folder containers, so a file that yields no movie leaves no empty
        // containers behind.
        const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(path);
        if (!movie)
            continue;
        // With base /L and file /L/A/B/x.mov the folders A and B are taken in turn. Each container
        // goes in at index 0, so the chain grows from movies section, storage to B, A, movies
        // section, storage, and index 0 is where the next folder is looked up.
        for (const QString& folderName : pathComponentsRelativeToPath(path, base, false)) {
            ZRArray siblings = ZRLibraryContainer::childrenOfRecord(ancestors.objectAtIndex(0).toDictionary());
            ancestors.insertObject(folderContainer(controller, siblings, folderName), 0);
        }
        const ZRValue value(movie);
        ZRLibraryContainer::childrenOfRecord(ancestors.objectAtIndex(0).toDictionary()).addObject(value);
        added.addObject(value);
        controller.addCrawler(value);
        // A run ends when the parent changes. A parent that comes back later simply gets a second
        // run.
        if (runs.empty() || !runs.back().ancestors.objectAtIndex(0).isIdenticalTo(ancestors.objectAtIndex(0)))
            runs.push_back({ ZRArray::create(), ancestors });
        runs.back().items.addObject(value);
    }
    if (!added.isEmpty()) {
        // Each run with the chain it was added under, so no movie is searched for.
        const bool organize = !defaults().boolForKey(QStringLiteral("Do Not Organize Library Folder"));
        // File locations come before the save, so that what this changes in the movies is stored
        // with the library.
        for (const AddedRun& run : runs)
            controller.updateFileLocations(run.items, run.ancestors, organize, false, false, nullptr, QString(), ZRDate());
        controller.updateLibraryAndInvalidateDependencies(true, false, true);
        controller.saveLibrary();
        controller.continueCrawling();
    }
    controller.unfreezeSelections();
    return true;
}

// Tag 0 asks first, another tag adds at once. A sender that is no QAction leaves the list empty,
// which ends in the beep.
void ZRMainControllerAcquisition::includeNonLibraryFilesFromMenuItem(QObject* menuItem)
{
    // The library folder menu's item carries the files.
    const auto* item = qobject_cast<QAction*>(menuItem);
    QStringList paths;
    if (item) {
        for (const ZRValue& path : representedObject(item).toArray())
            if (path.isString())
                paths.append(path.toString());
    }
    if (!includeNonLibraryFiles(paths, tagOfItem(menuItem) == 0, false))
        QApplication::beep();
}

bool ZRMainControllerAcquisition::autoDetectAndIncludeNonLibraryFiles()
{
    // A move to a library folder is running: its files are no new files.
    if (defaults().boolForKey(QStringLiteral("Do Not Check For Non-Library Files")) || QApplication::activeModalWidget()
        || controllerOf(this).isMovingToLibraryFolder())
        return false;
    // These defaults are worded so that an unset one, read as false, gives the full behaviour:
    // external volumes are checked and the user is asked.
    const QStringList files = nonLibraryFilesFromAllVolumes(
        !defaults().boolForKey(QStringLiteral("Do Not Check External Volumes For Non-Library Files")));
    return includeNonLibraryFiles(
        files, !defaults().boolForKey(QStringLiteral("Include Non-Library Files Without Prompt")), true);
}
