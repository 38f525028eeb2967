/*
 * Treats a record of string keys as a group of the library. The container object is a thin wrapper
 * around m_record, and settings, child lists and caches live in that record, so wrappers made from
 * the same record share them. Stored children are filtered, then sorted, then split into groups
 * and movies; a flattened list of movies below the group feeds the totals and dates. These stages
 * cache their results in the record until invalidateChildrenRecursively drops them. Groups that
 * are regenerated keep their sorting and display settings in a lasting ancestor, under their
 * unique ID. Searches keep their state in the record, and online ones fetch on a thread of their
 * own.
 */
#include "library/items/ZRLibraryContainer.h"

#include "acquisition/ZRILifeMediaLibrary.h"
#include "acquisition/web/ZROnlineSearch.h"
#include "app/ZRMainController.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "library/items/ZRLibraryContainerIcons.h"
#include "library/items/ZRLibraryItemCast.h"
#include "library/items/ZRLibraryItemMovieValues.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchHooks.h"
#include "library/search/ZRSortFunctions.h"
#include "library/search/ZRSortStringCache.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSet>
#include <QThread>

#include <algorithm>

ZRLibraryItem::~ZRLibraryItem() = default;

// Gives one interface for both kinds of node: a record gets a new wrapper at each call, an object
// yields its own ZRLibraryItem part. Null for any other value, so callers test the result.
std::shared_ptr<ZRLibraryItem> ZRLibraryItemFromValue(const ZRValue& node)
{
    if (node.isDictionary())
        return std::make_shared<ZRLibraryContainer>(node.toDictionary());
    if (!node.isObject())
        return nullptr;
    std::shared_ptr<ZRObject> object = node.toObject();
    ZRLibraryItem* item = ZRLibraryItemOfObject(object.get());
    // The returned pointer shares ownership of the whole object while pointing at its item part.
    // It keeps the object alive even after the value it came from is gone.
    return item ? std::shared_ptr<ZRLibraryItem>(std::move(object), item) : nullptr;
}

namespace {
// Keys of the caches that the children pipeline and the aggregates keep in a
// container; all are dropped together by invalidation.
const QStringList& childrenCacheKeys()
{
    // A new cache derived from the children must be listed here, or it outlives a change of the
    // children. "_Criteria_Optimized" is not listed because it depends on the criteria, and
    // setCriteria drops it.
    static const QStringList keys = {
        QStringLiteral("Filtered Children"),
        QStringLiteral("Sorted Children"),
        QStringLiteral("Sorted Group Children"),
        QStringLiteral("Sorted Movie Children"),
        QStringLiteral("All Unproxied Movie Children"),
        QStringLiteral("Last Movie Date"),
        QStringLiteral("Last Movie Creation"),
        QStringLiteral("Last Movie Playback"),
        QStringLiteral("Last iPhoto Time Interval"),
        QStringLiteral("Aggregate Duration"),
        QStringLiteral("Aggregate Size"),
        QStringLiteral("Aggregate Counter"),
    };
    return keys;
}

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Whether the Library storage shows a section of the other media libraries.
bool isLibrarySectionShown(const QString& section)
{
    // iTunes and iPhoto are shown unless switched off, Aperture only when switched on. Online
    // needs both its loading switch and no "ignore" switch. Any other section, also one without a
    // name, is shown.
    if (section == QLatin1String("iTunes"))
        return !defaults().boolForKey(QStringLiteral("Ignore iTunes Movies"));
    if (section == QLatin1String("iPhoto"))
        return !defaults().boolForKey(QStringLiteral("Ignore iPhoto Movies"));
    if (section == QLatin1String("Aperture"))
        return defaults().boolForKey(QStringLiteral("Include Aperture Movies"));
    if (section == QLatin1String("Online") || section == QLatin1String("YouTube"))
        return defaults().boolForKey(QStringLiteral("ZRWebMovieLoading: General"))
            && !defaults().boolForKey(QStringLiteral("Ignore Online Movies"));
    return true;
}

// Number of group children of the Library storage, which decides several names
// and icons; 0 while there is no controller.
qsizetype libraryStorageGroupCount()
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return 0;
    return ZRLibraryContainer(controller->libraryStorage()).sortedGroupChildren().count();
}

} // namespace

// Wrappers are made anew by each ZRLibraryItemFromValue call, so their addresses say nothing about
// sameness. Comparing the record's identity or the object's address does, which the removal of
// duplicates depends on.
const void* ZRLibraryItemIdentity(const ZRValue& node)
{
    if (node.isDictionary())
        return node.toDictionary().identity();
    return node.toObject().get();
}

ZRLibraryContainer ZRLibraryContainer::create(const QString& name)
{
    ZRDictionary record = ZRDictionary::create();
    record.setObject(QStringLiteral("Container"), QStringLiteral("Type"));
    // A null name leaves the key out, while an empty string is stored as a name.
    if (!name.isNull())
        record.setObject(name, QStringLiteral("Name"));
    return ZRLibraryContainer(record);
}

bool ZRLibraryContainer::isContainerValue(const ZRValue& value)
{
    return value.isDictionary() && ZRLibraryContainer(value.toDictionary()).isContainer();
}

bool ZRLibraryContainer::isMovieValue(const ZRValue& value)
{
    if (!value.isObject())
        return false;
    ZRLibraryItem* item = ZRLibraryItemOfObject(value.toObject().get());
    return item && item->isMovieRepresentation();
}

// --- Roles ---

bool ZRLibraryContainer::isSpacer() { return m_record.containsKey(QStringLiteral("Library Spacing")); }

QString ZRLibraryContainer::topLevelRole() { return m_record.stringForKey(QStringLiteral("Top Level")); }

bool ZRLibraryContainer::isContainer()
{
    // Tests the ending, so any type whose name ends in "Container" counts, besides the plain
    // "Container" that create writes.
    return m_record.stringForKey(QStringLiteral("Type")).endsWith(QLatin1String("Container"));
}

bool ZRLibraryContainer::isSmartGroup() { return m_record.boolForKey(QStringLiteral("Smart")) && isContainer(); }

bool ZRLibraryContainer::isSubsmartGroup() { return m_record.boolForKey(QStringLiteral("Subsmart")) && isSmartGroup(); }

bool ZRLibraryContainer::isNonSubsmartSmartGroup()
{
    return isSmartGroup() && !m_record.boolForKey(QStringLiteral("Subsmart"));
}

QString ZRLibraryContainer::iLifeRole() { return m_record.stringForKey(QStringLiteral("iLife")); }

QString ZRLibraryContainer::onlineRole() { return m_record.stringForKey(QStringLiteral("Online")); }

bool ZRLibraryContainer::isILifeItem() { return m_record.containsKey(QStringLiteral("iLife")); }

bool ZRLibraryContainer::isOnlineItem() { return m_record.containsKey(QStringLiteral("Online")); }

bool ZRLibraryContainer::isLibraryStorageMoviesSection()
{
    // Two markings are recognised for the same section: the boolean "Library Movies" and the
    // section name "Movies".
    return m_record.boolForKey(QStringLiteral("Library Movies"))
        || m_record.stringForKey(QStringLiteral("Library Section")) == QLatin1String("Movies");
}

bool ZRLibraryContainer::isLibraryStorageSection()
{
    return m_record.boolForKey(QStringLiteral("Library Movies"))
        || m_record.containsKey(QStringLiteral("Library Section"));
}

