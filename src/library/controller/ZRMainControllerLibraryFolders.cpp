// The library folders of the library facet: the current library folder, the
// known libraries, the supplementary folders ("Satellites") and their menus.

#include "library/controller/ZRMainControllerLibrary.h"

#include "app/ZRMainController.h"
#include "foundation/ZRArrayExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "library/items/ZRLibraryContainerIcons.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
// The downcast is unchecked: it holds because the facet is a base part of a ZRMainController, so a
// facet made on its own must not come through here.
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }

const QString kLibraryPathKey = QStringLiteral("Library Path");
const QString kLibrariesKey = QStringLiteral("Libraries");
const QString kSecondaryLibraryPathsKey = QStringLiteral("Secondary Library Paths");

// "~/Movies" of the original: the desktop's videos folder.
QString moviesFolder()
{
    // Qt answers an empty string when the system has no such folder to name; the tilde path then
    // takes its place.
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return movies.isEmpty() ? stringByExpandingTildeInPath(QStringLiteral("~/Videos")) : movies;
}

bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }

// A folder is made only where its volume is mounted: on a volume that is gone, the
// mount point would otherwise become an ordinary folder on the start-up disk.
bool createFolderOnMountedVolume(const QString& path)
{
    if (!isVolumeOfPathMounted(path))
        return false;
    // mkpath also makes missing parent folders and answers true for a folder that is there
    // already.
    return QDir().mkpath(path);
}

QAction* addAction(QMenu* menu, const QString& title, const QImage& icon = QImage())
{
    QAction* action = icon.isNull() ? menu->addAction(title) : menu->addAction(QPixmap::fromImage(icon), title);
    return action;
}

