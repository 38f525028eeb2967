// The library settings folder, its settings sections and the library index file:
// loading a library folder into the tree and saving the tree back
// (docs/library-index.md).

#include "library/controller/ZRMainControllerLibrary.h"

#include "library/movies/ZRMovieRepresentationImageSupport.h"

#include "app/ZRMainController.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRSolomonShiftButton.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItemCast.h"
#include "library/items/ZRValueRelease.h"
#include "library/index/ZRLibraryIndex.h"
#include "library/index/ZRLibrarySettingsFolder.h"
#include "library/index/ZRLibrarySettingsSection.h"
#include "library/movies/ZRFileSystemSnapshot.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/ZRResources.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kType = QStringLiteral("Type");
const QString kContainer = QStringLiteral("Container");
const QString kTopLevel = QStringLiteral("Top Level");
const QString kChildren = QStringLiteral("Children");
const QString kUniqueID = QStringLiteral("Unique ID");
const QString kUserSettings = QStringLiteral("User Settings");
const QString kSortingCriterion = QStringLiteral("Group Sorting Criterion");
const QString kSortingDirection = QStringLiteral("Group Sorting Direction");
const QString kDisplayMode = QStringLiteral("Group Content Display Mode");

// The target is taken by value, yet the caller sees the new entries, because a ZRDictionary is a
// handle to shared storage.
void copyIfPresent(const ZRDictionary& from, ZRDictionary to, const QStringList& keys)
{
    for (const QString& key : keys)
        to.tryToSetObject(from.objectForKey(key), key);
}

// A relative path from a file is joined to the library folder only when it stays
// inside it.
bool isSafeRelativePath(QStringView relativePath)
{
    // The leading slash is required because the path is appended to the library folder without a
    // separator. An empty path fails here too.
    if (!relativePath.startsWith(u'/'))
        return false;
    // No component is "..": no "/.." followed by "/" or the end.
    const qsizetype size = relativePath.size();
    // In "/a/.." the match is at slash 2 and 2 + 3 equals the size of 5, so the path is refused.
    // In "/..b" the character after the dots is "b", so it passes as an ordinary name.
    for (qsizetype slash = 0; slash + 2 < size; ++slash) {
        if (relativePath[slash] == u'/' && relativePath[slash + 1] == u'.' && relativePath[slash + 2] == u'.'
            && (slash + 3 == size || relativePath[slash + 3] == u'/'))
            return false;
    }
    return true;
}

// The display mode of a saved container record, older keys converted; -1 for none.
int savedDisplayMode(const ZRDictionary& record)
{
    // The current key wins over both older ones, and "List Group" wins over "Preview Mode". A
    // record with just "Preview Mode" 1 gives 11, another value there gives 10.
    const ZRValue mode = record.objectForKey(kDisplayMode);
    if (mode.answersNumberConversion())
        return mode.intValue();
    if (record.boolForKey(QStringLiteral("List Group")))
        return 0;
    const ZRValue previewMode = record.objectForKey(QStringLiteral("Preview Mode"));
    if (!previewMode.isNil())
        return previewMode.intValue() == 1 ? 11 : 10;
    return -1;
}

// Asks for the memory of a record's first entries.
void prefetchEntries(const ZRValue& record)
{
    const ZRDictionaryStorage& entries = record.entries();
    // Taking the address of the first entry is not allowed for an empty list.
    if (entries.empty())
        return;
    const char* first = reinterpret_cast<const char*>(&*entries.begin());
    // At most 320 bytes are asked for, in steps of 64, which makes five requests at the most.
    // Three entries of 40 bytes, for example, make 120 bytes and two requests, at offsets 0 and
    // 64.
    const qsizetype bytes = std::min<qsizetype>(entries.size() * qsizetype(sizeof(ZRDictionaryStorage::Entry)), 320);
    for (qsizetype offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(first + offset);
}

// The records of a saved list lie wherever the reader allocated them, so making
// their items one by one waits for memory at each record, at its entries, at its
// strings and settings record and at their entries. Asking for each of these a few
// records ahead, one level at a time (each read only once the level before it has
// arrived), lets those waits overlap the work on the records before.
void prefetchSavedRecordsAhead(const QList<ZRValue>& records, qsizetype index)
{
    // Past the end of the list the answer is null, and that level is left out.
    const auto ahead = [&](qsizetype distance) -> const ZRValue* {
        return index + distance < records.size() ? &records[index + distance] : nullptr;
    };
    // Record 8 shows the staging: its storage is asked for at index 0, its entries at index 2, the
    // storage of its values at index 4 and the entries of its nested dictionaries at index 6; at
    // index 8 its item is made. The distances must keep falling from level to level, since each
    // step reads what the step before it fetched.
    if (const ZRValue* record = ahead(8))
        __builtin_prefetch(record->sharedStorage());
    if (const ZRValue* record = ahead(6))
        prefetchEntries(*record);
    if (const ZRValue* record = ahead(4)) {
        for (const auto& entry : record->entries())
            __builtin_prefetch(entry.second.sharedStorage());
    }
    if (const ZRValue* record = ahead(2)) {
        for (const auto& entry : record->entries()) {
            if (entry.second.isDictionary())
                prefetchEntries(entry.second);
        }
    }
}

ZRDictionary newStorage(const QString& role, const QString& name, const ZRArray& children = {})
{
    ZRDictionary storage = ZRLibraryContainer::create(name).record();
    // The role is what loading and saving go by to recognize a top-level container; the name is
    // for display.
    storage.setObject(role, kTopLevel);
    if (!children.isNil())
        storage.setObject(children, kChildren);
    return storage;
}
} // namespace