bool ZRLibraryContainer::isStorageSection() { return isILifeItem() || isLibraryStorageSection(); }

// A group is subdivided when it was made as a subdivided subgroup, or when its
// criteria ask for one of the subdividers. The subdivider switches are booleans,
// read as booleans as the evaluator reads them: a stored NO asks for nothing, and
// the duration and file-size switches count like the others. "Subdivider Tag" is
// written only when the user gave tag names, so its presence asks for a division.
bool ZRLibraryContainer::isSubdivided()
{
    if (m_record.boolForKey(QStringLiteral("Subdivided")))
        return true;
    const ZRDictionary criteria = m_record.dictionaryForKey(QStringLiteral("Criteria"));
    if (criteria.isNil())
        return false;
    if (criteria.containsKey(QStringLiteral("Subdivider Tag")))
        return true;
    static const QStringList switches = {
        QStringLiteral("Subdivide By Boolean Tag"),
        QStringLiteral("Subdivide By First Letter"),
        QStringLiteral("Subdivide By Rating"),
        QStringLiteral("Subdivide By Date Added"),
        QStringLiteral("Subdivide By Last Playback Date"),
        QStringLiteral("Subdivide By Library Folder"),
        QStringLiteral("Subdivide By Time"),
        QStringLiteral("Subdivide By File Size"),
    };
    for (const QString& key : switches) {
        if (criteria.boolForKey(key))
            return true;
    }
    return false;
}

bool ZRLibraryContainer::isSubdividedWithoutEffectiveOthersFlattening()
{
    if (!isSubdivided())
        return false;
    // Looks at the raw children, so movies hidden by filtering count too. One movie directly in
    // the group is enough for false; a subdivided group without children gives true.
    for (const ZRValue& child : rawChildren()) {
        if (isMovieValue(child))
            return false;
    }
    return true;
}

// --- Names ---

QString ZRLibraryContainer::displayName()
{
    // The order of the tests decides: a spacer has an empty name whatever else its record holds,
    // and the stored "Name" is used only when no special role has given a name before.
    if (isSpacer())
        return QString(QLatin1String(""));
    if (isOnlineItem())
        return QStringLiteral("Vimeo");
    if (isLibraryStorageMoviesSection())
        return libraryStorageGroupCount() > 1 ? QStringLiteral("Movra") : ZRLocalizedString("All Media");
    const QString role = topLevelRole();
    if (!role.isNull()) {
        QString name = role;
        // The wording depends on the content: with two or more groups shown the heading is
        // "Sources", with fewer it stays "Library". The other roles except "Smart Groups" are
        // localized as they are stored.
        if (role == QLatin1String("Library") && sortedGroupChildren().count() >= 2)
            name = QStringLiteral("Sources");
        else if (role == QLatin1String("Smart Groups"))
            name = QStringLiteral("Playlists");
        return ZRLocalizedString(name);
    }
    if (m_record.stringForKey(QStringLiteral("Library Section")) == QLatin1String("iPhoto")
        && ZRILifeMediaLibrary::sharedInstance().usesPhotos())
        return ZRLocalizedString("Photos");
    return m_record.stringForKey(QStringLiteral("Name"));
}

QString ZRLibraryContainer::sortName()
{
    // A day name is returned as stored, so such groups sort by it even when their display name is
    // written differently.
    const QString dayName = m_record.stringForKey(QStringLiteral("Year-Month-Day Name"));
    if (!dayName.isNull())
        return dayName;
    return ZRRetainedSortString(displayName());
}

QString ZRLibraryContainer::folderNameIncludingNumberOfDisplayChildren(bool includingCount)
{
    QString name;
    if (!defaults().boolForKey(QStringLiteral("Do Not Subdivide by Year-Month-Day Dates in Movra Mode")))
        name = m_record.stringForKey(QStringLiteral("Year-Month-Day Name"));
    if (name.isNull())
        name = displayName();
    if (!includingCount)
        return name;
    const quint64 count = numberOfChildrenToDisplay();
    // A count of 0 is left out in mode 1, and in the other modes unless "Show Zero Item Counts" is
    // set. "Holiday" with 12 items becomes "Holiday (12)"; with none it stays "Holiday", or
    // becomes "Holiday (0)" in mode 0 with that switch on.
    if (count == 0
        && (defaults().integerForKey(QStringLiteral("Item Count Mode")) == 1
            || !defaults().boolForKey(QStringLiteral("Show Zero Item Counts"))))
        return name;
    return QStringLiteral("%1 (%2)").arg(name).arg(count);
}

quint64 ZRLibraryContainer::numberOfChildrenToDisplay()
{
    const auto unplayed = [](const ZRArray& movies) {
        quint64 count = 0;
        for (const ZRValue& movie : movies) {
            auto item = ZRLibraryItemFromValue(movie);
            if (item && item->counter().intValue() < 1)
                ++count;
        }
        return count;
    };
    // Modes 1 and 4 look at the movies directly in the group and mode 2 at its direct children of
    // either kind. The rest look at the movies of the whole tree below. Modes 3 and 4 count just
    // the movies whose counter is below 1.
    switch (defaults().integerForKey(QStringLiteral("Item Count Mode"))) {
    case 1:
        return quint64(sortedMovieChildren().count());
    case 2:
        return quint64(filteredChildren().count());
    case 4:
        return unplayed(sortedMovieChildren());
    case 0:
        return quint64(allUnproxiedMovieChildren().count());
    default:
        if (defaults().integerForKey(QStringLiteral("Item Count Mode")) < 0)
            return quint64(allUnproxiedMovieChildren().count());
        return unplayed(allUnproxiedMovieChildren()); // 3 and above
    }
}

void ZRLibraryContainer::invalidateDisplayNameRecursively()
{
    // The container has no cached name of its own to drop here and only passes the request down.
    // Raw children are used so that items hidden by filtering are reached as well.
    for (const ZRValue& child : rawChildren()) {
        if (auto item = ZRLibraryItemFromValue(child))
            item->invalidateDisplayNameRecursively();
    }
}

void ZRLibraryContainer::invalidateSortNameRecursively()
{
    for (const ZRValue& child : rawChildren()) {
        if (auto item = ZRLibraryItemFromValue(child))
            item->invalidateSortNameRecursively();
    }
}

// --- Movie values ---

ZRValue ZRLibraryContainer::rating()
{
    // A group has no rating of its own; the constant 0 lets it stand among movies when they are
    // compared.
    static const ZRValue zero(0.0f);
    return zero;
}

QString ZRLibraryContainer::locationKey() { return QString(QLatin1String("")); }

QString ZRLibraryContainer::cachedLowercaseValueForLowercaseTag(const QString&) { return QString(QLatin1String("")); }

ZRValue ZRLibraryContainer::counter()
{
    // The sum is written back into the record below, which an immutable record does not allow, so
    // such a group answers nil. The other totals and dates begin with the same test.
    if (m_record.isNil() || isImmutableRecord())
        return {};
    const ZRValue cached = m_record.objectForKey(QStringLiteral("Aggregate Counter"));
    if (!cached.isNil())
        return cached;
    quint64 sum = 0;
    for (const ZRValue& movie : allUnproxiedMovieChildren()) {
        if (auto item = ZRLibraryItemFromValue(movie))
            sum += item->counter().unsignedLongLongValue();
    }
    m_record.setObject(ZRValue(sum), QStringLiteral("Aggregate Counter"));
    return ZRValue(sum);
}

