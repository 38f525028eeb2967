// The parts of the library tree that every refresh makes again instead of the
// user: the iTunes, iPhoto (or Photos) and Aperture sections from the media-library
// reader, the Online section, and the Downloads and Conversions storages with their
// long-term counts. See docs/library-refresh.md.

#include "acquisition/ZRILifeMediaLibrary.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSortFunctions.h"
#include "library/tags/ZRTagDictionary.h"
#include "library/tags/ZRTagEntry.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

namespace {
ZRMainController& controllerOf(ZRMainControllerLibrary* facet) { return static_cast<ZRMainController&>(*facet); }
bool boolDefault(const char* key)
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key));
}

const QString kChildren = QStringLiteral("Children");
const QString kMovies = QStringLiteral("Movies");
const QString kOnline = QStringLiteral("Online");
const QString kUniqueID = QStringLiteral("Unique ID");

// The storage or Library section of a media or online role in one form, without
// making it.
ZRDictionary existingForm(ZRMainControllerLibrary& library, const QString& name, bool separateMedia)
{
    if (separateMedia)
        return library.existingTopLevelStorage(name);
    const ZRDictionary storage = library.existingTopLevelStorage(QStringLiteral("Library"));
    for (const ZRValue& child : storage.arrayForKey(kChildren)) {
        if (ZRLibraryContainer::isContainerValue(child)
            && child.toDictionary().stringForKey(QStringLiteral("Library Section")) == name)
            return child.toDictionary();
    }
    return {};
}

ZRDictionary storageOrSection(ZRMainControllerLibrary& library, const QString& name)
{
    if (name == QLatin1String("iTunes"))
        return library.iTunesStorageOrSection();
    if (name == QLatin1String("iPhoto"))
        return library.iPhotoStorageOrSection();
    if (name == QLatin1String("Aperture"))
        return library.apertureStorageOrSection();
    return library.onlineStorageOrSection();
}

// The storage or section of the role in the form "Separate Media" asks for, or nil
// when there is none. A refresh makes one only when it has something to show (a
// library that never had external media keeps its tree as saved); when only the
// other form has content, the accessor makes this form and moves the content over.
ZRDictionary existingStorageOrSection(ZRMainControllerLibrary& library, const QString& name)
{
    const bool separateMedia = boolDefault("Separate Media");
    const ZRDictionary current = existingForm(library, name, separateMedia);
    const ZRDictionary other = existingForm(library, name, !separateMedia);
    if (!other.arrayForKey(kChildren).isEmpty() && current.arrayForKey(kChildren).isEmpty())
        return storageOrSection(library, name);
    return current;
}

// The originals below the section, or nil when its source is not in use.
ZRArray poolOf(const ZRDictionary& section, bool inUse)
{
    if (!inUse)
        return ZRArray();
    return section.isNil() ? ZRArray::create()
                           : ZRLibraryContainer(section).allUnproxiedMovieChildrenFromFilteredChildren(false);
}

// A new empty list: whoever holds the old one keeps it as it was.
void emptyChildren(ZRDictionary container)
{
    if (container.isNil())
        return;
    container.setObject(ZRArray::create(), kChildren);
    ZRLibraryContainer(container).invalidateChildren();
}

// Enters {"Tag": tag, "Value": value} in the movie's source tag dictionary (nil for
// a movie without that source's record: then there is nothing to tag). The movie's
// combined tags are made from the sources, so a change drops them.
void setSourceTag(
    ZRMovieRepresentationPrototype& movie, ZRDictionary sourceTags, const QString& tag, const QString& value)
{
    if (sourceTags.isNil())
        return;
    const ZRDictionary current = sourceTags.dictionaryForKey(tag.toLower());
    if (current.stringForKey(ZRTagEntry::TagKey) == tag && ZRTagEntry::value(current) == value)
        return;
    ZRTagDictionary::setValueForTag(sourceTags, value, tag);
    movie.userSettings().removeObjectForKey(ZRMovieUserSettings::CombinedTags);
    movie.invalidateCachedLowercaseTagValues();
}

// The iTunes category key and tag value of a movie's record: the first kind the
// record names, else a movie.
std::pair<QString, QString> iTunesCategory(const ZRDictionary& item)
{
    static const std::pair<const char*, std::pair<const char*, const char*>> kinds[] = {
        { "Music Video", { "Music Videos", "Music Video" } },
        { "TV Show", { "TV Shows", "TV Show" } },
        { "Podcast", { "Podcasts", "Podcast" } },
        { "iTunesU", { "iTunes U", "iTunes U" } },
    };
    for (const auto& [flag, category] : kinds) {
        if (item.boolForKey(QString::fromLatin1(flag)))
            return { QString::fromLatin1(category.first), QString::fromLatin1(category.second) };
    }
    return { kMovies, QStringLiteral("Movie") };
}
} // namespace

