// The top-level storages of the library tree and the sections of the Library
// storage: found by role, and made on demand in their fixed order.

#include "library/controller/ZRMainControllerLibrary.h"

#include "foundation/ZRPathExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

namespace {
const QString kChildren = QStringLiteral("Children");
const QString kLibrarySection = QStringLiteral("Library Section");
const QString kMovies = QStringLiteral("Movies");

ZRDictionary newSection(const QString& name)
{
    ZRDictionary section = ZRLibraryContainer::create(ZRLocalizedString(name)).record();
    // The title is localized but the role is stored untranslated, so lookup by role works in any
    // language.
    section.setObject(name, kLibrarySection);
    section.setObject(ZRArray::create(), kChildren);
    return section;
}

// Moves the children into the Movies section (a new one when none is given), as
// plain groups, and makes that section the storage's only child.
ZRDictionary divideIntoMoviesSection(const ZRDictionary& storage, ZRArray children, ZRDictionary movies)
{
    if (movies.isNil())
        movies = newSection(kMovies);
    // The array is shared with the record, so additions here reach the section itself.
    ZRArray moviesChildren = ZRLibraryContainer::childrenOfRecord(movies);
    for (const ZRValue& child : children) {
        // A given Movies section can itself be one of the children and must not end up inside
        // itself.
        if (child.isIdenticalTo(movies))
            continue;
        if (ZRLibraryContainer::isContainerValue(child))
            child.toDictionary().removeObjectForKey(kLibrarySection);
        moviesChildren.addObject(child);
    }
    // Clearing comes after the loop because this is the storage's own array. With children [A,
    // Movies, B] and Movies holding [C], Movies ends as [C, A, B] and the storage as [Movies].
    children.removeAllObjects();
    children.addObject(movies);
    ZRLibraryContainer(movies).invalidateChildren();
    ZRLibraryContainer(storage).invalidateChildren();
    return movies;
}
} // namespace

ZRDictionary ZRMainControllerLibrary::temporaryStorage()
{
    return topLevelStorageWithName(QStringLiteral("Temporary"), onlineStorageOrSection(), true);
}

ZRDictionary ZRMainControllerLibrary::downloadStorage()
{
    return topLevelStorageWithName(QStringLiteral("Downloads"), temporaryStorage(), true);
}

ZRDictionary ZRMainControllerLibrary::conversionStorage()
{
    return topLevelStorageWithName(QStringLiteral("Conversions"), downloadStorage(), true);
}

ZRDictionary ZRMainControllerLibrary::smartGroupStorage()
{
    // The predecessor is an argument, so it is resolved before this storage: a call here first
    // works back through Conversions, Downloads, Temporary and Online, which keeps the order when
    // several are missing.
    return topLevelStorageWithName(QStringLiteral("Smart Groups"), conversionStorage(), true);
}

ZRDictionary ZRMainControllerLibrary::libraryStorageSectionWithName(
    const QString& name, const ZRDictionary& afterSection, bool createIfNecessary)
{
    ZRDictionary storage = libraryStorage();
    ZRArray children = ZRLibraryContainer::childrenOfRecord(storage);
    // Stays true only while every child is a section; a loose item or a group without a role
    // clears it. An empty storage leaves it true, so emptiness is tested separately below.
    bool divided = true;
    ZRDictionary match;
    ZRDictionary movies;
    for (const ZRValue& child : children) {
        if (!ZRLibraryContainer::isContainerValue(child)) {
            divided = false;
            continue;
        }
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(child);
        ZRDictionary record = container.record();
        // A recognized Movies section gets its role written into the record, so the name
        // comparison below can find it.
        if (container.isLibraryStorageMoviesSection()) {
            record.setObject(kMovies, kLibrarySection);
            if (movies.isNil())
                movies = record;
        } else if (!record.containsKey(kLibrarySection)) {
            divided = false;
            continue;
        }
        // With duplicate roles the first section in order wins.
        if (match.isNil() && record.stringForKey(kLibrarySection) == name)
            match = record;
    }
    if (!children.isEmpty() && divided) {
        if (!match.isNil())
            return match;
        if (!createIfNecessary)
            return {};
    }

    if (name == kMovies)
        return divideIntoMoviesSection(storage, children, ZRDictionary());
    // Another section goes beside the Movies section: an undivided storage is
    // divided first, and an empty one gets its Movies section first (which would
    // otherwise take the new section in as a plain group when it is made later).
    if (!divided || children.isEmpty())
        divideIntoMoviesSection(storage, children, movies);
    ZRDictionary section = newSection(name);
    // Dividing may have refilled the array, so the position is looked up only now, and a section
    // moved into Movies is no longer found. In [Movies, iTunes, Online] with iTunes given, index 1
    // puts the new section at 2. With Online given, index 2 is the last, so the section is
    // appended, as it is when nothing is found.
    const qsizetype after = afterSection.isNil() ? -1 : children.indexOfObjectIdenticalTo(afterSection);
    if (after >= 0 && after < children.count() - 1)
        children.insertObject(section, after + 1);
    else
        children.addObject(section);
    ZRLibraryContainer(storage).invalidateChildren();
    return section;
}