ZRDate ZRLibraryContainer::dateWithAggregateKey(
    const QString& key, ZRDate (ZRLibraryItem::*operation)(), bool inferFromMovieChildrenRegardlessOfType)
{
    if (m_record.isNil() || isImmutableRecord())
        return ZRDate::distantPast();
    // Groups other than subsmart ones do not take this date from their movies: the first request
    // stamps them with the current time. The stamp is not among the children caches, so it
    // survives invalidation. The date and the creation date share it.
    if (!inferFromMovieChildrenRegardlessOfType && !isSubsmartGroup()) {
        const QString timestampKey = QStringLiteral("Generic Timestamp");
        if (auto stored = m_record.dateForKey(timestampKey, QStringLiteral("Date")))
            return *stored;
        const ZRDate now = ZRDate::now();
        m_record.setDate(now, timestampKey);
        return now;
    }
    // Stored as a number by setDate, here and by the subdivisions that place movies.
    if (const std::optional<ZRDate> cached = m_record.dateForKey(key))
        return *cached;
    std::optional<ZRDate> latest;
    // Without this switch no movie is asked and the answer is distantPast. That answer is cached
    // too, so turning the switch on shows only after the children caches are dropped.
    if (defaults().boolForKey(QStringLiteral("Subsmart Groups Infer Dates"))) {
        for (const ZRValue& movie : allUnproxiedMovieChildren()) {
            if (auto item = ZRLibraryItemFromValue(movie)) {
                // The call goes through a pointer to a member of the base class, so one loop
                // serves the three dates and the item's own override answers.
                const ZRDate date = (item.get()->*operation)();
                if (!latest || *latest < date)
                    latest = date;
            }
        }
    }
    const ZRDate answer = latest.value_or(ZRDate::distantPast());
    m_record.setDate(answer, key);
    return answer;
}

ZRDate ZRLibraryContainer::date()
{
    return dateWithAggregateKey(QStringLiteral("Last Movie Date"), &ZRLibraryItem::date, false);
}

ZRDate ZRLibraryContainer::creationDate()
{
    return dateWithAggregateKey(QStringLiteral("Last Movie Creation"), &ZRLibraryItem::creationDate, false);
}

ZRDate ZRLibraryContainer::lastPlaybackDate()
{
    // The true skips the timestamp branch: the moment a group was first asked says nothing about
    // playback, so ordinary groups take the movies' dates here as well.
    return dateWithAggregateKey(QStringLiteral("Last Movie Playback"), &ZRLibraryItem::lastPlaybackDate, true);
}

qint64 ZRLibraryContainer::iPhotoTimeInterval()
{
    if (m_record.isNil() || isImmutableRecord())
        return 0;
    const ZRValue cached = m_record.objectForKey(QStringLiteral("Last iPhoto Time Interval"));
    if (!cached.isNil())
        return cached.longLongValue();
    // Starting at 0 means that a negative interval is not reported and that a group without movies
    // gives 0.
    qint64 largest = 0;
    for (const ZRValue& movie : allUnproxiedMovieChildren()) {
        if (auto item = ZRLibraryItemFromValue(movie))
            largest = std::max(largest, item->iPhotoTimeInterval());
    }
    m_record.setInteger(largest, QStringLiteral("Last iPhoto Time Interval"));
    return largest;
}

// The durations the movies know without opening them; a movie without a stored
// duration adds its -1 unchanged, as the totals of item arrays do.
double ZRLibraryContainer::duration()
{
    if (m_record.isNil() || isImmutableRecord())
        return 0.0;
    const ZRValue cached = m_record.objectForKey(QStringLiteral("Aggregate Duration"));
    if (!cached.isNil())
        return cached.doubleValue();
    const ZRArray movies = allUnproxiedMovieChildren();
    double total = 0.0;
    // With "Use Sample Duration" the last movie stands for the whole group and nothing is added
    // up. Otherwise stored durations of 60, -1 and 120 give 179.
    if (m_record.boolForKey(QStringLiteral("Use Sample Duration"))) {
        if (auto item = ZRLibraryItemFromValue(movies.lastObject()))
            total = ZRLibraryItemDurationInstanceOnly(*item);
    } else {
        for (const ZRValue& movie : movies) {
            if (auto item = ZRLibraryItemFromValue(movie))
                total += ZRLibraryItemDurationInstanceOnly(*item);
        }
    }
    m_record.setDouble(total, QStringLiteral("Aggregate Duration"));
    return total;
}

ZRValue ZRLibraryContainer::movieFileSize()
{
    if (m_record.isNil() || isImmutableRecord())
        return {};
    const ZRValue cached = m_record.objectForKey(QStringLiteral("Aggregate Size"));
    if (!cached.isNil())
        return cached;
    const ZRArray movies = allUnproxiedMovieChildren();
    quint64 total = 0;
    if (m_record.boolForKey(QStringLiteral("Use Sample Size"))) {
        if (auto item = ZRLibraryItemFromValue(movies.lastObject()))
            total = item->movieFileSize().unsignedLongLongValue();
    } else {
        for (const ZRValue& movie : movies) {
            auto item = ZRLibraryItemFromValue(movie);
            // Online items and running downloads are left out of the sum, as in
            // getAggregateDuration, but here they do not make the total 0.
            if (item && !item->isOnlineItem() && !ZRLibraryItemIsDownloading(*item))
                total += item->movieFileSize().unsignedLongLongValue();
        }
    }
    m_record.setObject(ZRValue(total), QStringLiteral("Aggregate Size"));
    return ZRValue(total);
}

namespace {
// The mean progress of the movies, those not in progress counting as finished,
// over at least longTermCount movies (the others left finished); -1 without movies.
float meanProgress(const ZRArray& movies, qsizetype longTermCount, bool (*inProgress)(ZRLibraryItem&),
    float (ZRLibraryItem::*fraction)())
{
    const qsizetype count = movies.count();
    // The -1 lies outside the range of a fraction, so callers can tell "no movies" from "nothing
    // done yet".
    if (count < 1)
        return -1.0f;
    float sum = 0.0f;
    for (const ZRValue& movie : movies) {
        auto item = ZRLibraryItemFromValue(movie);
        sum += item && inProgress(*item) ? (item.get()->*fraction)() : 1.0f;
    }
    // A batch may shrink while it runs, and the missing movies count as finished so that the
    // progress does not fall back. With one movie at 0.5, one finished and a long-term count of 4
    // the result is (1.5 + 2) / 4 = 0.875 instead of 0.75.
    if (count < longTermCount)
        return (sum + float(longTermCount - count)) / float(longTermCount);
    return sum / float(count);
}
} // namespace

float ZRLibraryContainer::downloadFractionWithLongTermCount(qsizetype longTermCount)
{
    return meanProgress(
        allUnproxiedMovieChildren(), longTermCount, &ZRLibraryItemIsDownloading, &ZRLibraryItem::downloadFraction);
}

float ZRLibraryContainer::conversionFractionWithLongTermCount(qsizetype longTermCount)
{
    return meanProgress(
        allUnproxiedMovieChildren(), longTermCount, &ZRLibraryItemIsConverting, &ZRLibraryItem::conversionFraction);
}

// A long-term count of 0 turns the padding off, as at least one movie is present by the time the
// counts are compared.
float ZRLibraryContainer::downloadFraction() { return downloadFractionWithLongTermCount(0); }