ZRMainControllerLibrary::ZRDerivedSectionPools ZRMainControllerLibrary::prepareDerivedSections()
{
    ZRDerivedSectionPools pools;
    const ZRDictionary iTunes = existingStorageOrSection(*this, QStringLiteral("iTunes"));
    const ZRDictionary iPhoto = existingStorageOrSection(*this, QStringLiteral("iPhoto"));
    const ZRDictionary aperture = existingStorageOrSection(*this, QStringLiteral("Aperture"));
    pools.iTunes = poolOf(iTunes, !boolDefault("Ignore iTunes Movies"));
    pools.iPhoto = poolOf(iPhoto, !boolDefault("Ignore iPhoto Movies"));
    pools.aperture = poolOf(aperture, boolDefault("Include Aperture Movies"));
    pools.online = boolDefault("ZRWebMovieLoading: General") && !boolDefault("Ignore Online Movies");
    for (const ZRDictionary& section : { iTunes, iPhoto, aperture })
        emptyChildren(section);
    // The walk refills these (making them when needed) with new proxies of the
    // downloading and converting movies.
    emptyChildren(existingTopLevelStorage(QStringLiteral("Downloads")));
    emptyChildren(existingTopLevelStorage(QStringLiteral("Conversions")));
    return pools;
}

void ZRMainControllerLibrary::finishDownloadsAndConversions()
{
    ZRMainController& controller = controllerOf(this);
    const auto finish = [](const ZRDictionary& storage, qint32 longTermCount, const auto& setLongTermCount) {
        ZRArray children = storage.isNil() ? ZRArray::create() : ZRLibraryContainer::childrenOfRecord(storage);
        if (children.isEmpty()) {
            setLongTermCount(0);
        } else {
            ZRSortLibraryItemArrayByDate(children);
            if (children.count() > longTermCount)
                setLongTermCount(qint32(children.count()));
        }
        if (!storage.isNil())
            ZRLibraryContainer(storage).invalidateChildren();
        return children;
    };
    const ZRArray downloads = finish(existingTopLevelStorage(QStringLiteral("Downloads")),
        controller.longTermNumberOfDownloads(),
        [&controller](qint32 count) { controller.setLongTermNumberOfDownloads(count); });
    const ZRArray conversions = finish(existingTopLevelStorage(QStringLiteral("Conversions")),
        controller.longTermNumberOfConversions(),
        [&controller](qint32 count) { controller.setLongTermNumberOfConversions(count); });
    controller.updateApplicationIconWithDownloads(downloads, conversions);
}

void ZRMainControllerLibrary::rebuildDerivedSections(const ZRDerivedSectionPools& pools, ZRFileSystemSnapshot& snapshot)
{
    ZRILifeMediaLibrary& reader = ZRILifeMediaLibrary::sharedInstance();
    if (!pools.iTunes.isNil()) {
        const bool pooled = boolDefault("Pool iTunes Movies");
        rebuildExternalMediaSection(
            QStringLiteral("iTunes"), reader.iTunesMovieRepresentationsFromPool(pools.iTunes),
            QStringLiteral("iTunesCategory-"),
            [pooled](const ZRValue& value) {
                const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
                if (!movie)
                    return kMovies;
                const auto [category, kind]
                    = pooled ? std::pair(kMovies, QStringLiteral("Movie")) : iTunesCategory(movie->iTunesItem());
                setSourceTag(*movie, movie->iTunesTags(), QStringLiteral("iTunes"), ZRLocalizedString(kind));
                return category;
            },
            snapshot);
    }
    if (!pools.iPhoto.isNil()) {
        const bool photos = reader.usesPhotos();
        const ZRArray movies = photos ? reader.photosMovieRepresentationsFromPool(pools.iPhoto)
                                      : reader.iPhotoMovieRepresentationsFromPool(pools.iPhoto);
        const QString tag = photos ? QStringLiteral("Photos") : QStringLiteral("iPhoto");
        rebuildExternalMediaSection(
            QStringLiteral("iPhoto"), movies, QStringLiteral("iPhotoCategory-"),
            [&tag](const ZRValue& value) {
                if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
                    setSourceTag(*movie, movie->iPhotoTags(), tag, ZRLocalizedString("Movie"));
                return kMovies;
            },
            snapshot);
    }
    if (!pools.aperture.isNil()) {
        rebuildExternalMediaSection(
            QStringLiteral("Aperture"), reader.apertureMovieRepresentationsFromPool(pools.aperture),
            QStringLiteral("ApertureCategory-"),
            [](const ZRValue& value) {
                if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
                    setSourceTag(*movie, movie->apertureTags(), QStringLiteral("Aperture"), ZRLocalizedString("Movie"));
                return kMovies;
            },
            snapshot);
    }
    rebuildOnlineSection(pools.online);
}