// --- Alerts ---

int ZRMainControllerLibrary::runLibraryAlert(
    const QString& message, const QString& informativeText, const QStringList& buttons)
{
    // A runner that has been set answers in place of the message box, and must return the index of
    // a button in the same way.
    if (m_libraryAlertRunner)
        return m_libraryAlertRunner(message, informativeText, buttons);
    QMessageBox alert;
    alert.setText(message);
    alert.setInformativeText(informativeText);
    QList<QAbstractButton*> added;
    // The first button accepts and the others reject, so callers put the confirming title first.
    for (const QString& title : buttons)
        added.append(alert.addButton(title, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    alert.exec();
    // The result is the position in the list of buttons, or -1 when none of them was clicked.
    // Callers should therefore test for the button they want, not for its opposite.
    return int(added.indexOf(alert.clickedButton()));
}

// --- The settings folder ---

QString ZRMainControllerLibrary::librarySettingsPath()
{
    // The path is worked out from libraryPath() on each call, so the settings folder and its
    // subfolders follow as soon as the library folder changes.
    return ZRLibrarySettingsFolder::pathForLibraryFolder(libraryPath());
}

QString ZRMainControllerLibrary::vintageLibrarySettingsPath()
{
    return ZRLibrarySettingsFolder::vintagePathForLibraryFolder(libraryPath());
}

QString ZRMainControllerLibrary::additionalLibrarySpecificSettingsPath()
{
    return ZRLibrarySettingsFolder::subfolderPath(
        librarySettingsPath(), ZRLibrarySettingsFolder::PreferencesFolderName);
}

QString ZRMainControllerLibrary::posterImagesPath()
{
    return ZRLibrarySettingsFolder::subfolderPath(
        librarySettingsPath(), ZRLibrarySettingsFolder::PosterImagesFolderName);
}

QString ZRMainControllerLibrary::coverImagesPath()
{
    return ZRLibrarySettingsFolder::subfolderPath(
        librarySettingsPath(), ZRLibrarySettingsFolder::CoverImagesFolderName);
}

QString ZRMainControllerLibrary::movieSnippetsPath()
{
    return ZRLibrarySettingsFolder::subfolderPath(
        librarySettingsPath(), ZRLibrarySettingsFolder::MovieSnippetsFolderName);
}

bool ZRMainControllerLibrary::saveUserDefaultsForKeys(const QStringList& keys, const QString& section)
{
    // The section's name becomes the file's name. Loading does not ask for sections by name but
    // reads the .plist files it finds in this folder.
    const QString path
        = stringByAppendingPathComponent(additionalLibrarySpecificSettingsPath(), section + QStringLiteral(".plist"));
    return ZRLibrarySettingsSection::writeUserDefaultsForKeys(keys, path);
}

void ZRMainControllerLibrary::loadLibrarySettingsFormFile(const QString& path)
{
    ZRLibrarySettingsSection::acceptedValuesFromFile(path).setUserDefaults();
}

// --- Loading ---

QStringList ZRMainControllerLibrary::libraryDatabasePaths()
{
    const QString folder = librarySettingsPath();
    QStringList paths;
    // The order carries meaning: saving writes to the first path, loading writes its backup to the
    // second, and loading tries the paths from first to last.
    for (const QString& name : ZRLibraryIndex::candidateFileNames())
        paths.append(stringByAppendingPathComponent(folder, name));
    return paths;
}

void ZRMainControllerLibrary::keepDamagedLibraryIndexAside(const QString& path, const QByteArray& bytes)
{
    ZRLog(QStringLiteral("cannot read library index <%1>").arg(path));
    // The copy is made from the bytes already read and goes into the folder of the damaged file. A
    // null answer means that no copy could be made.
    const QString keptPath = ZRLibraryIndex::keepDamagedBytesAside(bytes, stringByDeletingLastPathComponent(path));
    // A path in this list is not written to until the next load: saving refuses it as a target,
    // and loading does not put its backup there. The damaged file may be the sole remaining trace
    // of the library.
    if (keptPath.isNull())
        m_unprotectedDamagedLibraryIndexPaths.append(path);
    const QString text = keptPath.isNull()
        ? ZRLocalizedString("The library index \"%1\" is damaged and could not be copied aside. Movra will not "
                            "save over it; move the file away to save this library again.")
              .arg(readablePathRepresentation(path))
        : ZRLocalizedString("The library index \"%1\" is damaged. Movra kept a copy as \"%2\" and loaded the next "
                            "available index.")
              .arg(readablePathRepresentation(path), lastPathComponent(keptPath));
    runLibraryAlert(ZRLocalizedString("Library index damaged"), text, { ZRLocalizedString("OK") });
}

void ZRMainControllerLibrary::loadLibraryWithDatabase(
    const QString& databasePath, bool automaticallyFallBackToUserDefaults)
{
    ZRMainController& controller = controllerOf(this);
    // Crawling has to stop before the tree, the queue and the list of running crawlers are
    // replaced further down.
    controller.stopCrawlingAndWaitUntilDone(false);
    // The satellites belong to the library being left and must not stay in force for the one being
    // loaded.
    defaults().removeObjectForKey(QStringLiteral("Secondary Library Paths"));
    // The list describes the files met during one load, so a file that has been moved away no
    // longer blocks saving after the next one.
    m_unprotectedDamagedLibraryIndexPaths.clear();
    // The backup of the previous load is among the files read here.
    m_indexBackup.wait();

    const QStringList candidatePaths = libraryDatabasePaths();
    QStringList paths;
    if (!databasePath.isEmpty())
        paths.append(databasePath);
    for (const QString& path : candidatePaths) {
        // A database path that is also a candidate is tried just once, in front. Tried twice, a
        // damaged file would be reported and copied aside twice.
        if (!isEqualToPath(path, databasePath))
            paths.append(path);
    }

    // The first candidate that reads and parses; one that reads but does not parse
    // is kept aside and the next one is tried.
    ZRArray records;
    bool readAnyFile = false;
    for (const QString& path : paths) {
        // A file that cannot be read, such as one that does not exist, is passed over without an
        // alert; the alert is for files that read but do not parse.
        const std::optional<QByteArray> bytes = ZRLibraryIndex::readBytes(path);
        if (!bytes)
            continue;
        // The settings files are loaded once, with the first index that can be read, even if that
        // index then turns out to be damaged. Without a readable index they are left alone.
        if (!readAnyFile) {
            readAnyFile = true;
            const QString preferences = additionalLibrarySpecificSettingsPath();
            for (const QString& name : QDir(preferences).entryList(QDir::Files, QDir::NoSort)) {
                if (name.toLower().endsWith(QStringLiteral(".plist")))
                    loadLibrarySettingsFormFile(stringByAppendingPathComponent(preferences, name));
            }
            ZRDictionary persistentTags = defaults().dictionaryForKey(QStringLiteral("Persistent Tags"));
            if (!persistentTags.isNil()) {
                m_infoPersistentTagNames = persistentTags.deeplyMutableCopy();
            } else {
                m_infoPersistentTagNames = ZRDictionary::create();
                ZRDictionary autoTagNames = controller.autoTagNames();
                for (const QString& key : autoTagNames.allKeys()) {
                    // The lower-case name is the key and the trimmed name the value: " Genre " is
                    // stored as "genre" with the value "Genre". Names that differ just in case
                    // thus share one entry, and the later one stays.
                    const QString name = autoTagNames.stringForKey(key).trimmed();
                    if (!name.isEmpty())
                        m_infoPersistentTagNames.setObject(name, name.toLower());
                }
            }
        }
        QString error;
        ZRArray parsed = ZRLibraryIndex::parse(*bytes, &error);
        if (parsed.isNil()) {
            keepDamagedLibraryIndexAside(path, *bytes);
            ZRLog(QStringLiteral("[ZRPropertyList] %1").arg(error));
            continue;
        }
        records = parsed;
        const QString backupPath = candidatePaths.value(1);
        // The bytes that have just parsed become the backup. When the backup itself was loaded
        // there is nothing to write, and a damaged backup without a copy is left untouched.
        if (!isEqualToPath(path, backupPath) && !m_unprotectedDamagedLibraryIndexPaths.contains(backupPath))
            m_indexBackup.write(*bytes, backupPath);
        m_libraryVolumeWasInaccessible = false;
        break;
    }

    if (records.isNil()) {
        // The root volume is left out, as it is there whenever the program runs: a missing index
        // on it simply means a new library.
        const QString volume = volumePath(libraryPath());
        if (volume != QStringLiteral("/") && !isVolumeOfPathMounted(volume)) {
            // The flag outlives this load and makes the next save ask before it writes over the
            // library that could not be reached.
            m_libraryVolumeWasInaccessible = true;
            const QString readableVolume = readablePathRepresentation(volume);
            runLibraryAlert(ZRLocalizedString("Library folder not available"),
                ZRLocalizedString("The volume \"%1\", which contains your library folder, is not mounted at this "
                                  "time.\n\nMovra will start over with a fresh library for now, but you will have a "
                                  "chance to revert to your original library once you mount \"%2\".")
                    .arg(readableVolume, readableVolume),
                { ZRLocalizedString("OK") });
        } else {
            m_libraryVolumeWasInaccessible = false;
        }
        // The user defaults answer a copy of their records.
        if (automaticallyFallBackToUserDefaults)
            records = defaults().arrayForKey(QStringLiteral("Library"));
        // This also covers an empty array from the user defaults. The default preferences are set
        // just when the default library could be read, so the two go together.
        if (records.isEmpty()) {
            const QString resources = ZRResourcesPath();
            records = ZRPropertyList::readFile(
                stringByAppendingPathComponent(resources, QStringLiteral("Default Library.libraryindex")))
                          .toArray();
            if (!records.isNil()) {
                ZRLibrarySettingsSection::acceptedValuesFromFile(
                    stringByAppendingPathComponent(resources, QStringLiteral("Default Library Preferences.plist")),
                    true)
                    .setUserDefaults();
            }
        }
    }

    // The old state is emptied before the records are read, because reading them fills
    // m_containersByID and queues crawlers. Emptied later, those new entries would be lost.
    m_library = ZRArray();
    m_smartMovieFacts.clear();
    m_containersByID = ZRDictionary::create();
    controller.crawlerQueue().removeAllObjects();
    controller.currentCrawlers().removeAllObjects();

    ZRArray library = ZRArray::create();
    if (!records.isEmpty()) {
        // The first record decides for the whole file: without a "Top Level" key, the records are
        // a flat list of items that gets wrapped in top-level containers below.
        const bool oldestLayout = !records.firstObject().toDictionary().containsKey(kTopLevel);
        // The array collects smart containers from the flat list. In the newer layout it is nil,
        // which tells populateLibraryArray to leave them where they are.
        ZRArray smartPlaylists = oldestLayout ? ZRArray::create() : ZRArray();
        // The records are the load's own (read just now, or copies the user defaults
        // answered): the movies take their settings records over instead of copying
        // them.
        const QScopedValueRollback takeOver(m_loadTakesOverSavedSettings, true);
        populateLibraryArray(library, records, false, smartPlaylists);
        if (!library.isEmpty() && oldestLayout) {
            ZRDictionary temporary;
            // In a flat list a container in last place becomes "Temporary". From movie A, group B
            // and group C, the library keeps A and B, and C is taken out; if the list ended with a
            // movie, an empty "Temporary" would be made instead.
            if (ZRLibraryContainer::isContainerValue(library.lastObject())) {
                temporary = library.lastObject().toDictionary();
                temporary.setObject(QStringLiteral("Temporary"), kTopLevel);
                library.removeObjectAtIndex(library.count() - 1);
            } else {
                temporary = newStorage(QStringLiteral("Temporary"), ZRLocalizedString("Temporary"), ZRArray::create());
            }
            // The old array is first put in as the children of the new "Library" container, and
            // the variable is then set to the new top level. The smart containers extracted while
            // reading end up under "Smart Groups".
            library = ZRArray {
                newStorage(QStringLiteral("Library"), ZRLocalizedString("Library"), library),
                temporary,
                newStorage(QStringLiteral("iTunes"), QStringLiteral("iTunes")),
                newStorage(QStringLiteral("iPhoto"), QStringLiteral("iPhoto")),
                newStorage(QStringLiteral("Downloads"), ZRLocalizedString("Downloads")),
                newStorage(QStringLiteral("Smart Groups"), ZRLocalizedString("Playlists"), smartPlaylists),
            };
        }
    }
    // The records read are freed meanwhile on a thread of their own.
    m_indexRecordsRelease.release(std::exchange(records, ZRArray()));
    m_library = library;
    // From here on saving is allowed. The flag is set for a fresh, empty library as well.
    m_libraryWasLoaded = true;
    if (!library.isEmpty()) {
        // Crawlers queued while the records were read start here, when m_library already holds the
        // finished tree.
        controller.continueCrawling();
    } else {
        smartGroupStorage();
    }
    libraryStorageMoviesSection();
    updateLibraryAndInvalidateDependencies(true, false, false);
}

// Turns saved records into items and appends them to the target. It calls itself through
// libraryItemFromSavedRecord for the children of containers, so one call on the top level reads
// the whole tree.
void ZRMainControllerLibrary::populateLibraryArray(
    ZRArray& target, const ZRArray& savedArray, bool convertOriginalURLsToTags, const ZRArray& extractSmartPlaylists)
{
    // One snapshot of the file system for the whole tree: folders and volumes are
    // asked once, not once per movie.
    std::optional<ZRFileSystemSnapshot> snapshot;
    // The outermost call makes the snapshot, and the nested calls for child containers find it set
    // and share it.
    if (!m_loadSnapshot)
        snapshot.emplace();
    // Declared after the snapshot, this is destroyed before it, so m_loadSnapshot is back at its
    // old value by the time the snapshot goes away.
    const QScopedValueRollback keep(m_loadSnapshot, m_loadSnapshot ? m_loadSnapshot : &*snapshot);
    // The load's own records are let go of one by one as their items are made, so
    // that what the movies do not take over is freed while the load runs.
    const bool releasesRecords = m_loadTakesOverSavedSettings;
    for (qsizetype i = 0; i < savedArray.count(); ++i) {
        prefetchSavedRecordsAhead(savedArray.list(), i);
        // Entries that are not dictionaries are skipped. The handle taken here also keeps the
        // record alive when its slot is overwritten next.
        ZRDictionary record = savedArray.objectAtIndex(i).toDictionary();
        if (record.isNil())
            continue;
        // The slot is overwritten, not removed, so count and indexes stay valid for the loop and
        // for the prefetching ahead of it.
        if (releasesRecords)
            ZRArray(savedArray).replaceObjectAtIndex(i, ZRValue(false));
        const ZRValue item = libraryItemFromSavedRecord(record, convertOriginalURLsToTags, extractSmartPlaylists);
        if (item.isNil())
            continue;
        // The same list is handed down to nested containers, so a smart container is moved there
        // from whatever depth it was saved at.
        if (!extractSmartPlaylists.isNil() && ZRLibraryContainer::isContainerValue(item)
            && item.toDictionary().boolForKey(QStringLiteral("Smart")))
            ZRArray(extractSmartPlaylists).addObject(item);
        else
            target.addObject(item);
    }
}

// The keys tell what a record is: "Path" makes a file movie, a string under "URL" an online movie,
// and anything else a container. A nil value means that the record is dropped. m_loadSnapshot must
// be set, which populateLibraryArray sees to.
ZRValue ZRMainControllerLibrary::libraryItemFromSavedRecord(
    const ZRDictionary& record, bool convertOriginalURLsToTags, const ZRArray& extractSmartPlaylists)
{
    std::shared_ptr<ZRMovieRepresentationOriginal> movie;
    // Nested records and lists become the movie's own: taken over with the record
    // when it is the load's own, else copied.
    const auto savedSettings = [&] {
        // A nil settings record is answered as it is, so the code below can tell a movie without
        // saved settings from one with an empty record.
        const ZRDictionary saved = record.dictionaryForKey(kUserSettings);
        return m_loadTakesOverSavedSettings || saved.isNil() ? saved : ZRValue(saved).deepCopy().toDictionary();
    };
    ZRDictionary saved;
    const ZRValue pathValue = record.objectForKey(QStringLiteral("Path"));
    if (!pathValue.isNil()) {
        // A "Path" of another type drops the record; it must not fall through and be read as a
        // container.
        if (!pathValue.isString())
            return {};
        QString path = pathValue.toString();
        // A path tests as its last component unless it ends in "/" (which the last
        // component would drop).
        if (isTabooFileNameOrSequence(path.endsWith(u'/') ? lastPathComponent(path) : path)) {
            ZRDebugLog(QStringLiteral("dropping irrelevant file at <%1>"), path);
            return {};
        }
        if (path.isEmpty())
            return {};
        // A relative path that does not pass the test counts as missing, and the saved path is
        // then used alone.
        const QString savedRelativePath = record.stringForKey(QStringLiteral("Relative Path"));
        const QString relativePath = isSafeRelativePath(savedRelativePath) ? savedRelativePath : QString();
        ZRFileSystemSnapshot& snapshot = *m_loadSnapshot;
        if (!relativePath.isEmpty()) {
            const QString& folder = snapshot.libraryFolders().isEmpty() ? QString() : snapshot.libraryFolders().first();
            // A library saved here has the folder in its paths already.
            if (!isPathJoinedFrom(path, folder, relativePath)) {
                // This finds movies again after the library folder has moved: saved as
                // /A/Movies/x.mp4 with the relative path /x.mp4, and with /B/Movies as the folder
                // now, /B/Movies/x.mp4 is tried. If that file does not exist, the saved path
                // stays.
                const QString inLibrary = folder + relativePath;
                if (snapshot.fileExists(inLibrary))
                    path = inLibrary;
            }
        }
        // The settings are fetched after the tests above, so a dropped record costs no deep copy.
        saved = savedSettings();
        // Alias records of the original platform are not decoded: without
        // "Bookmark" the movie makes its own from the path.
        movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(stringByExpandingTildeInPath(path),
            relativePath, record.dataForKey(QStringLiteral("Bookmark")), snapshot, saved);
    } else if (record.objectForKey(QStringLiteral("URL")).isString()) {
        movie = ZRMovieRepresentationPrototype::movieRepresentationWithURLString(
            record.stringForKey(QStringLiteral("URL")));
        saved = savedSettings();
        if (movie)
            movie->takeOverUserSettings(saved);
    } else {
        // A container.
        ZRDictionary container = ZRLibraryContainer::create().record();
        // The handle works on the same storage, so what is set through it below ends up in the
        // container that is returned.
        ZRLibraryContainer handle(container);
        const QString role = record.stringForKey(kTopLevel);
        bool getsChildren = true;
        if (!role.isEmpty()) {
            container.setObject(role, kTopLevel);
            // These two roles come back with an empty list of children, in line with
            // saveRecordForContainer, which writes none for them.
            getsChildren = role != QStringLiteral("Downloads") && role != QStringLiteral("Conversions");
        } else if (!record.stringForKey(QStringLiteral("Online")).isEmpty()) {
            container.setObject(record.stringForKey(QStringLiteral("Online")), QStringLiteral("Online"));
            getsChildren = false;
        }
        if (record.boolForKey(QStringLiteral("Smart"))) {
            // A smart container gets its criteria and no "Children" entry, whereas the other
            // branch sets a list even when it stays empty.
            container.setBool(true, QStringLiteral("Smart"));
            copyIfPresent(record, container, { QStringLiteral("Criteria"), QStringLiteral("Flatten") });
        } else {
            copyIfPresent(record, container, { QStringLiteral("Library Section") });
            ZRArray children = ZRArray::create();
            if (getsChildren) {
                populateLibraryArray(
                    children, record.arrayForKey(kChildren), convertOriginalURLsToTags, extractSmartPlaylists);
                copyIfPresent(
                    record, container, { QStringLiteral("Library Movies"), QStringLiteral("Smart Playlists Folder") });
                ZRArray staticProxies = record.arrayForKey(QStringLiteral("Static Proxies"));
                if (!staticProxies.isNil())
                    container.setObject(staticProxies.copy(), QStringLiteral("Static Proxies"));
            }
            container.setObject(children, kChildren);
        }
        copyIfPresent(record, container, { QStringLiteral("Subgroup Settings") });
        QString uniqueID = record.stringForKey(kUniqueID);
        // Older records carry the ID under "Persikey". With neither key the container is not
        // registered here; saveRecordForContainer does that once it has an ID.
        if (uniqueID.isEmpty())
            uniqueID = record.stringForKey(QStringLiteral("Persikey"));
        if (!uniqueID.isEmpty()) {
            container.setObject(uniqueID, kUniqueID);
            m_containersByID.setObject(container, uniqueID);
        }
        if (record.objectForKey(kSortingCriterion).isString())
            handle.setSortCriterion(record.stringForKey(kSortingCriterion), false);
        // The key's presence is tested, not its value, since a saved false is a setting of its own
        // and differs from none.
        if (record.containsKey(kSortingDirection))
            handle.setSortsDescending(record.boolForKey(kSortingDirection), false);
        handle.setDisplayMode(savedDisplayMode(record));
        copyIfPresent(record, container,
            { QStringLiteral("Index Sequence"), QStringLiteral("Preview Width"), QStringLiteral("Cover Width"),
                QStringLiteral("Name") });
        return container;
    }
    if (!movie)
        return {};

    if (!saved.isNil()) {
        ZRDictionary settings = movie->userSettings();
        // An empty "Tags" dictionary is dropped, so that it is not carried along and saved again.
        ZRDictionary tags = settings.dictionaryForKey(ZRMovieUserSettings::Tags);
        if (tags.isEmpty())
            settings.removeObjectForKey(ZRMovieUserSettings::Tags);
        // Turns an older separate setting into a tag under the localized name "Artist". The old
        // key is removed in any case, but an empty text or a value of another type makes no tag.
        const ZRValue artist = settings.objectForKey(QStringLiteral("Artist"));
        if (!artist.isNil()) {
            settings.removeObjectForKey(QStringLiteral("Artist"));
            if (artist.isString() && !artist.toString().isEmpty())
                movie->setValueForTag(artist.toString(), ZRLocalizedString("Artist"));
        }
        if (settings.containsKey(ZRMovieUserSettings::ResumeData))
            movie->setDownloadingMovieBeforePlaying(true);
        // The mark says that crawling was under way when the library was saved. It is taken off
        // and the movie is queued; loadLibraryWithDatabase starts the queue when the tree is
        // complete.
        if (settings.boolForKey(ZRMovieUserSettings::Crawling)) {
            settings.removeObjectForKey(ZRMovieUserSettings::Crawling);
            controllerOf(this).addCrawler(ZRValue(movie));
        }
    }
    return ZRValue(movie);
}

// --- Saving ---

ZRDictionary ZRMainControllerLibrary::saveRecordForContainer(
    const ZRDictionary& container, const ZRArray& collectMovieRepresentationIDs)
{
    // This is the counterpart of the container branch in libraryItemFromSavedRecord: a key written
    // here needs its reader there, or the setting is lost on the next load.
    ZRLibraryContainer handle(container);
    ZRDictionary record = ZRDictionary::create();
    record.setObject(kContainer, kType);
    const QString role = container.stringForKey(kTopLevel);
    const QString onlineRole = container.stringForKey(QStringLiteral("Online"));
    bool writesChildren = true;
    if (!role.isEmpty()) {
        record.setObject(role, kTopLevel);
        writesChildren = role != QStringLiteral("Downloads") && role != QStringLiteral("Conversions");
    } else if (!onlineRole.isEmpty()) {
        record.setObject(onlineRole, QStringLiteral("Online"));
        writesChildren = false;
    }
    if (container.boolForKey(QStringLiteral("Smart"))) {
        record.setBool(true, QStringLiteral("Smart"));
        copyIfPresent(container, record, { QStringLiteral("Criteria"), QStringLiteral("Flatten") });
        // The contents of a smart container are not saved; its criteria are.
        writesChildren = false;
    } else {
        copyIfPresent(container, record, { QStringLiteral("Library Section") });
    }
    if (writesChildren) {
        ZRArray children = ZRArray::create();
        // Nested containers come back to this method from there. The list of movie IDs is passed
        // along, so it covers the whole tree.
        populateSaveArray(children, container.arrayForKey(kChildren), collectMovieRepresentationIDs);
        record.setObject(children, kChildren);
        copyIfPresent(container, record,
            { QStringLiteral("Library Movies"), QStringLiteral("Smart Playlists Folder"),
                QStringLiteral("Static Proxies") });
    }
    copyIfPresent(container, record, { QStringLiteral("Subgroup Settings"), QStringLiteral("Name") });
    // This must be read before uniqueLibraryID() is called, which can give the container an ID. A
    // container that had none is then entered in m_containersByID, as loading could not do so.
    const bool hadUniqueID = !container.stringForKey(kUniqueID).isEmpty();
    const QString uniqueID = handle.uniqueLibraryID();
    record.setObject(uniqueID, kUniqueID);
    if (!hadUniqueID)
        m_containersByID.setObject(container, uniqueID);
    // Containers without a role and the three roles named here keep their sorting and display
    // mode; for the other top-level roles these are left out.
    const bool keepsViewSettings = role.isEmpty() || role == QStringLiteral("iTunes")
        || role == QStringLiteral("iPhoto") || role == QStringLiteral("Aperture");
    if (keepsViewSettings) {
        record.setObject(handle.sortCriterionAccordingToNonVolatileAncestor(nullptr, false), kSortingCriterion);
        record.setBool(handle.sortsDescendingAccordingToNonVolatileAncestor(), kSortingDirection);
        const int mode = handle.displayModeByFallingBackToNonVolatileAncestorOrUserDefaults(false, false);
        // A negative mode stands for none and is not written; savedDisplayMode answers -1 for the
        // missing key on loading.
        if (mode >= 0)
            record.setInteger(mode, kDisplayMode);
    }
    copyIfPresent(container, record,
        { QStringLiteral("Index Sequence"), QStringLiteral("Preview Width"), QStringLiteral("Cover Width") });
    return record;
}

void ZRMainControllerLibrary::populateSaveArray(
    ZRArray& target, const ZRArray& libraryArray, const ZRArray& collectMovieRepresentationIDs)
{
    // These are worked out once per list and not once per movie, as libraryPath() reads the user
    // defaults and tests folders on disk.
    const QString libraryFolder = libraryPath();
    // The slash at the end keeps a folder with a similar name out: /u/Movies/ is not found in
    // /u/Movies2/x.mp4.
    const QString libraryFolderPrefix = libraryFolder + QLatin1Char('/');
    const QString home = QDir::homePath();
    for (const ZRValue& item : libraryArray) {
        if (ZRLibraryContainer::isContainerValue(item)) {
            target.addObject(saveRecordForContainer(item.toDictionary(), collectMovieRepresentationIDs));
            continue;
        }
        // Known by its exact type: a dynamic cast per movie compares type names.
        const std::shared_ptr<ZRObject> object = item.toObject();
        ZRMovieRepresentationPrototype* const movie = ZRMovieRepresentationOfObject(object.get());
        // Proxies are not written, and their IDs are not collected either.
        if (!movie || movie->isProxy())
            continue;
        // The record is made in one go from its entries, without room to spare: a
        // library saves 100,000 of them at once.
        const QString path = movie->path();
        QString relativePath;
        QByteArray bookmark;
        QString url;
        if (!path.isNull()) {
            // Most movies lie in the library folder: its prefix is tried first.
            const qsizetype at = libraryFolder.isEmpty() ? -1
                : path.startsWith(libraryFolderPrefix)   ? 0
                                                         : path.indexOf(libraryFolderPrefix);
            // The cut is made before the slash: for the folder /u/Movies (9 characters) the path
            // /u/Movies/a/b.mp4 gives /a/b.mp4. isSafeRelativePath requires that leading slash on
            // loading.
            if (at >= 0)
                relativePath = path.mid(at + libraryFolder.size());
            bookmark = movie->bookmark();
        } else {
            url = movie->URL().toString();
            // Without a path or a URL there is nothing by which the movie could be found again, so
            // it gets no record.
            if (url.isEmpty())
                continue;
        }
        // In key order, which spares the record a sort.
        ZRDictionary::Storage::Chunk entries;
        // "Path" or "URL" and "User Settings" make the fixed 2; a movie in the library folder with
        // a bookmark needs 4.
        entries.reserve(2 + (relativePath.isNull() ? 0 : 1) + (bookmark.isEmpty() ? 0 : 1));
        // The order is "Bookmark", "Path" or "URL", "Relative Path", "User Settings". A new key
        // has to be added at its sorted place, since fromEntries gets the entries as they stand.
        if (!bookmark.isEmpty())
            entries.emplace_back(QStringLiteral("Bookmark"), bookmark);
        if (!path.isNull())
            entries.emplace_back(QStringLiteral("Path"), stringByAbbreviatingWithTildeInPath(path, home));
        else
            entries.emplace_back(QStringLiteral("URL"), url);
        if (!relativePath.isNull())
            entries.emplace_back(QStringLiteral("Relative Path"), relativePath);
        entries.emplace_back(kUserSettings, ZRMovieUserSettings::savedRecord(movie->userSettings()));
        const ZRDictionary record = ZRDictionary::fromEntries(std::move(entries));
        target.addObject(record);
        // A nil list means that the caller does not need the IDs.
        if (!collectMovieRepresentationIDs.isNil())
            ZRArray(collectMovieRepresentationIDs).addObject(movie->uniqueLibraryID());
    }
}

bool ZRMainControllerLibrary::saveLibraryAndCleanUpCoverAndPosterImages(
    bool cleanUpCoverAndPosterImages, bool cleanUpSnippetFiles)
{
    ZRMainController& controller = controllerOf(this);
    // A delayed save that is still waiting is dropped, as this call does its work.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, QStringLiteral("saveLibrary"));
    // Without a loaded library, saving would replace the index on disk with an empty tree.
    if (!m_libraryWasLoaded || m_library.isNil()) {
        ZRLog(QStringLiteral("cannot save library: no library was loaded"));
        return false;
    }
    const QString target = libraryDatabasePaths().value(0);
    // Tested up front, before view settings are stored or records are made, so a refused save
    // leaves those untouched.
    if (!isVolumeOfPathMounted(target)) {
        ZRLog(QStringLiteral("cannot save library: volume <%1> not available").arg(volumePath(target)));
        return false;
    }
    if (m_unprotectedDamagedLibraryIndexPaths.contains(target)) {
        ZRLog(QStringLiteral("cannot save library: damaged index <%1> was not kept aside").arg(target));
        return false;
    }
    if (m_libraryVolumeWasInaccessible) {
        const int button = runLibraryAlert(ZRLocalizedString("Overwrite existing library?"),
            ZRLocalizedString("You launched Movra while your library folder was not available, causing Movra to "
                              "start over with a fresh library.\n\nIf you save now, your original library, "
                              "including its metadata, will be overwritten."),
            { ZRLocalizedString("Overwrite Library"), ZRLocalizedString("Cancel") });
        // The first button is the one that overwrites. Every other result, including -1, cancels
        // the save.
        if (button != 0)
            return false;
        // The answer holds for later saves too, so the question is not repeated until another load
        // finds the volume missing.
        m_libraryVolumeWasInaccessible = false;
    }

    // Selection, expansion state and table columns are stored first, because the settings sections
    // further down are written from the user defaults.
    ZRDictionary selected = controller.selectedContainer();
    if (selected.isNil())
        defaults().removeObjectForKey(QStringLiteral("Library Selection"));
    else
        defaults().setObject(ZRLibraryContainer(selected).uniqueLibraryID(), QStringLiteral("Library Selection"));
    controller.storeLibraryListExpansionState();
    ZRGroupTableView* groupList = qobject_cast<ZRGroupTableView*>(controller.groupList());
    if (groupList)
        groupList->storeTableColumns();

    const bool cleansUp = cleanUpCoverAndPosterImages || cleanUpSnippetFiles;
    // The IDs are collected just when a cleanup will need them; a nil array switches the
    // collecting off in populateSaveArray.
    ZRArray movieIDs = cleansUp ? ZRArray::create() : ZRArray();
    ZRArray records = ZRArray::create();
    populateSaveArray(records, m_library, movieIDs);
    // The index is written before the settings sections. If it fails, the sections, the older copy
    // in the user defaults and the image files stay as they are.
    const bool written = ZRLibraryIndex::write(records, target);
    // The records written are freed on a thread of their own.
    m_indexRecordsRelease.release(std::exchange(records, ZRArray()));
    if (!written)
        return false;

    const ZRSolomonShiftButton* divider = qobject_cast<ZRSolomonShiftButton*>(controller.mainWindowSolomon());
    const QString windowName = frameAutosaveName(controller.mainWindow());
    bool wroteSections = true;
    for (const QString& section : ZRLibrarySettingsSection::sectionNames()) {
        // Some keys depend on the window, the divider and the group list. Where one of these is
        // missing, an empty or default name takes its place.
        const QStringList keys = ZRLibrarySettingsSection::keysForSection(section,
            windowName.isEmpty() ? QString() : QStringLiteral("NSWindow Frame ") + windowName,
            divider ? divider->leftColumnAutoSaveName()
                    : ZRSolomonShiftButton::leftColumnAutoSaveNameForButtonName(QString()),
            groupList ? groupList->visibleTableColumnsUserDefaultsKey() : QString());
        // The call stands on the left of &&, so the remaining sections are still written after one
        // has failed.
        wroteSections = saveUserDefaultsForKeys(keys, section) && wroteSections;
    }
    if (!wroteSections)
        return false;
    // Loading can fall back to this copy in the user defaults, so it is removed once the index and
    // the sections have been written.
    defaults().removeObjectForKey(QStringLiteral("Library"));

    // With no IDs at all, every stored image would count as stray, so a library without movies
    // skips the cleanup.
    if (!movieIDs.isEmpty()) {
        const QStringList idList = movieIDs.stringList();
        const QSet<QString> ids(idList.begin(), idList.end());
        if (cleanUpCoverAndPosterImages)
            ZRRemoveStrayCoverAndPosterImages(ids);
        if (cleanUpSnippetFiles)
            ZRRemoveStrayFiles(movieSnippetsPath(), ids, false, QStringLiteral("movie snippet collection"));
    }
    // This is posted after a complete save, with the index path as its object. A save that failed
    // at the index or at a section has returned before this point.
    ZRDistributedNotificationCenter::defaultCenter().postNotificationName(
        QStringLiteral("com.orbitfold.Movra: Saved Library"), target);
    return true;
}