float ZRLibraryContainer::conversionFraction() { return conversionFractionWithLongTermCount(0); }

// --- Identity ---

QString ZRLibraryContainer::uniqueLibraryID()
{
    if (m_record.isNil() || isImmutableRecord())
        return {};
    // An ID is made when first asked for and stored at once. It has to stay the same from then on,
    // since a lasting ancestor files this group's settings under it.
    const QString stored = m_record.stringForKey(QStringLiteral("Unique ID"));
    if (!stored.isEmpty())
        return stored;
    const QString made = newUUIDString();
    m_record.setObject(made, QStringLiteral("Unique ID"));
    return made;
}

void ZRLibraryContainer::setUniqueLibraryID(const QString& uniqueID)
{
    if (isImmutableRecord())
        return;
    // A null ID removes the entry, and the next uniqueLibraryID call then makes a new one.
    // Settings filed under the former ID are no longer found after that.
    m_record.setOrRemoveObject(uniqueID.isNull() ? ZRValue() : ZRValue(uniqueID), QStringLiteral("Unique ID"));
}

void ZRLibraryContainer::setITunesItem(const ZRDictionary& item)
{
    if (isImmutableRecord())
        return;
    m_record.setOrRemoveObject(item.isNil() ? ZRValue() : ZRValue(item), QStringLiteral("iTunes"));
}

void ZRLibraryContainer::addTagValuesFromSubdivisionBranch(const ZRDictionary& branch)
{
    for (const ZRValue& movie : allUnproxiedMovieChildren()) {
        if (auto item = ZRLibraryItemFromValue(movie))
            item->addTagValuesFromSubdivisionBranch(branch);
    }
}

// --- Icons ---

QString ZRLibraryContainer::iconName()
{
    // "Smart" is tested first and by presence alone, so a smart group that also carries a media
    // role keeps its smart icon.
    if (m_record.containsKey(QStringLiteral("Smart")))
        return m_record.containsKey(QStringLiteral("Subsmart")) ? QStringLiteral("ZRSubsmartFolder")
                                                                : QStringLiteral("ZRSmartFolder");
    if (m_record.containsKey(QStringLiteral("Smart Playlists Folder"))) {
        const ZRArray children = filteredChildren();
        // An empty folder counts as a playlist. With children, one movie among them is enough for
        // the playlist icon, and only a folder holding nothing but groups gets the folder icon.
        bool holdsMovie = children.isEmpty();
        for (const ZRValue& child : children)
            holdsMovie = holdsMovie || isMovieValue(child);
        return holdsMovie ? QStringLiteral("ZRPlaylist") : QStringLiteral("ZRBasicFolder");
    }
    if (isILifeItem()) {
        static const QHash<QString, QString> mediaIcons = {
            { QStringLiteral("Movies"), QStringLiteral("ZRMediaMovie") },
            { QStringLiteral("Music Videos"), QStringLiteral("ZRMediaMusic") },
            { QStringLiteral("Podcasts"), QStringLiteral("ZRMediaPodcast") },
            { QStringLiteral("TV Shows"), QStringLiteral("ZRMediaTVShow") },
            { QStringLiteral("iTunes U"), QStringLiteral("ZRMediaU") },
        };
        return mediaIcons.value(iLifeRole(), QStringLiteral("ZRBasicFolder"));
    }
    if (isOnlineItem())
        return QStringLiteral("NSMenuGlobe");
    return QStringLiteral("ZRFolder");
}

QImage ZRLibraryContainer::sectionIcon(const QString& section)
{
    using Icons = ZRLibraryContainerIcons;
    if (section == QLatin1String("Movies")) {
        // Counts the groups of the whole Library storage, not of this section, as displayName does
        // when it picks the section's name. Below two, the section's own groups decide between the
        // folder and the list image.
        if (libraryStorageGroupCount() >= 2)
            return Icons::applicationIcon();
        if (!sortedGroupChildren().isEmpty())
            return Icons::folderImage();
        return Icons::listViewImage();
    }
    if (section == QLatin1String("iTunes"))
        return Icons::applicationIconForPath(QStringLiteral("/Applications/iTunes.app"));
    if (section == QLatin1String("iPhoto")) {
        return Icons::applicationIconForPath(ZRILifeMediaLibrary::sharedInstance().usesPhotos()
                ? QStringLiteral("/Applications/Photos.app")
                : QStringLiteral("/Applications/iPhoto.app"));
    }
    if (section == QLatin1String("Aperture"))
        return Icons::applicationIconForPath(QStringLiteral("/Applications/Aperture.app"));
    if (section == QLatin1String("Online") || section == QLatin1String("YouTube"))
        return Icons::namedImage(QStringLiteral("NSMenuGlobe"));
    return Icons::folderImage();
}

QImage ZRLibraryContainer::icon()
{
    // A null image tells the caller that a record which is no container has no icon.
    if (!isContainer())
        return {};
    const QString section = m_record.stringForKey(QStringLiteral("Library Section"));
    if (!section.isNull())
        return sectionIcon(section);
    return ZRLibraryContainerIcons::namedImage(iconName());
}

// --- Criteria ---

void ZRLibraryContainer::setCriteria(const ZRDictionary& criteria)
{
    m_record.setOrRemoveObject(criteria.isNil() ? ZRValue() : ZRValue(criteria), QStringLiteral("Criteria"));
    // activeCriteria returns its cached form without comparing it with the criteria, so leaving it
    // here would keep the old rules in force. For the same reason, changes should come through
    // this method and not be made inside the stored record.
    m_record.removeObjectForKey(QStringLiteral("_Criteria_Optimized"));
}

// Gives the criteria in the form meant for matching: disabled rules are gone and the lowercase
// texts are worked out once instead of for every movie. It is nil when the group has no criteria.
ZRDictionary ZRLibraryContainer::activeCriteria()
{
    const ZRDictionary cached = m_record.dictionaryForKey(QStringLiteral("_Criteria_Optimized"));
    if (!cached.isNil())
        return cached;
    const ZRDictionary criteria = m_record.dictionaryForKey(QStringLiteral("Criteria"));
    if (criteria.isNil())
        return {};
    // The copy keeps the stored criteria untouched, disabled rules included, so that they can
    // still be shown and enabled again. The rules kept are copied for the same reason.
    ZRDictionary optimized = criteria.copy();
    // The cache entry is set before the rules are filled in. This relies on records being shared
    // by reference: the changes made to optimized below appear in the cached record too.
    m_record.setObject(optimized, QStringLiteral("_Criteria_Optimized"));
    ZRArray rules = ZRArray::create();
    for (const ZRValue& rule : criteria.arrayForKey(QStringLiteral("Tags"))) {
        const ZRDictionary original = rule.toDictionary();
        if (!original.boolForKey(QStringLiteral("Enabled")))
            continue;
        ZRDictionary kept = original.copy();
        kept.setObject(original.stringForKey(QStringLiteral("Tag")).toLower(), QStringLiteral("Lowercase Tag"));
        kept.setObject(original.stringForKey(QStringLiteral("Value")).toLower(), QStringLiteral("Lowercase Value"));
        rules.addObject(kept);
    }
    // When no rule is left the key goes away entirely. With three rules of which one is disabled,
    // "Tags" holds two.
    if (rules.isEmpty())
        optimized.removeObjectForKey(QStringLiteral("Tags"));
    else
        optimized.setObject(rules, QStringLiteral("Tags"));
    return optimized;
}

