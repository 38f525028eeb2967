// Where the reader of the other media libraries finds their data files. Their
// settings are the domains a user copied beside ours; "Database Location" and
// "IPXDefaultLibraryURLBookmark" are bookmarks, read by ZRPathFromBookmark (which
// answers nothing for another system's), so the fallback paths then follow.
#include "acquisition/ZRILifeMediaLibrary.h"

#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRUtilities.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QStandardPaths>

namespace {
// The paths found at first use, for the run.
struct CachedPaths {
    // An unset optional means not looked for yet, while one holding an empty string means looked
    // for and not found. Failures are therefore remembered too, and are logged once instead of at
    // every call.
    std::optional<QString> iTunesDictionary;
    std::optional<QString> iPhotoDictionary;
    std::optional<QString> apertureDictionary;
    std::optional<QString> photosLibrary;
    std::optional<QString> photosDatabase;
};
CachedPaths& cachedPaths()
{
    static CachedPaths paths;
    return paths;
}

// Runs the search only while the slot is unset. A search may call another cached method, as
// photosDatabasePath() does with photosLibraryPath(), because each fills a slot of its own.
template <typename Find>
QString cached(std::optional<QString>& slot, Find find)
{
    if (!slot)
        slot = find();
    return *slot;
}

// "~/Music", "~/Documents", "~/Pictures": the desktop's folders of those kinds.
QString userFolder(QStandardPaths::StandardLocation location, const QString& relativePath)
{
    return stringByAppendingPathComponent(QStandardPaths::writableLocation(location), relativePath);
}

QString expandedResolvedPath(const QString& path)
{
    return stringByExpandingTildeAndResolvingAliasesInPath(path);
}

const QString kITunesMusicLibrary = QStringLiteral("iTunes Music Library.xml");
const QString kITunesLibrary = QStringLiteral("iTunes Library.xml");
} // namespace

// Empties all the slots together, since the Photos database path is derived from the library path
// and must not outlive it. The next call of each method then reads the settings and the disk
// again.
void ZRILifeMediaLibrary::forgetCachedPaths() { cachedPaths() = CachedPaths(); }

// Answers a path only when one of the two XML files exists beside the item the bookmark names;
// every other outcome is an empty string, which sends iTunesDictionaryPath() on to its fallback
// folders. Nothing is cached here, as the caller keeps the result.
QString ZRILifeMediaLibrary::iTunesDictionaryPathViaBookmark()
{
    const ZRValue setting
        = ZRUserDefaults::persistentDomainForName(QStringLiteral("com.apple.iTunes")).objectForKey(QStringLiteral("Database Location"));
    if (!setting.isData()) {
        // Without iTunes' settings there is nothing malformed to report.
        if (!setting.isNil())
            ZRLog(QStringLiteral("malformed iTunes library bookmark: %1").arg(setting.debugDescription()));
        return {};
    }
    const QString resolved = ZRPathFromBookmark(setting.toData());
    // The bookmark names an item inside the library folder, so one resolving to /m/iTunes/x makes
    // /m/iTunes the folder to search. The empty case is kept apart so that an unresolved bookmark
    // stays empty and fails the test below.
    const QString folder = resolved.isEmpty() ? QString() : stringByDeletingLastPathComponent(resolved);
    // Shared by both ways to fail: no usable folder, and a folder with neither XML file. It holds
    // references to locals and so must not leave this method.
    const auto voidBookmark = [&folder, &setting] {
        ZRLog(QStringLiteral("void iTunes library bookmark: %1 (%2)").arg(folder, setting.debugDescription()));
        return QString();
    };
    if (folder.isEmpty() || !isFolderPath(folder))
        return voidBookmark();
    const QString musicLibrary = stringByAppendingPathComponent(folder, kITunesMusicLibrary);
    const QString library = stringByAppendingPathComponent(folder, kITunesLibrary);
    const bool hasMusicLibrary = fileExistsAtPath(musicLibrary);
    const bool hasLibrary = fileExistsAtPath(library);
    if (hasMusicLibrary && hasLibrary) {
        const std::optional<ZRDate> musicDate = modificationDateFromPath(musicLibrary);
        const std::optional<ZRDate> date = modificationDateFromPath(library);
        // With both files present the later one wins. Dates of 200 for "iTunes Library.xml" and
        // 100 for the other choose the former; equal dates, or no date for "iTunes Library.xml",
        // keep "iTunes Music Library.xml". If only the latter lacks a date, "iTunes Library.xml"
        // is taken.
        const bool libraryIsLater = date && (!musicDate || date->secondsSince1970 > musicDate->secondsSince1970);
        return libraryIsLater ? library : musicLibrary;
    }
    if (hasMusicLibrary)
        return musicLibrary;
    if (hasLibrary)
        return library;
    return voidBookmark();
}