void ZRMainControllerLibrary::rebuildExternalMediaSection(const QString& name, const ZRArray& movies,
    const QString& categoryIDPrefix, const std::function<QString(const ZRValue& movie)>& categoryOfMovie,
    ZRFileSystemSnapshot& snapshot)
{
    // The categories in the order they are first met, each with its movies in
    // reader order.
    QStringList categories;
    QHash<QString, ZRArray> moviesByCategory;
    for (const ZRValue& movie : movies) {
        const QString category = categoryOfMovie(movie);
        ZRArray& members = moviesByCategory[category];
        if (members.isNil()) {
            members = ZRArray::create();
            categories.append(category);
        }
        members.addObject(movie);
    }

    ZRDictionary section = existingStorageOrSection(*this, name);
    if (section.isNil()) {
        if (movies.isEmpty())
            return;
        section = storageOrSection(*this, name);
        // Made after the walk (perhaps with the sections before it): entered here.
        const ZRDictionary library = libraryStorage();
        ZRArray made = m_library.copy();
        made.addObjectsFromArray(library.arrayForKey(kChildren));
        for (const ZRValue& value : made) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(value);
            if (!container.isNil() && !m_containersByID.containsKey(container.uniqueLibraryID()))
                m_containersByID.setObject(container.record(), container.uniqueLibraryID());
        }
    }
    ZRArray children = ZRLibraryContainer::childrenOfRecord(section); // emptied before the walk
    if (categories.count() < 2 && !boolDefault("Separate Media")) {
        if (!categories.isEmpty())
            children.addObjectsFromArray(moviesByCategory.value(categories.first()));
    } else {
        for (const QString& category : categories) {
            ZRArray members = moviesByCategory.value(category);
            ZRSortLibraryItemArray(members, &ZRCompareLibraryItems, nullptr);
            ZRDictionary container = ZRLibraryContainer::create(ZRLocalizedString(category)).record();
            container.setObject(category, QStringLiteral("iLife"));
            container.setObject(members, kChildren);
            container.setObject(categoryIDPrefix + category, kUniqueID);
            m_containersByID.setObject(container, categoryIDPrefix + category);
            children.addObject(container);
        }
        ZRSortLibraryItemArray(children, &ZRCompareLibraryItems, nullptr);
    }
    ZRLibraryContainer(section).invalidateChildren();
    // Their movies enter the indexes (and may be missing) like any other.
    if (!children.isEmpty())
        invalidateLibraryDependencies(children, nullptr, nullptr, false, snapshot);
}

void ZRMainControllerLibrary::rebuildOnlineSection(bool inUse)
{
    ZRDictionary section = existingStorageOrSection(*this, kOnline);
    if (section.isNil())
        return;
    if (!inUse) {
        emptyChildren(section);
        return;
    }
    if (!boolDefault("Separate Media")) {
        section.setObject(kOnline, kOnline);
        return;
    }
    // The Online storage: its children are the one category "Online", shown by one
    // online container of a fixed ID. A container of that ID from an earlier refresh
    // (or from the saved library) is kept, so refreshes do not pile them up.
    const QString uniqueID = QStringLiteral("OnlineCategory-") + kOnline;
    ZRArray children = ZRLibraryContainer::childrenOfRecord(section);
    ZRDictionary container;
    ZRArray kept = ZRArray::create();
    for (const ZRValue& child : children) {
        const bool isCategory
            = ZRLibraryContainer::isContainerValue(child) && child.toDictionary().stringForKey(kUniqueID) == uniqueID;
        if (isCategory && !container.isNil())
            continue; // a second one (left by an older version): dropped
        if (isCategory)
            container = child.toDictionary();
        kept.addObject(child);
    }
    if (kept.count() != children.count()) {
        children.removeAllObjects();
        children.addObjectsFromArray(kept);
    }
    if (container.isNil()) {
        container = ZRLibraryContainer::create(kOnline).record();
        container.setObject(uniqueID, kUniqueID);
        children.addObject(container);
    }
    container.setObject(kOnline, kOnline);
    m_containersByID.setObject(container, uniqueID);
    ZRSortLibraryItemArray(children, &ZRCompareLibraryItems, nullptr);
    section.removeObjectForKey(kOnline);
    ZRLibraryContainer(section).invalidateChildren();
}