// --- Menu delegates ---

void ZRLibraryContainer::menuNeedsUpdate(QMenu* menu)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!menu || !controller)
        return;
    // Records with one of these three marker keys serve as menu delegates, and the marker decides
    // what the menu is filled with. For any other record the menu stays as it is.
    if (m_record.containsKey(QStringLiteral("_TagBrowserMenuDelegate_"))) {
        removeAllItems(menu);
        controller->populateTagMatchMenu(menu, m_record);
    } else if (m_record.containsKey(QStringLiteral("_ContextBrowserMenuDelegate_"))) {
        removeAllItems(menu);
        controller->populateContextMatchMenu(menu, m_record);
    } else if (m_record.containsKey(QStringLiteral("_MainLibraryMenuDelegate_"))) {
        // The last entry is taken out and put back below a separator after the library entries are
        // added, so it stays at the bottom. removeAction does not delete the action, so the
        // pointer remains usable.
        QAction* last = menu->actions().isEmpty() ? nullptr : menu->actions().constLast();
        if (last)
            menu->removeAction(last);
        controller->populateLibraryMenu(menu, ZRArray());
        if (last) {
            menu->addSeparator();
            menu->addAction(last);
        }
    }
}

bool ZRLibraryContainer::menuHasKeyEquivalent(QMenu*, QKeyEvent*, QObject**, QString*) { return false; }

// --- Children ---

ZRArray ZRLibraryContainer::rawChildren()
{
    if (!isContainer())
        return {};
    // This is the array held by the record, not a copy: adding to it or sorting it changes the
    // group itself, and the caches must be dropped afterwards.
    return childrenOfRecord(m_record);
}

ZRArray ZRLibraryContainer::childrenOfRecord(ZRDictionary record)
{
    ZRArray children = record.arrayForKey(QStringLiteral("Children"));
    // A missing array is created and attached at once, so that what a caller adds to the result
    // becomes part of the record. For a nil record there is nothing to attach to and the result
    // stays nil.
    if (children.isNil() && !record.isNil()) {
        children = ZRArray::create();
        record.setObject(children, QStringLiteral("Children"));
    }
    return children;
}

ZRArray ZRLibraryContainer::filteredChildren()
{
    const ZRArray cached = m_record.arrayForKey(QStringLiteral("Filtered Children"));
    if (!cached.isNil())
        return cached;
    if (!isContainer())
        return {};
    ZRArray children = rawChildren();
    // The Library storage shows only containers whose section is switched on, and ordinary groups
    // lose the movies on missing volumes. Containers with another top-level role pass unfiltered,
    // and their cached array is then the raw array itself, so it must not be changed in place.
    if (topLevelRole() == QLatin1String("Library")) {
        ZRArray shown = ZRArray::create();
        for (const ZRValue& child : children) {
            if (isContainerValue(child)
                && isLibrarySectionShown(child.toDictionary().stringForKey(QStringLiteral("Library Section"))))
                shown.addObject(child);
        }
        children = shown;
    } else if (topLevelRole().isNull()) {
        children = withoutMoviesOnMissingVolumes(children);
    }
    m_record.setObject(children, QStringLiteral("Filtered Children"));
    return children;
}

ZRArray ZRLibraryContainer::sortedChildren()
{
    const ZRArray cached = m_record.arrayForKey(QStringLiteral("Sorted Children"));
    if (!cached.isNil())
        return cached;
    if (!isContainer())
        return {};
    ZRArray items = filteredChildren();
    // The true asks for a new array when the order changes; sorting in place would reorder the
    // filtered children, which are cached and may be the stored ones. Containers with a top-level
    // role are not sorted by a criterion.
    if (items.count() >= 2 && topLevelRole().isNull())
        items = sortLibraryItems(items, true);
    items = returningToInheritedOrder(items);
    m_record.setObject(items, QStringLiteral("Sorted Children"));
    return items;
}

ZRArray ZRLibraryContainer::sortedChildrenPassing(const QString& cacheKey, bool (*test)(const ZRValue&))
{
    const ZRArray cached = m_record.arrayForKey(cacheKey);
    if (!cached.isNil())
        return cached;
    ZRArray passing = ZRArray::create();
    // For a record that is no container the empty result is not cached, so a record that becomes a
    // container later is not stuck with it.
    if (!isContainer())
        return passing;
    for (const ZRValue& child : sortedChildren()) {
        if (test(child))
            passing.addObject(child);
    }
    m_record.setObject(passing, cacheKey);
    return passing;
}

ZRArray ZRLibraryContainer::sortedGroupChildren()
{
    // Without sorted children the groups alone are sorted: views ask for the
    // groups of every container in the source list, which need not sort its movies.
    const QString cacheKey = QStringLiteral("Sorted Group Children");
    // Taken only while neither cache exists. Once the children have been sorted, the groups are
    // picked out of that list, which already has the right order.
    if (!m_record.containsKey(QStringLiteral("Sorted Children")) && !m_record.containsKey(cacheKey) && isContainer()) {
        ZRArray groups = ZRArray::create();
        for (const ZRValue& child : filteredChildren()) {
            if (isContainerValue(child))
                groups.addObject(child);
        }
        // The result can be ignored because false sorts in place, and groups is a new array that
        // nothing else holds yet.
        sortLibraryItems(groups, false);
        m_record.setObject(groups, cacheKey);
        return groups;
    }
    return sortedChildrenPassing(cacheKey, &isContainerValue);
}

ZRArray ZRLibraryContainer::sortedMovieChildren()
{
    return sortedChildrenPassing(QStringLiteral("Sorted Movie Children"), &isMovieValue);
}

ZRArray ZRLibraryContainer::allUnproxiedMovieChildren() { return allUnproxiedMovieChildrenFromFilteredChildren(true); }

// Flattens the tree below the group into one list: first the movies directly in it, then those of
// each subgroup in turn. Every level caches its own list, so asking a subgroup later costs nothing
// more.
ZRArray ZRLibraryContainer::allUnproxiedMovieChildrenFromFilteredChildren(bool filtered)
{
    if (filtered) {
        // Only the filtered form is cached. Storing the unfiltered one under this key would bring
        // hidden movies into the totals and counts.
        const ZRArray cached = m_record.arrayForKey(QStringLiteral("All Unproxied Movie Children"));
        if (!cached.isNil())
            return cached;
    }
    ZRArray movies = ZRArray::create();
    if (!isContainer())
        return movies;
    QList<ZRLibraryContainer> subgroups;
    for (const ZRValue& child : filtered ? filteredChildren() : rawChildren()) {
        if (isMovieValue(child))
            movies.addObject(ZRLibraryItemFromValue(child)->unproxiedSelf());
        else if (isContainerValue(child))
            subgroups.append(ZRLibraryContainer::fromValue(child));
    }
    if (!subgroups.isEmpty()) {
        // Smart groups and the smart playlists folder may hold one movie in several subgroups and
        // list it once; elsewhere each occurrence counts. With A, B in the group and B, C in a
        // subgroup the result is A, B, C for a smart group and A, B, B, C otherwise.
        const bool dropDuplicates = isSmartGroup() || m_record.containsKey(QStringLiteral("Smart Playlists Folder"));
        QSet<const void*> added;
        if (dropDuplicates) {
            // The direct movies enter the set first so that a subgroup does not repeat them. They
            // are not compared with one another.
            for (const ZRValue& movie : movies)
                added.insert(ZRLibraryItemIdentity(movie));
        }
        for (ZRLibraryContainer& subgroup : subgroups) {
            const ZRArray below = subgroup.allUnproxiedMovieChildrenFromFilteredChildren(filtered);
            if (!dropDuplicates) {
                movies.addObjectsFromArray(below);
                continue;
            }
            for (const ZRValue& movie : below) {
                if (!added.contains(ZRLibraryItemIdentity(movie))) {
                    added.insert(ZRLibraryItemIdentity(movie));
                    movies.addObject(movie);
                }
            }
        }
    }
    if (filtered)
        m_record.setObject(movies, QStringLiteral("All Unproxied Movie Children"));
    return movies;
}