QString ZRILifeMediaLibrary::iTunesDictionaryPath()
{
    return cached(cachedPaths().iTunesDictionary, [] {
        const QString viaBookmark = iTunesDictionaryPathViaBookmark();
        if (!viaBookmark.isEmpty()) {
            ZRDebugLog(QStringLiteral("iTunes XML path via library bookmark: %1").arg(viaBookmark));
            return viaBookmark;
        }
        // The order is the priority, as the first existing file is taken: the music folder comes
        // before the documents folder.
        const QStringList candidates {
            userFolder(QStandardPaths::MusicLocation, QStringLiteral("iTunes/") + kITunesMusicLibrary),
            userFolder(QStandardPaths::MusicLocation, QStringLiteral("iTunes/") + kITunesLibrary),
            userFolder(QStandardPaths::MusicLocation, QStringLiteral("iTunes/iTunes/") + kITunesMusicLibrary),
            userFolder(QStandardPaths::DocumentsLocation, QStringLiteral("iTunes/") + kITunesMusicLibrary),
            userFolder(QStandardPaths::DocumentsLocation, QStringLiteral("iTunes/iTunes/") + kITunesMusicLibrary),
        };
        // Declared outside the loop because the last path tried is the answer when no file is
        // found. A result that is not empty is thus no proof that the file exists.
        QString candidate;
        for (const QString& path : candidates) {
            candidate = expandedResolvedPath(path);
            if (fileExistsAtPath(candidate)) {
                ZRDebugLog(QStringLiteral("iTunes XML fallback path: %1").arg(candidate));
                return candidate;
            }
        }
        // A machine without iTunes is no failure: said in the debug log only.
        ZRDebugLog(QStringLiteral("cannot find iTunes XML file"));
        return candidate;
    });
}

QString ZRILifeMediaLibrary::photosLibraryPath()
{
    // The return type is spelled out because the lambda also returns {}, from which no type can be
    // deduced.
    return cached(cachedPaths().photosLibrary, []() -> QString {
        const QString domainName = QStringLiteral("com.apple.Photos");
        const ZRDictionary domain = ZRUserDefaults::persistentDomainForName(domainName);
        if (domain.isNil()) {
            // Without Photos there are no settings of it: said in the debug log only.
            ZRDebugLog(QStringLiteral("cannot access %1 user defaults").arg(domainName));
            return {};
        }
        const QByteArray bookmark = domain.dataForKey(QStringLiteral("IPXDefaultLibraryURLBookmark"));
        if (bookmark.isEmpty()) {
            ZRLog(QStringLiteral("cannot access IPXDefaultLibraryURLBookmark"));
            return {};
        }
        const QString path = ZRPathFromBookmark(bookmark);
        if (path.isEmpty())
            ZRLog(QStringLiteral("cannot resolve IPXDefaultLibraryURLBookmark: %1")
                      .arg(QStringLiteral("no bookmark of this system")));
        return path;
    });
}

// Builds on photosLibraryPath(), so an empty library path gives an empty database path, and that
// too is kept until the cached paths are forgotten.
QString ZRILifeMediaLibrary::photosDatabasePath()
{
    return cached(cachedPaths().photosDatabase, []() -> QString {
        const QString library = photosLibraryPath();
        if (library.isEmpty())
            return {};
        // Both known places are tested in this order, and the first file found ends the search.
        for (const QString& relative : { QStringLiteral("database/photos.db"), QStringLiteral("Database/apdb/Library.apdb") }) {
            const QString path = stringByAppendingPathComponent(library, relative);
            if (fileExistsAtPath(path))
                return path;
        }
        // This last place is answered without a test. photosItemsFromApertureDatabaseAtPath()
        // checks for the file itself and returns an empty array if there is none.
        return stringByAppendingPathComponent(library, QStringLiteral("Database/Library.apdb"));
    });
}

QString ZRILifeMediaLibrary::iPhotoDictionaryPath()
{
    return cached(cachedPaths().iPhotoDictionary, [] {
        QString root = ZRUserDefaults::persistentDomainForName(QStringLiteral("com.apple.iPhoto"))
                           .stringForKey(QStringLiteral("RootDirectory"));
        // The pictures folder stands in only when the setting is empty. A root that is set but
        // does not exist is still used, since nothing here checks the disk.
        if (root.isEmpty())
            root = userFolder(QStandardPaths::PicturesLocation, QStringLiteral("iPhoto Library"));
        return stringByAppendingPathComponent(expandedResolvedPath(root), QStringLiteral("AlbumData.xml"));
    });
}

QString ZRILifeMediaLibrary::apertureDictionaryPath()
{
    return cached(cachedPaths().apertureDictionary, []() -> QString {
        const ZRDictionary domain = ZRUserDefaults::persistentDomainForName(QStringLiteral("com.apple.Aperture"));
        const QString dataFile = domain.stringForKey(QStringLiteral("XMLDataFilePath"));
        // A data file named outright wins over the library folder and is returned just as it is
        // stored, whereas the library path below is expanded and resolved first. With neither
        // setting the answer is empty, as there is no default folder to try.
        if (!dataFile.isEmpty())
            return dataFile;
        const QString library = domain.stringForKey(QStringLiteral("LibraryPath"));
        if (library.isEmpty())
            return {};
        return stringByAppendingPathComponent(expandedResolvedPath(library), QStringLiteral("ApertureData.xml"));
    });
}