// "Not found" when the folder's volume is there, "Currently not available" when not.
QString unavailableFolderText(const QString& path)
{
    return isVolumeOfPathMounted(path) ? ZRLocalizedString("Not found") : ZRLocalizedString("Currently not available");
}
QStringList sortedStrings(QStringList strings)
{
    // std::sort needs a strict order in which equal strings compare false, hence the test for < 0
    // on the three-way result. The list came in by value, so the caller's own order stays.
    std::sort(
        strings.begin(), strings.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return strings;
}

// Trims the characters of the path separator symbol (" ▸ ") from both ends.
QString trimmedOfSeparator(const QString& text)
{
    // The separator serves as a set of characters, not as one sequence, so half a separator goes
    // too: "▸ Kids ▸ " becomes "Kids". The second loop stops at start, which turns a text of
    // nothing but separators into an empty string.
    const QString separator = spacedRightTriangleArrowString();
    qsizetype start = 0;
    qsizetype end = text.length();
    while (start < end && separator.contains(text.at(start)))
        ++start;
    while (end > start && separator.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}
} // namespace

// A stored path wins even when its folder is missing. Without one, the videos folder is searched
// for two library names in turn, then "Movra" is made in it, and the videos folder itself is the
// last resort. A call can create or rename folders on disk, so it is more than a getter.
QString ZRMainControllerLibrary::libraryPath()
{
    const QString stored = defaults().stringForKey(kLibraryPathKey);
    if (!stored.isEmpty()) {
        const QString path = stringByExpandingTildeInPath(stored);
        // The outcome of the creation does not change the answer: a library on an unmounted volume
        // keeps its path, and callers have to test for themselves whether the folder is there.
        if (!isFolder(path))
            createFolderOnMountedVolume(path);
        return path;
    }
    const QString movies = moviesFolder();
    const QString library = stringByAppendingPathComponent(movies, QStringLiteral("Movra Library"));
    if (isFolder(library))
        return library;
    const QString earlier = stringByAppendingPathComponent(movies, QStringLiteral("Tessaly Library"));
    // If the rename fails, the earlier folder stays in use, so the library in it is still found.
    if (isFolder(earlier))
        return QDir().rename(earlier, library) ? library : earlier;
    const QString folder = stringByAppendingPathComponent(movies, QStringLiteral("Movra"));
    if (checkFolderPathAndCreateIfNecessary(movies) && checkFolderPathAndCreateIfNecessary(folder))
        return folder;
    return movies;
}

QString ZRMainControllerLibrary::readableLibraryPath(const QString& path)
{
    // The key of a folder stays the same whether the folder is there or not.
    return readablePathRepresentationIndicatingAvailability(path, false);
}

// Readable paths are the keys, tilde-abbreviated paths the values. The current library folder is
// added to the copy answered here without being saved, so it appears even when nothing is stored,
// unless it has no readable form.
ZRDictionary ZRMainControllerLibrary::libraryFolders()
{
    ZRDictionary folders = defaults().dictionaryForKey(kLibrariesKey).copy();
    if (folders.isNil())
        folders = ZRDictionary::create();
    const QString current = libraryPath();
    const QString readable = readableLibraryPath(current);
    if (readable.isEmpty())
        ZRLog(QStringLiteral("could get readable representation for library path <%1>").arg(current));
    else
        folders.setObject(stringByAbbreviatingWithTildeInPath(current), readable);
    return folders;
}

void ZRMainControllerLibrary::saveLibraryFolders(const ZRDictionary& folders)
{
    defaults().setObject(folders.isNil() ? ZRValue() : ZRValue(folders), kLibrariesKey);
}

ZRDictionary ZRMainControllerLibrary::supplementaryLibraryPaths()
{
    return defaults().dictionaryForKey(kSecondaryLibraryPathsKey);
}

void ZRMainControllerLibrary::saveSupplementaryLibraryPaths(const ZRDictionary& paths)
{
    defaults().setObject(paths.isNil() ? ZRValue() : ZRValue(paths), kSecondaryLibraryPathsKey);
}

QStringList ZRMainControllerLibrary::libraryPaths()
{
    // The library folder comes first and the satellites follow. None is tested for existence, so
    // folders on unmounted volumes are in the list as well.
    QStringList paths { libraryPath() };
    const ZRDictionary supplementary = supplementaryLibraryPaths();
    // The preferences may hold values of another type; those and empty paths are skipped.
    for (const auto& [readable, path] : supplementary.entries())
        if (path.isString() && !path.toString().isEmpty())
            paths.append(stringByExpandingTildeInPath(path.toString()));
    return paths;
}

QString ZRMainControllerLibrary::libraryFolderForPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // The first folder that contains the path wins, which gives one clear answer because
    // addSupplementaryLibraryLocation refuses nested folders.
    for (const QString& folder : libraryPaths())
        if (isEqualToOrChildOfPath(path, folder))
            return folder;
    return QString();
}

QString ZRMainControllerLibrary::libraryFolderForItem(const ZRValue& item)
{
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    return movie ? libraryFolderForPath(movie->path()) : QString();
}

QString ZRMainControllerLibrary::libraryLocationFromOpenPanel()
{
    // A runner that has been set replaces the dialog, and its answer is passed on as it is,
    // without being made canonical.
    if (m_openPanelRunner)
        return m_openPanelRunner();
    QFileDialog panel(nullptr, ZRLocalizedString("Choose Library Location"));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setLabelText(QFileDialog::Accept, ZRLocalizedString("Choose"));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return QString();
    // The canonical path has its symbolic links resolved. It is empty when the folder no longer
    // exists, which the callers treat like a cancelled panel.
    return QFileInfo(panel.selectedFiles().constFirst()).canonicalFilePath();
}

// The sender decides what happens: a checked item does nothing, a negative tag clears the known
// libraries, an item with a path in its data switches to that path, and anything else, such as
// "Other...", leads to the open panel.
void ZRMainControllerLibrary::changeLibraryLocation(QObject* sender)
{
    QString folder;
    if (auto* item = qobject_cast<QAction*>(sender)) {
        if (item->isChecked())
            return;
        // An action without a "tag" property converts to 0, so ordinary items pass this test by.
        // Saving a nil dictionary forgets the known libraries; libraryFolders() adds the current
        // one again on its next call.
        if (item->property("tag").toInt() < 0) {
            saveLibraryFolders(ZRDictionary());
            return;
        }
        folder = item->data().toString();
    }
    if (folder.isEmpty())
        folder = libraryLocationFromOpenPanel();
    if (folder.isEmpty())
        return;
    setLibraryLocation(folder, QString(), true, true);
}