// To be called after the children or the settings that order them change. It works downwards only:
// the caches of the groups above, whose totals include this one, must be dropped by calling it
// there.
void ZRLibraryContainer::invalidateChildrenRecursively(bool recursive)
{
    if (m_record.isNil() || isImmutableRecord())
        return;
    m_record.removeObjectsForKeys(childrenCacheKeys());
    // Online matches came from a fetch and cannot be worked out again from the children, so they
    // are kept. Matches of a group search can, and are dropped with the caches.
    if (!isOnlineItem())
        m_record.removeObjectForKey(QStringLiteral("Search"));
    if (!recursive)
        return;
    // Reads the key directly instead of calling rawChildren, which would attach an empty array to
    // each container that has none.
    for (const ZRValue& child : m_record.arrayForKey(QStringLiteral("Children"))) {
        if (isContainerValue(child))
            ZRLibraryContainer::fromValue(child).invalidateChildrenRecursively(true);
    }
}

// --- Settings that survive regeneration ---

namespace {
// The first four are settings of a group, stored on the group itself or, for regenerated groups,
// in the ancestor's "Subgroup Settings", a record that maps a unique ID to such settings. The last
// is a switch in the user defaults and not part of a group.
const QString kSortingCriterionKey = QStringLiteral("Group Sorting Criterion");
const QString kSortingDirectionKey = QStringLiteral("Group Sorting Direction");
const QString kDisplayModeKey = QStringLiteral("Group Content Display Mode");
const QString kIndexSequenceKey = QStringLiteral("Index Sequence");
const QString kSubgroupSettingsKey = QStringLiteral("Subgroup Settings");
const QString kDuplicateOverrideKey = QStringLiteral("Group Search Sorts By Duplicate Query Component");

void setOutFlag(bool* flag, bool value)
{
    if (flag)
        *flag = value;
}
} // namespace

// Finds the record that may hold settings for this group. Ordinary groups and library sections
// hold their own, as do the three media library roles. Subsmart groups and the groups inside a
// media library are made anew, so the controller is asked for the ancestor that lasts. Nil means
// that nothing can be stored, as for the other top-level roles.
ZRDictionary ZRLibraryContainer::nonVolatileAncestorOrSelf()
{
    const QString role = topLevelRole();
    if (!role.isNull()) {
        if (role == QLatin1String("iTunes") || role == QLatin1String("iPhoto") || role == QLatin1String("Aperture"))
            return m_record;
        return {};
    }
    if (isSubsmartGroup() || (isILifeItem() && !isLibraryStorageSection())) {
        ZRMainController* controller = ZRMainController::defaultController();
        return controller ? controller->nonVolatileAncestorOfLibraryItem(m_record) : ZRDictionary();
    }
    return m_record;
}

ZRValue ZRLibraryContainer::volatilityResistantSettingForKey(
    const QString& key, bool fallBack, const ZRDictionary& nonVolatileAncestor, bool* didFallBack)
{
    setOutFlag(didFallBack, false);
    if (key.isEmpty())
        return {};
    const ZRDictionary stable = nonVolatileAncestor.isNil() ? nonVolatileAncestorOrSelf() : nonVolatileAncestor;
    if (stable.isNil())
        return {};
    // A group that lasts has its settings directly in its record, so there is nothing to fall back
    // to and the flag stays false.
    if (stable.isIdenticalTo(m_record))
        return m_record.objectForKey(key);
    // The ID is read from the record and not through uniqueLibraryID, so looking up a setting does
    // not create an ID. Without one no own entry is found.
    const ZRDictionary own = stable.dictionaryForKey(kSubgroupSettingsKey)
                                 .dictionaryForKey(m_record.stringForKey(QStringLiteral("Unique ID")));
    const ZRValue value = own.objectForKey(key);
    if (!value.isNil() || !fallBack)
        return value;
    // The flag says that the group has no value of its own, even if the ancestor turns out to have
    // none either. A subgroup without an order, below a group sorted by a criterion, gets that
    // criterion and true here.
    setOutFlag(didFallBack, true);
    return stable.objectForKey(key);
}

ZRListID ZRLibraryContainer::sortCriterionAccordingToNonVolatileAncestor(
    bool* didFallBack, bool observeDuplicateSearchOverride)
{
    // A search for duplicates can bring its own order, which then wins over the stored one. The
    // method returns before didFallBack is written, so callers should set their flag beforehand.
    if (observeDuplicateSearchOverride && defaults().boolForKey(kDuplicateOverrideKey)) {
        const QString duplicateCriterion = searchState().duplicateSortCriterion();
        if (!duplicateCriterion.isNull())
            return duplicateCriterion;
    }
    const QString criterion = volatilityResistantSettingForKey(kSortingCriterionKey, true, {}, didFallBack).toString();
    // Without a stored criterion the items keep the order of the list, which ZRGroupListIndex
    // stands for.
    return criterion.isNull() ? ZRListID(ZRGroupListIndex) : criterion;
}

bool ZRLibraryContainer::sortsDescendingAccordingToNonVolatileAncestor(bool* didFallBack)
{
    return volatilityResistantSettingForKey(kSortingDirectionKey, true, {}, didFallBack).boolValue();
}

int ZRLibraryContainer::displayModeByFallingBackToNonVolatileAncestorOrUserDefaults(
    bool fallBack, bool convertOldSettings)
{
    const ZRValue mode = volatilityResistantSettingForKey(kDisplayModeKey, fallBack);
    if (!mode.isNil())
        return mode.intValue();
    // Older records are understood without being rewritten: the keys are read from the lasting
    // record and translated at each call. "List Group" wins over "Preview Mode", where 1 becomes
    // 11 and any other value 10.
    if (convertOldSettings) {
        const ZRDictionary stable = nonVolatileAncestorOrSelf();
        if (stable.boolForKey(QStringLiteral("List Group")))
            return 0;
        const ZRValue previewMode = stable.objectForKey(QStringLiteral("Preview Mode"));
        if (!previewMode.isNil())
            return previewMode.intValue() == 1 ? 11 : 10;
    }
    // Without fallback the -1 tells the caller that the group has no mode of its own, before the
    // user default and the final 10 are considered.
    if (!fallBack)
        return -1;
    const ZRValue userDefault = defaults().objectForKey(kDisplayModeKey);
    return userDefault.isNil() ? 10 : userDefault.intValue();
}

QStringList ZRLibraryContainer::indexSequenceFromNonVolatileAncestor(const ZRDictionary& nonVolatileAncestor)
{
    // No fallback here: the sequence names the children of one particular group, and the
    // ancestor's sequence would mean nothing in this one.
    const QString sequence = volatilityResistantSettingForKey(kIndexSequenceKey, false, nonVolatileAncestor).toString();
    return sequence.isNull() ? QStringList() : sequence.split(QLatin1Char(','));
}