ZRDictionary ZRMainControllerLibrary::libraryStorageMoviesSection()
{
    return libraryStorageSectionWithName(kMovies, ZRDictionary(), true);
}

ZRDictionary ZRMainControllerLibrary::topLevelStorageOrSectionWithName(
    const QString& name, const std::function<ZRDictionary()>& afterStorageOrSection)
{
    // Called first, so the predecessor is in place in the current layout before its position is
    // needed.
    ZRDictionary after = afterStorageOrSection();
    const bool separateMedia = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Separate Media"));
    ZRDictionary result
        = separateMedia ? topLevelStorageWithName(name, after, true) : libraryStorageSectionWithName(name, after, true);
    // A filled result is returned at once; only an empty one takes over children from the other
    // layout.
    ZRArray resultChildren = ZRLibraryContainer::childrenOfRecord(result);
    if (!resultChildren.isEmpty())
        return result;
    ZRDictionary other = separateMedia ? libraryStorageSectionWithName(name, ZRDictionary(), false)
                                       : existingTopLevelStorage(name);
    ZRArray otherChildren = other.arrayForKey(kChildren);
    // Were both the same record, the clearing below would wipe the children just added.
    if (!other.isNil() && !other.isIdenticalTo(result) && !otherChildren.isEmpty()) {
        resultChildren.addObjectsFromArray(otherChildren);
        otherChildren.removeAllObjects();
        ZRLibraryContainer(other).invalidateChildren();
        ZRLibraryContainer(result).invalidateChildren();
    }
    return result;
}

ZRDictionary ZRMainControllerLibrary::iTunesStorageOrSection()
{
    return topLevelStorageOrSectionWithName(QStringLiteral("iTunes"), [this] { return libraryStorage(); });
}

ZRDictionary ZRMainControllerLibrary::iPhotoStorageOrSection()
{
    return topLevelStorageOrSectionWithName(QStringLiteral("iPhoto"), [this] { return iTunesStorageOrSection(); });
}

ZRDictionary ZRMainControllerLibrary::apertureStorageOrSection()
{
    return topLevelStorageOrSectionWithName(QStringLiteral("Aperture"), [this] { return iPhotoStorageOrSection(); });
}

ZRDictionary ZRMainControllerLibrary::onlineStorageOrSection()
{
    // Resolves the chain back through Aperture, iPhoto and iTunes, and each step may take over
    // children from the other layout.
    return topLevelStorageOrSectionWithName(QStringLiteral("Online"), [this] { return apertureStorageOrSection(); });
}

ZRDictionary ZRMainControllerLibrary::downloadsContainer()
{
    const QString uniqueID = ZRUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("Downloads Container"));
    // An unset ID, an unknown one or the library storage itself falls back to the Movies section;
    // a loose item directly in the storage would make it undivided.
    ZRDictionary container = uniqueID.isEmpty() ? ZRDictionary() : m_containersByID.dictionaryForKey(uniqueID);
    if (!container.isNil() && !container.isIdenticalTo(libraryStorage()))
        return container;
    return libraryStorageMoviesSection();
}

QString ZRMainControllerLibrary::temporaryStoragePathByCreatingIfNecessary(bool createIfNecessary)
{
    QString name = ZRLibraryContainer(temporaryStorage()).displayName();
    if (name.isEmpty())
        name = ZRLocalizedString("Temporary");
    const QString path = stringByAppendingPathComponent(libraryPath(), cleanFileName(name));
    // The flag governs only the folder on disk; the storage is requested and the path returned
    // either way.
    if (createIfNecessary)
        checkFolderPathAndCreateIfNecessary(path);
    return path;
}