void ZRMainControllerLibrary::addSupplementaryLibraryLocation(QObject*)
{
    const QString folder = libraryLocationFromOpenPanel();
    if (folder.isEmpty())
        return;
    // Nesting is refused in both directions: with /a/Movies known, /a/Movies/Kids, /a and
    // /a/Movies itself are turned down. Otherwise a movie could belong to two library folders at
    // once.
    for (const QString& existing : libraryPaths()) {
        if (isEqualToOrChildOrParentOfPath(folder, existing)) {
            ZRLog(QStringLiteral("library paths cannot be nested"));
            QApplication::beep();
            return;
        }
    }
    ZRDictionary paths = supplementaryLibraryPaths().copy();
    if (paths.isNil())
        paths = ZRDictionary::create();
    // The readable path is the key under which deleteSupplementaryLibraryLocation later removes
    // the folder.
    paths.setObject(stringByAbbreviatingWithTildeInPath(folder), readableLibraryPath(folder));
    saveSupplementaryLibraryPaths(paths);
    ZRMainController& controller = controllerOf(this);
    // This has to follow the save, so that code asking for libraryPaths() from here on gets the
    // new folder too. The stored preference says "without prompt", hence the negation.
    controller.includeNonLibraryFiles(controller.nonLibraryFilesFromAllVolumes(true),
        !defaults().boolForKey(QStringLiteral("Include Non-Library Files Without Prompt")), false);
}

void ZRMainControllerLibrary::deleteSupplementaryLibraryLocation(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    ZRDictionary paths = supplementaryLibraryPaths().copy();
    if (paths.isNil())
        return;
    // The action's data holds the readable key, not the path;
    // addSupplementaryLibraryLocationsToMenu puts it there.
    paths.removeObjectForKey(item->data().toString());
    // Removing the last satellite stores a nil dictionary instead of an empty one.
    saveSupplementaryLibraryPaths(paths.isEmpty() ? ZRDictionary() : paths);
}

void ZRMainControllerLibrary::addLibraryFolderItem(
    QMenu* menu, const QString& title, const QString& path, bool isCurrent, bool includeSupplementaryLocations)
{
    QAction* item = addAction(menu, title, ZRLibraryContainerIcons::folderImage());
    // changeLibraryLocation reads the folder to switch to from this data.
    item->setData(path);
    if (isCurrent) {
        item->setCheckable(true);
        item->setChecked(true);
        // QAction::setMenu does not take ownership, so the submenu is given the menu as its parent
        // and is deleted along with it.
        auto* details = new QMenu(ZRLocalizedString("Library Folder Details"), menu);
        if (isFolder(path)) {
            QAction* show = details->addAction(ZRLocalizedString("Show in Finder"));
            show->setData(path);
            QObject::connect(show, &QAction::triggered, show, [path] { showContentInFinder(path); });
        } else {
            addNonActionItemWithTitle(details, unavailableFolderText(path));
        }
        if (includeSupplementaryLocations) {
            addSeparator(details);
            addSupplementaryLibraryLocationsToMenu(details, true);
        }
        item->setMenu(details);
        return;
    }
    if (isFolder(path)) {
        ZRMainController* controller = &controllerOf(this);
        // With the item as context object, the connection ends when the item is destroyed, so the
        // captured pointer is not used after that. The controller has to outlive the menu.
        QObject::connect(
            item, &QAction::triggered, item, [controller, item] { controller->changeLibraryLocation(item); });
    } else {
        item->setEnabled(false);
    }
}