// Returns the record to write settings into, creating the entry for this group when it is missing.
// The out parameter is set only when that entry lies in an ancestor; it stays nil when the group
// holds its own settings.
ZRDictionary ZRLibraryContainer::volatilityResistantSettingsFromNonVolatileAncestor(ZRDictionary* nonVolatileAncestor)
{
    if (nonVolatileAncestor)
        *nonVolatileAncestor = ZRDictionary();
    ZRDictionary stable = nonVolatileAncestorOrSelf();
    if (stable.isNil() || stable.isIdenticalTo(m_record))
        return stable;
    // Copies replace the shared records before writing, so that a record shared
    // with another container (a shallow copy) is never changed behind its back.
    const ZRDictionary oldSettings = stable.dictionaryForKey(kSubgroupSettingsKey);
    ZRDictionary subgroupSettings = oldSettings.isNil() ? ZRDictionary::create() : oldSettings.copy();
    stable.setObject(subgroupSettings, kSubgroupSettingsKey);
    // Unlike the lookup, writing needs an ID and makes one if there is none, or the entry could
    // not be found again.
    const QString uniqueID = uniqueLibraryID();
    const ZRDictionary oldEntry = subgroupSettings.dictionaryForKey(uniqueID);
    ZRDictionary entry = oldEntry.isNil() ? ZRDictionary::create() : oldEntry.copy();
    subgroupSettings.setObject(entry, uniqueID);
    if (nonVolatileAncestor)
        *nonVolatileAncestor = stable;
    return entry;
}

void ZRLibraryContainer::setVolatilityResistantSetting(
    const ZRValue& value, const QString& key, bool invalidateChildren)
{
    if (value.isNil())
        return;
    ZRDictionary stable;
    ZRDictionary settings = volatilityResistantSettingsFromNonVolatileAncestor(&stable);
    settings.setObject(value, key);
    // An ancestor without a value for the key takes this one as its own too. Its other subgroups
    // fall back to it and may change their order, so the whole tree of the ancestor is invalidated
    // then; otherwise only this group is.
    if (!stable.isNil() && !stable.containsKey(key)) {
        stable.setObject(value, key);
        if (invalidateChildren)
            ZRLibraryContainer(stable).invalidateChildrenRecursively(true);
    } else if (invalidateChildren) {
        invalidateChildrenRecursively(true);
    }
}

void ZRLibraryContainer::setSortCriterion(const ZRListID& criterion, bool invalidateChildren)
{
    // A null criterion is stored as list order and not left out, because a missing entry would
    // bring back the ancestor's criterion.
    const ZRListID stored = criterion.isNull() ? ZRListID(ZRGroupListIndex) : criterion;
    // Choosing another order ends the order of a duplicate search.
    const QString duplicateCriterion = searchState().duplicateSortCriterion();
    if (!duplicateCriterion.isNull() && duplicateCriterion != stored)
        defaults().setBool(false, kDuplicateOverrideKey);
    setVolatilityResistantSetting(stored, kSortingCriterionKey, invalidateChildren);
}

void ZRLibraryContainer::setSortsDescending(bool descending, bool invalidateChildren)
{
    setVolatilityResistantSetting(descending, kSortingDirectionKey, invalidateChildren);
}

void ZRLibraryContainer::setDisplayMode(int mode)
{
    // Negative modes are ignored, as -1 is the answer for "no mode of its own" and must not be
    // stored. The caches stay, since the mode changes how children are shown and not which or in
    // what order.
    if (mode >= 0)
        setVolatilityResistantSetting(mode, kDisplayModeKey, false);
}

void ZRLibraryContainer::setIndexSequence(const QStringList& uniqueIDs)
{
    ZRDictionary settings = volatilityResistantSettingsFromNonVolatileAncestor();
    // Fewer than two IDs give no order worth keeping, so the entry is removed. Three IDs are
    // stored as one string, "a,b,c", which the reader splits at the commas; an ID must therefore
    // contain no comma.
    if (uniqueIDs.count() >= 2)
        settings.setObject(uniqueIDs.join(QLatin1Char(',')), kIndexSequenceKey);
    else
        settings.removeObjectForKey(kIndexSequenceKey);
    invalidateChildrenRecursively(true);
}

bool ZRLibraryContainer::removeVolatileSortCriterionAndIndexSequence(bool withIndexSequence)
{
    ZRDictionary settings = volatilityResistantSettingsFromNonVolatileAncestor();
    // A group that holds its own settings is left alone and false is returned; only settings kept
    // for a group that is made anew are removed.
    if (!settings.isNil() && settings.isIdenticalTo(m_record))
        return false;
    settings.removeObjectsForKeys({ kSortingCriterionKey, kSortingDirectionKey });
    if (withIndexSequence) {
        settings.removeObjectForKey(kIndexSequenceKey);
        // With the manual sequence gone the stored children are put in date order in place. No
        // cache is dropped here, so lists sorted earlier stay until the children are invalidated.
        ZRArray children = rawChildren();
        ZRSortLibraryItemArrayByDate(children);
    }
    return true;
}

// --- Online containers ---

void ZRLibraryContainer::getOnlineMatches(const ZRDictionary& request)
{
    // On the fetching thread; the main thread merges, and this thread waits for it.
    // Nothing on the main thread ever waits for this thread.
    const ZRDictionary results = ZROnlineSearch::resultsForRequest(request);
    // The lambda keeps the record and not this object, which is a short-lived wrapper made for the
    // thread. The record keeps the data reachable until the results are merged.
    const ZRDictionary record = m_record;
    const auto store = [record, results]() { ZRLibraryContainer(record).storeOnlineMatches(results); };
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking queued call to the thread that makes it would deadlock, so on the main thread, or
    // without an application, the merge runs directly.
    if (!application || QThread::currentThread() == application->thread())
        store();
    else
        QMetaObject::invokeMethod(application, store, Qt::BlockingQueuedConnection);
}

void ZRLibraryContainer::storeOnlineMatches(const ZRDictionary& results)
{
    ZROnlineSearch::storeOnlineMatches(*this, results);
}

// --- Searching ---

QString ZRLibraryContainer::queryName()
{
    // The name is also the user defaults key for the query text. All groups that are not online
    // therefore share one text under "Filter", while each online role has its own.
    if (isOnlineItem())
        return onlineRole() + QStringLiteral(" Search");
    return QStringLiteral("Filter");
}

QString ZRLibraryContainer::query()
{
    const QString text = ZRUserDefaults::standardUserDefaults().stringForKey(queryName());
    return text.isNull() ? QStringLiteral("") : text;
}

void ZRLibraryContainer::setQuery(const QString& query)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // An empty text removes the entry instead of storing it; query() then answers with an empty
    // string.
    if (query.isEmpty())
        defaults.removeObjectForKey(queryName());
    else
        defaults.setObject(query, queryName());
}

ZRSearchState ZRLibraryContainer::searchState()
{
    return ZRSearchState(m_record.dictionaryForKey(QStringLiteral("Search")));
}

// With returnNewArrayIfNecessary false the passed array itself is reordered, so pass false only
// for an array that is the caller's own. With true the same array may still come back when no
// change of order is needed.
ZRArray ZRLibraryContainer::sortLibraryItems(const ZRArray& items, bool returnNewArrayIfNecessary)
{
    if (items.count() < 2)
        return items;
    const ZRListID criterion = sortCriterionAccordingToNonVolatileAncestor(nullptr, true);
    const bool descending = sortsDescendingAccordingToNonVolatileAncestor();
    if (criterion == ZRGroupListIndex && !descending)
        return items;
    ZRArray sorted = returnNewArrayIfNecessary ? items.copy() : items;
    // List order has nothing to compare, so descending simply turns the array around: A, B, C
    // becomes C, B, A.
    if (criterion == ZRGroupListIndex) {
        std::reverse(sorted.mutableList().begin(), sorted.mutableList().end());
        return sorted;
    }
    // The sort function gets only a pointer into the context, so the context must be a local that
    // lives until the sort is done.
    const ZRSortContext context(criterion, descending);
    ZRSortLibraryItemArray(sorted, &ZRCompareLibraryItems, context.pointer());
    return sorted;
}

void ZRLibraryContainer::startOnlineMatchesFetch(const ZRDictionary& request)
{
    const ZRDictionary record = m_record;
    // The thread captures the record and builds its own wrapper, as this one may be gone before it
    // runs. The thread object deletes itself after it finishes, so no one has to keep or join it.
    QThread* thread = QThread::create([record, request] { ZRLibraryContainer(record).getOnlineMatches(request); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

ZRArray ZRLibraryContainer::availableOnlineMatches(const ZRSearchState& state)
{
    const ZRSearchHooks& hooks = ZRCurrentSearchHooks();
    ZRMainController* controller = ZRMainController::defaultController();
    const ZRDictionary inLibrary
        = controller ? controller->availableMovieRepresentationsByOriginalURLString() : ZRDictionary();
    const bool hideDownloaded
        = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Hide Downloaded Webclips"));
    ZRArray matches = ZRArray::create();
    for (const ZRArray& site : { state.youTubeMatches(), state.vimeoMatches() }) {
        for (const ZRValue& match : site) {
            const std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(match);
            // Matches shorter than 0.1, those of unknown length included, are not offered.
            if (!item || item->duration() < 0.1)
                continue;
            const ZRValue libraryMovie = inLibrary.objectForKey(hooks.urlString(*item));
            // A match whose address belongs to a movie already in the library is shown as a proxy
            // for that movie, or left out when downloaded clips are hidden. Other matches are
            // added as they are.
            if (libraryMovie.isNil())
                matches.addObject(match);
            else if (!hideDownloaded)
                matches.addObject(hooks.searchResultProxy(libraryMovie));
        }
    }
    // matches is built anew in this call, so it can be sorted in place without touching the cached
    // site lists.
    return sortLibraryItems(matches, false);
}

// Answers from the stored search where it still fits, and otherwise starts a new one. A group
// search is finished on return. An online search returns an empty array at once and its matches
// come in later; asking for a further page returns nil.
ZRArray ZRLibraryContainer::sortedMovieChildrenForQuery(
    const QString& query, bool searchIfNotCached, bool getMoreOnlineChildren)
{
    const std::optional<ZRParsedQuery> parsed = ZRParsedQuery::parsedQuery(query);
    if (!parsed) {
        // A text that cannot be parsed is no search, so the state of the previous one is removed
        // and nil returned.
        m_record.removeObjectForKey(QStringLiteral("Search"));
        return {};
    }
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const bool searchName = defaults.boolForKey(QStringLiteral("Group Search Criterion: Name"));
    const bool searchMetadata = defaults.boolForKey(QStringLiteral("Group Search Criterion: Metadata"));
    const bool searchLocation = defaults.boolForKey(QStringLiteral("Group Search Criterion: Location"));
    QString scope = defaults.stringForKey(QStringLiteral("Group Search Scope"));
    if (scope.isNull())
        scope = QStringLiteral("[Selected]");

    ZRSearchState state = searchState();
    if (!state.isNil() && state.query() == query) {
        if (!isOnlineItem()) {
            // The matches depend on the fields searched and the scope as well as on the text. If
            // one of these has changed, the code goes on to search again with the same query.
            if (state.hasOptions(searchName, searchMetadata, searchLocation, scope))
                return sortLibraryItems(state.groupSearchMatches(), true);
        } else if (state.searchesOnlyVimeo()) {
            // No match from either site means that the first page is still missing or brought
            // nothing; in both cases there is no further page to ask for here.
            if (state.youTubeMatches().isEmpty() && state.vimeoMatches().isEmpty())
                return ZRArray::create();
            if (!getMoreOnlineChildren)
                return availableOnlineMatches(state);
            // The mark is set before the thread starts, so that the thread's results cannot arrive
            // ahead of it.
            state.setSearching(true);
            startOnlineMatchesFetch(state.nextPageRequest());
            return {};
        }
    }

    if (!searchIfNotCached) {
        // A caller that accepts only cached results gets nil, and the state that no longer fits is
        // removed with it.
        m_record.removeObjectForKey(QStringLiteral("Search"));
        return {};
    }
    if (isOnlineItem()) {
        // The new state is in the record before the fetch begins, so the results find the query
        // they belong to when they are merged.
        m_record.setObject(ZRSearchState::onlineSearchState(query).record(), QStringLiteral("Search"));
        startOnlineMatchesFetch(ZRSearchState::firstPageRequest(query));
        return ZRArray::create();
    }
    ZRArray matches = ZRArray::create();
    QString duplicateSortCriterion;
    if (ZRMainController* controller = ZRMainController::defaultController()) {
        // The scope "[Selected]" limits the search to this group; for any other scope a container
        // without a record is passed.
        const ZRLibraryContainer group = scope == QStringLiteral("[Selected]") ? *this : ZRLibraryContainer();
        controller->addMatchesForParsedQuery(
            matches, *parsed, group, searchName, searchMetadata, searchLocation, &duplicateSortCriterion);
    }
    // Sorted by date first, so that a smart group in manual order shows its results by date.
    if (isSmartGroup())
        ZRCurrentSearchHooks().sortLibraryItemsByDate(matches);
    // The matches are stored before the group's sorting is applied. A change of criterion or
    // direction can then be served from them without another search.
    m_record.setObject(ZRSearchState::groupSearchState(
                           query, matches, duplicateSortCriterion, searchName, searchMetadata, searchLocation, scope)
                           .record(),
        QStringLiteral("Search"));
    // The true keeps the stored matches in their own order, as this array is now part of the
    // search state.
    return sortLibraryItems(matches, true);
}

ZRArray ZRLibraryContainer::sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(bool getMoreOnlineItems)
{
    return sortedMovieChildrenForQuery(query(), true, getMoreOnlineItems);
}

ZRArray ZRLibraryContainer::cachedSortedMovieChildrenForCurrentQuery()
{
    const QString currentQuery = query();
    const ZRSearchState state = searchState();
    // Tested before the call because sortedMovieChildrenForQuery, told not to search, removes a
    // state whose query differs. Here such a state is left in place and the answer is nil.
    if (state.isNil() || state.query() != currentQuery || !state.hasMatches())
        return {};
    return sortedMovieChildrenForQuery(currentQuery, false, false);
}

bool ZRLibraryContainer::canGetMoreOnlineChildren()
{
    // searchState is asked only for online containers; a group search is complete at once and has
    // no further pages.
    return isOnlineItem() && searchState().canGetMoreOnlineChildren();
}