void ZRMainControllerLibrary::addLibraryLocationsToMenu(QMenu* menu, bool includeSupplementaryLocations)
{
    if (!menu)
        return;
    const ZRDictionary folders = libraryFolders();
    const QStringList readablePaths = sortedStrings(folders.allKeys());
    const QString current = libraryPath();
    QString prefix;
    // With a single path the common prefix could be the whole path, leaving nothing for its title.
    if (includeSupplementaryLocations && readablePaths.count() >= 2) {
        const QString common = commonPrefixByTrimmingIrrelevantCharacters(readablePaths, false);
        // If one path were itself the common prefix, cutting the prefix off would leave that item
        // without a title, so the prefix is then not used at all.
        const bool everyPathLonger = std::all_of(readablePaths.begin(), readablePaths.end(),
            [&common](const QString& path) { return path.length() > common.length(); });
        if (!common.isEmpty() && everyPathLonger) {
            prefix = common;
            addNonActionItemWithTitle(menu, trimmedOfSeparator(prefix));
        }
    }
    for (const QString& readable : readablePaths) {
        const QString path = stringByExpandingTildeInPath(folders.stringForKey(readable));
        // With the prefix "Disk ▸ ", the path "Disk ▸ Kids" gets the title "Kids" below a heading
        // "Disk".
        const QString title = prefix.isEmpty() ? readable : trimmedOfSeparator(readable.mid(prefix.length()));
        addLibraryFolderItem(menu, title, path, isEqualToPath(path, current), includeSupplementaryLocations);
    }
    addPseudoSeparator(menu);
    ZRMainController* controller = &controllerOf(this);
    QAction* other = menu->addAction(ZRLocalizedString("Other..."));
    QObject::connect(
        other, &QAction::triggered, other, [controller, other] { controller->changeLibraryLocation(other); });
    // Clearing makes sense from two entries on, since the current library folder is listed again
    // anyway.
    if (readablePaths.count() >= 2) {
        // The alternate of "Other..." (shown with the Option key on the original).
        QAction* clear = menu->addAction(ZRLocalizedString("Clear"));
        // This is the mark by which changeLibraryLocation tells "Clear" from "Other...", as
        // neither carries a path.
        clear->setProperty("tag", -1);
        clear->setProperty("alternate", true);
        QObject::connect(
            clear, &QAction::triggered, clear, [controller, clear] { controller->changeLibraryLocation(clear); });
    }
}

void ZRMainControllerLibrary::addSupplementaryLibraryLocationsToMenu(QMenu* menu, bool includeHeader)
{
    if (!menu)
        return;
    ZRMainController* controller = &controllerOf(this);
    const ZRDictionary paths = supplementaryLibraryPaths();
    if (!paths.isEmpty()) {
        if (includeHeader)
            addNonActionItemWithTitle(menu, ZRLocalizedString("Satellites"));
        for (const QString& readable : sortedStrings(paths.allKeys())) {
            const QString path = stringByExpandingTildeInPath(paths.stringForKey(readable));
            QAction* item = addAction(menu, readable, ZRLibraryContainerIcons::folderImage());
            auto* submenu = new QMenu(readable, menu);
            if (isFolder(path)) {
                // The check mark shows that the folder is there at the moment the menu is built;
                // it does not stand for a choice.
                item->setCheckable(true);
                item->setChecked(true);
                QAction* show = submenu->addAction(ZRLocalizedString("Show in Finder"));
                show->setData(path);
                QObject::connect(show, &QAction::triggered, show, [path] { showContentInFinder(path); });
            } else {
                addNonActionItemWithTitle(submenu, unavailableFolderText(path));
            }
            addSeparator(submenu);
            QAction* remove = submenu->addAction(ZRLocalizedString("Remove"));
            // The dictionary of satellites is keyed by the readable path, so the key is passed and
            // not the folder's path.
            remove->setData(readable);
            QObject::connect(remove, &QAction::triggered, remove,
                [controller, remove] { controller->deleteSupplementaryLibraryLocation(remove); });
            item->setMenu(submenu);
        }
        addPseudoSeparator(menu);
    }
    // This item is added with or without satellites, so the first one can be chosen from here.
    QAction* add = menu->addAction(ZRLocalizedString("Add Satellite..."));
    QObject::connect(
        add, &QAction::triggered, add, [controller, add] { controller->addSupplementaryLibraryLocation(add); });
}
